// What Run starts, decided on the stand-ins: which program a line means, how it is started,
// what is expanded, and what is too long for the shell or the process start.
#include <gtest/gtest.h>

#include <string>

#include "launch/CallLimits.h"
#include "launch/LaunchPlan.h"
#include "launch/OpenDocument.h"
#include "launch/ProgramLine.h"
#include "platform/AppError.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryFileSystem.h"
#include "platform/portable/RecordingShell.h"

namespace {

using Way = LaunchPlan::Way;

const std::string kAccess = "C:\\Program Files\\Microsoft Office\\MSACCESS.EXE";
const std::string kAccessLine = kAccess + " C:\\db\\a.mdb /wrkgrp C:\\db\\s.mdw";

// A machine with Access and a few programs and documents, and a program planted at every
// shorter prefix that the system's own search of an unquoted line would try first.
MemoryFileSystem Machine() {
    MemoryFileSystem files("C:\\work");
    for (const char* file :
         {"C:\\Program.exe", "C:\\Program Files\\Microsoft.exe", kAccess.c_str(), "C:\\t\\app.exe",
          "C:\\t\\app.exe two.exe", "C:\\t\\tool.com", "C:\\db\\a.mdb", "C:\\docs\\notes.txt",
          "C:\\docs\\100% done.txt", "C:\\docs\\run.exe", "C:\\work\\here.exe"}) {
        files.AddFile(file);
    }
    files.AddFile("C:\\t\\hidden.exe", FileAttribute::Hidden);
    files.AddDirectory("C:\\t\\folder.exe");
    return files;
}

TEST(ProgramOfLine, IsTheLongestPartEndingInAProgramsExtensionThatNamesAnExistingFile) {
    MemoryFileSystem files = Machine();
    struct Case {
        std::string line;
        bool found;
        std::string program, arguments;
        bool quoted, exists;
    } cases[] = {
        // Never C:\Program.exe or C:\Program Files\Microsoft.exe: they do not end the line's
        // own program name, which has its extension.
        {kAccessLine, true, kAccess, " C:\\db\\a.mdb /wrkgrp C:\\db\\s.mdw", false, true},
        {"C:\\t\\app.exe /arg1 two", true, "C:\\t\\app.exe", " /arg1 two", false, true},
        // The longer file exists too: it is the more exact name, and wins.
        {"C:\\t\\app.exe two.exe /x", true, "C:\\t\\app.exe two.exe", " /x", false, true},
        {"c:\\T\\APP.EXE\tx", true, "c:\\T\\APP.EXE", "\tx", false, true},
        {"  C:\\t\\tool.com", true, "C:\\t\\tool.com", "", false, true},
        {"\"" + kAccess + "\" /x", true, kAccess, " /x", true, true},
        {"\"C:\\t\\app.exe\"/x", true, "C:\\t\\app.exe", "/x", true, true},
        {"\"C:\\t\\app.exe", true, "C:\\t\\app.exe", "", true, true},
        // No such program: the first the line could mean, for the process start to fail on.
        {"C:\\none\\a.exe b.exe", true, "C:\\none\\a.exe", " b.exe", false, false},
        {"C:\\Program Files\\Other\\MSACCESS.EXE x.mdw", true,
         "C:\\Program Files\\Other\\MSACCESS.EXE", " x.mdw", false, false},
        {"\"C:\\none\\a.exe\" b", true, "C:\\none\\a.exe", " b", true, false},
        // Not ordinary files, and relative names, are left to the process start.
        {"C:\\t\\hidden.exe x", true, "C:\\t\\hidden.exe", " x", false, false},
        {"C:\\t\\folder.exe x", true, "C:\\t\\folder.exe", " x", false, false},
        {"here.exe x", true, "here.exe", " x", false, false},
        // No program's extension at the end of a part: no program.
        {"C:\\t\\app.exe.bak x", false, "", "", false, false},
        {"C:\\docs\\notes.txt /p", false, "", "", false, false},
        {"\"C:\\docs\\notes.txt\" x", false, "", "", false, false},
        {"C:\\t\\app x", false, "", "", false, false},
        {".exe", false, "", "", false, false},
        {"", false, "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto program = ProgramOfLine(c.line, files);
        ASSERT_EQ(program.has_value(), c.found);
        if (!program) continue;
        EXPECT_EQ(program->program, c.program);
        EXPECT_EQ(program->arguments, c.arguments);
        EXPECT_EQ(program->quoted, c.quoted);
        EXPECT_EQ(program->exists, c.exists);
    }
}

TEST(ProgramOfLine, ANamePastThePathLimitIsNeverLookedFor) {
    MemoryFileSystem files;
    const std::string atLimit = "C:\\" + std::string(CallLimit::Path - 7, 'p') + ".exe";
    const std::string pastLimit = "C:\\" + std::string(CallLimit::Path - 6, 'p') + ".exe";
    files.AddFile(atLimit);
    files.AddFile(pastLimit);
    EXPECT_TRUE(ProgramOfLine(atLimit + " x", files)->exists);
    EXPECT_FALSE(ProgramOfLine(pastLimit + " x", files)->exists);
}

TEST(PlanLaunch, StartsEachLineAsItMeans) {
    MemoryFileSystem files = Machine();
    const auto shell = [](const std::string& file) { return LaunchPlan{Way::Shell, file, {}, {}}; };
    const auto process = [](const std::string& application, const std::string& line) {
        return LaunchPlan{Way::Process, {}, application, line};
    };
    struct Case {
        std::string text;
        LaunchPlan plan;
    } cases[] = {
        // Access with a workgroup file: its program is the one the line names, quoted.
        {kAccessLine, process(kAccess, "\"" + kAccess + "\" C:\\db\\a.mdb /wrkgrp C:\\db\\s.mdw")},
        {"\"" + kAccess + "\" C:\\db\\a.mdb /wrkgrp C:\\db\\s.mdw",
         process(kAccess, "\"" + kAccess + "\" C:\\db\\a.mdb /wrkgrp C:\\db\\s.mdw")},
        // A path without blanks is started exactly as written.
        {"C:\\Office\\MSACCESS.EXE a.mdb /wrkgrp s.mdw",
         process("C:\\Office\\MSACCESS.EXE", "C:\\Office\\MSACCESS.EXE a.mdb /wrkgrp s.mdw")},
        // Access that is not there: named as the program all the same, so that the start
        // fails on it and on nothing the system would try in its place.
        {"C:\\Program Files\\Other\\MSACCESS.EXE x.mdw",
         process("C:\\Program Files\\Other\\MSACCESS.EXE",
                 "\"C:\\Program Files\\Other\\MSACCESS.EXE\" x.mdw")},
        {"msaccess.exe a.mdb /wrkgrp s.mdw", process("", "msaccess.exe a.mdb /wrkgrp s.mdw")},
        {"Office Suite\\MSAccess.exe a.mdw",
         process("", "\"Office Suite\\MSAccess.exe\" a.mdw")},
        {"MSAccess.exe/wrkgrp x.mdw", process("", "MSAccess.exe/wrkgrp x.mdw")},
        // Files that exist go to the shell as they are: documents and programs alike.
        {"C:\\docs\\notes.txt", shell("C:\\docs\\notes.txt")},
        {"C:\\t\\app.exe", shell("C:\\t\\app.exe")},
        {"C:\\t\\app.exe two.exe", shell("C:\\t\\app.exe two.exe")},
        // A program with arguments.
        {"C:\\t\\app.exe /arg1 two", process("C:\\t\\app.exe", "C:\\t\\app.exe /arg1 two")},
        {"\"C:\\t\\app.exe\" \"a b\"", process("C:\\t\\app.exe", "\"C:\\t\\app.exe\" \"a b\"")},
        {"C:\\Program Files\\Microsoft Office\\MSACCESS.EXE C:\\db\\a.mdb",
         process(kAccess, "\"" + kAccess + "\" C:\\db\\a.mdb")},
        // Everything else is the shell's, which says what it cannot open.
        {"C:\\docs\\missing.txt", shell("C:\\docs\\missing.txt")},
        {"C:\\none\\a.exe /x", shell("C:\\none\\a.exe /x")},
        {"here.exe /x", shell("here.exe /x")},
        {"C:\\docs\\notes.txt /p", shell("C:\\docs\\notes.txt /p")},
        {"C:\\t\\folder.exe x", shell("C:\\t\\folder.exe x")},
        {"C:\\mdwork\\orders.mdb", shell("C:\\mdwork\\orders.mdb")},
        {"", shell("")},
    };
    for (const Case& c : cases) {
        const LaunchPlan plan = PlanLaunch(c.text, files);
        EXPECT_EQ(plan, c.plan) << c.text << "\n  way " << int(plan.way) << " file \"" << plan.file
                                << "\" program \"" << plan.applicationName << "\" line \""
                                << plan.commandLine << "\"";
    }
}

TEST(TextToStart, ExpandsAnExpandablePathAsWindowsDoes) {
    MemoryFileSystem files = Machine();
    FixedEnvironment environment({{"SystemRoot", "C:\\Windows"}, {"Tools", "C:\\t"}});
    struct Case {
        std::string path;
        bool expandable;
        std::string text;
    } cases[] = {
        {"%SystemRoot%\\notepad.exe", true, "C:\\Windows\\notepad.exe"},
        {"\"%tools%\\app.exe\" /x %Tools%", true, "\"C:\\t\\app.exe\" /x C:\\t"},
        {"%SystemRoot%\\notepad.exe", false, "%SystemRoot%\\notepad.exe"},
        {"C:\\%unknown%\\a.txt", true, "C:\\%unknown%\\a.txt"},
        {"C:\\t\\app.exe 100%", true, "C:\\t\\app.exe 100%"},
        // A file of that very name: it is what the entry always opened.
        {"C:\\docs\\100% done.txt", true, "C:\\docs\\100% done.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToStart(c.path, c.expandable, environment, files), c.text) << c.path;
}

// An environment whose expansion fails, as ExpandEnvironmentStringsA does past its limit.
class FailingEnvironment : public IEnvironment {
public:
    std::uint32_t ExpandVariables(const std::string&, char*, std::uint32_t) override { return 0; }
};

TEST(TextToStart, AnExpansionThatFailsLeavesThePathAsStored) {
    MemoryFileSystem files;
    FailingEnvironment environment;
    EXPECT_EQ(TextToStart("%SystemRoot%\\x.exe", true, environment, files), "%SystemRoot%\\x.exe");
}

// The shell takes a path of MAX_PATH with its NUL, the process start a command line of 32,767
// characters with it; past either nothing is handed on, and the system's error 206 says why.
void ExpectTooLong(const std::function<void()>& run, const RecordingShell& shell) {
    try {
        run();
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 206);
        EXPECT_EQ(e.Description(), "The filename or extension is too long.");
    }
    EXPECT_TRUE(shell.opens.empty());
    EXPECT_TRUE(shell.starts.empty());
}

TEST(CallLimits, TheShellIsGivenAPathUpToItsLimitAndNothingLonger) {
    const std::string atLimit = "C:\\" + std::string(CallLimit::Path - 7, 'x') + ".txt";
    ASSERT_EQ(atLimit.size(), 259u);
    RecordingShell shell;
    shell.shellResult = 2;
    EXPECT_EQ(OpenDocument(shell, 0, atLimit, 1), "2, Error: File not found.  Couldn't Execute!");
    ASSERT_EQ(shell.opens.size(), 1u);
    EXPECT_EQ(shell.opens[0].file, atLimit);

    for (std::size_t length : {260u, 947u, 1000u, 32767u, 40000u}) {
        SCOPED_TRACE(length);
        RecordingShell refused;
        const std::string file = "C:\\" + std::string(length - 7, 'x') + ".txt";
        ExpectTooLong([&] { (void)OpenDocument(refused, 0, file, 1); }, refused);
    }
}

TEST(CallLimits, OpenWithIsStartedForAnyPathTheShellTook) {
    const std::string atLimit = "C:\\" + std::string(CallLimit::Path - 7, 'x') + ".qzx";
    RecordingShell shell;
    shell.shellResult = 31;
    EXPECT_EQ(OpenDocument(shell, 0, atLimit, 1), "-1");
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_EQ(shell.starts[0].commandLine, "rundll32.exe shell32.dll,OpenAs_RunDLL " + atLimit);
}

TEST(CallLimits, TheProcessStartIsGivenUpToItsLimitsAndNothingLonger) {
    const std::string program = "C:\\" + std::string(CallLimit::Path - 7, 'p') + ".exe";
    const std::string line = program + " " + std::string(CallLimit::CommandLine - 260, 'a');
    ASSERT_EQ(program.size(), 259u);
    ASSERT_EQ(line.size(), 32766u);
    RecordingShell shell;
    EXPECT_EQ(StartProgram(shell, program, line, 1), 1234u);
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_EQ(shell.starts[0].applicationName, program);
    EXPECT_EQ(shell.starts[0].commandLine, line);

    struct Case {
        std::string application, line;
    } cases[] = {
        {program + "x", "x"},
        {"", line + "a"},
        {program, line + std::string(40000, 'a')},
        {"", std::string(40000, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.application.size() << " " << c.line.size());
        RecordingShell refused;
        ExpectTooLong([&] { (void)StartProgram(refused, c.application, c.line, 1); }, refused);
    }
}

}  // namespace
