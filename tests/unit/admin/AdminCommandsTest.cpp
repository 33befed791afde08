#include <gtest/gtest.h>

#include <future>
#include <map>
#include <thread>

#include "admin/AdminCommands.h"
#include "admin/ConsoleBoxes.h"
#include "admin/EntryFile.h"
#include "platform/Console.h"
#include "platform/MachineLock.h"
#include "platform/TextFiles.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryFileSystem.h"
#include "platform/portable/MemoryRegistry.h"
#include "store/EntryStore.h"
#include "store/PolicyList.h"
#include "support/RegistryData.h"
#include "support/TestApp.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class TextConsole : public IConsole {
public:
    std::string out, err;
    void Out(const std::string& text) override { out += text; }
    void Err(const std::string& text) override { err += text; }
};

class MemoryTextFiles : public ITextFiles {
public:
    std::map<std::string, std::string> files;
    std::optional<std::string> Read(const std::string& path) override {
        const auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional(it->second);
    }
    bool Write(const std::string& path, const std::string& bytes) override {
        if (path.rfind("R:\\", 0) == 0) return false;  // a drive that takes no writes
        files[path] = bytes;
        return true;
    }
};

struct Case {
    std::vector<std::string> arguments;
    int exit;
    std::string out;    // exact standard output
    std::string err;    // a part of standard error ("" : none at all)
    Entries after;      // the local list afterwards
};

const Entries Seed = {{"Sales", "C:\\db\\sales.mdb"}, {"Notes", "C:\\notes.txt"}};

// The tool on a registry of its own.
struct Tool {
    MemoryRegistry memory;
    TextConsole console;
    ConsoleBoxes boxes{console};
    FixedEnvironment environment{{{"DATA", "C:\\db"}}};
    MemoryFileSystem files;
    MemoryTextFiles textFiles;
    EntryStore store{memory, boxes, environment};
    AdminWorld world{store, memory, environment, files, textFiles, console, TestApp()};

    int Run(const std::vector<std::string>& arguments) {
        console.out.clear();
        console.err.clear();
        return RunAdminCommand(arguments, world);
    }
};

class AdminCommandsTest : public testing::Test {
protected:
    Tool tool;
    MemoryRegistry& memory = tool.memory;
    TextConsole& console = tool.console;
    MemoryFileSystem& files = tool.files;
    MemoryTextFiles& textFiles = tool.textFiles;

    int Run(const std::vector<std::string>& arguments) { return tool.Run(arguments); }

    static void Expect(const Case& c) {
        Tool tool;
        MemoryRegistry& memory = tool.memory;
        TextConsole& console = tool.console;
        SeedStore(memory, Seed);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(tool.Run(c.arguments), c.exit);
        EXPECT_EQ(console.out, c.out);
        if (c.err.empty()) {
            EXPECT_EQ(console.err, "");
        } else {
            EXPECT_NE(console.err.find(c.err), std::string::npos) << console.err;
        }
        // Every error is one line.
        if (!console.err.empty()) {
            EXPECT_EQ(console.err.find('\n'), console.err.size() - 1);
        }
        EXPECT_EQ(StoredEntries(memory), c.after);
    }
};

TEST_F(AdminCommandsTest, CommandsAsATable) {
    const std::string list = "local\t0\tSales\tC:\\db\\sales.mdb\nlocal\t1\tNotes\tC:\\notes.txt\n";
    const Entries added = {Seed[0], Seed[1], {"Mail \xE2\x9C\x89", "C:\\mail.exe"}};
    const Case cases[] = {
        {{"list"}, 0, list, "", Seed},
        {{"list", "--json"}, 0,
         "[\n  {\"source\": \"local\", \"index\": 0, \"description\": \"Sales\", \"path\": "
         "\"C:\\\\db\\\\sales.mdb\"},\n  {\"source\": \"local\", \"index\": 1, \"description\": "
         "\"Notes\", \"path\": \"C:\\\\notes.txt\"}\n]\n",
         "", Seed},
        {{"add", "Mail \xE2\x9C\x89", "C:\\mail.exe"}, 0, "", "", added},
        {{"set", "1", "--path", "D:\\n.txt"}, 0, "", "", {Seed[0], {"Notes", "D:\\n.txt"}}},
        {{"set", "0", "--description", "S", "--expect", "Sales"}, 0, "", "",
         {{"S", "C:\\db\\sales.mdb"}, Seed[1]}},
        {{"set", "0", "--description", "S", "--expect", "Other"}, AdminExit::Stale, "",
         "is \"Sales\", not \"Other\"", Seed},
        {{"set", "2", "--path", "x"}, AdminExit::Stale, "", "there is no local entry 2", Seed},
        {{"set", "0"}, AdminExit::Usage, "", "--description TEXT or --path TEXT", Seed},
        {{"set", "0", "--path", " "}, AdminExit::Usage, "", "the path is blank", Seed},
        {{"set", "-1", "--path", "x"}, AdminExit::Usage, "", "not an entry number", Seed},
        {{"set", "x1", "--path", "x"}, AdminExit::Usage, "", "not an entry number", Seed},
        {{"set", "32767", "--path", "x"}, AdminExit::Usage, "", "not an entry number", Seed},
        {{"set", "0", "--path"}, AdminExit::Usage, "", "--path needs a text", Seed},
        {{"remove", "0", "--expect", "Sales"}, 0, "", "", {Seed[1]}},
        {{"remove", "1"}, 0, "", "", {Seed[0]}},
        {{"remove", "0", "--expect", "Notes"}, AdminExit::Stale, "", "not \"Notes\"", Seed},
        {{"remove", "5"}, AdminExit::Stale, "", "no local entry 5", Seed},
        {{"remove"}, AdminExit::Usage, "", "remove takes 1 argument, not 0", Seed},
        {{"add", "only"}, AdminExit::Usage, "", "add takes 2 arguments, not 1", Seed},
        {{"add", "d", std::string(MaxLineLength, 'p')}, AdminExit::Usage, "", "longer", Seed},
        {{"add", "--", "--dash", "C:\\d.mdb"}, 0, "", "", {Seed[0], Seed[1], {"--dash", "C:\\d.mdb"}}},
        {{"add", "--dash", "C:\\d.mdb"}, AdminExit::Usage, "", "add takes no option --dash", Seed},
        {{"list", "--xml"}, AdminExit::Usage, "", "list takes no option --xml", Seed},
        {{"frobnicate"}, AdminExit::Usage, "", "\"frobnicate\" is not a command", Seed},
        {{}, AdminExit::Usage, "", "no command given: run quorlin-admin --help", Seed},
        {{"--help"}, 0, AdminUsage, "", Seed},
        {{"export", "R:\\list.json"}, AdminExit::Failed, "", "cannot write R:\\list.json", Seed},
        {{"import", "C:\\none.json"}, AdminExit::BadFile, "", "cannot read C:\\none.json", Seed},
        {{"import", "C:\\a.json", "--replace", "--append"}, AdminExit::Usage, "", "not both",
         Seed},
    };
    for (const Case& c : cases) Expect(c);
}

TEST_F(AdminCommandsTest, ExportThenImportGivesTheSameList) {
    const Entries odd = {{"Tab\there \"quoted\"", "C:\\a b\\x.mdb"},
                         {"\xD0\x91\xD0\xB0\xD0\xB7\xD0\xB0 \xF0\x9F\x93\x81", "%DATA%\\y.mdb"},
                         {"", "C:\\z.mdb"}};
    SeedStore(memory, odd);
    ASSERT_EQ(Run({"export", "C:\\list.json"}), 0) << console.err;
    SeedStore(memory, Seed);
    ASSERT_EQ(Run({"import", "C:\\list.json"}), 0) << console.err;
    EXPECT_EQ(StoredEntries(memory), odd);
    ASSERT_EQ(Run({"import", "C:\\list.json", "--append"}), 0) << console.err;
    Entries twice = odd;
    twice.insert(twice.end(), odd.begin(), odd.end());
    EXPECT_EQ(StoredEntries(memory), twice);
    // Replacing a longer list with the file removes what the file does not hold.
    ASSERT_EQ(Run({"import", "C:\\list.json", "--replace"}), 0) << console.err;
    EXPECT_EQ(StoredEntries(memory), odd);
    EXPECT_EQ(ValueNamesOf(memory, "SOFTWARE\\Torvane\\FilePaths").size(), 0u);
    EXPECT_EQ(SubKeyNames(memory, "SOFTWARE\\Torvane\\FilePaths").size(), odd.size());
}

TEST_F(AdminCommandsTest, PolicyEntriesComeFirstAndAreNeverExported) {
    SeedStore(memory, {Seed[0]});
    PutText(memory, PolicyKeyPath, "Portal", "C:\\portal.exe");
    ASSERT_EQ(Run({"list"}), 0);
    EXPECT_EQ(console.out, "policy\t0\tPortal\tC:\\portal.exe\nlocal\t0\tSales\tC:\\db\\sales.mdb\n");
    ASSERT_EQ(Run({"export", "C:\\e.json"}), 0);
    EXPECT_EQ(textFiles.files["C:\\e.json"].find("Portal"), std::string::npos);
    // A policy record in a file is refused whole.
    ASSERT_EQ(Run({"list", "--json"}), 0);
    textFiles.files["C:\\all.json"] = console.out;
    EXPECT_EQ(Run({"import", "C:\\all.json"}), AdminExit::BadFile);
    EXPECT_NE(console.err.find("record 1 is a policy entry"), std::string::npos) << console.err;
    EXPECT_EQ(StoredEntries(memory), (Entries{Seed[0]}));
}

TEST_F(AdminCommandsTest, ABadImportFileWritesNothing) {
    const std::pair<std::string, std::string> files[] = {
        {"", "not a JSON array"},
        {"{}", "not a JSON array"},
        {"[{\"description\": \"a\"}]", "record 1 has no \"path\""},
        {"[{\"path\": \"C:\\\\a\"}]", "record 1 has no \"description\""},
        {"[{\"description\": \"a\", \"path\": \"C:\\\\a\"}, 3]", "record 2 is not an object"},
        {"[{\"description\": 1, \"path\": \"C:\\\\a\"}]", "\"description\" is not a text"},
        {"[{\"description\": \"a\\u0000b\", \"path\": \"C:\\\\a\"}]", "NUL"},
        {"[{\"description\": \"a\", \"path\": \"  \"}]", "blank \"path\""},
        {"[{\"description\": \"a\", \"path\": \"C:\\\\a\"}", "expected after record 1"},
        {"[{\"description\": \"a\", \"path\": \"C:\\\\a\"}] x", "text after the array"},
        {"[{\"description\": \"\xC3\x28\", \"path\": \"C:\\\\a\"}]", "not UTF-8"},
        {"[{\"description\": \"\\ud800\", \"path\": \"C:\\\\a\"}]", "lone surrogate"},
        {"[{\"description\": \"a\", \"path\": \"" + std::string(MaxLineLength, 'p') + "\"}]",
         "longer than an entry may be"},
    };
    for (const auto& [text, fault] : files) {
        SCOPED_TRACE(text.substr(0, 80));
        SeedStore(memory, Seed);
        textFiles.files["C:\\bad.json"] = text;
        EXPECT_EQ(Run({"import", "C:\\bad.json"}), AdminExit::BadFile);
        EXPECT_NE(console.err.find(fault), std::string::npos) << console.err;
        EXPECT_NE(console.err.find("nothing was written"), std::string::npos) << console.err;
        EXPECT_EQ(StoredEntries(memory), Seed);
    }
}

TEST_F(AdminCommandsTest, AFileWithOtherMembersAndEscapesImports) {
    textFiles.files["C:\\in.json"] =
        "\xEF\xBB\xBF [ {\"index\": 7, \"extra\": {\"a\": [1, true, null]}, \"path\": "
        "\"C:\\/x\\u00e9.mdb\", \"description\": \"\\ud83d\\udcc1 \\\"x\\\"\"} ]";
    ASSERT_EQ(Run({"import", "C:\\in.json"}), 0) << console.err;
    EXPECT_EQ(StoredEntries(memory), (Entries{{"\xF0\x9F\x93\x81 \"x\"", "C:/x\xC3\xA9.mdb"}}));
}

// A line's length is counted in characters as the window and the policy count it, not in bytes:
// a Japanese line at the longest an entry may be is taken by add and import, one more is not.
TEST_F(AdminCommandsTest, ALineIsMeasuredInCharactersNotBytes) {
    std::string atLimit;  // 32,762 characters of three bytes each: with "長い" the longest line
    for (std::size_t i = 0; i + 5 < MaxLineLength; ++i) atLimit += "\xE6\x97\xA5";
    const std::string description = "\xE9\x95\xB7\xE3\x81\x84";
    SeedStore(memory, {});
    EXPECT_EQ(Run({"add", description, atLimit}), 0) << console.err;
    EXPECT_EQ(Run({"add", description, atLimit + "\xE6\x97\xA5"}), AdminExit::Usage);
    textFiles.files["C:\\in.json"] =
        "[{\"description\": \"" + description + "\", \"path\": \"" + atLimit + "\"}]";
    EXPECT_EQ(Run({"import", "C:\\in.json"}), 0) << console.err;
    EXPECT_EQ(StoredEntries(memory), (Entries{{description, atLimit}}));
}

TEST_F(AdminCommandsTest, ImportThatStopsPartWaySaysWhatTheListHolds) {
    SeedStore(memory, Seed);
    textFiles.files["C:\\in.json"] =
        "[{\"description\": \"A\", \"path\": \"C:\\\\a\"}, {\"description\": \"B\", \"path\": "
        "\"C:\\\\b\"}, {\"description\": \"C\", \"path\": \"C:\\\\c\"}]";
    // The first two records change entries 0 and 1; the third's new key is refused.
    memory.DenyWriteBelow(Reg::LocalMachine, "SOFTWARE\\Torvane\\FilePaths\\mdb2");
    EXPECT_EQ(Run({"import", "C:\\in.json"}), AdminExit::Failed);
    EXPECT_NE(console.err.find("holds the file's first 2 records"), std::string::npos)
        << console.err;
    EXPECT_EQ(StoredEntries(memory), (Entries{{"A", "C:\\a"}, {"B", "C:\\b"}}));
}

TEST_F(AdminCommandsTest, ChangesTheRegistryRefusesNeedAnAdministrator) {
    SeedStore(memory, Seed);
    memory.DenyWriteBelow(Reg::LocalMachine, "SOFTWARE");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"add", "d", "C:\\p"}, {"set", "0", "--path", "C:\\p"},
          {"remove", "0"}}) {
        EXPECT_EQ(Run(arguments), AdminExit::Refused);
        EXPECT_EQ(console.err,
                  "quorlin-admin: the registry refused the change: run the command as an "
                  "administrator\n");
    }
    textFiles.files["C:\\in.json"] = "[]";
    EXPECT_EQ(Run({"import", "C:\\in.json"}), AdminExit::Refused);
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(StoredEntries(memory), Seed);
}

TEST_F(AdminCommandsTest, AChangeWaitsForTheLockAndGivesUp) {
    SeedStore(memory, Seed);
    textFiles.files["C:\\in.json"] = "[]";
    std::promise<void> taken, done;
    std::thread holder([&] {
        const std::unique_ptr<IMachineLock> held = OpenMachineLock(StoreLockName);
        EXPECT_TRUE(held->Take(0));
        taken.set_value();
        done.get_future().wait();
    });
    taken.get_future().wait();
    EXPECT_EQ(Run({"add", "d", "C:\\p"}), AdminExit::Busy);
    EXPECT_NE(console.err.find("try again"), std::string::npos) << console.err;
    EXPECT_EQ(Run({"import", "C:\\in.json"}), AdminExit::Busy);
    EXPECT_NE(console.err.find("nothing was written"), std::string::npos) << console.err;
    done.set_value();
    holder.join();
    EXPECT_EQ(StoredEntries(memory), Seed);
}

TEST_F(AdminCommandsTest, CheckListsTheEntriesWhoseTargetIsMissing) {
    files.AddFile("C:\\db\\sales.mdb");
    files.AddFile("C:\\Tools\\run.exe");
    SeedStore(memory, {{"Sales", "C:\\db\\sales.mdb"},
                       {"Gone", "C:\\db\\gone.mdb"},
                       {"Tool", "C:\\Tools\\run.exe --fast"},
                       {"Data", "%DATA%\\sales.mdb"},
                       {"Lost tool", "C:\\Tools\\lost.exe --fast"}});
    PutValue(memory, "SOFTWARE\\Torvane\\FilePaths\\mdb3", "Name", Reg::ExpandSz,
             std::string("%DATA%\\sales.mdb") + '\0');
    EXPECT_EQ(Run({"check"}), AdminExit::Broken);
    EXPECT_EQ(console.out,
              "local\t1\tGone\tC:\\db\\gone.mdb\nlocal\t4\tLost tool\tC:\\Tools\\lost.exe --fast\n");
    EXPECT_NE(console.err.find("2 entries start nothing"), std::string::npos) << console.err;
    SeedStore(memory, {Seed[0]});
    EXPECT_EQ(Run({"check"}), 0);
    EXPECT_EQ(console.out + console.err, "");
}

}  // namespace
