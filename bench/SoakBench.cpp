// A resident program's long run, driven through window messages: each cycle minimises the main
// window and restores it from the icon, opens and closes the icon's menu, adds an entry and
// deletes it again (each confirmed, each followed by the reload), and opens and closes the
// About box. The process's GDI and USER objects and private bytes are read before and after.
//   soak_bench QUORLIN_EXE CYCLES [STEPS]
// The list must hold a few entries; it is left as it was found.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "BenchProcess.h"

namespace {

// Controls of the main window by their place in its layout table (the toolkit numbers them
// from 100 in table order).
constexpr int ListId = 102, AboutId = 105, ModifyId = 107, PathId = 110, DescriptionId = 112,
              DeleteId = 116, AddId = 118;
// The icon's notifications arrive as mouse moves whose x is the mouse message.
constexpr LPARAM IconLeftUp = 514, IconRightUp = 517;

// Growth allowed from the reading after the warm-up to the last one. Device contexts are held
// apart: Wine keeps those of closed windows for reuse, each with a region and a bitmap of its
// own, so their number rises and falls with what was painted last (and is not the program's
// to free); they are held to a bound of their own, every other GDI object to a small one.
constexpr long GdiBound = 5, DcCacheBound = 32, UserBound = 2;
constexpr double PrivateBoundMiB = 1.0;
constexpr int GdiDc = 0x01;

// Device contexts, and the other GDI objects less a region and a bitmap for each of those.
long DeviceContexts(const bench::Holdings& h) {
    const auto it = h.gdiByType.find(GdiDc);
    return it == h.gdiByType.end() ? 0 : it->second;
}
long OtherGdiObjects(const bench::Holdings& h) { return h.gdiObjects - 3 * DeviceContexts(h); }

bool WaitFor(const std::function<bool()>& condition, double timeoutMs = 10000) {
    const double start = bench::NowMs();
    while (bench::NowMs() - start < timeoutMs) {
        if (condition()) return true;
        Sleep(1);
    }
    return false;
}

struct Driver {
    bench::Program& program;
    HWND main;
    std::string failure;

    HWND Control(int id) const { return GetDlgItem(main, id); }
    int ListCount() const {
        return static_cast<int>(SendMessageA(Control(ListId), LB_GETCOUNT, 0, 0));
    }
    HWND Find(const char* windowClass) const {
        return bench::FindProcessWindow(program.ProcessId(), windowClass);
    }
    bool Fail(const char* step) {
        failure = step;
        return false;
    }

    // Answers the confirmation that a posted click brings up.
    bool AnswerYes() {
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = Find("#32770")) != nullptr; })) return false;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        return WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    }

    bool MinimiseAndRestore() {
        PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        if (!WaitFor([&] { return !IsWindowVisible(main); })) return Fail("minimise");
        SendNotifyMessageA(main, WM_MOUSEMOVE, 1, IconLeftUp);
        if (!WaitFor([&] { return IsWindowVisible(main) && !IsIconic(main) && bench::Answers(main); }))
            return Fail("restore from the icon");
        return true;
    }

    bool IconMenu() {
        SendNotifyMessageA(main, WM_MOUSEMOVE, 1, IconRightUp);
        HWND menu = nullptr;
        // Wine now and then closes the menu the moment it opens: that too is a menu opened and
        // closed.
        if (WaitFor([&] { return (menu = Find("#32768")) != nullptr; }, 2000))
            PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        if (!WaitFor([&] { return !Find("#32768") && bench::Answers(main); }))
            return Fail("close the icon's menu");
        return true;
    }

    bool AddAndDelete() {
        const int count = ListCount();
        SendMessageA(Control(PathId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\soak\\added.mdb"));
        SendMessageA(Control(DescriptionId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Soak"));
        PostMessageA(Control(AddId), BM_CLICK, 0, 0);
        if (!AnswerYes()) return Fail("confirm Add");
        if (!WaitFor([&] { return bench::Answers(main) && ListCount() == count + 1; }))
            return Fail("reload after Add");

        // The new last line, selected as a click on it does.
        SendMessageA(Control(ListId), LB_SETCURSEL, static_cast<WPARAM>(count), 0);
        SendMessageA(main, WM_COMMAND, MAKEWPARAM(ListId, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Control(ListId)));
        PostMessageA(Control(DeleteId), BM_CLICK, 0, 0);
        if (!AnswerYes()) return Fail("confirm Delete");
        if (!WaitFor([&] { return bench::Answers(main) && ListCount() == count; }))
            return Fail("reload after Delete");
        return true;
    }

    bool About() {
        PostMessageA(Control(AboutId), BM_CLICK, 0, 0);
        HWND about = nullptr;
        if (!WaitFor([&] { return (about = Find("QuorlinAbout")) != nullptr && bench::Answers(about); }))
            return Fail("open About");
        HWND ok = FindWindowExA(about, nullptr, "Button", "OK");
        if (!ok) return Fail("find About's OK");
        PostMessageA(ok, BM_CLICK, 0, 0);
        if (!WaitFor([&] { return !IsWindow(about) && IsWindowEnabled(main) && bench::Answers(main); }))
            return Fail("close About");
        return true;
    }

    // steps: m minimise and restore, i the icon's menu, e Add and Delete, a About.
    bool Cycle(const std::string& steps) {
        for (char step : steps) {
            const bool done = step == 'm'   ? MinimiseAndRestore()
                              : step == 'i' ? IconMenu()
                              : step == 'e' ? AddAndDelete()
                              : step == 'a' ? About()
                                            : Fail("unknown step");
            if (!done) return false;
        }
        return true;
    }
};

struct Reading {
    const char* when;
    int cycles;
    bench::Holdings held;
};

void PrintReading(const Reading& r) {
    std::printf("  %-22s after %4d cycles: GDI %5ld  USER %4ld  private %8.2f MiB\n", r.when,
                r.cycles, r.held.gdiObjects, r.held.userObjects, r.held.privateMiB);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: soak_bench QUORLIN_EXE CYCLES [STEPS]\n"
                             "STEPS: m minimise and restore, i icon menu, e Add and Delete, "
                             "a About (all: miea)\n");
        return 2;
    }
    const int cycles = std::atoi(argv[2]);
    const std::string steps = argc == 4 ? argv[3] : "miea";
    constexpr int WarmUp = 10;
    bench::Program program("\"" + std::string(argv[1]) + "\"", "QuorlinMain");
    if (program.WaitUntilReady() < 0) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    Driver d{program, program.Window(), ""};
    // The edit panel, as the hidden key sequence and Modify open it; Add is enabled as a file
    // chosen with Browse enables it.
    const int height = [&] {
        RECT r{};
        GetWindowRect(d.main, &r);
        return r.bottom - r.top;
    }();
    EnableWindow(d.Control(ModifyId), TRUE);
    PostMessageA(d.Control(ModifyId), BM_CLICK, 0, 0);
    EnableWindow(d.Control(AddId), TRUE);
    if (!WaitFor([&] {
            RECT r{};
            GetWindowRect(d.main, &r);
            return bench::Answers(d.main) && r.bottom - r.top > height;
        })) {
        std::fprintf(stderr, "the edit panel did not open\n");
        return 1;
    }

    std::string source;
    std::printf("Soak: %d cycles of minimise and restore from the icon, the icon's menu, Add and "
                "Delete with their reloads, the About box\n", cycles);
    const double start = bench::NowMs();
    Reading first{"at start", 0, bench::ReadHoldings(program.Process(), program.ProcessId(), &source)};
    std::printf("  (%s)\n", source.c_str());
    PrintReading(first);
    Reading before{"before (after warm-up)", 0, {}};
    Reading after{"after", 0, {}};
    for (int i = 1; i <= WarmUp + cycles; ++i) {
        if (!d.Cycle(steps)) {
            std::printf("  cycle %d failed at: %s\n", i, d.failure.c_str());
            return 1;
        }
        if (i == WarmUp) {
            before.cycles = 0;
            before.held = bench::ReadHoldings(program.Process(), program.ProcessId());
            PrintReading(before);
        } else if (i > WarmUp && (i - WarmUp) % 250 == 0) {
            Reading r{"", i - WarmUp, bench::ReadHoldings(program.Process(), program.ProcessId())};
            r.when = i - WarmUp == cycles ? "after" : "meanwhile";
            PrintReading(r);
            if (i - WarmUp == cycles) after = r;
        }
    }
    if (after.cycles != cycles) {
        after.cycles = cycles;
        after.held = bench::ReadHoldings(program.Process(), program.ProcessId());
        PrintReading(after);
    }
    const double seconds = (bench::NowMs() - start) / 1000.0;
    const long gdi = OtherGdiObjects(after.held) - OtherGdiObjects(before.held);
    const long dcs = DeviceContexts(after.held) - DeviceContexts(before.held);
    const long user = after.held.userObjects - before.held.userObjects;
    const double priv = after.held.privateMiB - before.held.privateMiB;
    for (const auto& [type, n] : after.held.gdiByType) {
        const auto it = before.held.gdiByType.find(type);
        const long was = it == before.held.gdiByType.end() ? 0 : it->second;
        if (n != was) std::printf("    GDI objects of type 0x%02x: %ld -> %ld\n", type, was, n);
    }
    const bool flat = gdi <= GdiBound && dcs <= DcCacheBound && user <= UserBound &&
                      priv <= PrivateBoundMiB;
    std::printf("  growth over %d cycles: GDI objects but device contexts %+ld (bound %ld), device "
                "contexts %+ld (cache bound %ld), USER %+ld (bound %ld), private %+.2f MiB (bound "
                "%.1f): %s; %.0f ms a cycle\n",
                cycles, gdi, GdiBound, dcs, DcCacheBound, user, UserBound, priv, PrivateBoundMiB,
                flat ? "flat" : "GROWS", 1000.0 * seconds / (WarmUp + cycles));
    if (!program.Close()) std::fprintf(stderr, "the program did not close\n");
    return flat ? 0 : 1;
}
