// The notification icon on a real window: its callback is WM_MOUSEMOVE, which the pointer's own
// moves over the window are too.
#include "platform/win32/Win32NotifyIcon.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/Win32Toolkit.h"

namespace {

const ControlSpec kControls[] = {
    {"lblNothing", ControlKind::Label, "", "", 60, 60, 600, 255},
};
// Wide enough for a pointer standing where an icon message's x would be.
const FormSpec kForm{"QuorlinNotifyIconTest", "Icon", 9000, 1500, FormStyle::FixedSingle, 0,
                     kControls, std::size(kControls)};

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

}  // namespace
