/*
 * Starts the program inside a job whose notifications go to a completion port, then watches it
 * from outside by polling its top-level windows, its process handle and that port. The constructor
 * reports a failed set-up as a test failure and returns early, leaving the handles it has not
 * reached null, and the destructor closes just those that were opened. Waits are stretched through
 * TestTime::Scaled. Reading the port uses its messages up, so successive waits for a started
 * program give successive programs.
 */
#include "QuorlinProcess.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "WindowDriver.h"
#include "support/TestTime.h"

namespace {

struct WindowSearch {
    DWORD pid;
    std::vector<HWND> found;
};

// EnumWindows passes just one pointer-sized value, so the process id to match and the list to fill
// travel together in a WindowSearch. Returning TRUE keeps the enumeration going after a match.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->pid) search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
    WindowSearch search{pid, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

std::string DriverOption(const char* flag) {
    const size_t length = std::strlen(flag);
    // Index 0 is the driver's own path. The first argument that begins with the flag wins, and
    // what follows the flag is the value: "--quorlin=C:\q.exe" gives "C:\q.exe". A missing flag
    // and an empty value both give "".
    for (int i = 1; i < __argc; ++i) {
        if (std::strncmp(__argv[i], flag, length) == 0) return __argv[i] + length;
    }
    return "";
}

QuorlinProcess::QuorlinProcess(const std::string& currentDirectory) {
    const std::string exe = ExePath();
    if (exe.empty()) {
        ADD_FAILURE() << "no --quorlin=PATH given";
        return;
    }
    // Wine starts its desktop process (explorer.exe /desktop, which also holds the
    // notification area) for the first program that uses the desktop. That must be the
    // driver: started by the program, the desktop would join its job and end with it.
    GetDesktopWindow();

    // The port is tied to the job before any process exists, so the job's messages queue up from
    // the very first process and can be read later without loss.
    m_job = CreateJobObjectA(nullptr, nullptr);
    m_port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT notify{m_job, m_port};
    if (!m_job || !m_port ||
        !SetInformationJobObject(m_job, JobObjectAssociateCompletionPortInformation, &notify,
                                 sizeof notify)) {
        ADD_FAILURE() << "cannot set up a job (error " << GetLastError() << ")";
        return;
    }

    std::string commandLine = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // Suspended until it is in the job, so that nothing it starts escapes the job.
    if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, currentDirectory.empty() ? nullptr : currentDirectory.c_str(), &si,
                        &pi)) {
        ADD_FAILURE() << "cannot start " << exe << " (error " << GetLastError() << ")";
        return;
    }
    m_process = pi.hProcess;
    m_pid = pi.dwProcessId;
    if (!AssignProcessToJobObject(m_job, m_process)) {
        ADD_FAILURE() << "cannot put " << exe << " in a job (error " << GetLastError() << ")";
    }
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
}

QuorlinProcess::~QuorlinProcess() {
    if (m_process) {
        if (Running()) {
            // TerminateProcess only asks for the end, so the wait lets the process really go
            // before its handle is closed. Ending the job afterwards takes the programs it
            // started, even when the program itself had already ended normally.
            TerminateProcess(m_process, 1);
            WaitForSingleObject(m_process, TestTime::Scaled(WindowDriver::kTimeoutMs));
        }
        CloseHandle(m_process);
    }
    if (m_job) {
        TerminateJobObject(m_job, 1);
        CloseHandle(m_job);
    }
    if (m_port) CloseHandle(m_port);
}

bool QuorlinProcess::Running() const {
    // A zero wait does not block: WAIT_TIMEOUT means the handle is not signalled yet, so the
    // process still runs.
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

HWND QuorlinProcess::VisibleWindow(const char* className) const {
    for (HWND window : TopLevelWindows(m_pid)) {
        if (IsWindowVisible(window) && WindowDriver::ClassName(window) == className) {
            return window;
        }
    }
    return nullptr;
}

HWND QuorlinProcess::WaitForWindow(const char* className, DWORD timeoutMs) const {
    const ULONGLONG deadline = GetTickCount64() + TestTime::Scaled(timeoutMs);
    // The window is looked for before the clock is read, so even a timeout of 0 gets one look. The
    // loop also stops as soon as the process ends, rather than sitting out the time.
    while (Running()) {
        if (HWND window = VisibleWindow(className)) return window;
        if (GetTickCount64() > deadline) break;
        Sleep(10);
    }
    return nullptr;
}

bool QuorlinProcess::Answer(HWND box, int buttonId) const {
    // Posting returns at once, where a sent message would hold the driver until the box's handler
    // is done. A box that is merely hidden counts as gone too.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
    const ULONGLONG deadline = GetTickCount64() + TestTime::Scaled(WindowDriver::kTimeoutMs);
    while (IsWindow(box) && IsWindowVisible(box)) {
        if (GetTickCount64() > deadline) return false;
        Sleep(5);
    }
    return true;
}

bool QuorlinProcess::WaitForExit(DWORD* exitCode) const {
    if (!m_process || WaitForSingleObject(m_process, TestTime::Scaled(WindowDriver::kTimeoutMs)) != WAIT_OBJECT_0) {
        return false;
    }
    if (exitCode) GetExitCodeProcess(m_process, exitCode);
    return true;
}

std::string QuorlinProcess::WaitForStartedProgram(DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + TestTime::Scaled(timeoutMs);
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        // One deadline covers the whole loop, so skipped messages use up the same time: with 5000
        // ms given and 1200 ms gone, 3800 ms are left. Past the deadline the wait is 0, which
        // still takes messages already queued.
        const DWORD left = now < deadline ? DWORD(deadline - now) : 0;
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED data = nullptr;
        if (!m_port || !GetQueuedCompletionStatus(m_port, &message, &key, &data, left)) return "";
        // For process messages the "overlapped" pointer is the process id.
        const DWORD pid = DWORD(reinterpret_cast<ULONG_PTR>(data));
        // The job also reports ends of processes, and the program's own entry into the job.
        // Neither is a program it started.
        if (message != JOB_OBJECT_MSG_NEW_PROCESS || pid == m_pid) continue;

        // Its image path can be read once it has started, and still after it has ended
        // while this handle keeps it.
        HANDLE child = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
        if (!child) return "(process " + std::to_string(pid) + ", gone)";
        std::string path(MAX_PATH, '\0');
        const bool named = WindowDriver::WaitUntil([&] {
            // The call overwrites size with the length it wrote, so it is set again on each try.
            // The buffer is cut to that length only on success, which keeps its full room for
            // another try.
            DWORD size = MAX_PATH;
            if (!QueryFullProcessImageNameA(child, 0, path.data(), &size)) return false;
            path.resize(size);
            return true;
        });
        CloseHandle(child);
        return named ? path : "(process " + std::to_string(pid) + ", no name)";
    }
}

std::string QuorlinProcess::DescribeWindows() const {
    if (!Running()) {
        DWORD code = 0;
        if (m_process) GetExitCodeProcess(m_process, &code);
        return "the process has ended with exit code " + std::to_string(code);
    }
    std::string out = "windows of the process:";
    for (HWND window : TopLevelWindows(m_pid)) {
        out += "\n  " + WindowDriver::ClassName(window) + " \"" + WindowDriver::Text(window) +
               "\"" + (IsWindowVisible(window) ? " visible" : " hidden");
        if (WindowDriver::ClassName(window) == "#32770") {
            out += ", text \"" + WindowDriver::ReadMessageBox(window).text + "\"";
        }
    }
    return out;
}

void ExpectEndsNormally(const QuorlinProcess& quorlin) {
    DWORD code = 0;
    // The assertion leaves this function when the program has not ended, so the exit code is
    // compared only once it has been read.
    ASSERT_TRUE(quorlin.WaitForExit(&code)) << quorlin.DescribeWindows();
    EXPECT_EQ(code, 0u);
}
