#include "platform/win32/SingleInstance.h"

#include <windows.h>

bool AnotherInstanceRestored(const char* mainWindowClass) {
    // Held for the whole run; the system releases it when the process ends.
    CreateMutexA(nullptr, FALSE, "Local\\Torvane.Quorlin.SingleInstance");
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;

    if (HWND running = FindWindowA(mainWindowClass, nullptr)) {
        ShowWindow(running, SW_RESTORE);
        ShowWindow(running, SW_SHOW);
        SetForegroundWindow(running);
    }
    return true;
}
