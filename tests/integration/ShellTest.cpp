// The launcher on Wine's real shell and process start (what the shell itself answers is
// checked by tests/contract/ShellContract on the stand-in and on the real shell alike).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <functional>

#include "launch/CallLimits.h"
#include "launch/OpenDocument.h"
#include "platform/AppError.h"
#include "platform/win32/Win32Shell.h"

namespace {

std::string TempFile(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    std::ofstream(path) << "test";
    return path;
}

TEST(Win32Shell, OpenDocumentTellsMissingFilesAndFallsBackToOpenWith) {
    Win32Shell shell;
    EXPECT_EQ(OpenDocument(shell, 0, "C:\\no such folder\\missing.mdb", 1),
              "2, Error: File not found.  Couldn't Execute!");

    // No program is registered for this type, so the Open With dialog is started for it.
    const std::string odd = TempFile("quorlin-test.qzx9");
    EXPECT_EQ(OpenDocument(shell, 0, odd, 1), "-1");
    DeleteFileA(odd.c_str());
}

// The real shell and process start at their limits and well past them: what fits is handed
// on, what does not is the system's error 206, and the program lives on (past about 1,000
// characters Wine's shell overwrote its own stack).
TEST(Win32Shell, TheLaunchersCallsTakeTheirLimitsAndReportTheSystemsErrorPastThem) {
    Win32Shell shell;
    const std::string folder = "C:\\no such folder\\";
    const std::string atLimit = folder + std::string(CallLimit::Path - folder.size() - 4, 'x') + ".mdb";
    ASSERT_EQ(atLimit.size(), CallLimit::Path);
    EXPECT_EQ(OpenDocument(shell, 0, atLimit, 1), "2, Error: File not found.  Couldn't Execute!");

    const std::string command = shell.SystemDirectory() + "\\cmd.exe";
    const std::string line = "cmd.exe /c exit";
    EXPECT_NE(StartProgram(shell, command, line + std::string(CallLimit::CommandLine - line.size(), ' '), 1), 0u);

    const auto expectTooLong = [&](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), 206);
            EXPECT_EQ(e.Description(), shell.ErrorText(206));
        }
    };
    for (std::size_t length : {CallLimit::Path + 1, std::size_t{1000}, std::size_t{40000}}) {
        SCOPED_TRACE(length);
        expectTooLong([&] { (void)OpenDocument(shell, 0, folder + std::string(length - folder.size(), 'x'), 1); });
    }
    for (std::size_t length : {CallLimit::CommandLine + 1, std::size_t{40000}}) {
        SCOPED_TRACE(length);
        expectTooLong([&] { (void)StartProgram(shell, command, line + std::string(length - line.size(), ' '), 1); });
    }
    expectTooLong([&] { (void)StartProgram(shell, "C:\\" + std::string(1000, 'p') + ".exe", line, 1); });
}

TEST(Win32Shell, SystemDirectoryHoldsRundll32) {
    Win32Shell shell;
    const std::string program = shell.SystemDirectory() + "\\rundll32.exe";
    EXPECT_NE(GetFileAttributesA(program.c_str()), INVALID_FILE_ATTRIBUTES) << program;
}

}  // namespace
