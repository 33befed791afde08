// Not a scenario of its own: tests/deploy runs it in a Wine prefix it has set up, to see the
// list that the program shows there. It starts the program on that prefix's registry as it
// is, writes the list's lines to the file given by --list-out=PATH, one a line, and exits it.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "QuorlinProcess.h"
#include "WindowDriver.h"

TEST(ListSnapshot, WritesTheLinesTheProgramShows) {
    const std::string out = DriverOption("--list-out=");
    if (out.empty()) GTEST_SKIP() << "run by tests/deploy with --list-out=PATH";
    QuorlinProcess quorlin;
    HWND mainWindow = quorlin.WaitForMainWindow();
    ASSERT_NE(mainWindow, nullptr) << quorlin.DescribeWindows();
    {
        std::ofstream file(out, std::ios::binary);
        for (const std::string& line : WindowDriver::ListLines(MainWindow::List(mainWindow)))
            file << line << "\n";
        ASSERT_TRUE(file.good()) << out;
    }
    MainWindow::ClickButton(mainWindow, "E&xit");
    ExpectEndsNormally(quorlin);
}
