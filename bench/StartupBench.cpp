// Start-up of quorlin.exe under the real system, each figure against a yardstick measured in
// the same run, the programs taking turns round by round:
//   first paint        the window visible, painted and answering (BenchProcess.h), at 50
//                      entries against a bare window of the same size, and at N entries
//                      against the program's own first paint at 50
//   whole list         the window answering, painted, with all N lines in its list, against the
//                      floor that reads each entry with the fewest calls into a plain list box
//   answering          the longest a message sent to the window waits for its thread (WM_NULL,
//                      sent back to back from a thread of the bench), while the list fills and
//                      while it follows a change made elsewhere
//   memory             the peak working set with the whole list, against the bare window
//   startup_bench setup COUNT                 writes COUNT entries into the registry
//   startup_bench run ROUNDS LISTROUNDS QUORLIN_EXE FLOOR_EXE
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchProcess.h"
#include "QuorlinWindow.h"

using bench::Series;

namespace {

constexpr int StartupEntries = 50;
constexpr int LongList = 32767;
const int ListSizes[] = {10, 1000, LongList};
constexpr double TimeoutMs = 900000;
const char* const QuorlinClass = "QuorlinMain";
const char* const BareClass = "QuorlinBenchBare";
const char* const FullClass = "QuorlinBenchFloor";

struct Run {
    double firstPaint = -1;
    double whole = -1;
    bench::Holdings held;
};

// The list's lines, -1 while the window has no list yet.
int Lines(HWND window) {
    HWND list = GetDlgItem(window, bench::ListId);
    return list ? static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)) : -1;
}

// Starts the program and waits for its first paint and then for all `lines` lines (the floor's
// window has its list, made the same way, full at its first paint; -1: a window without one).
Run Measure(const std::string& commandLine, const char* windowClass, int lines) {
    Run r;
    bench::Program p(commandLine, windowClass);
    r.firstPaint = p.WaitUntilReady(TimeoutMs);
    const HWND w = p.Window();
    // Until the count is whole it is asked for every 10 ms, not every millisecond: each look at
    // a window that answers between the parts of its list is a message and a score of server
    // calls, which would slow the very read measured (the floor, which answers only once its
    // list is full, never pays for them).
    if (r.firstPaint >= 0 &&
        (lines < 0 || bench::WaitFor([&] { return Lines(w) == lines; }, TimeoutMs, 10)) &&
        bench::WaitFor([&] { return (lines < 0 || Lines(w) == lines) && bench::Painted(w) && bench::Answers(w) &&
                                    bench::Painted(w); },
                       TimeoutMs))
        r.whole = bench::NowMs() - p.Started();
    if (r.whole >= 0) r.held = bench::ReadHoldings(p.Process(), p.ProcessId());
    if (!p.Close(60000)) std::fprintf(stderr, "%s did not close\n", commandLine.c_str());
    return r;
}

// The longest round trip of WM_NULL to the process's window, sent back to back from a thread of
// its own from the moment the window is made (shown or not).
class AnswerWatch {
public:
    AnswerWatch(DWORD processId, const char* windowClass)
        : m_thread([this, processId, windowClass] { Poll(processId, windowClass); }) {}
    ~AnswerWatch() {
        m_stop = true;
        m_thread.join();
    }
    AnswerWatch(const AnswerWatch&) = delete;
    AnswerWatch& operator=(const AnswerWatch&) = delete;

    // The longest wait since the last call (or the start); the next one starts afresh.
    double Longest() {
        std::lock_guard<std::mutex> hold(m_lock);
        const double longest = m_longest;
        m_longest = 0;
        return longest;
    }

private:
    void Poll(DWORD processId, const char* windowClass) {
        HWND window = nullptr;
        while (!m_stop) {
            if (!window) window = bench::FindProcessWindow(processId, windowClass, false);
            if (!window) {
                Sleep(1);
                continue;
            }
            const double sent = bench::NowMs();
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &result)) {
                Sleep(1);  // gone: nothing more to wait for
                continue;
            }
            const double waited = bench::NowMs() - sent;
            std::lock_guard<std::mutex> hold(m_lock);
            if (waited > m_longest) m_longest = waited;
        }
    }

    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    double m_longest = 0;
    std::thread m_thread;
};

struct Answering {
    double fill = -1, refresh = -1;
};

// The program started on `lines` entries while it is watched: the longest wait until its whole
// list shows, then the longest from a change of line 0's description made elsewhere until the
// line shows it.
Answering MeasureAnswering(const std::string& commandLine, int lines, const std::string& tag) {
    Answering a;
    bench::Program p(commandLine, QuorlinClass);
    {
        AnswerWatch watch(p.ProcessId(), QuorlinClass);
        if (p.WaitUntilReady(TimeoutMs) >= 0 &&
            bench::WaitFor([&] { return Lines(p.Window()) == lines && bench::Answers(p.Window()); },
                           TimeoutMs))
            a.fill = watch.Longest();
        const bench::QuorlinWindow w{p.Window(), p.ProcessId()};
        const std::string description = "Pushed " + tag;
        // The list at rest, as when someone changes it elsewhere (an entry read within a
        // moment of its write is read once more).
        Sleep(1000);
        static_cast<void>(watch.Longest());
        if (a.fill >= 0 && bench::WriteDescription(0, description) &&
            bench::WaitFor([&] { return w.Shows(0, description + " (" + bench::EntryPath(0) + ")"); },
                           TimeoutMs))
            a.refresh = watch.Longest();
    }
    if (!p.Close(60000)) std::fprintf(stderr, "the program did not close\n");
    bench::WriteDescription(0, bench::EntryDescription(0));
    return a;
}

int Setup(int count) {
    bench::PutEntriesBack(0, count);
    return bench::SetEntryCount(count) ? 0 : 1;
}

struct Goal {
    std::string what;
    Series program, yardstick, ratio;  // for a goal in milliseconds, ratio holds them
    const char* unit;
    double limit;          // 0: no goal
    bool inMs = false;     // the limit is in milliseconds, not a ratio
};

void Table(const std::vector<Goal>& goals) {
    std::printf("\n  %-50s %12s %12s %24s %12s\n", "what (medians; ratio min/median/max)", "program",
                "yardstick", "ratio", "goal");
    for (const Goal& g : goals) {
        char ratio[64], goal[32] = "", yardstick[24] = "";
        std::snprintf(ratio, sizeof ratio, g.inMs ? "%.0f/%.0f/%.0f ms" : "%.2f/%.2f/%.2f",
                      g.ratio.Min(), g.ratio.Median(), g.ratio.Max());
        const bool met = g.inMs ? g.ratio.Median() < g.limit : g.ratio.Median() <= g.limit;
        if (g.limit > 0)
            std::snprintf(goal, sizeof goal, g.inMs ? "<%.0f ms %s" : "<=%.2f %s", g.limit,
                          met ? "met" : "MISSED");
        if (!g.yardstick.values.empty())
            std::snprintf(yardstick, sizeof yardstick, "%9.1f %-2s", g.yardstick.Median(), g.unit);
        std::printf("  %-50s %9.1f %-2s %12s %24s %12s\n", g.what.c_str(), g.program.Median(),
                    g.unit, yardstick, ratio, goal);
    }
    std::fflush(stdout);
}

int RunAll(int rounds, int listRounds, const std::string& quorlin, const std::string& floor) {
    const std::string q = "\"" + quorlin + "\"";
    const std::string bare = "\"" + floor + "\" bare", full = "\"" + floor + "\" full";
    const auto measure = [&](int which, int lines) {
        bench::SetEntryCount(lines);
        if (which == 0) return Measure(q, QuorlinClass, lines);
        if (which == 1) return Measure(bare, BareClass, -1);
        return Measure(full, FullClass, lines);
    };

    // One start of each first, so that every measured start finds the files in the cache.
    for (int which = 0; which < 3; ++which) measure(which, StartupEntries);

    std::printf("Start-up with %d entries, %d rounds (ms; min / median / max [raw])\n",
                StartupEntries, rounds);
    Series qMs, bareMs, fullMs, qWs, bareWs, vsBare, vsFull, wsVsBare;
    for (int round = 0; round < rounds; ++round) {
        // The order turns each round, so that no program always follows the same one.
        Run r[3];
        for (int k = 0; k < 3; ++k) {
            const int which = (round + k) % 3;
            r[which] = measure(which, StartupEntries);
        }
        if (r[0].whole < 0 || r[1].whole < 0 || r[2].whole < 0) {
            std::fprintf(stderr, "round %d: a program did not get ready\n", round + 1);
            return 1;
        }
        qMs.Add(r[0].firstPaint);
        bareMs.Add(r[1].firstPaint);
        fullMs.Add(r[2].firstPaint);
        qWs.Add(r[0].held.peakWorkingSetMiB);
        bareWs.Add(r[1].held.peakWorkingSetMiB);
        vsBare.Add(r[0].firstPaint / r[1].firstPaint);
        vsFull.Add(r[0].firstPaint / r[2].firstPaint);
        wsVsBare.Add(r[0].held.peakWorkingSetMiB / r[1].held.peakWorkingSetMiB);
    }
    bench::Print("quorlin, first paint", qMs, "ms");
    bench::Print("bare window", bareMs, "ms");
    bench::Print("same controls and list, plain Win32", fullMs, "ms");
    bench::Print("quorlin / bare window", vsBare, "", 3);
    bench::Print("quorlin / same controls", vsFull, "", 3);
    bench::Print("peak working set, quorlin", qWs, "MiB", 2);
    bench::Print("peak working set, bare window", bareWs, "MiB", 2);

    std::vector<Goal> goals;
    goals.push_back({"first paint, 50 entries, vs bare window", qMs, bareMs, vsBare, "ms", 1.5});
    goals.push_back({"first paint, 50 entries, vs same controls", qMs, fullMs, vsFull, "ms", 0});
    goals.push_back({"peak working set, 50 entries, vs bare", qWs, bareWs, wsVsBare, "Mi", 2.0});

    std::printf("\nLists, %d rounds per size: quorlin at N entries, the floor at N (open, two "
                "RegQueryValueExA, close, LB_ADDSTRING) and quorlin at %d, taking turns\n",
                listRounds, StartupEntries);
    std::map<int, Series> qPaint, qWhole, fWhole, paintVs50, wholeVsFloor, listWs;
    for (int n : ListSizes) {
        measure(0, n);
        for (int round = 0; round < listRounds; ++round) {
            Run r[3];
            for (int k = 0; k < 3; ++k) {
                const int which = (round + k) % 3;
                r[which] = which == 1 ? measure(0, StartupEntries) : measure(which, n);
            }
            if (r[0].whole < 0 || r[1].whole < 0 || r[2].whole < 0) {
                std::fprintf(stderr, "%d entries: a program did not get ready\n", n);
                return 1;
            }
            qPaint[n].Add(r[0].firstPaint);
            qWhole[n].Add(r[0].whole);
            fWhole[n].Add(r[2].whole);
            paintVs50[n].Add(r[0].firstPaint / r[1].firstPaint);
            wholeVsFloor[n].Add(r[0].whole / r[2].whole);
            listWs[n].Add(r[0].held.peakWorkingSetMiB);
        }
        const std::string at = ", " + std::to_string(n) + " entries";
        bench::Print("quorlin, first paint" + at, qPaint[n], "ms");
        bench::Print("quorlin, whole list" + at, qWhole[n], "ms");
        bench::Print("floor, whole list" + at, fWhole[n], "ms");
        bench::Print("first paint / first paint at 50" + at, paintVs50[n], "", 3);
        bench::Print("whole list / floor" + at, wholeVsFloor[n], "", 3);
    }
    bench::SetEntryCount(StartupEntries);

    // The load alone: each round's whole-list time less the median at 10 entries.
    const double q10 = qWhole[10].Median(), f10 = fWhole[10].Median();
    for (int n : ListSizes) {
        if (n == 10) continue;
        Series ratio, qLoad, fLoad;
        for (std::size_t i = 0; i < qWhole[n].values.size(); ++i) {
            const double ql = qWhole[n].values[i] - q10, fl = fWhole[n].values[i] - f10;
            qLoad.Add(ql);
            fLoad.Add(fl);
            ratio.Add(ql / fl);
        }
        const std::string at = std::to_string(n);
        bench::Print("load alone T(N)-T(10), quorlin, " + at, qLoad, "ms");
        bench::Print("load alone T(N)-T(10), floor, " + at, fLoad, "ms");
        bench::Print("per entry, quorlin, " + at, Series{{1000.0 * qLoad.Median() / (n - 10)}}, "us");
        bench::Print("per entry, floor, " + at, Series{{1000.0 * fLoad.Median() / (n - 10)}}, "us");
        goals.push_back({"first paint, " + at + " vs 50 entries", qPaint[n], qMs, paintVs50[n], "ms",
                         n == LongList ? 1.3 : 0});
        goals.push_back({"whole list " + at + ", T(N)-T(10) vs floor", qLoad, fLoad, ratio, "ms",
                         n == LongList ? 1.15 : 0});
        goals.push_back({"whole list " + at + " vs floor", qWhole[n], fWhole[n], wholeVsFloor[n],
                         "ms", 0});
    }
    for (int n : ListSizes) {
        Series ratio;
        for (double ws : listWs[n].values) ratio.Add(ws / bareWs.Median());
        goals.push_back({"peak working set, " + std::to_string(n) + " entries, vs bare", listWs[n],
                         bareWs, ratio, "Mi", 2.0});
    }

    std::printf("\nAnswering at %d entries, %d rounds: the longest WM_NULL round trip while the "
                "list fills, and from a change of line 0 elsewhere until it shows\n",
                LongList, listRounds);
    Series fill, refresh;
    bench::SetEntryCount(LongList);
    for (int round = 0; round < listRounds; ++round) {
        const Answering a = MeasureAnswering(q, LongList, std::to_string(round + 1));
        if (a.fill < 0 || a.refresh < 0) {
            std::fprintf(stderr, "round %d: the list did not fill or follow the change\n", round + 1);
            bench::SetEntryCount(StartupEntries);
            return 1;
        }
        fill.Add(a.fill);
        refresh.Add(a.refresh);
    }
    bench::SetEntryCount(StartupEntries);
    bench::Print("longest unanswered, while the list fills", fill, "ms");
    bench::Print("longest unanswered, refresh after a change", refresh, "ms");
    goals.push_back({"longest unanswered, 32767 filling", fill, {}, fill, "ms", 100, true});
    goals.push_back({"longest unanswered, 32767 refresh after a change", refresh, {}, refresh, "ms",
                     100, true});
    Table(goals);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "setup" && argc == 3) return Setup(std::atoi(argv[2]));
    if (mode == "run" && argc == 6)
        return RunAll(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argv[5]);
    std::fprintf(stderr, "usage: startup_bench setup COUNT\n"
                         "       startup_bench run ROUNDS LISTROUNDS QUORLIN_EXE FLOOR_EXE\n");
    return 2;
}
