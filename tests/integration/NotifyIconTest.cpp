// The notification icon on a real window: its callback is WM_MOUSEMOVE, which the pointer's own
// moves over the window are too.
#include "platform/win32/Win32NotifyIcon.h"

#include <shellapi.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/Win32Toolkit.h"
#include "support/TestTime.h"

namespace {

const std::vector<ControlSpec> kControls = {
    {.name = "lblNothing", .kind = ControlKind::Label, .left = 60, .top = 60, .width = 600,
     .height = 255},
};
// Wide enough for a pointer standing where an icon message's x would be.
const FormSpec kForm{.className = "QuorlinNotifyIconTest",
                     .caption = "Icon",
                     .clientWidth = 9000,
                     .clientHeight = 1500,
                     .style = FormStyle::FixedSingle,
                     .controls = kControls};

// The pointer's own moves are not the icon's: only messages that do not stand at the pointer's
// position, such as the icon's, become actions.
TEST(Win32NotifyIcon, MovesAtThePointersPositionAreNotTheIcons) {
    Win32Toolkit toolkit(GetModuleHandleA(nullptr), "Notify Icon Test");
    FormEvents events;
    auto form = toolkit.CreateForm(kForm, events);
    const HWND window = reinterpret_cast<HWND>(form->Handle());
    Win32NotifyIcon icon;
    NotifyIconData record{};
    record.cbSize = sizeof record;
    record.hWnd = static_cast<std::uint32_t>(form->Handle());
    record.uID = 1;
    record.uFlags = 1;  // the message only
    record.uCallbackMessage = WM_MOUSEMOVE;
    std::vector<IconAction> actions;
    static_cast<void>(icon.Add(*form, record, [&](IconAction a) { actions.push_back(a); }));
    form->Show();

    RECT client{};
    GetClientRect(window, &client);
    for (int x : {5, 514, 515, 517, static_cast<int>(client.right) - 2}) {
        if (x >= client.right) continue;
        POINT at{x, 10};
        ClientToScreen(window, &at);
        SetCursorPos(at.x, at.y);
        toolkit.DoEvents();
        actions.clear();
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, 10));
        toolkit.DoEvents();
        EXPECT_TRUE(actions.empty()) << x;
    }
    PostMessageA(window, WM_MOUSEMOVE, 1, MAKELPARAM(WM_RBUTTONUP, 0));
    toolkit.DoEvents();
    EXPECT_EQ(actions, std::vector<IconAction>{IconAction::RightButtonUp});
    static_cast<void>(icon.Delete(record));
}

// Added, the icon asks the shell for the keyboard's messages (version 3): Wine's notification
// area then follows a click's release with the click's own select or context-menu message
// (which it sends only to an icon of version 1 and up), and still reports the mouse message
// itself as the whole lParam.
TEST(Win32NotifyIcon, TheShellIsAskedForTheKeyboardsMessagesAtEachAdd) {
    Win32Toolkit toolkit(GetModuleHandleA(nullptr), "Notify Icon Test");
    FormEvents events;
    auto form = toolkit.CreateForm(kForm, events);
    Win32NotifyIcon icon;
    NotifyIconData record{};
    record.cbSize = sizeof record;
    record.hWnd = static_cast<std::uint32_t>(form->Handle());
    record.uID = 1;
    record.uFlags = 3;  // the message and an icon, so that the shell shows it
    record.uCallbackMessage = WM_USER + 7;  // not a mouse message: nothing filters it
    record.hIcon = static_cast<std::uint32_t>(
        reinterpret_cast<std::uintptr_t>(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION))));
    ASSERT_TRUE(icon.Add(*form, record, [](IconAction) {}));
    ASSERT_TRUE(icon.Settle()) << "the shell did not take the icon";
    // What the shell sends, before the icon's seam decodes it.
    std::vector<std::intptr_t> sent;
    form->Listen(record.uCallbackMessage, Senders::LowerRightsToo,
                 [&](std::uintptr_t, std::intptr_t lParam) { sent.push_back(lParam); });

    const HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
    ASSERT_NE(tray, nullptr) << "Wine's notification area is not there";
    // A release on the icon's own window in the notification area, and what reached the form.
    auto released = [&](UINT button) {
        sent.clear();
        const HWND shown = FindWindowExA(tray, nullptr, "__winex11_tray_icon", nullptr);
        if (!shown) return sent;
        PostMessageA(shown, button, 0, MAKELPARAM(5, 5));
        const DWORD until = GetTickCount() + TestTime::Scaled(3000);
        while (sent.size() < 2 && GetTickCount() < until) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            toolkit.DoEvents();
        }
        return sent;
    };
    using Sent = std::vector<std::intptr_t>;
    EXPECT_EQ(released(WM_LBUTTONUP), (Sent{WM_LBUTTONUP, WM_USER}));  // WM_USER: NIN_SELECT
    EXPECT_EQ(released(WM_RBUTTONUP), (Sent{WM_RBUTTONUP, WM_CONTEXTMENU}));

    // A rebuilt notification area gets the icon back, asked for the same messages.
    NOTIFYICONDATAA lost{};
    lost.cbSize = NOTIFYICONDATAA_V1_SIZE;
    lost.hWnd = reinterpret_cast<HWND>(form->Handle());
    lost.uID = 1;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &lost));
    PostMessageA(lost.hWnd, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    toolkit.DoEvents();
    EXPECT_EQ(released(WM_LBUTTONUP), (Sent{WM_LBUTTONUP, WM_USER}));
    static_cast<void>(icon.Delete(record));
}

}  // namespace
