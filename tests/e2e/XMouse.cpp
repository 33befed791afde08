#include "XMouse.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "WindowDriver.h"

namespace {

std::string At(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// A shell command that waits (boundedly) until the X window behind a Wine window is mapped
// and viewable. Wine keeps the X window's id in a property of the top-level window.
std::string WaitUntilViewable(HWND window) {
    const auto id = reinterpret_cast<UINT_PTR>(
        GetPropA(GetAncestor(window, GA_ROOT), "__wine_x11_whole_window"));
    if (!id) {
        ADD_FAILURE() << "no X window behind " << WindowDriver::ClassName(window);
        return "exit 9; ";
    }
    return "n=0; until xwininfo -id " + std::to_string(id) +
           " | grep -q IsViewable; do n=$((n+1)); [ $n -lt 500 ] || exit 9; sleep 0.01; "
           "done; ";
}

// Wine starts a Unix program given by its Z: path but hands back no process handle to wait
// on, so a shell runs the commands and then leaves their exit code in a file that appears
// whole. Process ids repeat across Wine prefixes, so the name also holds the driver's start.
bool Shell(const std::string& script) {
    static const ULONGLONG started = GetTickCount64();
    static int calls = 0;
    const std::string done = "/tmp/quorlin-e2e-xdotool-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(started) + "-" + std::to_string(++calls);
    std::string doneHere = "Z:" + done;
    for (char& c : doneHere) {
        if (c == '/') c = '\\';
    }
    std::string commandLine = "Z:\\bin\\sh -c \"(" + script + ") >/dev/null 2>&1; echo $? >" +
                              done + ".part && mv " + done + ".part " + done + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi)) {
        ADD_FAILURE() << "cannot start the shell (error " << GetLastError() << ")";
        return false;
    }
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);

    int code = -1;
    const bool finished = WindowDriver::WaitUntil([&] {
        FILE* file = std::fopen(doneHere.c_str(), "r");
        if (!file) return false;
        if (std::fscanf(file, "%d", &code) != 1) code = -1;
        std::fclose(file);
        return true;
    });
    DeleteFileA(doneHere.c_str());
    EXPECT_TRUE(finished && code == 0) << script << "\nexit code " << code;
    return finished && code == 0;
}

}  // namespace

namespace XMouse {

bool Click(HWND window, POINT at, Button button, int count) {
    // Well inside the double-click time, so that two clicks make a double-click.
    return Shell(WaitUntilViewable(window) + "xdotool mousemove " + At(at) + " click --repeat " +
                 std::to_string(count) + " --delay 60 " + std::to_string(button));
}

bool Press(HWND window, POINT at, Button button) {
    return Shell(WaitUntilViewable(window) + "xdotool mousemove " + At(at) + " mousedown " +
                 std::to_string(button));
}

bool Release(Button button) { return Shell("xdotool mouseup " + std::to_string(button)); }

bool MoveThrough(HWND window, const std::vector<POINT>& path, int pauseMs) {
    const std::string pause = " sleep " + std::to_string(pauseMs / 1000.0);
    // In parts, to keep each command line well within what Windows allows.
    constexpr std::size_t partSize = 300;
    for (std::size_t first = 0; first < path.size(); first += partSize) {
        std::string script = WaitUntilViewable(window) + "xdotool";
        for (std::size_t i = first; i < path.size() && i < first + partSize; ++i)
            script += " mousemove " + At(path[i]) + pause;
        if (!Shell(script)) return false;
    }
    return true;
}

}  // namespace XMouse
