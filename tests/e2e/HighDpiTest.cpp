// The main window at the screen densities users run: at 192 DPI its client area is wider than
// the icon's message numbers, and moving the pointer over it must still open nothing.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RunningTest.h"
#include "ScreenDensity.h"
#include "WindowDriver.h"
#include "XMouse.h"

namespace {

class HighDpiTest : public RunningTest, public testing::WithParamInterface<DWORD> {
protected:
    void SetUp() override {
        RunningTest::SetUp();
        density.emplace(GetParam());
        Start({{"Orders", "C:\\db\\orders.mdb"}});
    }
    void TearDown() override {
        RunningTest::TearDown();
        density.reset();
    }

    // Screen points over the whole client area: rows at its top, middle and bottom, every
    // pixel from just before the icon's message numbers to just after them, and columns
    // a few pixels apart elsewhere.
    std::vector<POINT> Sweep() const {
        RECT client{};
        GetClientRect(mainWindow, &client);
        std::vector<POINT> path;
        for (LONG y : {client.top + 2, (client.top + client.bottom) / 2, client.bottom - 3}) {
            for (LONG x = client.left; x < client.right; x += (x >= 508 && x <= 522) ? 1 : 7) {
                POINT at{x, y};
                ClientToScreen(mainWindow, &at);
                path.push_back(at);
            }
        }
        return path;
    }

    std::optional<ScreenDensity> density;
};

TEST_P(HighDpiTest, PointerMovesOverTheWindowOpenNothingAndTheIconStillWorks) {
    RECT client{};
    GetClientRect(mainWindow, &client);
    const double expectedWidth = 4860.0 * GetParam() / 1440.0;
    EXPECT_NEAR(client.right, expectedWidth, 1.0) << "the program did not start at this DPI";

    ASSERT_TRUE(XMouse::MoveThrough(mainWindow, Sweep(), 3));
    Sleep(300);
    EXPECT_EQ(quorlin->VisibleWindow("#32768"), nullptr) << "a pointer move opened the menu";
    EXPECT_TRUE(IsWindowVisible(mainWindow));
    EXPECT_FALSE(IsIconic(mainWindow));
    EXPECT_TRUE(quorlin->Running());

    // The icon's own clicks still restore the window and open its menu.
    PostMessageA(mainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(MainWindow::WaitUntilHidden(mainWindow));
    ASSERT_TRUE(NotificationArea::ClickIcon(XMouse::Left));
    EXPECT_TRUE(MainWindow::WaitUntilShown(mainWindow)) << "a click on the icon did not restore";

    HWND menu = NotificationArea::OpenMenu(*quorlin);
    ASSERT_NE(menu, nullptr) << quorlin->DescribeWindows();
    ASSERT_TRUE(XMouse::Click(menu, MainWindow::TrayMenuItem(menu, 1), XMouse::Left));
    ExpectEndsNormally(*quorlin);
}

TEST_P(HighDpiTest, TheAboutBoxShowsTheIconAtTheScreensDensity) {
    MainWindow::ClickButton(mainWindow, "&About");
    HWND about = quorlin->WaitForWindow("QuorlinAbout");
    ASSERT_NE(about, nullptr) << quorlin->DescribeWindows();
    ExpectAboutIconAtDensity(about, int(GetParam()));
    WindowDriver::Click(WindowDriver::FindChild(about, "Button", "OK"));
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return !IsWindow(about); }));
}

INSTANTIATE_TEST_SUITE_P(Dpi, HighDpiTest, testing::Values(96u, 144u, 192u),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
