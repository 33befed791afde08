/*
 * Looks the icons up afresh from the window tree on each call, so no handle is kept between calls
 * and a count or a click goes by what shows at that moment. Opening the menu joins the click and
 * the wait into one step that is tried up to three times.
 */
#include "NotificationArea.h"

#include "WindowDriver.h"

namespace NotificationArea {

std::vector<HWND> Icons() {
    std::vector<HWND> shown;
    HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
    if (!tray || !IsWindowVisible(tray)) return shown;
    for (HWND icon : WindowDriver::Children(tray, "__winex11_tray_icon")) {
        if (IsWindowVisible(icon)) shown.push_back(icon);
    }
    return shown;
}

bool WaitForIcons(std::size_t count) {
    return WindowDriver::WaitUntil([&] { return Icons().size() == count; });
}

bool ClickIcon(XMouse::Button button, int count) {
    const std::vector<HWND> icons = Icons();
    return !icons.empty() && XMouse::Click(icons.front(), Centre(icons.front()), button, count);
}

HWND WaitForMenu(const QuorlinProcess& quorlin) {
    HWND menu = quorlin.WaitForPopupMenu(3000);
    if (!menu) return nullptr;
    // A menu that closes at once would pass the first look, so it must still be visible after this
    // pause.
    Sleep(100);
    return IsWindowVisible(menu) ? menu : nullptr;
}

HWND OpenMenu(const QuorlinProcess& quorlin) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!ClickIcon(XMouse::Right)) return nullptr;
        if (HWND menu = WaitForMenu(quorlin)) return menu;
    }
    return nullptr;
}

POINT Centre(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace NotificationArea
