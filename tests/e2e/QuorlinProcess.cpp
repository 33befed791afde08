#include "QuorlinProcess.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "WindowDriver.h"

namespace {

struct WindowSearch {
    DWORD pid;
    std::vector<HWND> found;
};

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

std::string QuorlinProcess::ExePath() {
    const char flag[] = "--quorlin=";
    for (int i = 1; i < __argc; ++i) {
        if (std::strncmp(__argv[i], flag, sizeof(flag) - 1) == 0) {
            return __argv[i] + sizeof(flag) - 1;
        }
    }
    return "";
}

QuorlinProcess::QuorlinProcess() {
    const std::string exe = ExePath();
    if (exe.empty()) {
        ADD_FAILURE() << "no --quorlin=PATH given";
        return;
    }
    std::string commandLine = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        ADD_FAILURE() << "cannot start " << exe << " (error " << GetLastError() << ")";
        return;
    }
    CloseHandle(pi.hThread);
    m_process = pi.hProcess;
    m_pid = pi.dwProcessId;
}

QuorlinProcess::~QuorlinProcess() {
    if (!m_process) return;
    if (Running()) {
        TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, WindowDriver::kTimeoutMs);
    }
    CloseHandle(m_process);
}

bool QuorlinProcess::Running() const {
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

HWND QuorlinProcess::WaitForWindow(const char* className) const {
    const ULONGLONG deadline = GetTickCount64() + WindowDriver::kTimeoutMs;
    while (Running()) {
        if (HWND window = VisibleWindow(className)) return window;
        if (GetTickCount64() > deadline) break;
        Sleep(10);
    }
    return nullptr;
}

bool QuorlinProcess::Answer(HWND box, int buttonId) const {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
    const ULONGLONG deadline = GetTickCount64() + WindowDriver::kTimeoutMs;
    while (IsWindow(box) && IsWindowVisible(box)) {
        if (GetTickCount64() > deadline) return false;
        Sleep(5);
    }
    return true;
}

bool QuorlinProcess::WaitForExit(DWORD* exitCode) const {
    if (!m_process || WaitForSingleObject(m_process, WindowDriver::kTimeoutMs) != WAIT_OBJECT_0) {
        return false;
    }
    if (exitCode) GetExitCodeProcess(m_process, exitCode);
    return true;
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
