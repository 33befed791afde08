#include "MainWindow.h"

#include <gtest/gtest.h>

#include "WindowDriver.h"

namespace MainWindow {

HWND List(HWND mainWindow) { return WindowDriver::FindChild(mainWindow, "ListBox", nullptr); }

void ClickButton(HWND mainWindow, const char* caption) {
    HWND button = WindowDriver::FindChild(mainWindow, "Button", caption);
    ASSERT_NE(button, nullptr) << caption;
    WindowDriver::Click(button);
}

void SelectLine(HWND mainWindow, int index) {
    // LB_SETCURSEL tells the parent nothing; the notification follows it as a click's would.
    HWND list = List(mainWindow);
    ASSERT_EQ(WindowDriver::Send(list, LB_SETCURSEL, WPARAM(index), 0), index);
    WindowDriver::Send(mainWindow, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
}

POINT TrayMenuItem(HWND menu, int item) {
    RECT r{};
    GetWindowRect(menu, &r);
    // The middle of the upper or the lower half.
    return {(r.left + r.right) / 2, r.top + (r.bottom - r.top) * (2 * item + 1) / 4};
}

bool WaitUntilHidden(HWND mainWindow) {
    return WindowDriver::WaitUntil(
        [&] { return !IsWindowVisible(mainWindow) && IsIconic(mainWindow); });
}

bool WaitUntilShown(HWND mainWindow) {
    return WindowDriver::WaitUntil(
        [&] { return IsWindowVisible(mainWindow) && !IsIconic(mainWindow); });
}

}  // namespace MainWindow
