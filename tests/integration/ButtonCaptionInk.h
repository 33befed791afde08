// What a button's caption really puts on the screen: the button paints itself twice, with its
// caption and without it, and the pixels that differ are the caption's ink.
#pragma once
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

struct CaptionInk {
    int width = 0, height = 0;
    std::vector<bool> inked;  // row by row, over the button's client area

    bool At(int x, int y) const { return inked[std::size_t(y) * width + x]; }
    // The smallest rectangle holding every inked pixel (empty when there is none).
    RECT Bounds() const {
        RECT r{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y)) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    // The inked pixels inside Bounds(), one text line per row ('#' inked), for messages.
    std::string Picture() const {
        const RECT r = Bounds();
        std::string text;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) text += At(x, y) ? '#' : '.';
            text += '\n';
        }
        return text;
    }
};

namespace caption_ink {

inline std::wstring WindowTextOf(HWND hwnd) {
    std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return text;
}

// The button's client area as it paints it into a memory device context.
inline std::vector<DWORD> Painted(HWND button, int width, int height) {
    HDC screen = GetDC(button);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                 PRF_CLIENT | PRF_ERASEBKGND);
    SelectObject(dc, old);
    std::vector<DWORD> pixels(std::size_t(width) * height);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    GetDIBits(dc, bitmap, 0, height, pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(button, screen);
    return pixels;
}

}  // namespace caption_ink

// The button keeps its caption: it is taken away only for the second painting.
inline CaptionInk InkOfCaption(HWND button) {
    RECT client{};
    GetClientRect(button, &client);
    CaptionInk ink;
    ink.width = client.right;
    ink.height = client.bottom;
    const std::wstring caption = caption_ink::WindowTextOf(button);
    const auto with = caption_ink::Painted(button, ink.width, ink.height);
    SetWindowTextW(button, L"");
    const auto without = caption_ink::Painted(button, ink.width, ink.height);
    SetWindowTextW(button, caption.c_str());
    ink.inked.resize(with.size());
    for (std::size_t i = 0; i < with.size(); ++i)
        ink.inked[i] = (with[i] & 0xFFFFFF) != (without[i] & 0xFFFFFF);
    return ink;
}
