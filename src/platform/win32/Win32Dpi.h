// Per-monitor density: each window is at the pixels per inch of the monitor it is on. The
// calls that tell it are looked up at run time, as systems before Windows 10 have none of
// them and keep one density, the system's, for every window.
#pragma once
#include <windows.h>

#include "platform/win32/Win32Display.h"

// The pixels per inch of the window's monitor; 0 where the system does not tell.
UINT WindowDpi(HWND window);

// The outer rectangle around the client rectangle, with the window's frame at that density.
void AdjustOuterRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

// The display's figures at another density.
void SetDensity(Win32Display& display, UINT dpiX, UINT dpiY);
