// The notification area a contract test runs against: each platform's NotifyIconBackend.cpp
// makes one. What the shell does on its own (rebuilding the notification area, the user's
// clicks on the icon) the backend makes happen: the real one through the window's messages,
// the stand-in as the unit tests make it.
#pragma once
#include <functional>
#include <memory>

#include "platform/Forms.h"
#include "platform/NotifyIcon.h"

struct NotifyIconBackend {
    std::unique_ptr<IToolkit> toolkit;
    std::unique_ptr<INotifyIcon> icon;
    // An icon the shell can show.
    WindowHandle picture = 0;
    // Whether the shell shows the record's icon now.
    std::function<bool(const NotifyIconData& record)> shown;
    // The notification area starts again, without its icons, and tells the windows so.
    std::function<void(IForm& window, const NotifyIconData& record)> rebuild;
    // The icon's callback with this mouse message reaches the window, as the shell sends it.
    std::function<void(IForm& window, const NotifyIconData& record, unsigned mouseMessage)> callback;
};

NotifyIconBackend MakeNotifyIconBackend();
