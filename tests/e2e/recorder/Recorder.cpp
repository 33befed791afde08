// A stand-in for the programs that Quorlin starts: it writes one line to the file named by
// QUORLIN_E2E_RUNS (how its window was asked to be shown, a blank, its whole command line)
// and ends. Copied under the names a test needs (MSAccess.exe, a document's opener, ...).
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char log[MAX_PATH] = "";
    if (!GetEnvironmentVariableA("QUORLIN_E2E_RUNS", log, sizeof log)) return 1;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    // In UTF-8, so that a command line in any script is written down as it came.
    const wchar_t* commandLine = GetCommandLineW();
    std::string command(wcslen(commandLine) * 3 + 1, '\0');
    command.resize(size_t(WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, command.data(),
                                              int(command.size()), nullptr, nullptr)) - 1);
    const std::string line = std::to_string(show) + " " + command + "\r\n";

    // Opened for appending only, so that two runs never overwrite each other's lines.
    HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == line.size() ? 0 : 1;
}
