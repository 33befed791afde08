// Pictures as pixels, for tests that look at what a window shows: 0x00RRGGBB, row by row.
#pragma once
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

// Paints into a fresh 32-bit bitmap of that size and returns its pixels.
template <typename Paint>
std::vector<DWORD> PaintedPixels(int width, int height, Paint paint) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC memory = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        DeleteDC(memory);
        ADD_FAILURE() << "no bitmap of " << width << " x " << height;
        return {};
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    paint(memory);
    GdiFlush();
    const DWORD* first = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(first, first + size_t(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// What the screen shows in that rectangle now, without asking anyone to paint.
inline std::vector<DWORD> ScreenPixels(const RECT& r) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    std::vector<DWORD> pixels = PaintedPixels(width, height, [&](HDC memory) {
        BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    });
    ReleaseDC(nullptr, screen);
    return pixels;
}
