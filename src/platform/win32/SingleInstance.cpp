#include "platform/win32/SingleInstance.h"

#include <utility>

#include "platform/win32/InstanceMessages.h"

namespace {

Elevation ElevationOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!process || !OpenProcessToken(process, TOKEN_QUERY, &token)) return Elevation::Unknown;
    const OwnedHandle owned(token);
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size))
        return Elevation::Unknown;
    return elevation.TokenIsElevated ? Elevation::Elevated : Elevation::Limited;
}

void Post(HWND window, const char* messageName) {
    // A request that cannot be posted (the window has just gone) needs no answer: the
    // running copy is ending anyway.
    (void)PostMessageA(window, RegisterWindowMessageA(messageName), 0, 0);
}

}  // namespace

SingleInstance::SingleInstance(const char* markName, const char* mainWindowClass)
    : m_markName(markName), m_windowClass(mainWindowClass) {}

MarkState SingleInstance::ClaimMark() {
    HANDLE mark = CreateMutexA(nullptr, FALSE, m_markName);
    const DWORD error = GetLastError();
    m_mark = OwnedHandle(mark);
    if (!mark) return error == ERROR_ACCESS_DENIED ? MarkState::Refused : MarkState::Free;
    return error == ERROR_ALREADY_EXISTS ? MarkState::Held : MarkState::Free;
}

bool SingleInstance::FindRunningWindow() {
    m_window = FindWindowA(m_windowClass, nullptr);
    if (!m_window) return false;
    (void)GetWindowThreadProcessId(m_window, &m_processId);  // the thread id is of no use here
    // Waiting needs SYNCHRONIZE, which an elevated process may refuse a non-elevated one;
    // its elevation can still be read then.
    m_process = OwnedHandle(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, m_processId));
    if (!m_process)
        m_process = OwnedHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, m_processId));
    return true;
}

Elevation SingleInstance::ThisCopyElevation() { return ElevationOf(GetCurrentProcess()); }

Elevation SingleInstance::RunningCopyElevation() { return ElevationOf(m_process.Get()); }

void SingleInstance::BringForward() {
    // While the running copy asks something (the first-use question, an error report), that
    // box comes to the front; its window appears only when the box has been answered.
    HWND popup = GetLastActivePopup(m_window);
    if (popup && popup != m_window) {
        SetForegroundWindow(popup);
        return;
    }
    ShowWindow(m_window, SW_RESTORE);
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
}

void SingleInstance::AskToComeForward() {
    // Only the copy in front may hand the foreground on; refused, the running copy still
    // comes forward as far as the system lets it.
    (void)AllowSetForegroundWindow(m_processId);
    Post(m_window, ComeForwardMessageName);
}

void SingleInstance::AskToExit() { Post(m_window, ExitMessageName); }

bool SingleInstance::WaitUntilEnded(std::uint32_t milliseconds) {
    const DWORD waited =
        m_process ? WaitForSingleObject(m_process.Get(), milliseconds) : WAIT_FAILED;
    bool ended = waited == WAIT_OBJECT_0;
    if (waited == WAIT_FAILED) {
        // No handle that can be waited on: the copy has ended, for this purpose, once its
        // window is gone.
        const ULONGLONG deadline = GetTickCount64() + milliseconds;
        while (IsWindow(m_window) && GetTickCount64() < deadline) Sleep(50);
        ended = !IsWindow(m_window);
    }
    // A mark this copy could not open is free now: take it.
    if (ended && !m_mark) m_mark = OwnedHandle(CreateMutexA(nullptr, FALSE, m_markName));
    return ended;
}

void SingleInstance::HearRequests(IForm& mainWindow, std::function<void()> comeForward,
                                  std::function<void()> exit) {
    mainWindow.Listen(RegisterWindowMessageA(ComeForwardMessageName), Senders::LowerRightsToo,
                      [comeForward = std::move(comeForward)](std::uintptr_t, std::intptr_t) {
                          comeForward();
                      });
    mainWindow.Listen(RegisterWindowMessageA(ExitMessageName), Senders::Equals,
                      [exit = std::move(exit)](std::uintptr_t, std::intptr_t) { exit(); });
}
