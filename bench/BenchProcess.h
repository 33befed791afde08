// What the benchmarks share: starting a program and waiting until its window is ready for the
// user, reading what the process holds, closing it as a user would, and printing figures.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

double NowMs();

// Several measurements of one figure; printed as min / median / max with the raw numbers.
struct Series {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    double Min() const;
    double Median() const;
    double Max() const;
};
// "label  min / median / max unit  [raw ...]"
void Print(const std::string& label, const Series& s, const char* unit, int decimals = 1);

// What a process holds, read from outside it.
struct Holdings {
    double peakWorkingSetMiB = 0;
    double privateMiB = 0;
    long gdiObjects = -1;   // -1: not readable
    long userObjects = -1;  // -1: not readable
    // GDI objects by their type number, where they were counted in the handle table.
    std::map<int, long> gdiByType;
};
// GDI and USER objects come from GetGuiResources; where the system does not answer it (Wine),
// the GDI objects are counted in the process's GDI handle table and the USER objects are its
// windows. Which way was used is in `source`.
Holdings ReadHoldings(HANDLE process, DWORD processId, std::string* source = nullptr);

class Program {
public:
    // Starts the command line; the program's main window has the class windowClass.
    Program(const std::string& commandLine, const char* windowClass);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Polls until the main window is visible, it and all its children have nothing left to
    // paint, and its thread answers a sent message. Returns the milliseconds from the start of
    // the process, or a negative number when it did not get there in time.
    double WaitUntilReady(double timeoutMs = 120000);
    HWND Window() const { return m_window; }
    // When the process was started (NowMs).
    double Started() const { return m_started; }
    HANDLE Process() const { return m_process.hProcess; }
    DWORD ProcessId() const { return m_process.dwProcessId; }
    // Closes the main window with its close box and waits for the process to end.
    bool Close(DWORD timeoutMs = 20000);

private:
    PROCESS_INFORMATION m_process{};
    const char* m_class;
    HWND m_window = nullptr;
    double m_started = 0;
};

// The window of the process with that class, if visible (or, with visibleOnly false, made).
HWND FindProcessWindow(DWORD processId, const char* windowClass, bool visibleOnly = true);
// Nothing left to paint in the window or any of its children.
bool Painted(HWND window);
// The window's thread answers a sent message within the time.
bool Answers(HWND window, UINT timeoutMs = 5000);

// The list's entry count in the registry, as the program reads it (decimal text).
bool SetEntryCount(int count);
// Entry i as `startup_bench setup` writes it.
std::string EntryPath(int i);         // C:\db\databasei.mdb
std::string EntryDescription(int i);  // Database i
// Writes a REG_SZ value into an open key.
void SetText(HKEY key, const char* name, const std::string& text);
// Writes entry i's description, as another program would; false when its key is not there.
bool WriteDescription(int i, const std::string& text);
// Entries from..to-1 as `startup_bench setup` writes them.
void PutEntriesBack(int from, int to);
void RemoveEntryKeys(int from, int to);
// The store as ordinary use leaves it with `count` entries: their keys and no others (a read
// of what changed lists every entry key, past the count too).
void ShapeStore(int count);

}  // namespace bench
