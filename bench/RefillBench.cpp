// The refill of the list on the screen against the list's first load, in the same process
// round by round: the start until the window is ready with N entries, then one entry's
// description changed elsewhere (the time includes the 300 ms the program waits for the writes
// to settle), then Save of the first line through the edit panel, each until the window
// answers again, painted, with the new list.
//   refill_bench ROUNDS QUORLIN_EXE COUNT...
// Needs the entries that `startup_bench setup 32767` writes; puts the first one back.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchProcess.h"
#include "QuorlinWindow.h"

using bench::QuorlinWindow;
using bench::Series;
using bench::WaitFor;

namespace {

constexpr double TimeoutMs = 900000;
const char* const FirstPath = "C:\\db\\database0.mdb";

// Milliseconds from the write elsewhere until the window shows it; negative when it did not.
double Pushed(const QuorlinWindow& w, const std::string& description) {
    const double start = bench::NowMs();
    if (!bench::WriteDescription(0, description)) return -1;
    if (!WaitFor([&] { return w.Shows(0, description + " (" + FirstPath + ")"); }, TimeoutMs))
        return -1;
    return bench::NowMs() - start;
}

// Milliseconds from the confirmation's Yes until the window shows the saved line.
double Saved(const QuorlinWindow& w, const std::string& description) {
    w.Modify();
    w.Select(0);
    w.SetText(bench::PathId, FirstPath);
    w.SetText(bench::DescriptionId, description);
    const double start = w.ConfirmedClick(bench::SaveId);
    if (start < 0) return -1;
    if (!WaitFor([&] { return w.Shows(0, description + " (" + FirstPath + ")"); }, TimeoutMs))
        return -1;
    const double ms = bench::NowMs() - start;
    w.Modify();  // hidden again: the list follows changes made elsewhere once more
    return ms;
}

int RunAt(int count, int rounds, const std::string& quorlin) {
    bench::ShapeStore(count);
    if (!bench::WriteDescription(0, "Database 0")) return 1;
    std::printf("\n%d entries, %d round(s) (ms; min / median / max [raw])\n", count, rounds);
    Series start, pushed, saved, pushedVsStart, savedVsStart;
    for (int round = 0; round < rounds; ++round) {
        bench::Program p("\"" + quorlin + "\"", "QuorlinMain");
        const double ms = p.WaitUntilReady(TimeoutMs);
        if (ms < 0) {
            std::fprintf(stderr, "the program did not get ready\n");
            return 1;
        }
        const QuorlinWindow w{p.Window(), p.ProcessId()};
        const std::string tag = std::to_string(round + 1);
        const double push = Pushed(w, "Pushed " + tag);
        const double save = push < 0 ? -1 : Saved(w, "Saved " + tag);
        if (!p.Close(60000)) std::fprintf(stderr, "the program did not close\n");
        bench::WriteDescription(0, "Database 0");
        if (push < 0 || save < 0) {
            std::fprintf(stderr, "round %d: the list did not show the change\n", round + 1);
            return 1;
        }
        start.Add(ms);
        pushed.Add(push);
        saved.Add(save);
        pushedVsStart.Add(push / ms);
        savedVsStart.Add(save / ms);
    }
    const std::string n = std::to_string(count);
    bench::Print("first load: start until ready, " + n, start, "ms");
    bench::Print("refill after a change elsewhere, " + n, pushed, "ms");
    bench::Print("refill after Save of line 0, " + n, saved, "ms");
    bench::Print("change elsewhere / first load", pushedVsStart, "", 3);
    bench::Print("Save / first load", savedVsStart, "", 3);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: refill_bench ROUNDS QUORLIN_EXE COUNT...\n");
        return 2;
    }
    std::printf("Refill of the list on the screen against its first load, in the same process "
                "each round\n");
    int status = 0;
    for (int i = 3; i < argc && status == 0; ++i)
        status = RunAt(std::atoi(argv[i]), std::atoi(argv[1]), argv[2]);
    bench::PutEntriesBack(0, 32767);
    bench::SetEntryCount(50);
    return status;
}
