// Start-up time of quorlin.exe: from process creation to a visible main window, then closed.
// Usage: startup_bench <path of quorlin.exe> [runs]. Prints each run and the median in ms.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench QUORLIN_EXE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;

    for (int run = 0; run < runs; ++run) {
        std::string line = std::string("\"") + argv[1] + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        LARGE_INTEGER begin, end;
        QueryPerformanceCounter(&begin);
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            std::fprintf(stderr, "cannot start %s (%lu)\n", argv[1], GetLastError());
            return 1;
        }
        HWND window = nullptr;
        for (int i = 0; i < 10000 && !window; ++i) {
            HWND found = FindWindowA("QuorlinMain", nullptr);
            if (found && IsWindowVisible(found)) window = found;
            else Sleep(1);
        }
        QueryPerformanceCounter(&end);
        if (!window) {
            std::fprintf(stderr, "no main window (is the list set up in this prefix?)\n");
            TerminateProcess(process.hProcess, 1);
            return 1;
        }
        times.push_back(1000.0 * double(end.QuadPart - begin.QuadPart) / double(frequency.QuadPart));
        std::printf("run %d: %.1f ms\n", run + 1, times.back());
        PostMessageA(window, WM_CLOSE, 0, 0);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    std::sort(times.begin(), times.end());
    std::printf("median start-up: %.1f ms over %d runs\n", times[times.size() / 2], runs);
    return 0;
}
