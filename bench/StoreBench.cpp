// The edit panel's store operations on a long list, through the real registry: the registry
// calls each makes and its time, and the same for the reading of the list again that follows
// it, as the window reads it (from the list it read before, and what a Delete moved).
//   store_bench ROUNDS_AT_1000 ROUNDS_AT_32767
// Needs the entries that `startup_bench setup 32767` writes; puts every entry back after each
// operation.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "BenchProcess.h"
#include "CountingRegistry.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32Registry.h"
#include "store/EntryStore.h"

namespace {

constexpr DWORD SettledMs = 300;

struct Bench {
    Win32Registry real;
    CountingRegistry counting{real};
    ScriptedMessageBox boxes;
    Win32Environment environment;

    // The program's one key object, as its reloads leave it.
    EntryStore store{counting, boxes, environment};

    // Runs the operation on the list as read before it, then the reading again that follows
    // it; prints calls and times. The operation says what a Delete moved, if it deletes.
    using Operation = std::function<void(EntryStore&, const StoredList& known, MovedEntries& moved)>;
    void Measure(const std::string& label, int rounds, const Operation& op,
                 const std::function<void()>& putBack) {
        bench::Series opMs, reloadMs;
        long opCalls = 0, reloadCalls = 0;
        std::string opKinds;
        for (int round = 0; round < rounds; ++round) {
            // The list as the window holds it, read once its last writes are older than the
            // registry clock's tick (an entry read sooner is read again).
            Sleep(SettledMs);
            StoredList known = store.ReadStoredList();
            MovedEntries moved;
            counting.Reset();
            double t = bench::NowMs();
            try {
                op(store, known, moved);
            } catch (const std::exception&) {
                std::printf("  %s: raised\n", label.c_str());
            }
            opMs.Add(bench::NowMs() - t);
            opCalls = counting.Total();
            opKinds = counting.Summary();
            if (moved.from >= 0) known = ListAfterDelete(known.entries, known.stamps, moved);
            counting.Reset();
            t = bench::NowMs();
            (void)store.ReadChangedList(KnownList{known.entries, known.stamps, moved.from == 0});
            reloadMs.Add(bench::NowMs() - t);
            reloadCalls = counting.Total();
            putBack();
        }
        std::printf("  %-34s %8ld calls (%s)\n", label.c_str(), opCalls, opKinds.c_str());
        bench::Print("    time", opMs, "ms");
        std::printf("    %-32s %8ld calls\n", "the list read again", reloadCalls);
        bench::Print("    its time", reloadMs, "ms");
    }

    void RunAt(int count, int rounds) {
        if (rounds < 1) return;
        std::printf("\n%d entries, %d round(s)\n", count, rounds);
        bench::ShapeStore(count);
        (void)store.ReadAllEntries([](const std::string&, const std::string&) {});
        // The list can hold 32767 entries: the last Add fills it from 32766.
        const int before = count < MaxEntries ? count : count - 1;
        bench::SetEntryCount(before);
        Measure("Add (" + std::to_string(before) + " -> " + std::to_string(before + 1) + ")", rounds,
                [](EntryStore& store, const StoredList&, MovedEntries&) {
                    store.AddEntry("C:\\db\\added.mdb", "Added");
                },
                [&] {
                    bench::RemoveEntryKeys(before, before + 1);
                    bench::PutEntriesBack(before, count);
                    bench::SetEntryCount(before);
                });
        bench::SetEntryCount(count);
        for (int index : {0, count / 2, count - 1}) {
            Measure("Save line " + std::to_string(index), rounds,
                    [index](EntryStore& store, const StoredList& known, MovedEntries&) {
                        const auto& shown = known.entries[static_cast<std::size_t>(index)];
                        static_cast<void>(store.ChangeEntry(index, shown, "C:\\db\\changed.mdb", "Changed"));
                    },
                    [&] { bench::PutEntriesBack(index, index + 1); });
        }
        for (int index : {0, count / 2, count - 1}) {
            Measure("Delete line " + std::to_string(index) + " (" +
                        std::to_string(count - 1 - index) + " moved)",
                    rounds,
                    [index](EntryStore& store, const StoredList& known, MovedEntries& moved) {
                        const auto& shown = known.entries[static_cast<std::size_t>(index)];
                        static_cast<void>(store.DeleteEntry(index, shown, moved));
                    },
                    [&] {
                        bench::PutEntriesBack(index, count);
                        bench::SetEntryCount(count);
                    });
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: store_bench ROUNDS_AT_1000 ROUNDS_AT_32767\n");
        return 2;
    }
    Bench b;
    std::printf("Store operations through the real registry: calls made and time "
                "(min / median / max [raw])\n");
    b.RunAt(1000, std::atoi(argv[1]));
    b.RunAt(32767, std::atoi(argv[2]));
    bench::PutEntriesBack(0, MaxEntries);
    bench::SetEntryCount(50);
    return 0;
}
