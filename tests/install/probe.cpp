// A small driver for the install tests: looks at the installed program from outside, as a user
// would see it. Prints what it finds on standard output; the exit code says whether it did.
//   probe window [ms]   waits for a visible main window; prints "pid N", "path P", one
//                       "line L" per list line
//   probe alive PID     exit 0 while process PID runs
//   probe close [ms]    WM_CLOSE to the main window, waits for its process to end
//   probe box TITLE (default|ID|none) [ms]
//                       waits for a message box whose title begins with TITLE, prints
//                       "pid N" and "text T", presses its default button or the button
//                       with control id ID (or none); prints "pressed N"
//   probe page TITLE ID [ms]
//                       the same for the installer's own window (a box and the window it
//                       belongs to share the title); prints "caption C", then "text T" for
//                       each shown control with a text and "item T" for each line of a tree
//   probe place EXE RVA  loads EXE's symbols through the debugging library, as a crash report
//                       does, and prints "symbol S" and "line FILE:N" of the address RVA
//                       (hexadecimal) bytes into the image
#include <windows.h>

#include <commctrl.h>
#include <dbghelp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* MainClass = "QuorlinMain";

// A fast machine's wait, stretched on a slow or busy one by QUORLIN_TEST_TIME_FACTOR.
int Milliseconds(int argc, char** argv, int at, int fallback) {
    const char* factorText = std::getenv("QUORLIN_TEST_TIME_FACTOR");
    const int factor = factorText ? std::atoi(factorText) : 1;
    return (argc > at ? std::atoi(argv[at]) : fallback) * (factor >= 1 ? factor : 1);
}

template <typename Found>
HWND WaitFor(int ms, Found find) {
    for (int waited = 0;; waited += 50) {
        if (HWND w = find()) return w;
        if (waited >= ms) return nullptr;
        Sleep(50);
    }
}

std::string Narrow(const std::wstring& wide) {
    std::string text(wide.size() * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), text.data(),
                                      int(text.size()), nullptr, nullptr);
    text.resize(size_t(n > 0 ? n : 0));
    return text;
}

int ShowWindowState(int ms) {
    HWND main = WaitFor(ms, [] {
        HWND w = FindWindowA(MainClass, nullptr);
        return w && IsWindowVisible(w) ? w : nullptr;
    });
    if (!main) {
        std::puts("no main window");
        return 1;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    std::printf("pid %lu\n", pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (process && QueryFullProcessImageNameW(process, 0, path, &size))
        std::printf("path %s\n", Narrow(path).c_str());
    if (process) CloseHandle(process);

    HWND list = FindWindowExA(main, nullptr, "ListBox", nullptr);
    const LRESULT count = list ? SendMessageA(list, LB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        // Across processes Wine answers LB_GETTEXT in UTF-16 whichever call asks.
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0);
        std::wstring line(size_t(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT got =
            SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line.data()));
        line.resize(size_t(got > 0 ? got : 0));
        std::printf("line %s\n", Narrow(line).c_str());
    }
    return 0;
}

bool Alive(DWORD pid) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

int Close(int ms) {
    HWND main = FindWindowA(MainClass, nullptr);
    if (!main) return 0;
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    PostMessageA(main, WM_CLOSE, 0, 0);
    const bool ended = process && WaitForSingleObject(process, DWORD(ms)) == WAIT_OBJECT_0;
    if (process) CloseHandle(process);
    if (!ended) std::puts("still running");
    return ended ? 0 : 1;
}

constexpr int MessageTextId = 0xFFFF;

struct Search {
    const char* title;
    bool box;
    HWND found;
};

BOOL CALLBACK Consider(HWND w, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    char title[256] = {};
    GetWindowTextA(w, title, sizeof title);
    // The installer adds each page's subtitle to its caption: the title is a beginning.
    if (!IsWindowVisible(w) || std::strncmp(title, search->title, std::strlen(search->title)) != 0)
        return TRUE;
    // A box belongs to the window that shows it; the installer's own window to nobody.
    if ((GetWindow(w, GW_OWNER) != nullptr) != search->box) return TRUE;
    search->found = w;
    return FALSE;
}

std::string TextOf(HWND w) {
    std::wstring text(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(w, text.data(), int(text.size()))));
    return Narrow(text);
}

// A tree's lines, top to bottom. A tree answers in the memory of its own process, so the item
// and its text are read and written there.
std::vector<std::string> TreeLines(HWND tree) {
    std::vector<std::string> lines;
    DWORD pid = 0;
    GetWindowThreadProcessId(tree, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return lines;
    constexpr int Room = 512;
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, sizeof(TVITEMW) + Room * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    auto next = [tree](HTREEITEM item, WPARAM how) {
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
    };
    for (HTREEITEM item = next(nullptr, TVGN_ROOT); remote && item; item = next(item, TVGN_NEXTVISIBLE)) {
        TVITEMW query{};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        query.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
        query.cchTextMax = Room;
        wchar_t text[Room] = {};
        if (WriteProcessMemory(process, remote, &query, sizeof query, nullptr) &&
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote)) &&
            ReadProcessMemory(process, remote + sizeof(TVITEMW), text, sizeof text - sizeof(wchar_t), nullptr))
            lines.push_back(Narrow(text));
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return lines;
}

BOOL CALLBACK PrintShown(HWND control, LPARAM) {
    if (!IsWindowVisible(control)) return TRUE;
    char kind[64] = {};
    GetClassNameA(control, kind, sizeof kind);
    const LONG picture = GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK;
    if (std::strcmp(kind, WC_STATICA) == 0 && (picture == SS_ICON || picture == SS_BITMAP)) {
        // Its "text" names its picture.
    } else if (std::strcmp(kind, WC_TREEVIEWA) == 0) {
        for (const std::string& line : TreeLines(control)) std::printf("item %s\n", line.c_str());
    } else if (const std::string text = TextOf(control); !text.empty()) {
        std::printf("text %s\n", text.c_str());
    }
    return TRUE;
}

int Answer(const char* title, bool box, const char* button, int ms) {
    HWND window = WaitFor(ms, [title, box] {
        Search search{title, box, nullptr};
        EnumWindows(Consider, reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
    if (!window) {
        std::printf("no window \"%s\"\n", title);
        return 1;
    }
    if (box) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        std::printf("pid %lu\n", pid);
        std::printf("text %s\n", TextOf(GetDlgItem(window, MessageTextId)).c_str());
    } else {
        std::printf("caption %s\n", TextOf(window).c_str());
        EnumChildWindows(window, PrintShown, 0);
    }
    if (std::strcmp(button, "none") == 0) return 0;
    int id = 0;
    if (std::strcmp(button, "default") == 0) {
        // The button drawn as the default, the one Enter presses.
        for (HWND c = GetWindow(window, GW_CHILD); c && !id; c = GetWindow(c, GW_HWNDNEXT))
            if ((GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                id = GetDlgCtrlID(c);
        if (!id) {
            std::puts("no default button");
            return 1;
        }
    } else {
        id = std::atoi(button);
    }
    HWND control = WaitFor(ms, [window, id] {
        HWND c = GetDlgItem(window, id);
        return c && IsWindowEnabled(c) && IsWindowVisible(c) ? c : nullptr;
    });
    if (!control) {
        std::printf("no enabled button %d\n", id);
        return 1;
    }
    PostMessageA(control, BM_CLICK, 0, 0);
    std::printf("pressed %d\n", id);
    return 0;
}

int Place(const char* exe, DWORD rva) {
    HANDLE self = GetCurrentProcess();
    SymSetOptions(SYMOPT_LOAD_LINES | SYMOPT_UNDNAME);
    if (!SymInitialize(self, nullptr, FALSE)) return 1;
    const DWORD64 base = SymLoadModuleEx(self, nullptr, exe, nullptr, 0, 0, nullptr, 0);
    if (!base) {
        std::printf("no module %s\n", exe);
        return 1;
    }
    alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + 256] = {};
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = 255;
    DWORD64 displacement = 0;
    if (SymFromAddr(self, base + rva, &displacement, symbol)) std::printf("symbol %s\n", symbol->Name);
    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof line;
    DWORD column = 0;
    const bool found = SymGetLineFromAddr64(self, base + rva, &column, &line);
    if (found) std::printf("line %s:%lu\n", line.FileName, static_cast<unsigned long>(line.LineNumber));
    SymCleanup(self);
    return found ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "window") return ShowWindowState(Milliseconds(argc, argv, 2, 15000));
    if (command == "alive" && argc > 2) return Alive(DWORD(std::strtoul(argv[2], nullptr, 10))) ? 0 : 1;
    if (command == "close") return Close(Milliseconds(argc, argv, 2, 10000));
    if ((command == "box" || command == "page") && argc > 3)
        return Answer(argv[2], command == "box", argv[3], Milliseconds(argc, argv, 4, 15000));
    if (command == "place" && argc > 3) return Place(argv[2], DWORD(std::strtoul(argv[3], nullptr, 16)));
    std::fputs("usage: probe window|alive PID|close|box TITLE default|ID|none|page TITLE ID [ms]"
               "|place EXE RVA\n",
               stderr);
    return 2;
}
