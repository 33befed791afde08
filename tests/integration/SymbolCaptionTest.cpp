// A caption in a symbol font is a row of the font's own codes, not text in the code page: the
// browse button's three code-158 dots must reach Wingdings as code 158 whatever the process's
// code page is (in UTF-8 the byte 158 alone is no character at all).
#include "platform/win32/Win32Toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const ControlSpec kControls[] = {
    {"cmdDots", ControlKind::CommandButton, "", "\x9e\x9e\x9e", 120, 120, 1200, 600, 0, 0, "",
     "Wingdings", 24},
    {"cmdText", ControlKind::CommandButton, "", "&Plain", 120, 900, 1200, 375, 0, 1},
};
const FormSpec kForm{"QuorlinSymbolCaptionTest", "Symbols", 3000, 1600, FormStyle::FixedSingle, 0,
                     kControls, std::size(kControls)};

struct NoEvents : FormEvents {};

HWND AsHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }

std::wstring WideText(HWND hwnd) {
    std::wstring text(size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return text;
}

// The pixels of one line of text drawn in the font, black on white.
template <typename Draw>
std::vector<DWORD> Rendered(HFONT font, Draw draw) {
    constexpr int width = 200, height = 60;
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

    // What the button draws is what the font shows for code 158 itself.
    const HFONT font = FontOf("cmdDots");
    const auto fromCaption = Rendered(font, [&](HDC dc) {
        TextOutW(dc, 4, 4, shown.c_str(), int(shown.size()));
    });
    const auto fromCodes = Rendered(font, [&](HDC dc) { TextOutA(dc, 4, 4, "\x9e\x9e\x9e", 3); });
    EXPECT_GT(Ink(fromCodes), 0u) << "the symbol font has a glyph for code 158";
    EXPECT_TRUE(fromCaption == fromCodes);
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
