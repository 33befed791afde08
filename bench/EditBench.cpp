// Edits and refreshes of a long list, each against its floor: the least registry work that
// does the same job, made here through the real registry. Each round measures the program and
// its floor back to back (the program first in odd rounds, the floor in even ones) and gives
// their ratio.
//   Delete of line 0      until the window shows N-1 lines, the old line 1 first; floor: the
//                         later entries moved down one key each, the count, the last key deleted
//   Add (at the end)      until its line shows; floor: the entry's key and two values, the
//                         count, and one enumeration of the entries' keys with their last-write
//                         times
//   Save of line 0        until the line shows; floor: the entry's two values and the same
//                         enumeration
//   change elsewhere      from the write of line 0's description until the line shows it
//                         (the program waits 300 ms for writes to settle); floor: every entry
//                         read once
//   edit_bench ROUNDS QUORLIN_EXE COUNT...
// Needs the entries that `startup_bench setup 32767` writes, and leaves them so. While it
// measures N entries, only keys mdb0..mdb<N-1> exist, as after ordinary use.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "QuorlinWindow.h"

using bench::QuorlinWindow;
using bench::Series;
using bench::WaitFor;

namespace {

constexpr int MaxEntries = 32767;
constexpr double SettleMs = 300;
constexpr double TimeoutMs = 900000;
const char* const FilePaths = "SOFTWARE\\Torvane\\FilePaths";
const char* const AppInfo = "SOFTWARE\\Torvane\\AppInfo";
const char* const AddedPath = "C:\\db\\added.mdb";

std::string KeyName(int i) { return "mdb" + std::to_string(i); }
using bench::EntryPath;
using bench::SetText;

std::string EntryLine(int i) { return bench::EntryDescription(i) + " (" + EntryPath(i) + ")"; }

HKEY OpenFilePaths() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, FilePaths, 0, KEY_ALL_ACCESS, &key)) return nullptr;
    return key;
}

// --- The floors -------------------------------------------------------------------------------

void WriteCount(int count) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, AppInfo, 0, KEY_SET_VALUE, &key)) return;
    SetText(key, "mdbCount", std::to_string(count));
    RegCloseKey(key);
}

// The least a refresh can do to learn which entries changed: one call per entry's key, which
// gives its last-write time.
void EnumerateWithTimes(HKEY parent, int count) {
    for (int i = 0; i < count; ++i) {
        char name[16];
        DWORD length = sizeof name;
        FILETIME written{};
        RegEnumKeyExA(parent, i, name, &length, nullptr, nullptr, nullptr, &written);
    }
}

// Entry 0 removed from `count`: each later entry's two values read from its key and written
// into the key below it, whose handle is the one the step before read through.
void DeleteFirstFloor(int count) {
    HKEY parent = OpenFilePaths();
    HKEY below = nullptr;
    RegOpenKeyExA(parent, KeyName(0).c_str(), 0, KEY_SET_VALUE, &below);
    for (int i = 1; i < count; ++i) {
        HKEY key = nullptr;
        RegOpenKeyExA(parent, KeyName(i).c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
        for (const char* value : {"Name", "Desc"}) {
            BYTE data[1024];
            DWORD size = sizeof data, type = 0;
            if (RegQueryValueExA(key, value, nullptr, &type, data, &size) == ERROR_SUCCESS)
                RegSetValueExA(below, value, 0, type, data, size);
        }
        RegCloseKey(below);
        below = key;
    }
    RegCloseKey(below);
    WriteCount(count - 1);
    RegDeleteKeyA(parent, KeyName(count - 1).c_str());
    RegCloseKey(parent);
}

// Entry `count` written at the end, the count raised, the entries' keys enumerated.
void AddFloor(int count) {
    HKEY parent = OpenFilePaths();
    HKEY key = nullptr;
    RegCreateKeyExA(parent, KeyName(count).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                    nullptr);
    SetText(key, "Name", AddedPath);
    SetText(key, "Desc", "Added");
    RegCloseKey(key);
    WriteCount(count + 1);
    EnumerateWithTimes(parent, count + 1);
    RegCloseKey(parent);
}

// Entry 0 rewritten (its count stays), the entries' keys enumerated.
void SaveFirstFloor(int count) {
    HKEY parent = OpenFilePaths();
    HKEY key = nullptr;
    RegOpenKeyExA(parent, KeyName(0).c_str(), 0, KEY_SET_VALUE, &key);
    SetText(key, "Name", EntryPath(0));
    SetText(key, "Desc", "Saved");
    RegCloseKey(key);
    EnumerateWithTimes(parent, count);
    RegCloseKey(parent);
}

// Every entry read once.
void ReadAllFloor(int count) {
    HKEY parent = OpenFilePaths();
    for (int i = 0; i < count; ++i) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(parent, KeyName(i).c_str(), 0, KEY_QUERY_VALUE, &key)) continue;
        for (const char* value : {"Name", "Desc"}) {
            BYTE data[1024];
            DWORD size = sizeof data, type = 0;
            RegQueryValueExA(key, value, nullptr, &type, data, &size);
        }
        RegCloseKey(key);
    }
    RegCloseKey(parent);
}

double Timed(const std::function<void()>& work) {
    const double start = bench::NowMs();
    work();
    return bench::NowMs() - start;
}

// Between putting the store in shape and each half of a round.
constexpr DWORD RestMs = 1000;

// --- The program ------------------------------------------------------------------------------

// Starts the program on the store as it is, runs the step against its window and closes it.
// The step returns milliseconds, negative when the window did not show what it waited for.
double WithProgram(const std::string& quorlin,
                   const std::function<double(const QuorlinWindow&)>& step) {
    bench::Program p("\"" + quorlin + "\"", "QuorlinMain");
    if (p.WaitUntilReady(TimeoutMs) < 0) {
        std::fprintf(stderr, "the program did not get ready\n");
        return -1;
    }
    const double ms = step(QuorlinWindow{p.Window(), p.ProcessId()});
    if (!p.Close(60000)) std::fprintf(stderr, "the program did not close\n");
    return ms;
}

double Until(double start, const std::function<bool()>& shown) {
    if (start < 0 || !WaitFor(shown, TimeoutMs)) return -1;
    return bench::NowMs() - start;
}

double DeleteFirst(const QuorlinWindow& w, int count) {
    w.Modify();
    w.Select(0);
    const double start = w.ConfirmedClick(bench::DeleteId);
    return Until(start, [&] { return w.LineCount() == count - 1 && w.Shows(0, EntryLine(1)); });
}

double AddLast(const QuorlinWindow& w, int count, const std::string& description) {
    w.Modify();
    w.SetText(bench::PathId, AddedPath);
    w.SetText(bench::DescriptionId, description);
    const double start = w.ConfirmedClick(bench::AddId);
    const std::string line = description + " (" + AddedPath + ")";
    return Until(start, [&] { return w.LineCount() == count + 1 && w.Shows(count, line); });
}

double SaveFirst(const QuorlinWindow& w, const std::string& description) {
    w.Modify();
    w.Select(0);
    w.SetText(bench::PathId, EntryPath(0));
    w.SetText(bench::DescriptionId, description);
    const double start = w.ConfirmedClick(bench::SaveId);
    return Until(start, [&] { return w.Shows(0, description + " (" + EntryPath(0) + ")"); });
}

double ChangedElsewhere(const QuorlinWindow& w, const std::string& description) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(FilePaths) + "\\mdb0").c_str(), 0,
                      KEY_SET_VALUE, &key))
        return -1;
    const double start = bench::NowMs();
    SetText(key, "Desc", description);
    RegCloseKey(key);
    return Until(start, [&] { return w.Shows(0, description + " (" + EntryPath(0) + ")"); });
}

// --- The rounds -------------------------------------------------------------------------------

// One edit or refresh: the store made ready for it, the program's step and the floor, each
// followed by `restore`; the settling delay, where given, is taken off before the ratio.
struct Case {
    std::string what;
    std::string ratioText;
    double goal;
    double settleMs;
    std::function<void()> prepare, restore, floor;
    std::function<double(const QuorlinWindow&, const std::string& tag)> program;
};

struct Measured {
    Series program, floor, ratio;
};

// The goals are set for the full list; at other sizes the table only shows where it stands.
void Goals(const std::vector<Case>& cases, const std::vector<Measured>& measured, int count) {
    std::printf("\n  %-44s %24s %14s\n", "goal (ratio per round: min / median / max)", "ratio",
                "goal");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Series& r = measured[i].ratio;
        char ratio[64], goal[32];
        std::snprintf(ratio, sizeof ratio, "%.2f/%.2f/%.2f", r.Min(), r.Median(), r.Max());
        const char* verdict = count < MaxEntries       ? "(set at 32767)"
                              : r.Median() <= c.goal ? "met"
                                                     : "MISSED";
        std::snprintf(goal, sizeof goal, "<=%.1f %s", c.goal, verdict);
        std::printf("  %-44s %24s %14s\n", c.ratioText.c_str(), ratio, goal);
    }
    std::fflush(stdout);
}

int RunAt(int count, int rounds, const std::string& quorlin) {
    // The list holds at most 32767 entries: Add fills it from 32766.
    const int beforeAdd = count < MaxEntries ? count : count - 1;
    const auto entriesBack = [count] {
        bench::PutEntriesBack(0, count);
        bench::SetEntryCount(count);
    };
    const auto firstBack = [] { bench::PutEntriesBack(0, 1); };
    std::vector<Case> cases = {
        {"Delete of line 0", "Delete / floor", 1.3, 0, [] {}, entriesBack,
         [count] { DeleteFirstFloor(count); },
         [count](const QuorlinWindow& w, const std::string&) { return DeleteFirst(w, count); }},
        {"Add at the end (" + std::to_string(beforeAdd) + " -> " + std::to_string(beforeAdd + 1) +
             ")",
         "Add / floor", 1.3, 0,
         [=] {
             bench::RemoveEntryKeys(beforeAdd, count);
             bench::SetEntryCount(beforeAdd);
         },
         [=] {
             bench::RemoveEntryKeys(beforeAdd, beforeAdd + 1);
             bench::PutEntriesBack(beforeAdd, count);
             bench::SetEntryCount(count);
         },
         [=] { AddFloor(beforeAdd); },
         [=](const QuorlinWindow& w, const std::string& tag) {
             return AddLast(w, beforeAdd, "Added " + tag);
         }},
        {"Save of line 0", "Save / floor", 1.3, 0, [] {}, firstBack,
         [count] { SaveFirstFloor(count); },
         [](const QuorlinWindow& w, const std::string& tag) {
             return SaveFirst(w, "Saved " + tag);
         }},
        {"change elsewhere to line 0", "(change elsewhere - 300 ms) / floor", 0.3, SettleMs, [] {},
         firstBack, [count] { ReadAllFloor(count); },
         [](const QuorlinWindow& w, const std::string& tag) {
             return ChangedElsewhere(w, "Pushed " + tag);
         }},
    };

    std::vector<Measured> measured(cases.size());
    bench::ShapeStore(count);
    std::printf("\n%d entries, %d round(s) (ms; min / median / max [raw])\n", count, rounds);
    for (int round = 0; round < rounds; ++round) {
        const std::string tag = std::to_string(round + 1);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            const auto step = [&](const QuorlinWindow& w) { return c.program(w, tag); };
            double ms = -1, floor = 0;
            // The order turns each round, so that neither always runs on the other's heels.
            for (int k = 0; k < 2; ++k) {
                c.prepare();
                // A list as a machine holds it when someone edits it: not written a moment
                // ago (the program reads an entry written within its clock's tick again).
                Sleep(RestMs);
                if ((round + k) % 2 == 0)
                    ms = WithProgram(quorlin, step);
                else
                    floor = Timed(c.floor);
                c.restore();
            }
            if (ms < 0) {
                std::fprintf(stderr, "round %d, %s: the window did not show it\n", round + 1,
                             c.what.c_str());
                return 1;
            }
            measured[i].program.Add(ms);
            measured[i].floor.Add(floor);
            measured[i].ratio.Add((ms - c.settleMs) / floor);
        }
    }
    const std::string n = ", " + std::to_string(count);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        bench::Print(cases[i].what + n, measured[i].program, "ms");
        bench::Print("  its floor", measured[i].floor, "ms");
        bench::Print("  " + cases[i].ratioText, measured[i].ratio, "", 3);
    }
    Goals(cases, measured, count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: edit_bench ROUNDS QUORLIN_EXE COUNT...\n");
        return 2;
    }
    std::printf("Edits and refreshes of the list on the screen against their floors, the program "
                "and its floor back to back each round\n");
    int status = 0;
    for (int i = 3; i < argc && status == 0; ++i)
        status = RunAt(std::atoi(argv[i]), std::atoi(argv[1]), argv[2]);
    bench::PutEntriesBack(0, MaxEntries);
    bench::SetEntryCount(50);
    return status;
}
