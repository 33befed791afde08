// Lets a window of a program running elevated receive the given messages from programs running
// with less rights (the notification area, a copy started normally).
#pragma once
#include <windows.h>

#include <initializer_list>

// Where the system has no message filter (before Windows 7) every message gets through and
// nothing is done. Returns false when a message could not be allowed.
[[nodiscard]] bool AllowFromLowerRights(HWND window, std::initializer_list<UINT> messages);
