// Where text drawn by GDI really ends: a line is drawn into a white picture as a control draws
// it, and the columns are searched from the right for its ink. The text extent GDI reports can
// differ from where the glyphs land (Wine places some narrower than it measures them).
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

class Win32InkCanvas {
public:
    Win32InkCanvas() = default;
    ~Win32InkCanvas();
    Win32InkCanvas(const Win32InkCanvas&) = delete;
    Win32InkCanvas& operator=(const Win32InkCanvas&) = delete;

    // The column after the last one inked by the text drawn at x in the font; x when it
    // leaves no ink (blanks only).
    int InkEnd(HFONT font, const std::string& text, int x);
    int InkEnd(HFONT font, std::wstring_view text, int x);

private:
    bool Fit(int width, int height);

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    DWORD* m_bits = nullptr;
    int m_width = 0, m_height = 0;
};
