// A GDI font owned by a form for as long as its window and controls draw with it.
#pragma once
#include <windows.h>

#include <string>

class Win32Font {
public:
    // points at the screen's pixels per inch; symbol fonts get their own character set.
    Win32Font(const std::string& faceName, double points, int pixelsPerInch, bool bold = false);
    ~Win32Font();
    Win32Font(const Win32Font&) = delete;
    Win32Font& operator=(const Win32Font&) = delete;

    HFONT Handle() const { return m_font; }

private:
    HFONT m_font;
};
