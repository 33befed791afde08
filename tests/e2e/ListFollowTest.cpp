// The list follows what other tools write to the registry while the program runs: reg.exe
// adds an entry, removes the whole store and writes it again, and changes the list while a
// message box is up. The lines are read from the window; the registry is written by reg.exe.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "RegTool.h"
#include "RunningTest.h"
#include "WindowDriver.h"

namespace {

using Lines = std::vector<std::string>;

bool Shows(HWND mainWindow, const Lines& expected, DWORD timeoutMs = WindowDriver::kTimeoutMs) {
    return WindowDriver::WaitUntil(
        [&] { return WindowDriver::ListLines(MainWindow::List(mainWindow)) == expected; },
        timeoutMs);
}

LRESULT Selected(HWND mainWindow) {
    return WindowDriver::Send(MainWindow::List(mainWindow), LB_GETCURSEL, 0, 0);
}

class ListFollowTest : public RunningTest {};

TEST_F(ListFollowTest, AValueChangedWithRegAddIsShownAndTheSelectionStays) {
    Start({{"Orders", "C:\\db\\orders.mdb"}, {"Stock", "C:\\db\\stock.mdb"}});
    if (HasFatalFailure()) return;
    MainWindow::SelectLine(mainWindow, 1);

    const ULONGLONG before = GetTickCount64();
    RegTool::Add(kFilePaths + "\\mdb0", "Desc", "REG_SZ", "Orders 2026");
    ASSERT_TRUE(Shows(mainWindow, {"Orders 2026 (C:\\db\\orders.mdb)", "Stock (C:\\db\\stock.mdb)"}))
        << testing::PrintToString(WindowDriver::ListLines(MainWindow::List(mainWindow)));
    // How long it took is said, not held to: timing is the benchmarks' business.
    const ULONGLONG took = GetTickCount64() - before;
    RecordProperty("shown_after_ms", static_cast<int>(took));
    std::cout << "reg add to the list showing it: " << took << " ms\n";
    EXPECT_EQ(Selected(mainWindow), 1);
    EXPECT_EQ(quorlin->VisibleWindow("#32770"), nullptr);
}

// A whole list imported at once, with an entry put before the selected one.
TEST_F(ListFollowTest, AListImportedWithRegImportIsShownAndTheSelectedEntryMovesWithIt) {
    Start({{"Orders", "C:\\db\\orders.mdb"}, {"Stock", "C:\\db\\stock.mdb"}});
    if (HasFatalFailure()) return;
    MainWindow::SelectLine(mainWindow, 1);

    char folder[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    const std::string file = std::string(folder) + "quorlin-follow-test.reg";
    {
        std::ofstream reg(file, std::ios::binary);
        reg << "REGEDIT4\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\AppInfo]\r\n\"mdbCount\"=\"3\"\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\FilePaths\\mdb0]\r\n"
               "\"Name\"=\"C:\\\\db\\\\notes.mdb\"\r\n\"Desc\"=\"Notes\"\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\FilePaths\\mdb1]\r\n"
               "\"Name\"=\"C:\\\\db\\\\orders.mdb\"\r\n\"Desc\"=\"Orders\"\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\FilePaths\\mdb2]\r\n"
               "\"Name\"=\"C:\\\\db\\\\stock.mdb\"\r\n\"Desc\"=\"Stock\"\r\n";
    }
    std::string output;
    ASSERT_EQ(RegTool::Run({"import", file}, &output), 0) << output;
    DeleteFileA(file.c_str());

    ASSERT_TRUE(Shows(mainWindow, {"Notes (C:\\db\\notes.mdb)", "Orders (C:\\db\\orders.mdb)",
                                   "Stock (C:\\db\\stock.mdb)"}))
        << testing::PrintToString(WindowDriver::ListLines(MainWindow::List(mainWindow)));
    EXPECT_EQ(Selected(mainWindow), 2) << "the selected entry, moved down, is still selected";
}

TEST_F(ListFollowTest, AStoreRemovedAndWrittenAgainIsFollowedWithoutAQuestion) {
    Start({{"Orders", "C:\\db\\orders.mdb"}});
    if (HasFatalFailure()) return;

    RegTool::Delete(kStore);  // another tool uninstalls
    ASSERT_TRUE(Shows(mainWindow, {}));
    // Give a question a moment to appear: none must, and the program goes on.
    EXPECT_EQ(quorlin->WaitForWindow("#32770", 1000), nullptr) << quorlin->DescribeWindows();
    EXPECT_TRUE(quorlin->Running());
    EXPECT_FALSE(RegTool::Query(kStore).found) << "the removal was undone";

    WriteEntries({{"Stock", "C:\\db\\stock.mdb"}});  // and imports the list again
    EXPECT_TRUE(Shows(mainWindow, {"Stock (C:\\db\\stock.mdb)"}));
}

TEST_F(ListFollowTest, AChangeWhileABoxIsUpIsShownAfterTheBox) {
    Start({{"Missing", "C:\\no such folder\\missing.mdb"}});
    if (HasFatalFailure()) return;
    MainWindow::SelectLine(mainWindow, 0);
    MainWindow::ClickButton(mainWindow, "&Run");
    HWND box = quorlin->WaitForMessageBox();
    ASSERT_NE(box, nullptr) << quorlin->DescribeWindows();

    WriteEntries({{"Missing", "C:\\no such folder\\missing.mdb"}, {"Stock", "C:\\db\\stock.mdb"}});
    EXPECT_FALSE(Shows(mainWindow, {"Missing (C:\\no such folder\\missing.mdb)",
                                    "Stock (C:\\db\\stock.mdb)"},
                       1500))
        << "the list changed under the box";

    ASSERT_TRUE(quorlin->Answer(box, IDOK)) << quorlin->DescribeWindows();
    EXPECT_TRUE(Shows(mainWindow, {"Missing (C:\\no such folder\\missing.mdb)",
                                   "Stock (C:\\db\\stock.mdb)"}));
    EXPECT_EQ(Selected(mainWindow), 0);
}

}  // namespace
