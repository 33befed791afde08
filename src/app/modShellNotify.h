// The notification-area icon: one record for the whole run, added when the main window loads
// (and again whenever the notification area is rebuilt) and deleted, unchanged, when it unloads.
#pragma once
#include <functional>
#include <utility>

#include "platform/NotifyIcon.h"

class IForm;

class modShellNotify {
public:
    // What the user does on the icon goes to `acted`.
    modShellNotify(INotifyIcon& icon, std::function<void(IconAction)> acted)
        : m_icon(icon), m_acted(std::move(acted)), TrayIconData{} {}

    // Fills the record from the window (its handle and its own icon) and adds the icon.
    void AddTrayIcon(IForm& window);
    void DeleteTrayIcon();
    // The keyboard's focus goes back to the icon.
    void ReturnFocusToIcon();

private:
    INotifyIcon& m_icon;
    const std::function<void(IconAction)> m_acted;
    NotifyIconData TrayIconData;
};
