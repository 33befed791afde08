// A GDI font owned by a form for as long as its window and controls draw with it.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "platform/Forms.h"

// The dialog font maps to a TrueType face that stays crisp at every DPI.
inline constexpr const char* FormFontName = "MS Shell Dlg";
inline constexpr double FormFontPoints = 8;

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

// The font of a row that does not draw with the form's (a face or a weight of its own), at
// that density; nullptr for a row that draws with the form's.
std::unique_ptr<Win32Font> OwnFontOf(const ControlSpec& layout, int pixelsPerInch);

// Symbol fonts (Wingdings and the like) have no letters: a "character" of theirs is one of
// the font's own codes, not text in the ANSI code page.
bool IsSymbolFont(const std::string& faceName);

// A window's text for a symbol font: each code c becomes U+F000 + c, where a symbol font
// keeps its glyphs whatever the code page (a code such as 158 is not valid UTF-8 on its own).
std::wstring SymbolFontText(const std::string& codes);
// The codes back from such a window text.
std::string SymbolFontCodes(const std::wstring& text);
