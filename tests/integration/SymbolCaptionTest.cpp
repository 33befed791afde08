// A caption in a symbol font is a row of the font's own codes, not text in the code page: the
// browse button's three code-158 dots must reach Wingdings as code 158 whatever the process's
// code page is (in UTF-8 the byte 158 alone is no character at all). This process has no
// manifest: its code page is the system's and its buttons are the classic, ANSI ones, which
// the tool tip's subclass reads and writes through that code page.
#include "platform/win32/Win32Toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonCaptionInk.h"

namespace {

const std::vector<ControlSpec> kControls = {
    {.name = "cmdDots", .kind = ControlKind::CommandButton, .caption = "\x9e\x9e\x9e", .left = 120,
     .top = 120, .width = 1200, .height = 600, .tabIndex = 0, .toolTip = "Pick one",
     .fontName = "Wingdings", .fontSize = 24},
    {.name = "cmdText", .kind = ControlKind::CommandButton, .caption = "&Plain", .left = 120,
     .top = 900, .width = 1200, .height = 375, .tabIndex = 1},
};
const FormSpec kForm{.className = "QuorlinSymbolCaptionTest",
                     .caption = "Symbols",
                     .clientWidth = 3000,
                     .clientHeight = 1600,
                     .style = FormStyle::FixedSingle,
                     .controls = kControls};

struct NoEvents : FormEvents {};

HWND AsHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }

std::wstring WideText(HWND hwnd) {
    std::wstring text(size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return text;
}

constexpr int width = 200, height = 60;

// The pixels of one line of text drawn in the font, black on white.
template <typename Draw>
std::vector<DWORD> Rendered(HFONT font, Draw draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    draw(dc);
    std::vector<DWORD> pixels(size_t(width) * height);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    GetDIBits(dc, bitmap, 0, height, pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

size_t Ink(const std::vector<DWORD>& pixels) {
    size_t n = 0;
    for (DWORD p : pixels) n += (p & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

// The inked pixels cropped to their bounds, a row of text each: the same glyphs drawn at
// another place, in other colours, give the same shape.
std::string InkShape(const CaptionInk& ink) { return ink.Picture(); }
std::string InkShape(const std::vector<DWORD>& pixels) {
    CaptionInk ink;
    ink.width = width;
    ink.height = height;
    for (DWORD p : pixels) ink.inked.push_back((p & 0xFFFFFF) != 0xFFFFFF);
    return ink.Picture();
}

class SymbolCaptionTest : public testing::Test {
protected:
    Win32Toolkit toolkit{GetModuleHandleA(nullptr), "Symbol Caption Test"};
    NoEvents events;
    std::unique_ptr<IForm> form = toolkit.CreateForm(kForm, events);

    HWND Control(const char* name) const { return AsHwnd(form->ControlHandle(name)); }
    HFONT FontOf(const char* name) const {
        return reinterpret_cast<HFONT>(form->SendToControl(name, WM_GETFONT, 0, 0));
    }
};

TEST_F(SymbolCaptionTest, TheSymbolFontDrawsTheCaptionsCodesAsItsOwn) {
    const std::wstring shown = WideText(Control("cmdDots"));
    EXPECT_EQ(shown, std::wstring(3, wchar_t(0xF09E)));

    // The button's font is the symbol font itself, not a stand-in, and it has a glyph of its
    // own for each character of the caption: the one it gives code 158, not the missing-glyph
    // box.
    const HFONT font = FontOf("cmdDots");
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    std::vector<WORD> glyphs(shown.size());
    GetGlyphIndicesW(screen, shown.c_str(), int(shown.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    WORD code158 = 0;
    GetGlyphIndicesA(screen, "\x9e", 1, &code158, GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(face, L"Wingdings");
    EXPECT_NE(code158, 0xFFFF) << "the symbol font has a glyph for code 158";
    EXPECT_NE(code158, 0) << "glyph 0 is the missing-glyph box";
    EXPECT_EQ(glyphs, std::vector<WORD>(shown.size(), code158));

    // What the button paints for its caption is that glyph three times, just as the font draws
    // code 158 itself.
    const auto fromCodes = Rendered(font, [&](HDC dc) { TextOutA(dc, 4, 4, "\x9e\x9e\x9e", 3); });
    EXPECT_GT(Ink(fromCodes), 0u);
    EXPECT_EQ(InkShape(InkOfCaption(Control("cmdDots"))), InkShape(fromCodes));

    // And so it paints a caption set later (code 164 is another of the font's own glyphs).
    form->SetCaption("cmdDots", "\x9e\xa4");
    const auto later = Rendered(font, [&](HDC dc) { TextOutA(dc, 4, 4, "\x9e\xa4", 2); });
    EXPECT_EQ(InkShape(InkOfCaption(Control("cmdDots"))), InkShape(later));
}

TEST_F(SymbolCaptionTest, CaptionsReadAndSetAsCodesOnSymbolFontsOnly) {
    EXPECT_EQ(form->Caption("cmdDots"), "\x9e\x9e\x9e");
    form->SetCaption("cmdDots", "\x9e\x21");
    EXPECT_EQ(WideText(Control("cmdDots")), (std::wstring{wchar_t(0xF09E), wchar_t(0xF021)}));
    EXPECT_EQ(form->Caption("cmdDots"), "\x9e\x21");

    EXPECT_EQ(form->Caption("cmdText"), "&Plain");
    form->SetCaption("cmdText", "&Other");
    EXPECT_EQ(WideText(Control("cmdText")), L"&Other");
}

}  // namespace
