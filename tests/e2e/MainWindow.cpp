#include "MainWindow.h"

#include <gtest/gtest.h>

#include "WindowDriver.h"
#include "XMouse.h"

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

void ClickLine(HWND mainWindow, int index) {
    HWND list = List(mainWindow);
    const int height = int(WindowDriver::Send(list, LB_GETITEMHEIGHT, 0, 0));
    POINT at{8, height * index + height / 2};
    ClientToScreen(list, &at);
    ASSERT_TRUE(XMouse::Click(list, at, XMouse::Left));
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return SelectedLine(mainWindow) == index; }))
        << "selected " << SelectedLine(mainWindow);
}

int SelectedLine(HWND mainWindow) {
    return int(WindowDriver::Send(List(mainWindow), LB_GETCURSEL, 0, 0));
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
