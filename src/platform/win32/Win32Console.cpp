#include "platform/win32/Win32Console.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/Win32Text.h"

namespace {

void WriteTo(DWORD which, const std::string& text) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) return;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = WideText(text);
        DWORD written = 0;
        for (std::size_t at = 0; at < wide.size(); at += written) {
            const DWORD part = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 16384));
            if (!WriteConsoleW(handle, wide.data() + at, part, &written, nullptr) || written == 0)
                return;
        }
        return;
    }
    DWORD written = 0;
    for (std::size_t at = 0; at < text.size(); at += written)
        if (!WriteFile(handle, text.data() + at, static_cast<DWORD>(text.size() - at), &written,
                       nullptr) ||
            written == 0)
            return;
}

}  // namespace

std::vector<std::string> CommandArguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (!words) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(ProgramText(words[i]));
    LocalFree(words);
    return arguments;
}

void Win32Console::Out(const std::string& text) { WriteTo(STD_OUTPUT_HANDLE, text); }
void Win32Console::Err(const std::string& text) { WriteTo(STD_ERROR_HANDLE, text); }
