// Start-up, list load and memory of quorlin.exe under the real system, each against a
// yardstick measured in the same run, the programs alternating round by round.
//   startup_bench setup COUNT                 writes COUNT entries into the registry
//   startup_bench run ROUNDS LISTROUNDS QUORLIN_EXE FLOOR_EXE
// A program counts as started when its window is visible, painted and idle (BenchProcess.h).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BenchProcess.h"

using bench::Series;

namespace {

constexpr int StartupEntries = 50;
const int ListSizes[] = {10, 1000, 32767};

struct Run {
    double ms = -1;
    bench::Holdings held;
};

Run Measure(const std::string& commandLine, const char* windowClass) {
    Run r;
    bench::Program p(commandLine, windowClass);
    r.ms = p.WaitUntilReady();
    if (r.ms >= 0) r.held = bench::ReadHoldings(p.Process(), p.ProcessId());
    if (!p.Close()) std::fprintf(stderr, "%s did not close\n", commandLine.c_str());
    return r;
}

int Setup(int count) {
    const std::string appInfo = "SOFTWARE\\Torvane\\AppInfo";
    for (int i = 0; i < count; ++i) {
        const std::string path = "SOFTWARE\\Torvane\\FilePaths\\mdb" + std::to_string(i);
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr))
            return 1;
        const std::string name = "C:\\db\\database" + std::to_string(i) + ".mdb";
        const std::string desc = "Database " + std::to_string(i);
        RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>(name.size()));
        RegSetValueExA(key, "Desc", 0, REG_SZ, reinterpret_cast<const BYTE*>(desc.c_str()),
                       static_cast<DWORD>(desc.size()));
        RegCloseKey(key);
    }
    return bench::SetEntryCount(count) ? 0 : 1;
}

struct Goal {
    std::string what;
    Series program, yardstick, ratio;
    const char* unit;
    double limit;  // 0: no goal
};

void Table(const std::vector<Goal>& goals) {
    std::printf("\n  %-46s %12s %12s %24s %8s\n", "what (medians; ratio min/median/max)", "program",
                "yardstick", "ratio", "goal");
    for (const Goal& g : goals) {
        char ratio[64];
        std::snprintf(ratio, sizeof ratio, "%.2f/%.2f/%.2f", g.ratio.Min(), g.ratio.Median(),
                      g.ratio.Max());
        char goal[32] = "";
        if (g.limit > 0)
            std::snprintf(goal, sizeof goal, "<=%.1f %s", g.limit,
                          g.ratio.Median() <= g.limit ? "met" : "MISSED");
        std::printf("  %-46s %9.1f %-2s %9.1f %-2s %24s %8s\n", g.what.c_str(), g.program.Median(), g.unit,
                    g.yardstick.Median(), g.unit, ratio, goal);
    }
    std::fflush(stdout);
}

int RunAll(int rounds, int listRounds, const std::string& quorlin, const std::string& floor) {
    const std::string q = "\"" + quorlin + "\"";
    const std::string bare = "\"" + floor + "\" bare", full = "\"" + floor + "\" full";
    const char* QuorlinClass = "QuorlinMain";
    const char* BareClass = "QuorlinBenchBare";
    const char* FullClass = "QuorlinBenchFloor";

    // One start of each first, so that every measured start finds the files in the cache.
    if (!bench::SetEntryCount(StartupEntries)) return 1;
    Measure(q, QuorlinClass);
    Measure(bare, BareClass);
    Measure(full, FullClass);

    std::printf("Start-up with %d entries, %d rounds (ms; min / median / max [raw])\n",
                StartupEntries, rounds);
    Series qMs, bareMs, fullMs, qWs, bareWs, vsBare, vsFull, wsVsBare;
    for (int round = 0; round < rounds; ++round) {
        // The order turns each round, so that no program always follows the same one.
        Run r[3];
        for (int k = 0; k < 3; ++k) {
            const int which = (round + k) % 3;
            if (which == 0) r[0] = Measure(q, QuorlinClass);
            if (which == 1) r[1] = Measure(bare, BareClass);
            if (which == 2) r[2] = Measure(full, FullClass);
        }
        if (r[0].ms < 0 || r[1].ms < 0 || r[2].ms < 0) {
            std::fprintf(stderr, "round %d: a program did not get ready\n", round + 1);
            return 1;
        }
        qMs.Add(r[0].ms);
        bareMs.Add(r[1].ms);
        fullMs.Add(r[2].ms);
        qWs.Add(r[0].held.peakWorkingSetMiB);
        bareWs.Add(r[1].held.peakWorkingSetMiB);
        vsBare.Add(r[0].ms / r[1].ms);
        vsFull.Add(r[0].ms / r[2].ms);
        wsVsBare.Add(r[0].held.peakWorkingSetMiB / r[1].held.peakWorkingSetMiB);
    }
    bench::Print("quorlin", qMs, "ms");
    bench::Print("bare window", bareMs, "ms");
    bench::Print("same controls, plain Win32", fullMs, "ms");
    bench::Print("quorlin / bare window", vsBare, "", 3);
    bench::Print("quorlin / same controls", vsFull, "", 3);
    bench::Print("peak working set, quorlin", qWs, "MiB", 2);
    bench::Print("peak working set, bare window", bareWs, "MiB", 2);

    std::vector<Goal> goals;
    goals.push_back({"start-up, 50 entries, vs bare window", qMs, bareMs, vsBare, "ms", 1.3});
    goals.push_back({"start-up, 50 entries, vs same controls", qMs, fullMs, vsFull, "ms", 1.1});
    goals.push_back({"peak working set, 50 entries, vs bare", qWs, bareWs, wsVsBare, "Mi", 2.0});

    std::printf("\nList load, %d rounds per size: start-up at N entries, the program against the "
                "floor (open, two RegQueryValueExA, close, LB_ADDSTRING)\n", listRounds);
    std::map<int, Series> qList, fList, qListWs;
    std::map<int, std::vector<double>> qRaw, fRaw;
    for (int n : ListSizes) {
        if (!bench::SetEntryCount(n)) return 1;
        Measure(q, QuorlinClass);
        for (int round = 0; round < listRounds; ++round) {
            Run a, b;
            if (round % 2 == 0) {
                a = Measure(q, QuorlinClass);
                b = Measure(full, FullClass);
            } else {
                b = Measure(full, FullClass);
                a = Measure(q, QuorlinClass);
            }
            if (a.ms < 0 || b.ms < 0) {
                std::fprintf(stderr, "%d entries: a program did not get ready\n", n);
                return 1;
            }
            qList[n].Add(a.ms);
            fList[n].Add(b.ms);
            qListWs[n].Add(a.held.peakWorkingSetMiB);
        }
        bench::Print("quorlin, " + std::to_string(n) + " entries", qList[n], "ms");
        bench::Print("floor, " + std::to_string(n) + " entries", fList[n], "ms");
    }
    bench::SetEntryCount(StartupEntries);

    // The load alone: T(N) - T(10), each round's time less the median at 10 entries.
    const double q10 = qList[10].Median(), f10 = fList[10].Median();
    for (int n : ListSizes) {
        Series ratio, qLoad, fLoad;
        for (std::size_t i = 0; i < qList[n].values.size(); ++i) {
            if (n == 10) {
                ratio.Add(qList[n].values[i] / fList[n].values[i]);
                continue;
            }
            const double ql = qList[n].values[i] - q10, fl = fList[n].values[i] - f10;
            qLoad.Add(ql);
            fLoad.Add(fl);
            ratio.Add(ql / fl);
        }
        if (n == 10) {
            goals.push_back({"list, 10 entries: start-up vs floor", qList[n], fList[n], ratio, "ms", 0});
        } else {
            bench::Print("load alone T(N)-T(10), quorlin, " + std::to_string(n), qLoad, "ms");
            bench::Print("load alone T(N)-T(10), floor, " + std::to_string(n), fLoad, "ms");
            bench::Print("per entry, quorlin, " + std::to_string(n),
                         Series{{1000.0 * qLoad.Median() / (n - 10)}}, "us");
            bench::Print("per entry, floor, " + std::to_string(n),
                         Series{{1000.0 * fLoad.Median() / (n - 10)}}, "us");
            goals.push_back({"list load " + std::to_string(n) + ", T(N)-T(10) vs floor", qLoad, fLoad, ratio, "ms", n == 32767 ? 1.3 : 0});
        }
    }
    Series wsRatio;
    for (std::size_t i = 0; i < qListWs[32767].values.size(); ++i)
        wsRatio.Add(qListWs[32767].values[i] / bareWs.Median());
    bench::Print("peak working set, quorlin, 32767 entries", qListWs[32767], "MiB", 2);
    goals.push_back({"peak working set, 32767 entries, vs bare", qListWs[32767], bareWs, wsRatio,
                     "Mi", 2.0});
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
