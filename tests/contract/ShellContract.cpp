// What the launcher relies on from the shell, checked on the recording stand-in (answering as
// the unit tests make it answer) and on the real shell alike.
#include <gtest/gtest.h>

#include <string>

#include "contract/ShellBackend.h"
#include "platform/AppError.h"
#include "platform/IgnoringCase.h"

namespace {

constexpr int ShowNormal = 1;

class ShellContract : public testing::Test {
protected:
    std::unique_ptr<ShellBackend> backend = MakeShellBackend();
    IShell& shell = backend->Shell();
};

TEST_F(ShellContract, OpeningTellsAMissingFileFromAFileWithoutAProgram) {
    EXPECT_EQ(shell.OpenThroughShell(0, backend->MissingFile(), ShowNormal), 2);
    EXPECT_EQ(shell.OpenThroughShell(0, backend->FileOfAnUnknownType(), ShowNormal), 31);
}

TEST_F(ShellContract, StartProcessGivesAnIdOrTheSystemsError) {
    const std::string program = backend->ProgramThatEndsAtOnce();
    EXPECT_NE(shell.StartProcess("", program, ShowNormal), 0u);
    EXPECT_NE(shell.StartProcess(shell.SystemDirectory() + "\\cmd.exe", program, ShowNormal), 0u);
    try {
        (void)shell.StartProcess("", backend->MissingProgram(), ShowNormal);
        FAIL() << "started a program that does not exist";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 2);
        EXPECT_EQ(e.Source(), "Quorlin");
        EXPECT_FALSE(e.Description().empty());
    }
}

// The texts the launcher reports with the numbers it raises itself: one line each, the
// system's own (its words differ between Windows and Wine), never a bare number.
TEST_F(ShellContract, ErrorTextIsTheSystemsOwnOneLineDescription) {
    const std::string notFound = shell.ErrorText(2), tooLong = shell.ErrorText(206);
    for (const std::string& text : {notFound, tooLong}) {
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
        EXPECT_NE(text.back(), ' ') << text;
        EXPECT_EQ(text.find("Error "), std::string::npos) << text;
    }
    EXPECT_NE(notFound, tooLong);
}

TEST_F(ShellContract, SystemDirectoryIsAFullPathWithoutATrailingBackslash) {
    const std::string folder = shell.SystemDirectory();
    ASSERT_GT(folder.size(), 3u);
    EXPECT_EQ(folder.substr(1, 2), ":\\") << folder;
    EXPECT_NE(folder.back(), '\\') << folder;
    EXPECT_TRUE(EqualsIgnoringCase(folder.substr(folder.rfind('\\')), "\\system32")) << folder;
}

}  // namespace
