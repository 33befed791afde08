/*
 * Checks two decisions made when something is launched: whether a command line has to be started
 * as a process of its own, and which status text comes back after a document is opened through the
 * shell. The first is a pure test on the text. The second runs against a recording shell whose
 * result is set beforehand, so each return code can be played through and the calls made are
 * inspected afterwards.
 */
#include <gtest/gtest.h>

#include "launch/LaunchRule.h"
#include "launch/OpenDocument.h"
#include "platform/portable/RecordingShell.h"

TEST(LaunchRule, NeedsBothAccessAndAWorkgroupFileInAnyCase) {
    // Both parts must occur, in upper or lower case. The program name has to be complete including
    // its extension, so "MSAccess.ex" does not count even with "mdw" behind it.
    struct Case { const char* path; bool asProcess; } cases[] = {
        {"\"C:\\Office\\MSACCESS.EXE\" C:\\a.mdb /wrkgrp C:\\SYSTEM.MDW", true},
        {"c:\\office\\msaccess.exe c:\\a.mdb /wrkgrp c:\\s.mdw", true},
        {"C:\\Office\\MSAccess.exe C:\\mdwork\\a.mdb", true},  // "mdw" counts anywhere
        {"C:\\Office\\MSAccess.exe C:\\db\\a.mdb", false},
        {"C:\\db\\SYSTEM.MDW", false},
        {"C:\\mdwork\\orders.mdb", false},
        {"MSAccess.ex mdw", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StartsAccessWithWorkgroup(c.path), c.asProcess) << c.path;
}

TEST(OpenDocument, StatusTextFollowsTheShellsResult) {
    // Results above 32 mean success and all give "-1". At 32 and below the number itself comes
    // back, with a text added for 0, 2, 3 and 11 only. The result 31 takes another path and has
    // its own test.
    struct Case { int result; const char* status; } cases[] = {
        {33, "-1"}, {42, "-1"},
        {0, "0, Error: Out of Memory/Resources. Couldn't execute!"},
        {2, "2, Error: File not found.  Couldn't Execute!"},
        {3, "3, Error: Path not found. Couldn't Execute!"},
        {11, "11, Error:  Bad File Format. Couldn't Execute!"},
        {5, "5"}, {32, "32"}, {1, "1"}, {-3, "-3"},
    };
    for (const auto& c : cases) {
        RecordingShell shell;
        shell.shellResult = c.result;
        EXPECT_EQ(OpenDocument(shell, 77, "C:\\x.doc", 1), c.status) << c.result;
        ASSERT_EQ(shell.opens.size(), 1u);
        EXPECT_EQ(shell.opens[0].file, "C:\\x.doc");
        EXPECT_EQ(shell.opens[0].owner, 77u);
        EXPECT_TRUE(shell.starts.empty());
    }
}

TEST(OpenDocument, NoAssociationStartsOpenWithAndReportsWhetherItStarted) {
    RecordingShell shell;
    // This result, no associated program, is the one that leads to a second attempt through a
    // started process. The document path goes at the end of that command line without quotes, even
    // with a space in it.
    shell.shellResult = 31;
    EXPECT_EQ(OpenDocument(shell, 0, "C:\\a b\\x.q", 1), "-1");
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_EQ(shell.starts[0].applicationName, "C:\\windows\\system32\\rundll32.exe");
    EXPECT_EQ(shell.starts[0].commandLine, "rundll32.exe shell32.dll,OpenAs_RunDLL C:\\a b\\x.q");
    EXPECT_EQ(shell.starts[0].showCmd, 1);

    // The status now depends on the process id: nonzero gives "-1", zero gives "0".
    shell.processId = 0;
    EXPECT_EQ(OpenDocument(shell, 0, "C:\\x.q", 1), "0");

    // An error raised by the start is passed on to the caller instead of becoming a status text.
    shell.startFailure = RecordingShell::ProgramNotFound();
    EXPECT_THROW(OpenDocument(shell, 0, "C:\\x.q", 1), AppError);
}
