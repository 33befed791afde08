// The launcher on Wine's real shell and process start (what the shell itself answers is
// checked by tests/contract/ShellContract on the stand-in and on the real shell alike).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "launch/OpenDocument.h"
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

TEST(Win32Shell, SystemDirectoryHoldsRundll32) {
    Win32Shell shell;
    const std::string program = shell.SystemDirectory() + "\\rundll32.exe";
    EXPECT_NE(GetFileAttributesA(program.c_str()), INVALID_FILE_ATTRIBUTES) << program;
}

}  // namespace
