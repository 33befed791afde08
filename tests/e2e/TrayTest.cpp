// The main window's life in the notification area: minimised, it hides and leaves only its
// icon; the icon, clicked with the real mouse on Wine's tray, brings it back.
#include <windows.h>
#include <shellapi.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Keyboard.h"
#include "MainWindow.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RunningTest.h"
#include "WindowDriver.h"
#include "XMouse.h"

namespace {

// Runs the program with an empty list and hides its window as the title bar's minimise
// button does.
class TrayTest : public RunningTest {
protected:
    void SetUp() override {
        RunningTest::SetUp();
        Start({});
        if (HasFatalFailure()) return;
        PostMessageA(mainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(MainWindow::WaitUntilHidden(mainWindow)) << "a minimised window stays up";
        EXPECT_EQ(NotificationArea::Icons().size(), 1u) << "the icon went with the window";
    }

    // Shown in its normal state, with the keyboard on the control that had it before: the
    // list, unless the test has moved it.
    void ExpectShownAgain() {
        EXPECT_TRUE(MainWindow::WaitUntilShown(mainWindow)) << quorlin->DescribeWindows();
        EXPECT_EQ(NotificationArea::Icons().size(), 1u);
        EXPECT_EQ(quorlin->VisibleWindow("#32768"), nullptr) << "a menu was left open";
        const HWND focused = focusedBefore ? focusedBefore : MainWindow::List(mainWindow);
        EXPECT_TRUE(WindowDriver::WaitUntil([&] { return Keyboard::Focus(mainWindow) == focused; }))
            << "the focus is on " << Keyboard::Focus(mainWindow) << ", not on " << focused;
    }

    HWND focusedBefore = nullptr;
};

// Wine's notification area takes no keys: the shell's keyboard messages come as the icon's
// callback (id 1 in wParam, the message in lParam), sent without waiting as the shell sends
// them, so that one arriving while a menu is open reaches the window and not the menu's loop.
void SendIconMessage(HWND mainWindow, UINT message) {
    SendNotifyMessageA(mainWindow, WM_MOUSEMOVE, 1, static_cast<LPARAM>(message));
}
constexpr UINT kSelect = WM_USER, kKeySelect = WM_USER + 1;

struct WayBack {
    const char* name;
    void (*act)(const QuorlinProcess& quorlin, HWND mainWindow);
};

void PrintTo(const WayBack& w, std::ostream* os) { *os << w.name; }

class WayBackTest : public TrayTest, public testing::WithParamInterface<WayBack> {};

// Each way back gives the keyboard to the control that had it: the list at first, then the
// button that Tab moved it to before the window was minimised again.
TEST_P(WayBackTest, TheIconBringsTheWindowBack) {
    GetParam().act(*quorlin, mainWindow);
    if (HasFatalFailure()) return;
    ExpectShownAgain();

    ASSERT_TRUE(Keyboard::Type(mainWindow, {{VK_TAB}}));
    focusedBefore = WindowDriver::FindChild(mainWindow, "Button", "&About");
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return Keyboard::Focus(mainWindow) == focusedBefore; }));
    PostMessageA(mainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(MainWindow::WaitUntilHidden(mainWindow));
    GetParam().act(*quorlin, mainWindow);
    if (HasFatalFailure()) return;
    ExpectShownAgain();
}

INSTANTIATE_TEST_SUITE_P(
    Icon, WayBackTest,
    testing::Values(
        WayBack{
            "LeftClick",
            [](const QuorlinProcess&, HWND) { ASSERT_TRUE(NotificationArea::ClickIcon(XMouse::Left)); }},
        // Each of the releases and the double-click itself restores; none undoes another.
        WayBack{"DoubleClick",
                [](const QuorlinProcess&, HWND) {
                    ASSERT_TRUE(NotificationArea::ClickIcon(XMouse::Left, 2));
                }},
        WayBack{"MenuRestore",
                [](const QuorlinProcess& quorlin, HWND) {
                    const std::vector<HWND> icons = NotificationArea::Icons();
                    ASSERT_EQ(icons.size(), 1u);
                    // The menu opens on the release of the right button, not on the press.
                    const POINT icon = NotificationArea::Centre(icons[0]);
                    ASSERT_TRUE(XMouse::Press(icons[0], icon, XMouse::Right));
                    Sleep(300);
                    const HWND early = quorlin.VisibleWindow("#32768");
                    ASSERT_TRUE(XMouse::Release(XMouse::Right));
                    ASSERT_EQ(early, nullptr) << "the menu opened on the press";
                    HWND menu = NotificationArea::WaitForMenu(quorlin);
                    if (!menu) menu = NotificationArea::OpenMenu(quorlin);
                    ASSERT_NE(menu, nullptr) << quorlin.DescribeWindows();
                    ASSERT_TRUE(
                        XMouse::Click(menu, MainWindow::TrayMenuItem(menu, 0), XMouse::Left));
                }},
        WayBack{"KeySelect",
                [](const QuorlinProcess&, HWND mainWindow) {
                    SendIconMessage(mainWindow, kKeySelect);
                }},
        // The menu key on the icon, then Down to Restore and Enter.
        WayBack{"MenuKeyRestore",
                [](const QuorlinProcess& quorlin, HWND mainWindow) {
                    SendIconMessage(mainWindow, WM_CONTEXTMENU);
                    ASSERT_NE(NotificationArea::WaitForMenu(quorlin), nullptr)
                        << quorlin.DescribeWindows();
                    ASSERT_TRUE(Keyboard::TypeToForeground({{VK_DOWN}, {VK_RETURN}}));
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayTest, EnterOrSpaceOnTheIconBringsTheWindowBackAsAClickDoes) {
    for (UINT message : {kKeySelect, kSelect}) {
        SCOPED_TRACE(message);
        SendIconMessage(mainWindow, message);
        ExpectShownAgain();
        PostMessageA(mainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(MainWindow::WaitUntilHidden(mainWindow));
    }
}

// Shift+F10 or the menu key on the icon opens its menu, which the arrows, Enter and Esc work.
TEST_F(TrayTest, TheMenuKeyOpensTheIconsMenuForTheKeyboard) {
    SendIconMessage(mainWindow, WM_CONTEXTMENU);
    HWND menu = NotificationArea::WaitForMenu(*quorlin);
    ASSERT_NE(menu, nullptr) << quorlin->DescribeWindows();
    ASSERT_TRUE(Keyboard::TypeToForeground({{VK_ESCAPE}}));
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return !IsWindowVisible(menu); })) << "Esc left it";
    EXPECT_FALSE(IsWindowVisible(mainWindow)) << "Esc acted";
    EXPECT_EQ(NotificationArea::Icons().size(), 1u);

    // Down to the first item, Restore, and Enter.
    SendIconMessage(mainWindow, WM_CONTEXTMENU);
    ASSERT_NE(NotificationArea::WaitForMenu(*quorlin), nullptr) << quorlin->DescribeWindows();
    ASSERT_TRUE(Keyboard::TypeToForeground({{VK_DOWN}, {VK_RETURN}}));
    ExpectShownAgain();

    // Down twice to Exit, and Enter: the program ends and takes its icon.
    SendIconMessage(mainWindow, WM_CONTEXTMENU);
    ASSERT_NE(NotificationArea::WaitForMenu(*quorlin), nullptr) << quorlin->DescribeWindows();
    ASSERT_TRUE(Keyboard::TypeToForeground({{VK_DOWN}, {VK_DOWN}, {VK_RETURN}}));
    EXPECT_TRUE(quorlin->WaitForExit());
    EXPECT_TRUE(NotificationArea::WaitForIcons(0));
}

// A click's release is followed by the shell's select or context-menu message of that click:
// the click still acts once, as it always has.
TEST_F(TrayTest, AClickFollowedByItsOwnSelectOrContextMenuActsOnce) {
    SendIconMessage(mainWindow, WM_RBUTTONDOWN);
    SendIconMessage(mainWindow, WM_RBUTTONUP);
    SendIconMessage(mainWindow, WM_CONTEXTMENU);
    HWND menu = NotificationArea::WaitForMenu(*quorlin);
    ASSERT_NE(menu, nullptr) << quorlin->DescribeWindows();
    ASSERT_TRUE(Keyboard::TypeToForeground({{VK_ESCAPE}}));
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return !IsWindowVisible(menu); }));
    // A second menu would open now, from the context-menu message left waiting.
    EXPECT_EQ(quorlin->WaitForPopupMenu(500), nullptr) << "the click opened two menus";

    SendIconMessage(mainWindow, WM_LBUTTONDOWN);
    SendIconMessage(mainWindow, WM_LBUTTONUP);
    SendIconMessage(mainWindow, kSelect);
    ExpectShownAgain();
}

// When the tray starts again (Explorer restarted) it has lost every icon and tells the
// top-level windows so; the hidden window must put its icon back, or it could never be
// reached again.
TEST_F(TrayTest, PutsTheIconBackWhenTheTrayStartsAgain) {
    NOTIFYICONDATAA lost{};
    lost.cbSize = NOTIFYICONDATAA_V1_SIZE;
    lost.hWnd = mainWindow;
    lost.uID = 1;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &lost)) << "no icon with id 1 on the window";
    ASSERT_TRUE(NotificationArea::WaitForIcons(0));

    PostMessageA(mainWindow, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    ASSERT_TRUE(NotificationArea::WaitForIcons(1)) << "the icon did not come back";
    ASSERT_TRUE(NotificationArea::ClickIcon(XMouse::Left));
    ExpectShownAgain();
}

}  // namespace
