// One run of quorlin.exe, started as its own process in a job of its own, so that the test
// sees every program it starts. The destructor ends a run that is still going, and whatever
// it started, so a failing test never leaves a program behind for the next one.
#pragma once
#include <windows.h>

#include <string>

#include "WindowDriver.h"

// The value given as NAME=VALUE on the driver's command line, for the flag "NAME=".
std::string DriverOption(const char* flag);

class QuorlinProcess {
public:
    // The program named by --quorlin=PATH on the driver's command line.
    static std::string ExePath() { return DriverOption("--quorlin="); }

    // Runs in the given current directory (the driver's when empty).
    explicit QuorlinProcess(const std::string& currentDirectory = "");
    ~QuorlinProcess();
    QuorlinProcess(const QuorlinProcess&) = delete;
    QuorlinProcess& operator=(const QuorlinProcess&) = delete;

    bool Started() const { return m_process != nullptr; }
    bool Running() const;

    // A visible top-level window of this process with that class, or null after the timeout.
    HWND WaitForWindow(const char* className, DWORD timeoutMs = WindowDriver::kTimeoutMs) const;
    HWND WaitForMainWindow() const { return WaitForWindow("QuorlinMain"); }
    HWND WaitForMessageBox() const { return WaitForWindow("#32770"); }
    HWND WaitForPopupMenu(DWORD timeoutMs = WindowDriver::kTimeoutMs) const {
        return WaitForWindow("#32768", timeoutMs);
    }
    // The same, now, without waiting.
    HWND VisibleWindow(const char* className) const;

    // Presses a message box's button and waits until the box has gone.
    bool Answer(HWND box, int buttonId) const;

    // True when the process ended within the timeout; its exit code in *exitCode.
    bool WaitForExit(DWORD* exitCode = nullptr) const;

    // The full path of the next program that this run (or a program it started) starts, or
    // "" when none starts within the timeout. The job hears of a process as it is created, so
    // with a timeout of 0 this tells whether anything has been started so far.
    std::string WaitForStartedProgram(DWORD timeoutMs);

    // What the process shows right now, for failure messages.
    std::string DescribeWindows() const;

private:
    HANDLE m_job = nullptr;
    HANDLE m_port = nullptr;  // the job's notifications
    HANDLE m_process = nullptr;
    DWORD m_pid = 0;
};

// Waits for the run to end by itself and checks that it ended with exit code 0.
void ExpectEndsNormally(const QuorlinProcess& quorlin);
