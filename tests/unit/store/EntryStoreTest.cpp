#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "platform/AppError.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "store/EntryStore.h"
#include "support/LockFreeBoxes.h"
#include "support/RegistryData.h"
#include "support/TestApp.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

const std::string AppInfoKey = "SOFTWARE\\Torvane\\AppInfo";
const std::string FilePathsKey = "SOFTWARE\\Torvane\\FilePaths";


class EntryStoreTest : public testing::Test {
protected:
    MemoryRegistry memory;
    ScriptedMessageBox boxes;
    FixedEnvironment environment;
    EntryStore store{memory, boxes, environment};

    EntryStoreTest() { ExpectNoBoxUnderTheStoreLock(boxes); }

    Entries ReadAll() {
        Entries entries;
        const bool found = store.ReadAllEntries([&](const std::string& d, const std::string& p) {
            entries.emplace_back(d, p);
        });
        EXPECT_TRUE(found);
        return entries;
    }

    // Seeds a fresh registry with the entries, makes its nth call of op fail with access
    // denied, and runs the change on it; true when the change raised the failure.
    bool RaisesWithFault(MemoryRegistry& fresh, const Entries& seed, RegOp op, int nth,
                         const std::function<void(EntryStore&)>& change) {
        ScriptedMessageBox quiet;
        EntryStore r(fresh, quiet, environment);
        SeedStore(fresh, seed);
        fresh.FailCall(op, nth, Reg::AccessDenied);
        try {
            change(r);
        } catch (const AppError&) {
            return true;
        }
        return false;
    }
    static std::string FaultName(RegOp op, int nth) {
        return (op == RegOp::Open ? "failing open " : "failing write ") + std::to_string(nth);
    }

    // The entries as another tool sees them in the registry, following mdbCount.
    Entries Stored() { return StoredEntries(memory); }
};

TEST_F(EntryStoreTest, FirstUseFindsNothingThenInitialiseWritesTheExactLayout) {
    EXPECT_FALSE(store.ReadAllEntries([](auto&, auto&) { FAIL() << "nothing to deliver"; }));
    EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));

    store.InitialiseStore(TestApp());

    EXPECT_TRUE(ValueNamesOf(memory, "SOFTWARE\\Torvane").empty());
    EXPECT_EQ(ValueNamesOf(memory, AppInfoKey),
              (std::vector<std::string>{"AppName", "Author", "mdbCount", "uninstall", "version"}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"AppName", "Quorlin Utility"}, {"Author", "Torvane"}, {"mdbCount", "0"},
        {"uninstall", "0"}, {"version", "2.0"}};
    for (const auto& [name, text] : expected) {
        const auto value = ReadValue(memory, AppInfoKey, name);
        ASSERT_TRUE(value) << name;
        EXPECT_EQ(value->type, Reg::Sz) << name;
        EXPECT_EQ(ReadText(memory, AppInfoKey, name), text) << name;
    }
    EXPECT_TRUE(KeyExists(memory, FilePathsKey));
    EXPECT_TRUE(SubKeyNames(memory, FilePathsKey).empty());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(ReadAll().empty());
}

// The Add that a machine without its own store (one whose list the policy alone sets) needs:
// the store is set up as at first use, then the entry added; a store that is there, whole or
// broken, is never set up again over it.
TEST_F(EntryStoreTest, AnAddThatSetsUpAMissingStoreNeverSetsUpOneThatIsThere) {
    store.AddEntry(TestApp(), "C:\\db\\orders.mdb", "Orders");
    EXPECT_EQ(ValueNamesOf(memory, AppInfoKey),
              (std::vector<std::string>{"AppName", "Author", "mdbCount", "uninstall", "version"}));
    EXPECT_EQ(ReadText(memory, AppInfoKey, "AppName"), "Quorlin Utility");
    EXPECT_EQ(ReadText(memory, AppInfoKey, "version"), "2.0");
    EXPECT_EQ(Stored(), (Entries{{"Orders", "C:\\db\\orders.mdb"}}));
    store.AddEntry(TestApp(), "C:\\db\\stock.mdb", "Stock");
    EXPECT_EQ(Stored(), (Entries{{"Orders", "C:\\db\\orders.mdb"}, {"Stock", "C:\\db\\stock.mdb"}}));
    EXPECT_TRUE(boxes.Shown().empty());

    // Written by another tool: its values stay as they are.
    memory = MemoryRegistry();
    SeedStore(memory, {{"A", "a.mdb"}});
    PutText(memory, AppInfoKey, "AppName", "Imported");
    store.AddEntry(TestApp(), "b.mdb", "B");
    EXPECT_EQ(Stored(), (Entries{{"A", "a.mdb"}, {"B", "b.mdb"}}));
    EXPECT_EQ(ReadText(memory, AppInfoKey, "AppName"), "Imported");

    // A store without its count is not a missing one: setting it up would write a count of 0
    // and the new entry over mdb0.
    memory = MemoryRegistry();
    SeedStore(memory, {{"A", "a.mdb"}});
    RegKey key = 0;
    ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, AppInfoKey, Reg::KeyAllAccess, key), 0);
    ASSERT_EQ(memory.DeleteValue(key, "mdbCount"), 0);
    ASSERT_EQ(memory.CloseKey(key), 0);
    EXPECT_THROW(store.AddEntry(TestApp(), "b.mdb", "B"), AppError);
    EXPECT_FALSE(ReadText(memory, AppInfoKey, "mdbCount"));
    EXPECT_EQ(ReadText(memory, FilePathsKey + "\\mdb0", "Desc"), "A");
}

TEST_F(EntryStoreTest, ReadsEntriesInIndexOrderWhateverTheCountsType) {
    // An empty description is still an entry, and a path with an environment variable must come
    // back unexpanded, or saving it again would lose the variable.
    SeedStore(memory, {{"Orders", "C:\\db\\orders.mdb"}, {"", "C:\\x.mdb"}, {"Home", "%HOMEDRIVE%\\h.mdb"}});
    EXPECT_EQ(ReadAll(), (Entries{{"Orders", "C:\\db\\orders.mdb"}, {"", "C:\\x.mdb"},
                                  {"Home", "%HOMEDRIVE%\\h.mdb"}}));

    // Another tool may store the count as a number, or with blanks around it.
    PutDword(memory, AppInfoKey, "mdbCount", 2);
    // The key mdb2 is still there; the count alone decides where the list ends, so only mdb0 and
    // mdb1 are delivered.
    EXPECT_EQ(ReadAll().size(), 2u);
    PutText(memory, AppInfoKey, "mdbCount", " 1 ");
    EXPECT_EQ(ReadAll().size(), 1u);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Whether a path's %NAME% references are to be expanded is the value's type, not its text;
// what a Delete moved says the same as a read of what it wrote.
TEST_F(EntryStoreTest, EachEntryKnowsWhetherItsPathWasStoredExpandable) {
    SeedStore(memory, {{"Plain", "C:\\a.mdb"}, {"Percent", "C:\\100%.mdb"}, {"Home", "%HOMEDRIVE%\\h.mdb"},
                       {"Gone", "C:\\gone.mdb"}, {"Work", "%WORK%\\w.mdb"}});
    PutValue(memory, FilePathsKey + "\\mdb2", "Name", Reg::ExpandSz, std::string("%HOMEDRIVE%\\h.mdb") + '\0');
    PutValue(memory, FilePathsKey + "\\mdb4", "Name", Reg::ExpandSz, std::string("%WORK%\\w.mdb") + '\0');
    for (const auto read : {&EntryStore::ReadStoredList, &EntryStore::ReadStoredListQuietly}) {
        const StoredList list = (store.*read)();
        ASSERT_EQ(list.entries.size(), 5u);
        std::vector<bool> expandable;
        for (const EntryTexts& entry : list.entries) expandable.push_back(entry.PathExpandable());
        EXPECT_EQ(expandable, (std::vector<bool>{false, false, true, false, true}));
    }

    const StoredList before = store.ReadStoredList();
    MovedEntries moved;
    ASSERT_TRUE(store.DeleteEntry(3, before.entries[3], moved));
    ASSERT_EQ(moved.entries.size(), 1u);
    EXPECT_TRUE(moved.entries[0].PathExpandable());
    EXPECT_EQ(moved.entries[0], store.ReadStoredList().entries[3]);

    // A move keeps each value's type: the plain text with a "%" stays plain, as the entry says.
    MovedEntries movedUp;
    ASSERT_TRUE(store.DeleteEntry(0, store.ReadStoredList().entries[0], movedUp));
    const StoredList after = store.ReadStoredList();
    ASSERT_EQ(movedUp.entries.size(), after.entries.size());
    for (std::size_t i = 0; i < after.entries.size(); ++i)
        EXPECT_EQ(movedUp.entries[i], after.entries[i]) << i;
    EXPECT_FALSE(movedUp.entries[0].PathExpandable()) << movedUp.entries[0].path;
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(EntryStoreTest, ACountThatIsNotANumberRaisesAConversionError) {
    struct Case { const char* text; std::int32_t number; } cases[] = {
        {"abc", 13}, {"1.5", 13}, {"", 13}, {"- 1", 13}, {"40000", 6}, {"99999999999", 6}};
    for (const auto& c : cases) {
        SeedStore(memory, {});
        PutText(memory, AppInfoKey, "mdbCount", c.text);
        try {
            (void)store.ReadAllEntries([](auto&, auto&) {});
            ADD_FAILURE() << "no error for \"" << c.text << "\"";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.text;
            EXPECT_FALSE(e.Description().empty());
        }
    }
}

TEST_F(EntryStoreTest, AMissingCountShowsTheLookupMessageThenRaisesTypeMismatch) {
    SeedStore(memory, {});
    RegKey key = 0;
    ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, AppInfoKey, Reg::KeyAllAccess, key), 0);
    ASSERT_EQ(memory.DeleteValue(key, "mdbCount"), 0);
    ASSERT_EQ(memory.CloseKey(key), 0);

    try {
        (void)store.ReadAllEntries([](auto&, auto&) {});
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), 13);
        EXPECT_EQ(e.Description(), "Type mismatch");
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Name not Found in Current Key");
    EXPECT_EQ(boxes.Shown()[0].title, "Registry Collection");
}

TEST_F(EntryStoreTest, AddAppendsTheEntryAndThenTheCount) {
    store.InitialiseStore(TestApp());
    // The entry is written before the count: when its first value is refused, the count (and
    // so the list) is as before.
    memory.FailCall(RegOp::SetValue, 1, Reg::AccessDenied);
    EXPECT_THROW(store.AddEntry("C:\\db\\orders.mdb", "Orders"), AppError);
    EXPECT_EQ(ReadText(memory, AppInfoKey, "mdbCount"), "0");
    EXPECT_TRUE(ReadAll().empty());

    store.AddEntry("C:\\db\\orders.mdb", "Orders");
    store.AddEntry("%WINDIR%\\notepad.exe", "Notes");

    EXPECT_EQ(Stored(), (Entries{{"Orders", "C:\\db\\orders.mdb"}, {"Notes", "%WINDIR%\\notepad.exe"}}));
    EXPECT_EQ(ReadValue(memory, AppInfoKey, "mdbCount")->type, Reg::Sz);
    EXPECT_EQ(ReadValue(memory, FilePathsKey + "\\mdb1", "Name")->type, Reg::ExpandSz);
    EXPECT_EQ(ReadAll(), Stored());
}

TEST_F(EntryStoreTest, AddToAFullListWritesNothing) {
    SeedStore(memory, {});
    PutText(memory, AppInfoKey, "mdbCount", "32767");
    try {
        store.AddEntry("C:\\x.mdb", "X");
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), StoreError::ListFull);
        EXPECT_NE(e.Description().find("full"), std::string::npos);
    }
    EXPECT_EQ(ReadText(memory, AppInfoKey, "mdbCount"), "32767");
    EXPECT_TRUE(SubKeyNames(memory, FilePathsKey).empty());
}

TEST_F(EntryStoreTest, ChangeRewritesOneEntryAndLeavesTheCount) {
    SeedStore(memory, {{"A", "a.mdb"}, {"B", "b.mdb"}});
    store.ChangeEntry(1, "C:\\new (1).mdb", "New");
    EXPECT_EQ(Stored(), (Entries{{"A", "a.mdb"}, {"New", "C:\\new (1).mdb"}}));

    // An entry that does not exist is not created.
    EXPECT_THROW(store.ChangeEntry(-1, "x", "y"), AppError);
    EXPECT_THROW(store.ChangeEntry(2, "x", "y"), AppError);
    EXPECT_EQ(SubKeyNames(memory, FilePathsKey), (std::vector<std::string>{"mdb0", "mdb1"}));
}

TEST_F(EntryStoreTest, DeleteMovesTheLaterEntriesDownFromTheirStoredValues) {
    struct Case { Entries before; int index; Entries after; } cases[] = {
        {{{"A", "a"}, {"B", "b"}, {"C", "c"}}, 1, {{"A", "a"}, {"C", "c"}}},
        {{{"A", "a"}, {"B", "b"}, {"C", "c"}}, 0, {{"B", "b"}, {"C", "c"}}},
        {{{"A", "a"}, {"B", "b"}, {"C", "c"}}, 2, {{"A", "a"}, {"B", "b"}}},
        {{{"Only", "o"}}, 0, {}},
        // A description with "(" and a path with parentheses survive the move.
        {{{"A", "a"}, {"Orders (old)", "C:\\a(1)\\x.mdb"}}, 0, {{"Orders (old)", "C:\\a(1)\\x.mdb"}}},
        // An index outside the list changes nothing.
        {{{"A", "a"}, {"B", "b"}}, -1, {{"A", "a"}, {"B", "b"}}},
        {{{"A", "a"}, {"B", "b"}}, 2, {{"A", "a"}, {"B", "b"}}},
    };
    for (const auto& c : cases) {
        MemoryRegistry fresh;
        EntryStore r(fresh, boxes, environment);
        SeedStore(fresh, c.before);
        r.DeleteEntry(c.index);
        Entries stored;
        const int count = std::stoi(ReadText(fresh, AppInfoKey, "mdbCount").value());
        for (int i = 0; i < count; ++i) {
            const std::string key = FilePathsKey + "\\mdb" + std::to_string(i);
            stored.emplace_back(ReadText(fresh, key, "Desc").value(), ReadText(fresh, key, "Name").value());
        }
        EXPECT_EQ(stored, c.after) << "index " << c.index;
        EXPECT_EQ(SubKeyNames(fresh, FilePathsKey).size(), c.after.size()) << "index " << c.index;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// The pair (description, path) each entry key holds, by key name; "<missing>" for a value
// that is not there.
std::map<std::string, std::pair<std::string, std::string>> Pairs(MemoryRegistry& registry) {
    std::map<std::string, std::pair<std::string, std::string>> pairs;
    // Goes through the keys that exist, not through the count, so a key past the count is also
    // seen.
    for (const auto& key : SubKeyNames(registry, FilePathsKey))
        pairs[key] = {ReadText(registry, FilePathsKey + "\\" + key, "Desc").value_or("<missing>"),
                      ReadText(registry, FilePathsKey + "\\" + key, "Name").value_or("<missing>")};
    return pairs;
}

// Whichever write or load fails, only the deleted entry may be lost, the count never names a
// missing entry key, every key holds either its old pair or the pair moved into it (never a
// path of one entry with the description of another), and the failure is raised rather than
// passed over.
TEST_F(EntryStoreTest, DeleteThatFailsPartWayLosesNothingButTheDeletedEntry) {
    const Entries before = {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}};
    const Entries moved = {{"A", "a"}, {"C", "c"}, {"D", "d"}};
    for (RegOp op : {RegOp::SetValue, RegOp::Open}) {
        for (int nth = 1;; ++nth) {
            MemoryRegistry fresh;
            const bool failed =
                RaisesWithFault(fresh, before, op, nth, [](EntryStore& r) { r.DeleteEntry(1); });
            const std::string what = FaultName(op, nth);

            const int count = std::stoi(ReadText(fresh, AppInfoKey, "mdbCount").value());
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(KeyExists(fresh, FilePathsKey + "\\mdb" + std::to_string(i))) << what;
            std::set<std::pair<std::string, std::string>> kept;
            for (const auto& [key, pair] : Pairs(fresh)) {
                kept.insert(pair);
                const std::size_t i = std::stoul(key.substr(3));
                ASSERT_LT(i, before.size()) << key << ", " << what;
                const bool old = pair == before[i];
                const bool isNew = i < moved.size() && pair == moved[i];
                EXPECT_TRUE(old || isNew) << key << " holds " << pair.first << " / " << pair.second
                                          << ", " << what;
            }
            for (const auto& entry : before) {
                if (entry.first != "B") {
                    EXPECT_TRUE(kept.count(entry)) << entry.first << ", " << what;
                }
            }
            if (!failed) {
                // The failing call came after the last one the deletion needs: it is complete.
                EXPECT_EQ(count, 3) << what;
                break;
            }
        }
    }
}

// Another tool may leave an entry with a value of another type, without one, or without its
// key: moving it down as empty text would lose it, and moving the entries above it first would
// leave one of them twice. The deletion reads every entry it moves before it writes anything,
// and stops without a change when one cannot be moved as it is stored.
TEST_F(EntryStoreTest, DeleteChangesNothingWhenAnEntryBelowCannotBeMovedAsItIs) {
    const auto entryKey = [](int i) { return FilePathsKey + "\\mdb" + std::to_string(i); };
    const struct Breakage {
        const char* what;
        std::function<void(MemoryRegistry&, const std::string&)> apply;
    } breakages[] = {
        {"a path in bytes",
         [](MemoryRegistry& m, const std::string& k) { PutValue(m, k, "Name", Reg::Binary, std::string("\x01\x02", 2)); }},
        {"a description a number", [](MemoryRegistry& m, const std::string& k) { PutDword(m, k, "Desc", 7); }},
        {"no description", [](MemoryRegistry& m, const std::string& k) { RemoveValue(m, k, "Desc"); }},
        {"no key", [](MemoryRegistry& m, const std::string& k) {
             RegKey key = 0;
             ASSERT_EQ(m.OpenKeyEx(Reg::LocalMachine, FilePathsKey, Reg::KeyAllAccess, key), 0);
             ASSERT_EQ(m.DeleteKey(key, k.substr(FilePathsKey.size() + 1)), 0);
             ASSERT_EQ(m.CloseKey(key), 0);
         }},
    };
    for (const Breakage& b : breakages) {
        // The entry right below the deleted one, and one further down.
        for (int broken : {1, 3}) {
            SCOPED_TRACE(std::string(b.what) + " at mdb" + std::to_string(broken));
            MemoryRegistry fresh;
            ScriptedMessageBox quiet;
            ExpectNoBoxUnderTheStoreLock(quiet);
            EntryStore r(fresh, quiet, environment);
            SeedStore(fresh, {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}});
            b.apply(fresh, entryKey(broken));
            const std::string before = Dump(fresh);
            try {
                r.DeleteEntry(0);
                ADD_FAILURE() << "the entry was moved";
            } catch (const AppError& e) {
                EXPECT_EQ(e.Number(), StoreError::NotRead);
                EXPECT_EQ(e.Description(),
                          "The list could not be read from the registry, so it was not changed.");
            }
            EXPECT_EQ(Dump(fresh), before);
            EXPECT_TRUE(quiet.Shown().empty());
        }
    }
}

// The move copies each value as it is stored: a path another tool stored as plain text with a
// "%" in it is not made expandable (it would then be expanded when run), nor the other way round.
TEST_F(EntryStoreTest, DeleteMovesEachValueOfTheTypeItIsStoredAs) {
    SeedStore(memory, {{"A", "a"}, {"B", "b"}, {"C", "c"}});
    PutText(memory, FilePathsKey + "\\mdb1", "Name", "C:\\100%\\b.mdb");
    PutValue(memory, FilePathsKey + "\\mdb2", "Desc", Reg::ExpandSz, std::string("C\0", 2));
    store.DeleteEntry(0);
    EXPECT_EQ(Stored(), (Entries{{"B", "C:\\100%\\b.mdb"}, {"C", "c"}}));
    EXPECT_EQ(ReadValue(memory, FilePathsKey + "\\mdb0", "Name")->type, Reg::Sz);
    EXPECT_EQ(ReadValue(memory, FilePathsKey + "\\mdb1", "Desc")->type, Reg::ExpandSz);
}

// A write that fails once some entries have moved leaves the next one twice: the report says
// so, and never that nothing changed.
TEST_F(EntryStoreTest, ADeleteStoppedPartWaySaysWhatItLeft) {
    const Entries seed = {{"A", "a"}, {"B", "b"}, {"C", "c"}};
    const struct Case {
        const char* what;
        int failingWrite;  // of the two values a key: the first move, then the second, then the count
        std::int32_t number;
        Entries left;
    } cases[] = {
        {"first move", 1, StoreError::NotSaved, seed},
        {"second move", 3, StoreError::DeletedInPart, {{"B", "b"}, {"B", "b"}, {"C", "c"}}},
        {"count", 5, StoreError::DeletedInPart, {{"B", "b"}, {"C", "c"}, {"C", "c"}}},
    };
    for (const Case& c : cases) {
        for (long code : {Reg::AccessDenied, 1016L}) {
            SCOPED_TRACE(std::string(c.what) + " failing with " + std::to_string(code));
            MemoryRegistry fresh;
            ScriptedMessageBox shown;
            ExpectNoBoxUnderTheStoreLock(shown);
            EntryStore r(fresh, shown, environment);
            SeedStore(fresh, seed);
            fresh.FailCall(RegOp::SetValue, c.failingWrite, code);
            try {
                r.DeleteEntry(0);
                ADD_FAILURE() << "no error";
            } catch (const AppError& e) {
                EXPECT_EQ(e.Number(), c.number);
                EXPECT_EQ(e.Description().find("not changed"), std::string::npos);
                EXPECT_EQ(e.Description().find("administrator") != std::string::npos,
                          code == Reg::AccessDenied);
            }
            EXPECT_EQ(StoredEntries(fresh), c.left);
        }
    }
}

TEST_F(EntryStoreTest, ChangeThatFailsPartWayLeavesTheOldPair) {
    const Entries before = {{"A", "a"}, {"B", "b"}};
    for (RegOp op : {RegOp::SetValue, RegOp::Open}) {
        for (int nth = 1;; ++nth) {
            MemoryRegistry fresh;
            const bool failed =
                RaisesWithFault(fresh, before, op, nth, [](EntryStore& r) { r.ChangeEntry(1, "n", "New"); });
            const std::string what = FaultName(op, nth);
            const auto pairs = Pairs(fresh);
            EXPECT_EQ(pairs.at("mdb0"), before[0]) << what;
            const auto expected = failed ? before[1] : std::pair<std::string, std::string>{"New", "n"};
            EXPECT_EQ(pairs.at("mdb1"), expected) << what;
            EXPECT_EQ(ReadText(fresh, AppInfoKey, "mdbCount"), "2") << what;
            if (!failed) break;
        }
    }
}

TEST_F(EntryStoreTest, AReadOnlyUserSeesTheListButCannotChangeIt) {
    SeedStore(memory, {{"A", "a.mdb"}});
    memory.DenyWriteBelow(Reg::LocalMachine, "SOFTWARE\\Torvane");

    EXPECT_EQ(ReadAll(), (Entries{{"A", "a.mdb"}}));

    const std::function<void()> writes[] = {
        [&] { store.AddEntry("b.mdb", "B"); },
        [&] { store.ChangeEntry(0, "b.mdb", "B"); },
        [&] { store.DeleteEntry(0); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "a refused write looked like success";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), StoreError::NotSaved);
            EXPECT_NE(e.Description().find("could not be saved"), std::string::npos);
            EXPECT_NE(e.Description().find("administrator"), std::string::npos);
        }
    }
    EXPECT_EQ(Stored(), (Entries{{"A", "a.mdb"}}));
    EXPECT_EQ(SubKeyNames(memory, FilePathsKey), (std::vector<std::string>{"mdb0"}));
}

TEST_F(EntryStoreTest, InitialiseWithoutWriteRightsRaisesInsteadOfLookingDone) {
    memory.DenyWriteBelow(Reg::LocalMachine, "SOFTWARE");
    EXPECT_FALSE(store.ReadAllEntries([](auto&, auto&) {}));
    try {
        store.InitialiseStore(TestApp());
        FAIL() << "a refused set-up looked done";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), StoreError::NotSaved);
        EXPECT_NE(e.Description().find("administrator"), std::string::npos);
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Unknown error");
    EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));
}

TEST_F(EntryStoreTest, UninstallRemovesEverythingAndTheNextReadIsAFirstUse) {
    SeedStore(memory, {{"A", "a"}, {"B", "b"}});
    store.UninstallStore();
    EXPECT_FALSE(KeyExists(memory, "SOFTWARE\\Torvane"));
    EXPECT_TRUE(KeyExists(memory, "SOFTWARE"));

    MemoryRegistry& same = memory;
    EntryStore next(same, boxes, environment);
    EXPECT_FALSE(next.ReadAllEntries([](auto&, auto&) {}));
}

TEST_F(EntryStoreTest, ARefusedUninstallRaisesAndKeepsTheStore) {
    struct Case { const char* how; bool rights; } cases[] = {{"write denied", true}, {"delete fails", false}};
    for (const auto& c : cases) {
        MemoryRegistry fresh;
        ScriptedMessageBox quiet;
        EntryStore r(fresh, quiet, environment);
        SeedStore(fresh, {{"A", "a"}});
        if (c.rights)
            fresh.DenyWriteBelow(Reg::LocalMachine, "SOFTWARE\\Torvane");
        else
            fresh.FailCall(RegOp::DeleteKey, 1, Reg::InvalidParameter);
        try {
            r.UninstallStore();
            ADD_FAILURE() << "a refused uninstall looked like success: " << c.how;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), StoreError::NotSaved) << c.how;
            EXPECT_NE(e.Description().find("could not be saved"), std::string::npos) << c.how;
            EXPECT_EQ(e.Description().find("administrator") != std::string::npos, c.rights) << c.how;
        }
        EXPECT_TRUE(KeyExists(fresh, "SOFTWARE\\Torvane\\AppInfo")) << c.how;
        EXPECT_TRUE(quiet.Shown().empty()) << c.how;
    }
}

}  // namespace

namespace {

TEST_F(EntryStoreTest, AnEntryIsStoredAsTheListShowedItUntilSomethingElseChangesIt) {
    SeedStore(memory, {{"A", "a.mdb"}, {"Orders (old)", "C:\\db\\x.mdb"}});
    struct Case { int index; const char* path; const char* description; bool same; } cases[] = {
        {0, "a.mdb", "A", true},
        {1, "C:\\db\\x.mdb", "Orders (old)", true},
        {1, "C:\\db\\x.mdb", "Orders", false},
        {0, "A.MDB", "A", false},  // letter case counts
        {2, "a.mdb", "A", false},  // no longer in the list
        {-1, "a.mdb", "A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.EntryStoredAs(c.index, c.path, c.description), c.same) << c.index << " " << c.path;
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
