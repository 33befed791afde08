// Only one copy of the program runs: starting it again brings the running one forward and
// the new copy ends at once, with no window, no icon and no registry work of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RegTool.h"
#include "RunningTest.h"
#include "WindowDriver.h"

namespace {

// Another program's window in front, as when the user has been working elsewhere.
class OtherWindowInFront {
public:
    OtherWindowInFront()
        : m_window(CreateWindowExA(0, "STATIC", "Other program", WS_POPUP | WS_VISIBLE, 900, 700,
                                   200, 100, nullptr, nullptr, nullptr, nullptr)) {
        SetForegroundWindow(m_window);
        EXPECT_EQ(GetForegroundWindow(), m_window);
    }
    ~OtherWindowInFront() { DestroyWindow(m_window); }
    OtherWindowInFront(const OtherWindowInFront&) = delete;
    OtherWindowInFront& operator=(const OtherWindowInFront&) = delete;

private:
    HWND m_window;
};

size_t MainWindowsOnTheDesktop() {
    size_t count = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, "QuorlinMain", nullptr); w;
         w = FindWindowExA(nullptr, w, "QuorlinMain", nullptr)) {
        ++count;
    }
    return count;
}

bool WaitForForeground(HWND window) {
    return WindowDriver::WaitUntil([&] { return GetForegroundWindow() == window; });
}

class SingleInstanceTest : public RunningTest {};

TEST_F(SingleInstanceTest, SecondStartBringsTheHiddenWindowBack) {
    Start({{"Orders", "C:\\db\\orders.mdb"}});
    if (HasFatalFailure()) return;
    PostMessageA(mainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(MainWindow::WaitUntilHidden(mainWindow));
    const RegTree before = RegTool::Query(kStore);

    {
        OtherWindowInFront other;
        QuorlinProcess second;
        ExpectEndsNormally(second);
        EXPECT_TRUE(MainWindow::WaitUntilShown(mainWindow)) << quorlin->DescribeWindows();
        EXPECT_TRUE(WaitForForeground(mainWindow)) << "not brought to the front";
    }
    EXPECT_EQ(MainWindowsOnTheDesktop(), 1u);
    EXPECT_EQ(NotificationArea::Icons().size(), 1u);
    EXPECT_EQ(RegTool::Query(kStore), before);

    MainWindow::ClickButton(mainWindow, "E&xit");
    ExpectEndsNormally(*quorlin);
}

// The running copy's main window must not show before its question is answered, so the
// question is what comes forward; the second copy creates no store either.
TEST_F(SingleInstanceTest, SecondStartDuringTheFirstUseQuestionBringsTheQuestionForward) {
    QuorlinProcess first;
    HWND question = first.WaitForMessageBox();
    ASSERT_NE(question, nullptr) << first.DescribeWindows();
    ASSERT_EQ(WindowDriver::Text(question), "No entries found");

    {
        OtherWindowInFront other;
        QuorlinProcess second;
        ExpectEndsNormally(second);
        EXPECT_TRUE(WaitForForeground(question)) << "the question stayed behind";
    }
    EXPECT_TRUE(IsWindowVisible(question));
    EXPECT_EQ(first.VisibleWindow("QuorlinMain"), nullptr) << "shown before the answer";
    EXPECT_EQ(NotificationArea::Icons().size(), 1u);
    EXPECT_FALSE(RegTool::Query(kStore).found);

    ASSERT_TRUE(first.Answer(question, IDNO)) << first.DescribeWindows();
    ExpectEndsNormally(first);
    EXPECT_FALSE(RegTool::Query(kStore).found);
}

}  // namespace
