#include "platform/win32/SingleInstance.h"

#include <windows.h>

bool AnotherInstanceRestored(const char* mainWindowClass) {
    // Held for the whole run; the system releases it when the process ends.
    CreateMutexA(nullptr, FALSE, "Local\\Torvane.Quorlin.SingleInstance");
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;

    HWND running = FindWindowA(mainWindowClass, nullptr);
    if (!running) return true;
    // While the running copy asks something (the first-use question, an error report), that
    // box comes to the front; its window appears only when the box has been answered.
    HWND popup = GetLastActivePopup(running);
    if (popup && popup != running) {
        SetForegroundWindow(popup);
        return true;
    }
    ShowWindow(running, SW_RESTORE);
    ShowWindow(running, SW_SHOW);
    SetForegroundWindow(running);
    return true;
}
