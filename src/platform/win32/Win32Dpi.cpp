/*
 * Finds the newer user32 density calls at run time and falls back to the older behaviour where
 * they are absent.
 */
#include "platform/win32/Win32Dpi.h"

namespace {
template <typename Function>
Function User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}
}  // namespace

UINT WindowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up once; a null result is kept too.
    static const auto getDpi = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    return getDpi ? getDpi(window) : 0;
}

void AdjustOuterRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    // With no such call, a dpi of 0 or a failure, the frame is measured at the system's density.
    if (adjustForDpi && dpi && adjustForDpi(&rect, style, FALSE, exStyle, dpi)) return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

void SetDensity(Win32Display& display, UINT dpiX, UINT dpiY) {
    // An inch is 1440 twips, so 144 dpi gives 10 twips per pixel; neither dpi may be 0.
    display.twipsPerPixelX = 1440.0 / dpiX;
    display.twipsPerPixelY = 1440.0 / dpiY;
    display.pixelsPerInchY = static_cast<int>(dpiY);
}
