// The store's changes run under the machine lock: one that finds it held waits, and writes
// nothing when the wait runs out; one that starts while another is between its first read and
// its last write waits for it, so that neither loses or mixes the other's entries.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/AppError.h"
#include "platform/MachineLock.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "store/EntryStore.h"
#include "support/LockFreeBoxes.h"
#include "support/RecordingRegistry.h"
#include "support/RegistryData.h"
#include "support/TestApp.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;
using Change = std::function<void(EntryStore&)>;

// Runs the change on its own registry object; the error it raised, or number 0.
AppError RunChange(IRegistry& registry, const Change& change) {
    ScriptedMessageBox boxes;
    ExpectNoBoxUnderTheStoreLock(boxes);
    FixedEnvironment environment;
    EntryStore store(registry, boxes, environment);
    try {
        change(store);
    } catch (const AppError& e) {
        return e;
    }
    return AppError(0, "", "");
}

TEST(StoreLockTest, EveryChangeWritesNothingWhenTheLockStaysHeldElsewhere) {
    const Entries seed = {{"A", "a.mdb"}, {"B", "b.mdb"}};
    struct Case {
        const char* name;
        bool seeded;
        Change change;
    };
    const std::vector<Case> cases = {
        {"InitialiseStore", false, [](EntryStore& r) { r.InitialiseStore(TestApp()); }},
        {"AddEntry", true, [](EntryStore& r) { r.AddEntry("c.mdb", "C"); }},
        {"AddEntry setting the store up", false,
         [](EntryStore& r) { r.AddEntry(TestApp(), "c.mdb", "C"); }},
        {"ChangeEntry", true, [](EntryStore& r) { r.ChangeEntry(0, "c.mdb", "C"); }},
        {"ChangeEntry as shown", true,
         [](EntryStore& r) { (void)r.ChangeEntry(0, {"A", "a.mdb"}, "c.mdb", "C"); }},
        {"DeleteEntry", true, [](EntryStore& r) { r.DeleteEntry(0); }},
        {"DeleteEntry as shown", true, [](EntryStore& r) { MovedEntries m; (void)r.DeleteEntry(0, {"A", "a.mdb"}, m); }},
        {"UninstallStore", true, [](EntryStore& r) { r.UninstallStore(); }},
    };

    // Another copy of the program holds the lock throughout; the changes wait side by side.
    const auto held = OpenMachineLock(StoreLockName);
    ASSERT_TRUE(held->Take(0));
    std::vector<MemoryRegistry> registries(cases.size());
    std::vector<std::string> before;
    std::vector<std::future<AppError>> raised;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].seeded) SeedStore(registries[i], seed);
        before.push_back(Dump(registries[i]));
        raised.push_back(std::async(std::launch::async, RunChange, std::ref(registries[i]), cases[i].change));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const AppError error = raised[i].get();
        EXPECT_EQ(error.Number(), static_cast<std::int32_t>(0x80040304u)) << cases[i].name;
        EXPECT_EQ(error.Description(), "The list is being changed elsewhere. Try again in a moment.")
            << cases[i].name;
        EXPECT_EQ(Dump(registries[i]), before[i]) << cases[i].name;
    }
    held->Release();

    // Free again, the same change goes through.
    MemoryRegistry registry;
    SeedStore(registry, seed);
    EXPECT_EQ(RunChange(registry, [](EntryStore& r) { r.AddEntry("c.mdb", "C"); }).Number(), 0);
    EXPECT_EQ(StoredEntries(registry), (Entries{{"A", "a.mdb"}, {"B", "b.mdb"}, {"C", "c.mdb"}}));
}

TEST(StoreLockTest, AChangeThatStartsWhileAnotherIsUnderWayWaitsForIt) {
    struct Case {
        const char* name;
        bool seeded;
        Entries seed;
        Change first;
        Change second;  // starts once the first has read its count and is about to write
        Entries after;
    };
    const std::vector<Case> cases = {
        {"add beside add", true, {},
         [](EntryStore& r) { r.AddEntry("a.mdb", "A"); },
         [](EntryStore& r) { r.AddEntry("b.mdb", "B"); },
         {{"A", "a.mdb"}, {"B", "b.mdb"}}},
        {"add beside delete", true, {{"X", "x.mdb"}, {"Y", "y.mdb"}},
         [](EntryStore& r) { r.DeleteEntry(0); },
         [](EntryStore& r) { r.AddEntry("b.mdb", "B"); },
         {{"Y", "y.mdb"}, {"B", "b.mdb"}}},
        {"delete beside a checked save", true, {{"X", "x.mdb"}, {"Y", "y.mdb"}},
         [](EntryStore& r) { ASSERT_TRUE(r.ChangeEntry(1, {"Y", "y.mdb"}, "z.mdb", "Z")); },
         [](EntryStore& r) { r.DeleteEntry(0); },
         {{"Z", "z.mdb"}}},
        {"set-up and add beside set-up", false, {},
         [](EntryStore& r) { r.InitialiseStore(TestApp()); },
         [](EntryStore& r) {
             r.InitialiseStore(TestApp());
             r.AddEntry("b.mdb", "B");
         },
         {{"B", "b.mdb"}}},
        {"adds that set the store up, side by side", false, {},
         [](EntryStore& r) { r.AddEntry(TestApp(), "a.mdb", "A"); },
         [](EntryStore& r) { r.AddEntry(TestApp(), "b.mdb", "B"); },
         {{"A", "a.mdb"}, {"B", "b.mdb"}}},
    };
    for (const Case& c : cases) {
        RecordingRegistry registry;
        if (c.seeded) SeedStore(registry, c.seed);
        // At the first change's first write another copy of the program starts the second
        // change on the same registry.
        std::future<AppError> second;
        registry.Before(RegOp::SetValue, [&] {
            second = std::async(std::launch::async, RunChange, std::ref(registry), c.second);
            // Room for the second change to run to its end if nothing held it back; with the
            // lock it waits, and this only delays the first change.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        });
        EXPECT_EQ(RunChange(registry, c.first).Number(), 0) << c.name;
        ASSERT_TRUE(second.valid()) << c.name;
        EXPECT_EQ(second.get().Number(), 0) << c.name;
        EXPECT_EQ(StoredEntries(registry), c.after) << c.name;
        EXPECT_EQ(SubKeyNames(registry, "SOFTWARE\\Torvane\\FilePaths").size(), c.after.size())
            << c.name;
    }
}

TEST(StoreLockTest, ACheckedChangeOfAnEntryStoredOtherwiseWritesNothing) {
    const Entries seed = {{"A", "a.mdb"}, {"B", "b.mdb"}};
    struct Case {
        const char* name;
        std::function<bool(EntryStore&)> change;
        bool done;
        Entries after;
    };
    const std::vector<Case> cases = {
        {"save as shown", [](EntryStore& r) { return r.ChangeEntry(1, {"B", "b.mdb"}, "c.mdb", "C"); },
         true, {{"A", "a.mdb"}, {"C", "c.mdb"}}},
        {"save of another description", [](EntryStore& r) { return r.ChangeEntry(1, {"A", "b.mdb"}, "c.mdb", "C"); },
         false, seed},
        {"save past the end", [](EntryStore& r) { return r.ChangeEntry(2, {"B", "b.mdb"}, "c.mdb", "C"); },
         false, seed},
        {"delete as shown", [](EntryStore& r) { MovedEntries m; return r.DeleteEntry(0, {"A", "a.mdb"}, m); },
         true, {{"B", "b.mdb"}}},
        {"delete of another path", [](EntryStore& r) { MovedEntries m; return r.DeleteEntry(0, {"A", "b.mdb"}, m); },
         false, seed},
    };
    for (const Case& c : cases) {
        MemoryRegistry registry;
        SeedStore(registry, seed);
        bool done = !c.done;
        EXPECT_EQ(RunChange(registry, [&](EntryStore& r) { done = c.change(r); }).Number(), 0) << c.name;
        EXPECT_EQ(done, c.done) << c.name;
        EXPECT_EQ(StoredEntries(registry), c.after) << c.name;
    }
}

TEST(StoreLockTest, ASetUpThatFindsAnotherCopysStoreLeavesItsList) {
    // Both copies found the store missing at start; the other set it up and added first.
    MemoryRegistry registry;
    ASSERT_EQ(RunChange(registry, [](EntryStore& r) {
                  r.InitialiseStore(TestApp());
                  r.AddEntry("b.mdb", "B");
              }).Number(), 0);
    const std::string before = Dump(registry);

    EXPECT_EQ(RunChange(registry, [](EntryStore& r) { r.InitialiseStore(TestApp()); }).Number(), 0);
    EXPECT_EQ(Dump(registry), before);
}

}  // namespace
