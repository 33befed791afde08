// The notification-area icon over Shell_NotifyIconA, hearing the icon's callbacks and the
// notification area's rebuilding through its window. The shell answers an added icon only
// after it has shown it (about 10 ms, the notification area's own work), so the first add runs
// on a thread of its own while the window goes on starting; everything after it waits for it.
#pragma once
#include <windows.h>

#include <future>

#include "platform/NotifyIcon.h"

class Win32NotifyIcon : public INotifyIcon {
public:
    Win32NotifyIcon();
    ~Win32NotifyIcon() override;
    Win32NotifyIcon(const Win32NotifyIcon&) = delete;
    Win32NotifyIcon& operator=(const Win32NotifyIcon&) = delete;

    [[nodiscard]] bool Add(IForm& window, const NotifyIconData& record,
                           std::function<void(IconAction)> acted) override;
    [[nodiscard]] bool Delete(const NotifyIconData& record) override;
    [[nodiscard]] bool ReturnFocus(const NotifyIconData& record) override;
    // Waits until the shell has answered the add under way; true when there was one and the
    // shell took the record.
    bool Settle();

private:
    void CallbackHeard(WPARAM wParam, LPARAM lParam);
    void StopListening();

    const UINT m_taskbarCreated;
    IForm* m_window = nullptr;  // while the icon is added
    NotifyIconData m_record{};
    std::function<void(IconAction)> m_acted;
    IconCallbacks m_callbacks;
    std::future<bool> m_adding;
};
