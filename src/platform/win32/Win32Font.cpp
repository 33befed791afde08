#include "platform/win32/Win32Font.h"

#include <array>
#include <cstring>

#include "platform/Twips.h"

namespace {
constexpr wchar_t SymbolBase = 0xF000;
}  // namespace

bool IsSymbolFont(const std::string& faceName) {
    constexpr std::array<const char*, 4> symbolFonts{"Wingdings", "Webdings", "Symbol", "Marlett"};
    for (const char* name : symbolFonts)
        if (_stricmp(faceName.c_str(), name) == 0) return true;
    return false;
}

std::wstring SymbolFontText(const std::string& codes) {
    std::wstring text;
    // The unsigned char matters: code 158 becomes U+F09E, where a signed one would be negative and
    // land below SymbolBase.
    for (unsigned char c : codes) text += static_cast<wchar_t>(SymbolBase + c);
    return text;
}

std::string SymbolFontCodes(const std::wstring& text) {
    std::string codes;
    for (wchar_t c : text)
        codes += static_cast<char>(c >= SymbolBase && c <= SymbolBase + 0xFF ? c - SymbolBase : c);
    return codes;
}

// The font mapper only picks a symbol font by name when it is asked for SYMBOL_CHARSET.
Win32Font::Win32Font(const std::string& faceName, double points, int pixelsPerInch, bool bold) {
    // A negative height asks for the character height without internal leading: 8 points at 96 per
    // inch is 10.67, so -11.
    const int height = -RoundHalfEven(points * pixelsPerInch / 72.0);
    const BYTE charset = IsSymbolFont(faceName) ? SYMBOL_CHARSET : DEFAULT_CHARSET;
    m_font = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, faceName.c_str());
    // The stock font stands in when creation fails; the destructor compares handles so as not to
    // delete it.
    if (!m_font) m_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

Win32Font::~Win32Font() {
    if (m_font != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(m_font);
}

std::unique_ptr<Win32Font> OwnFontOf(const ControlSpec& layout, int pixelsPerInch) {
    if (!*layout.fontName && !layout.fontBold) return nullptr;
    const bool own = *layout.fontName != '\0';
    return std::make_unique<Win32Font>(own ? layout.fontName : FormFontName,
                                       own ? layout.fontSize : FormFontPoints, pixelsPerInch,
                                       layout.fontBold);
}
