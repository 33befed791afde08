// The Run command on whole entries, local and set by policy: what it hands the shell or the
// process start, and what the user sees when it hands them nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainControls.h"
#include "platform/Registry.h"
#include "platform/portable/MemoryRegistry.h"
#include "store/PolicyList.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;

// The spaces in this path matter: an unquoted line that begins with it can be cut at several
// places, the first of them giving C:\Program.
const std::string kAccess = "C:\\Program Files\\Microsoft Office\\MSACCESS.EXE";
const std::string kTooLong = "Error 206\r\nThe filename or extension is too long.";

// Pads with x between head and tail so that the whole text has exactly the given length:
// Long("C:\\", 1000, ".txt") is 3 + 993 + 4 characters. The length must be at least that of head
// and tail together, because the subtraction is unsigned and would wrap.
std::string Long(const std::string& head, std::size_t length, const std::string& tail = "") {
    return head + std::string(length - head.size() - tail.size(), 'x') + tail;
}

// Each test stores entries, runs a window over them and clicks Run on a line. What came of it is
// read from two records: shell.starts for process starts and shell.opens for files handed to the
// shell.
class RunEntryTest : public testing::Test, protected MainWindowRig {
protected:
    MemoryRegistry memory;
    std::unique_ptr<frmMain> window;

    RunEntryTest() {
        files.AddFile("C:\\Program.exe");  // planted, where an unquoted line's search looks first
        files.AddFile(kAccess);
        files.AddFile("C:\\t\\app.exe");
        // With these values %ProgramFiles%\Microsoft Office\MSACCESS.EXE expands to exactly
        // kAccess, which is among the files added above.
        environment = FixedEnvironment({{"SystemRoot", "C:\\Windows"}, {"ProgramFiles", "C:\\Program Files"}});
    }

    // Local entries (description, path), the last one's path stored with this type.
    void Start(const std::vector<std::pair<std::string, std::string>>& entries,
               std::uint32_t lastPathType = Reg::Sz) {
        SeedStore(memory, entries);
        if (!entries.empty() && lastPathType != Reg::Sz) {
            // Writes over the value just seeded, so only the type differs. Entries count from
            // mdb0, so the last of two is mdb1. The terminating null is added by hand because the
            // data is written as raw bytes.
            PutValue(memory, "SOFTWARE\\Torvane\\FilePaths\\mdb" + std::to_string(entries.size() - 1),
                     "Name", lastPathType, entries.back().second + '\0');
        }
        window = MakeWindow(memory);
        window->Run();
    }
    HeadlessForm& Form() { return static_cast<HeadlessForm&>(window->Form()); }
    const std::vector<ShownMessageBox>& Boxes() { return toolkit.Boxes().Shown(); }
    void RunLine(int index) {
        Form().SetListIndex(lbxDatabases, index);
        Form().Events().Click(cmdRun);
    }
    // Expects exactly one start in the record, so a test that runs several lines has to clear
    // shell.starts in between. An empty application means that the command line alone is handed
    // on.
    void ExpectStarted(const std::string& application, const std::string& commandLine) {
        ASSERT_EQ(shell.starts.size(), 1u);
        EXPECT_EQ(shell.starts[0].applicationName, application);
        EXPECT_EQ(shell.starts[0].commandLine, commandLine);
        EXPECT_TRUE(shell.opens.empty());
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Form().WindowState(), 1);
    }
};

TEST_F(RunEntryTest, AnUnquotedLineStartsTheProgramItNamesNeverAPlantedOne) {
    const std::string line = kAccess + " C:\\db\\a.mdb /wrkgrp C:\\db\\s.mdw";
    Start({{"Access", line}});
    RunLine(0);
    // The program is passed by its full path and also quoted in the command line, so neither can
    // be read as C:\Program.exe with arguments.
    ExpectStarted(kAccess, "\"" + kAccess + "\" C:\\db\\a.mdb /wrkgrp C:\\db\\s.mdw");
}

TEST_F(RunEntryTest, ALineThatStartsWithAProgramRunsItWithTheRestAsArguments) {
    Start({{"App", "C:\\t\\app.exe /arg1 two"}});
    RunLine(0);
    // Without a space in the program's path the command line stays as stored, with no quotes
    // added.
    ExpectStarted("C:\\t\\app.exe", "C:\\t\\app.exe /arg1 two");
}

TEST_F(RunEntryTest, AnExpandablePathIsExpandedBeforeItStartsAndOnlyThen) {
    struct Case {
        std::uint32_t type;
        std::string path;
        std::string application, commandLine;
    } cases[] = {
        {Reg::ExpandSz, "\"%ProgramFiles%\\Microsoft Office\\MSACCESS.EXE\" a.mdb /wrkgrp s.mdw",
         kAccess, "\"" + kAccess + "\" a.mdb /wrkgrp s.mdw"},
        // The same text stored as plain text is meant as written.
        {Reg::Sz, "\"%ProgramFiles%\\Microsoft Office\\MSACCESS.EXE\" a.mdb /wrkgrp s.mdw",
         "", "\"%ProgramFiles%\\Microsoft Office\\MSACCESS.EXE\" a.mdb /wrkgrp s.mdw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        memory = MemoryRegistry();
        shell.starts.clear();
        // The tested entry comes second because the type applies to the last entry only; the first
        // stays plain text.
        Start({{"Other", "C:\\o.txt"}, {"Access", c.path}}, c.type);
        RunLine(1);
        ExpectStarted(c.application, c.commandLine);
    }

    memory = MemoryRegistry();
    Start({{"Notes", "%SystemRoot%\\notes.txt"}}, Reg::ExpandSz);
    RunLine(0);
    // A document goes to the shell, not to a process start. The loop left this record empty, as
    // ExpectStarted checks each time.
    ASSERT_EQ(shell.opens.size(), 1u);
    EXPECT_EQ(shell.opens[0].file, "C:\\Windows\\notes.txt");
}

TEST_F(RunEntryTest, APolicyEntrysExpandablePathIsExpandedToo) {
    // In the policy key the value's name is the description and its data the path, so the type
    // belongs to each entry by itself.
    PutValue(memory, PolicyKeyPath, "Notes", Reg::ExpandSz, std::string("%SystemRoot%\\n.txt") + '\0');
    PutText(memory, PolicyKeyPath, "Plain", "%SystemRoot%\\n.txt");
    Start({});
    RunLine(0);
    RunLine(1);
    ASSERT_EQ(shell.opens.size(), 2u);
    EXPECT_EQ(shell.opens[0].file, "C:\\Windows\\n.txt");
    EXPECT_EQ(shell.opens[1].file, "%SystemRoot%\\n.txt");
}

// Too long for the call that would start it: nothing is handed on, the Run command's own box
// tells the system's error, and the program goes on with the window as it was.
TEST_F(RunEntryTest, APathTooLongForItsWayOfStartingIsReportedAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        std::string path;
        bool policy;
    } cases[] = {
        {"document for the shell", Long("C:\\", 1000, ".txt"), false},
        {"document far too long", Long("C:\\", 40000, ".txt"), false},
        {"Access with a workgroup", Long(kAccess + " C:\\db\\a.mdb /wrkgrp s.mdw ", 40000), false},
        {"program with arguments", Long("C:\\t\\app.exe ", 40000), false},
        {"an unknown program's path", Long("C:\\", 1000, ".exe") + " /x", false},
        {"policy document", Long("C:\\", 1000, ".txt"), true},
        {"policy document at the list's limit", Long("C:\\", MaxLineLength - 12, ".txt"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory = MemoryRegistry();
        // The second run at the end of each pass leaves one open behind, which would break the
        // next pass's check that nothing was handed on.
        shell.opens.clear();
        toolkit.Boxes().Clear();
        // A policy's line comes first.
        if (c.policy) PutText(memory, PolicyKeyPath, "Long", c.path);
        Start(c.policy ? std::vector<std::pair<std::string, std::string>>{{"Notes", "C:\\t\\app.exe"}}
                       : std::vector<std::pair<std::string, std::string>>{{"Long", c.path}, {"Notes", "C:\\t\\app.exe"}});
        RunLine(0);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, kTooLong);
        EXPECT_EQ(Boxes()[0].style, Mb::OkOnly | Mb::Critical);
        EXPECT_EQ(Boxes()[0].title, "Quorlin");
        EXPECT_TRUE(shell.opens.empty());
        EXPECT_TRUE(shell.starts.empty());
        EXPECT_TRUE(Form().Visible());
        // A successful run leaves the window state at 1, so 0 here shows that the failed one did
        // not touch the window.
        EXPECT_EQ(Form().WindowState(), 0);
        EXPECT_EQ(Form().ListIndex(lbxDatabases), 0);

        // The program goes on: the next line runs.
        RunLine(1);
        // The program's path without arguments goes through the shell's open, so it is counted
        // here and not in shell.starts.
        ASSERT_EQ(shell.opens.size(), 1u);
        EXPECT_EQ(shell.opens[0].file, "C:\\t\\app.exe");
    }
}

// The longest command line a policy may hold fits the process start, and starts.
TEST_F(RunEntryTest, APolicyCommandLineAtTheListsLimitStarts) {
    // The head ends in a space, so the padding becomes one long argument and the program's name
    // stays C:\t\app.exe.
    const std::string line = Long("C:\\t\\app.exe ", MaxLineLength - 8);
    PutText(memory, PolicyKeyPath, "Long", line);
    Start({});
    RunLine(0);
    ExpectStarted("C:\\t\\app.exe", line);
}

}  // namespace
