// Closing the program while one of its message boxes is up: the close waits for the box, so
// nothing the code under the box still uses is released under it.
#include <windows.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ExpectedBox.h"
#include "NotificationArea.h"
#include "QuorlinProcess.h"
#include "RegTool.h"
#include "StoreTest.h"

namespace {

class CloseUnderBoxTest : public StoreTest {};

// An entry without a description: the registry key object reports it with its own box while it
// is still reading the list.
TEST_F(CloseUnderBoxTest, ACloseUnderTheRegistrysBoxEndsTheProgramOnceTheBoxIsAnswered) {
    WriteEntries({{"Orders", "C:\\db\\orders.mdb"}});
    ASSERT_EQ(RegTool::Run({"delete", kFilePaths + "\\mdb0", "/v", "Desc", "/f"}), 0);

    QuorlinProcess quorlin;
    ASSERT_TRUE(quorlin.Started());
    HWND box = quorlin.WaitForMessageBox();
    ASSERT_NE(box, nullptr) << quorlin.DescribeWindows();
    ExpectMessageBox(box, {"Registry Collection", "Name not Found in Current Key", {IDOK},
                           std::nullopt});
    ASSERT_TRUE(NotificationArea::WaitForIcons(1));
    HWND mainWindow = GetWindow(box, GW_OWNER);
    ASSERT_NE(mainWindow, nullptr) << "the box belongs to the main window";

    // As the taskbar's Close, taskkill without /f or an installer would ask.
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    Sleep(300);
    EXPECT_TRUE(quorlin.Running()) << "the program went under its own box";
    EXPECT_TRUE(IsWindowVisible(box));

    ASSERT_TRUE(quorlin.Answer(box, IDOK)) << quorlin.DescribeWindows();
    ExpectEndsNormally(quorlin);
    EXPECT_TRUE(NotificationArea::WaitForIcons(0)) << "the icon stayed after the program ended";
}

}  // namespace
