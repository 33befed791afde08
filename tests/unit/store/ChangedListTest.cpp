// Reading the list again at the cost of what changed: the entry keys' last-write times say
// which entries to read, and whatever the times cannot be trusted with gives a full read. In
// every case the result is what a full read by a new registry object gives at that moment.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "store/EntryStore.h"
#include "support/RecordingRegistry.h"
#include "support/RegistryData.h"

namespace {

const std::string AppInfoKey = "SOFTWARE\\Torvane\\AppInfo";
const std::string FilePathsKey = "SOFTWARE\\Torvane\\FilePaths";
constexpr std::uint64_t Seconds = 10'000'000;  // the registry clock's 100 ns units
constexpr int Count = 20;

std::string Entry(int i) { return FilePathsKey + "\\mdb" + std::to_string(i); }

class ChangedList : public testing::Test {
protected:
    RecordingRegistry memory;
    ScriptedMessageBox boxes;
    FixedEnvironment environment;
    EntryStore store{memory, boxes, environment};
    StoredList known;

    void SetUp() override {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < Count; ++i)
            entries.emplace_back("Entry " + std::to_string(i), "C:\\db\\" + std::to_string(i) + ".mdb");
        SeedStore(memory, entries);
        memory.AdvanceClock(5 * Seconds);
        known = store.ReadStoredListQuietly();
    }
    // The list read again from `known`; the calls it made are in memory.calls.
    StoredList ReadAgain(bool justWritten = false) {
        memory.calls.clear();
        return store.ReadChangedListQuietly(KnownList{known.entries, known.stamps, justWritten});
    }
    std::vector<EntryTexts> FullRead() {
        ScriptedMessageBox quiet;
        EntryStore fresh(memory, quiet, environment);
        return fresh.ReadStoredListQuietly().entries;
    }
    // How many entry keys the last read loaded (with read rights: setting the root opens the
    // object's current key with more).
    int EntriesLoaded() const {
        int loaded = 0;
        for (const auto& c : memory.calls)
            if (c.op == RegOp::Open && c.access == Reg::KeyRead &&
                c.name.rfind(FilePathsKey + "\\mdb", 0) == 0)
                ++loaded;
        return loaded;
    }
};

TEST_F(ChangedList, OnlyEntriesWrittenSinceTheReadAreReadAgain) {
    const struct {
        const char* change;
        std::function<void(IRegistry&)> make;
        int loaded;
    } cases[] = {
        {"nothing", [](IRegistry&) {}, 0},
        {"one description", [](IRegistry& r) { PutText(r, Entry(7), "Desc", "Changed"); }, 1},
        {"two entries", [](IRegistry& r) {
             PutText(r, Entry(0), "Name", "C:\\other.mdb");
             PutText(r, Entry(19), "Desc", "Last");
         }, 2},
        {"an entry added", [](IRegistry& r) {
             PutText(r, Entry(Count), "Name", "C:\\new.mdb");
             PutText(r, Entry(Count), "Desc", "New");
             PutText(r, AppInfoKey, "mdbCount", std::to_string(Count + 1));
         }, 1},
        {"the count lowered", [](IRegistry& r) { PutText(r, AppInfoKey, "mdbCount", "12"); }, 0},
        {"a key past the count written", [](IRegistry& r) { PutText(r, Entry(40), "Desc", "x"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        SetUp();
        memory.AdvanceClock(5 * Seconds);
        c.make(memory);
        const StoredList again = ReadAgain();
        const int loaded = EntriesLoaded();
        EXPECT_TRUE(again.found);
        EXPECT_FALSE(again.failure);
        EXPECT_EQ(again.entries, FullRead());
        EXPECT_EQ(loaded, c.loaded);
        EXPECT_EQ(again.stamps.size(), again.entries.size());
    }
}

// A key written twice within one tick keeps its time: an entry read that close to its last
// write is read again next time, and once its time is old enough it is trusted.
TEST_F(ChangedList, AnEntryReadWithinATickOfItsWriteIsReadAgain) {
    PutText(memory, Entry(3), "Desc", "First");
    known = ReadAgain();
    PutText(memory, Entry(3), "Desc", "Second");  // no time has passed: the same time
    known = ReadAgain();
    EXPECT_EQ(known.entries[3].description, "Second");
    EXPECT_EQ(EntriesLoaded(), 1);

    memory.AdvanceClock(5 * Seconds);
    known = ReadAgain();
    EXPECT_EQ(EntriesLoaded(), 1) << "read once more, now long after its write";
    static_cast<void>(ReadAgain());
    EXPECT_EQ(EntriesLoaded(), 0);
}

// What the times cannot tell is read in full, as a full read by this object reads it (a key
// missing below the count gives the values cached before, as the list always read it).
TEST_F(ChangedList, WhatTheTimesCannotTellIsReadInFull) {
    const struct {
        const char* change;
        std::function<void(RecordingRegistry&)> make;
    } cases[] = {
        {"a key below the count removed", [](RecordingRegistry& r) {
             RegKey key = 0;
             ASSERT_EQ(r.OpenKeyEx(Reg::LocalMachine, FilePathsKey, Reg::KeyAllAccess, key), 0);
             ASSERT_EQ(r.DeleteKey(key, "mdb5"), 0);
             ASSERT_EQ(r.CloseKey(key), 0);
         }},
        {"a key made while the keys are listed", [](RecordingRegistry& r) {
             r.Before(RegOp::EnumKey, [&r] { MakeKey(r, FilePathsKey + "\\other"); });
         }},
        {"a listing that fails", [](RecordingRegistry& r) { r.FailCall(RegOp::EnumKey, 3, 1016); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        SetUp();
        c.make(memory);
        const StoredList again = ReadAgain();
        EXPECT_GE(EntriesLoaded(), Count - 1) << "read in full";
        EXPECT_EQ(again.entries, store.ReadStoredListQuietly().entries);
    }
}

// Keys past the count (a shorter list imported over a longer one) are not listed one by one:
// each entry key is asked for its own time, and only the written entry is read.
TEST_F(ChangedList, ManyKeysPastTheCountAreNotListed) {
    for (int i = Count; i < 5 * Count; ++i) PutText(memory, Entry(i), "Desc", "Left behind");
    memory.AdvanceClock(5 * Seconds);
    known = store.ReadStoredListQuietly();
    memory.AdvanceClock(5 * Seconds);
    PutText(memory, Entry(7), "Desc", "Changed");
    const StoredList again = ReadAgain();
    EXPECT_EQ(memory.Count(RegOp::EnumKey), 0);
    EXPECT_LE(memory.Count(RegOp::QueryInfo), Count + 8);
    EXPECT_EQ(EntriesLoaded(), Count + 1) << "each key asked for its time, one read";
    EXPECT_EQ(again.entries, FullRead());

    PutText(memory, AppInfoKey, "mdbCount", std::to_string(3 * Count));
    EXPECT_EQ(ReadAgain().entries, FullRead()) << "the count raised over the keys left behind";
}

// The program's own Delete read every entry it moved under the lock: the list it leaves needs
// only the count read, and what it moved is what the store now holds.
TEST_F(ChangedList, AfterTheProgramsOwnDeleteOnlyTheCountIsRead) {
    MovedEntries moved;
    ASSERT_TRUE(store.DeleteEntry(0, known.entries[0], moved));
    EXPECT_EQ(moved.from, 0);
    EXPECT_EQ(moved.entries, FullRead());
    known = ListAfterDelete(known.entries, known.stamps, moved);
    const StoredList again = ReadAgain(true);
    EXPECT_EQ(memory.Count(RegOp::EnumKey), 0);
    EXPECT_EQ(EntriesLoaded(), 0);
    EXPECT_EQ(again.entries, FullRead());

    memory.AdvanceClock(5 * Seconds);
    PutText(memory, Entry(4), "Desc", "Changed elsewhere");
    const StoredList later = ReadAgain();
    EXPECT_EQ(EntriesLoaded(), 1);
    EXPECT_EQ(later.entries, FullRead()) << "its keys' times tell a later change";
}

}  // namespace
