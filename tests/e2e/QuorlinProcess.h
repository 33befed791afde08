// One run of quorlin.exe, started as its own process. The destructor ends a run that is
// still going, so a failing test never leaves the program behind for the next one.
#pragma once
#include <windows.h>

#include <string>

class QuorlinProcess {
public:
    // The program named by --quorlin=PATH on the driver's command line.
    static std::string ExePath();

    QuorlinProcess();
    ~QuorlinProcess();
    QuorlinProcess(const QuorlinProcess&) = delete;
    QuorlinProcess& operator=(const QuorlinProcess&) = delete;

    bool Started() const { return m_process != nullptr; }
    bool Running() const;

    // A visible top-level window of this process with that class, or null after the timeout.
    HWND WaitForWindow(const char* className) const;
    HWND WaitForMainWindow() const { return WaitForWindow("QuorlinMain"); }
    HWND WaitForMessageBox() const { return WaitForWindow("#32770"); }
    // The same, now, without waiting.
    HWND VisibleWindow(const char* className) const;

    // Presses a message box's button and waits until the box has gone.
    bool Answer(HWND box, int buttonId) const;

    // True when the process ended within the timeout; its exit code in *exitCode.
    bool WaitForExit(DWORD* exitCode = nullptr) const;

    // What the process shows right now, for failure messages.
    std::string DescribeWindows() const;

private:
    HANDLE m_process = nullptr;
    DWORD m_pid = 0;
};
