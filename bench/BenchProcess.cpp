#include "BenchProcess.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>

namespace bench {

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * double(now.QuadPart) / double(frequency.QuadPart);
}

double Series::Min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
double Series::Max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
double Series::Median() const {
    if (values.empty()) return 0;
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Print(const std::string& label, const Series& s, const char* unit, int decimals) {
    std::printf("  %-44s %9.*f / %9.*f / %9.*f %-4s [", label.c_str(), decimals, s.Min(), decimals,
                s.Median(), decimals, s.Max(), unit);
    for (std::size_t i = 0; i < s.values.size(); ++i)
        std::printf("%s%.*f", i ? " " : "", decimals, s.values[i]);
    std::printf("]\n");
    std::fflush(stdout);
}

namespace {

// One entry of the GDI handle table that the PEB points to (GdiSharedHandleTable): a used
// entry has a type.
struct GdiHandleEntry {
    unsigned long long object;
    unsigned long owner;
    unsigned short unique;
    unsigned char type;
    unsigned char flags;
    unsigned long long user;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr std::size_t GdiHandleCount = 0x10000;
constexpr std::size_t PebGdiTableOffset = 0x94;  // 32-bit PEB

long CountGdiHandles(HANDLE process, std::map<int, long>& byType) {
    using QueryFn = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    static auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    if (!query) return -1;
    PROCESS_BASIC_INFORMATION info{};
    if (query(process, ProcessBasicInformation, &info, sizeof info, nullptr) != 0) return -1;
    std::uint32_t table = 0;
    SIZE_T got = 0;
    const auto* at = reinterpret_cast<const char*>(info.PebBaseAddress) + PebGdiTableOffset;
    if (!ReadProcessMemory(process, at, &table, sizeof table, &got) || !table) return -1;
    std::vector<GdiHandleEntry> entries(GdiHandleCount);
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(table)),
                           entries.data(), entries.size() * sizeof(GdiHandleEntry), &got))
        return -1;
    long used = 0;
    for (const GdiHandleEntry& e : entries) {
        if (!e.type) continue;
        ++used;
        ++byType[e.type];
    }
    return used;
}

SIZE_T CommittedPrivateBytes(HANDLE process) {
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION m{};
    for (const char* at = nullptr; VirtualQueryEx(process, at, &m, sizeof m) == sizeof m;
         at = static_cast<const char*>(m.BaseAddress) + m.RegionSize) {
        if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) total += m.RegionSize;
        if (m.RegionSize == 0) break;
    }
    return total;
}

struct WindowCount {
    DWORD processId;
    long count;
};

BOOL CALLBACK CountChild(HWND, LPARAM param) {
    ++reinterpret_cast<WindowCount*>(param)->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM param) {
    auto* c = reinterpret_cast<WindowCount*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != c->processId) return TRUE;
    ++c->count;
    EnumChildWindows(hwnd, CountChild, param);
    return TRUE;
}

long CountWindows(DWORD processId) {
    WindowCount c{processId, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

struct Search {
    DWORD processId;
    const char* windowClass;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK FindIn(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char name[64] = {};
    if (pid == s->processId && GetClassNameA(hwnd, name, sizeof name) &&
        std::string(name) == s->windowClass && (!s->visibleOnly || IsWindowVisible(hwnd))) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK ChildPainted(HWND hwnd, LPARAM param) {
    if (GetUpdateRect(hwnd, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(param) = false;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

Holdings ReadHoldings(HANDLE process, DWORD processId, std::string* source) {
    Holdings h;
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)) {
        h.peakWorkingSetMiB = double(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
        h.privateMiB = double(counters.PrivateUsage) / (1024.0 * 1024.0);
    }
    // Where the system does not report it (Wine), the committed private memory is summed.
    if (h.privateMiB == 0) h.privateMiB = double(CommittedPrivateBytes(process)) / (1024.0 * 1024.0);
    SetLastError(0);
    const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    if (gdi || user) {
        h.gdiObjects = static_cast<long>(gdi);
        h.userObjects = static_cast<long>(user);
        if (source) *source = "GetGuiResources";
    } else {
        h.gdiObjects = CountGdiHandles(process, h.gdiByType);
        h.userObjects = CountWindows(processId);
        if (source)
            *source = "GetGuiResources does not answer here: GDI = used entries of the process's "
                      "GDI handle table, USER = its windows";
    }
    return h;
}

HWND FindProcessWindow(DWORD processId, const char* windowClass, bool visibleOnly) {
    Search s{processId, windowClass, visibleOnly, nullptr};
    EnumWindows(FindIn, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

bool Painted(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    bool painted = true;
    EnumChildWindows(window, ChildPainted, reinterpret_cast<LPARAM>(&painted));
    return painted;
}

bool Answers(HWND window, UINT timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

Program::Program(const std::string& commandLine, const char* windowClass) : m_class(windowClass) {
    std::string line = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    m_started = NowMs();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &m_process)) {
        std::fprintf(stderr, "cannot start %s (%lu)\n", commandLine.c_str(), GetLastError());
        m_process = PROCESS_INFORMATION{};
    }
}

Program::~Program() {
    if (!m_process.hProcess) return;
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 5000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

double Program::WaitUntilReady(double timeoutMs) {
    if (!m_process.hProcess) return -1;
    while (NowMs() - m_started < timeoutMs) {
        if (!m_window) m_window = FindProcessWindow(m_process.dwProcessId, m_class);
        // Painting happens once the queue is empty, so the window counts as painted only when
        // it is still painted after its thread has answered.
        if (m_window && Painted(m_window) && Answers(m_window) && Painted(m_window))
            return NowMs() - m_started;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0) return -1;
        Sleep(1);
    }
    return -1;
}

bool Program::Close(DWORD timeoutMs) {
    if (!m_process.hProcess) return false;
    if (m_window) PostMessageA(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool SetEntryCount(int count) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Torvane\\AppInfo", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const std::string text = std::to_string(count);
    const LONG rc = RegSetValueExA(key, "mdbCount", 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

namespace {
const char* const FilePaths = "SOFTWARE\\Torvane\\FilePaths";
}  // namespace

std::string EntryPath(int i) { return "C:\\db\\database" + std::to_string(i) + ".mdb"; }

std::string EntryDescription(int i) { return "Database " + std::to_string(i); }

void SetText(HKEY key, const char* name, const std::string& text) {
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
}

bool WriteDescription(int i, const std::string& text) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(FilePaths) + "\\mdb" + std::to_string(i)).c_str(),
                      0, KEY_SET_VALUE, &key))
        return false;
    const LONG rc = RegSetValueExA(key, "Desc", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

void PutEntriesBack(int from, int to) {
    HKEY parent = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, FilePaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &parent, nullptr))
        return;
    for (int i = from; i < to; ++i) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(parent, ("mdb" + std::to_string(i)).c_str(), 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr))
            continue;
        SetText(key, "Name", EntryPath(i));
        SetText(key, "Desc", EntryDescription(i));
        RegCloseKey(key);
    }
    RegCloseKey(parent);
}

void RemoveEntryKeys(int from, int to) {
    HKEY parent = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, FilePaths, 0, KEY_ALL_ACCESS, &parent)) return;
    for (int i = from; i < to; ++i) RegDeleteKeyA(parent, ("mdb" + std::to_string(i)).c_str());
    RegCloseKey(parent);
}

void ShapeStore(int count) {
    PutEntriesBack(0, count);
    RemoveEntryKeys(count, 32767);
    SetEntryCount(count);
}

}  // namespace bench
