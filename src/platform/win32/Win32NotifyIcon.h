// The notification-area icon over Shell_NotifyIconA, hearing the icon's callbacks and the
// notification area's rebuilding through its window.
#pragma once
#include <windows.h>

#include "platform/NotifyIcon.h"

class Win32NotifyIcon : public INotifyIcon {
public:
    Win32NotifyIcon();

    [[nodiscard]] bool Add(IForm& window, const NotifyIconData& record,
                           std::function<void(IconAction)> acted) override;
    [[nodiscard]] bool Delete(const NotifyIconData& record) override;
    [[nodiscard]] bool ReturnFocus(const NotifyIconData& record) override;

private:
    void CallbackHeard(WPARAM wParam, LPARAM lParam);
    void StopListening();

    const UINT m_taskbarCreated;
    IForm* m_window = nullptr;  // while the icon is added
    NotifyIconData m_record{};
    std::function<void(IconAction)> m_acted;
    IconCallbacks m_callbacks;
};
