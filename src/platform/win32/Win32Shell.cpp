#include "platform/win32/Win32Shell.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <vector>

#include "platform/AppError.h"
#include "platform/win32/OwnedHandle.h"
#include "platform/win32/Win32Com.h"

namespace {

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // The system allocated the text; LocalFree gives it back.
    const std::unique_ptr<char, decltype(&LocalFree)> owned(text, &LocalFree);
    // A code without a system text still gives a readable message, such as "Error 1234".
    std::string message = length ? std::string(text, length) : "Error " + std::to_string(code);
    // System texts end with a line break, which would show in a message box.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

}  // namespace

Win32Shell::~Win32Shell() {
    if (m_comInitialised) Com::LeaveApartment();
}

std::int32_t Win32Shell::OpenThroughShell(WindowHandle owner, const std::string& file, int showCmd) {
    // Entered at the first open, for the rest of the run.
    if (!m_triedCom) {
        m_triedCom = true;
        m_comInitialised = Com::EnterApartment(COINIT_DISABLE_OLE1DDE);
    }
    const HINSTANCE result = ShellExecuteA(reinterpret_cast<HWND>(owner), nullptr, file.c_str(),
                                           nullptr, nullptr, showCmd);
    return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result));
}

std::uint32_t Win32Shell::StartProcess(const std::string& applicationName,
                                       const std::string& commandLine, int showCmd) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // Without this flag wShowWindow is ignored.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCmd);
    PROCESS_INFORMATION process = {};
    // CreateProcessA may write into the command line, so it gets a copy of its own.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    // With no application name, the program is taken from the first word of the command line.
    if (!CreateProcessA(applicationName.empty() ? nullptr : applicationName.c_str(), line.data(),
                        nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        // Read at once, before another call can replace it.
        const DWORD code = GetLastError();
        throw AppError(static_cast<std::int32_t>(code), "Quorlin", SystemMessage(code));
    }
    // The program neither waits for nor watches what it started.
    const OwnedHandle thread(process.hThread), started(process.hProcess);
    return process.dwProcessId;
}

std::string Win32Shell::ErrorText(std::int32_t code) {
    return SystemMessage(static_cast<DWORD>(code));
}

std::string Win32Shell::SystemDirectory() {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    // A folder too long for the buffer returns the size needed, say 300 against 260, and a failure
    // returns 0; both give an empty string.
    return std::string(folder, length < MAX_PATH ? length : 0);
}
