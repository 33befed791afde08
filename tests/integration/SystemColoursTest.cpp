// The forms follow the system colours while they run: a dark scheme set meanwhile repaints
// every control, frame and label light on dark, without a restart; the About box keeps its
// fixed colours on the light face they are made for, and every text of both forms stays
// readable (4.5:1) on whatever background it is drawn on. Wine keeps each process's system
// colours to itself, so the schemes are set in this process, on the real forms; the colours
// before are put back at the end.
#include "platform/win32/Win32Toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/MainControls.h"
#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "platform/ControlColour.h"
#include "support/ScreenPixels.h"
#include "support/TestTime.h"

namespace {

constexpr COLORREF kFace = RGB(32, 32, 40);
constexpr COLORREF kWindow = RGB(16, 16, 16);
constexpr COLORREF kText = RGB(240, 240, 240);

const int kIndexes[] = {COLOR_BTNFACE,  COLOR_WINDOW, COLOR_3DLIGHT, COLOR_BTNTEXT,
                        COLOR_WINDOWTEXT, COLOR_GRAYTEXT, COLOR_BTNHIGHLIGHT};
const COLORREF kDark[] = {kFace, kWindow, kFace, kText, kText, RGB(160, 160, 160), kFace};
// Light text on a black face, dark text in white fields: the window text colour, which is
// made for the fields, cannot be read on the face.
const COLORREF kDarkFaceLightFields[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(64, 64, 64),
                                         RGB(255, 255, 255), RGB(0, 0, 0),       RGB(128, 128, 128),
                                         RGB(96, 96, 96)};

int Luminance(DWORD rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (r * 299 + g * 587 + b * 114) / 1000;
}

// What the screen shows of the window's client area now.
std::vector<DWORD> ScreenPixels(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return ScreenPixels(r);
}

// How a window looks: its share of dark pixels, its light ink, and the pixels of one colour.
struct Look {
    double darkShare = 0;
    int lightInk = 0;
    int exact = 0;
};

Look LookOf(HWND window, COLORREF colour = CLR_INVALID) {
    const std::vector<DWORD> pixels = ScreenPixels(window);
    const DWORD wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    Look look;
    int dark = 0;
    for (DWORD p : pixels) {
        dark += Luminance(p) < 64;
        look.lightInk += Luminance(p) > 128;  // disabled text is grey, still light
        look.exact += colour != CLR_INVALID && (p & 0xFFFFFF) == wanted;
    }
    look.darkShare = pixels.empty() ? 0 : double(dark) / double(pixels.size());
    return look;
}

// Runs this thread's messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, unsigned milliseconds) {
    const DWORD end = GetTickCount() + TestTime::Scaled(milliseconds);
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        if (condition()) return true;
        if (static_cast<LONG>(GetTickCount() - end) > 0) return false;
        Sleep(20);
    }
}

bool LightOnDark(HWND window) {
    const Look look = LookOf(window);
    return look.darkShare > 0.6 && look.lightInk > 0;
}

// The visible child windows that show something: frames, labels, lists, boxes, buttons.
std::vector<HWND> ShownControls(HWND form) {
    std::vector<HWND> shown;
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = "";
        GetClassNameA(c, cls, sizeof cls);
        const bool hasText = GetWindowTextLengthA(c) > 0 || std::string(cls) == "ListBox";
        if (IsWindowVisible(c) && hasText) shown.push_back(c);
    }
    return shown;
}

// Writes the window as the screen shows it to a 24-bit BMP in the artifacts folder, if any.
void SaveScreenshot(HWND window, const char* name) {
    const char* artifacts = std::getenv("QUORLIN_ARTIFACTS");
    if (!artifacts) return;
    RECT r;
    GetClientRect(window, &r);
    const int width = r.right, height = r.bottom, stride = (width * 3 + 3) & ~3;
    const std::vector<DWORD> pixels = ScreenPixels(window);
    BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB,
                          DWORD(stride) * height, 0, 0, 0, 0};
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<unsigned char> rows(info.biSizeImage);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD p = pixels[size_t(y) * width + x];
            unsigned char* at = rows.data() + size_t(height - 1 - y) * stride + x * 3;
            at[0] = p & 0xFF, at[1] = (p >> 8) & 0xFF, at[2] = (p >> 16) & 0xFF;
        }
    const std::string path = std::string("Z:") + artifacts + "/" + name;
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &info, sizeof info, &written, nullptr);
    WriteFile(out, rows.data(), DWORD(rows.size()), &written, nullptr);
    CloseHandle(out);
}

struct NoEvents : FormEvents {};

class SystemColoursTest : public testing::Test {
protected:
    void SetUp() override {
        for (int index : kIndexes) m_saved.push_back(GetSysColor(index));
    }
    void TearDown() override {
        SetSysColors(int(std::size(kIndexes)), kIndexes, m_saved.data());
    }

    // Shows the form, waits until it is drawn in the light scheme, then sets the dark one.
    void ShowThenDarken(IForm& form) {
        form.Show();
        HWND window = reinterpret_cast<HWND>(form.Handle());
        ASSERT_TRUE(PumpUntil([&] { return LookOf(window).darkShare < 0.5; }, 3000))
            << "not drawn light at first: dark share " << LookOf(window).darkShare;
        ASSERT_TRUE(SetSysColors(int(std::size(kIndexes)), kIndexes, kDark));
    }

    Win32Toolkit toolkit{GetModuleHandleA(nullptr), "System Colours Test"};
    NoEvents events;

private:
    std::vector<COLORREF> m_saved;
};

TEST_F(SystemColoursTest, ADarkSchemeRepaintsTheMainWindowLightOnDark) {
    auto form = toolkit.CreateForm(MainLayout(), events);
    form->ListAddItem(MainControl::lbxDatabases, "Alpha database (C:\\alpha.mdb)");
    form->ListAddItem(MainControl::lbxDatabases, "Beta database (C:\\beta.mdb)");
    ShowThenDarken(*form);
    if (HasFatalFailure()) return;
    HWND window = reinterpret_cast<HWND>(form->Handle());
    const std::vector<HWND> controls = ShownControls(window);
    ASSERT_GE(controls.size(), 7u);  // a frame, a label, the list, four buttons
    auto allLightOnDark = [&] {
        if (!LightOnDark(window)) return false;
        for (HWND c : controls)
            if (!LightOnDark(c)) return false;
        return true;
    };
    EXPECT_TRUE(PumpUntil(allLightOnDark, 3000));
    for (HWND c : controls) {
        char text[64] = "";
        GetWindowTextA(c, text, sizeof text);
        const Look look = LookOf(c);
        EXPECT_TRUE(LightOnDark(c)) << "\"" << text << "\": dark share " << look.darkShare
                                    << ", light ink " << look.lightInk;
    }
    SaveScreenshot(window, "system-colours-dark-main.bmp");
}

// Wine's SetSysColors draws every window again by itself; Windows leaves it to each program,
// and its common controls hear of the change only from their top-level window.
int g_colourChangesHeard = 0;
WNDPROC g_listProc = nullptr;
LRESULT CALLBACK CountingListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SYSCOLORCHANGE) ++g_colourChangesHeard;
    return CallWindowProcA(g_listProc, hwnd, msg, wParam, lParam);
}

TEST_F(SystemColoursTest, AColourChangeReachesTheControlsAndDrawsTheFormAgain) {
    auto form = toolkit.CreateForm(MainLayout(), events);
    form->Show();
    HWND window = reinterpret_cast<HWND>(form->Handle());
    HWND list = reinterpret_cast<HWND>(form->ControlHandle(MainControl::lbxDatabases));
    ASSERT_TRUE(PumpUntil([&] { return !GetUpdateRect(window, nullptr, FALSE); }, 3000));
    g_colourChangesHeard = 0;
    g_listProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingListProc)));

    SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(g_colourChangesHeard, 1);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE)) << "the form is not drawn again";
    EXPECT_TRUE(GetUpdateRect(list, nullptr, FALSE)) << "the list is not drawn again";
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
}

std::unique_ptr<IForm> AboutBox(IToolkit& toolkit, FormEvents& events) {
    static const std::string caption = "About";
    auto form = toolkit.CreateForm(AboutLayout(caption), events);
    form->SetCaption(AboutControl::lblTitle, "Quorlin");
    form->SetCaption(AboutControl::lblVersion, "Version 2.0.7");
    form->SetCaption(AboutControl::lblDescription, "A Quorlin utility that allows the users");
    form->SetCaption(AboutControl::lblDisclaimer, "Copyright line\r\nTrademarks line");
    return form;
}

// The main window with its panel in view, a line in each field and two in the list.
std::unique_ptr<IForm> MainWindowExpanded(IToolkit& toolkit, FormEvents& events) {
    auto form = toolkit.CreateForm(MainLayout(), events);
    form->ListAddItem(MainControl::lbxDatabases, "Alpha database (C:\\alpha.mdb)");
    form->ListAddItem(MainControl::lbxDatabases, "Beta database (C:\\beta.mdb)");
    form->SetText(MainControl::txtFilePath, "C:\\alpha.mdb");
    form->SetText(MainControl::txtDescription, "Alpha database");
    form->SetHeight(ExpandedHeight);
    return form;
}

void DrawNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    GdiFlush();
    PumpUntil([] { return false; }, 30);
}

COLORREF AsColour(DWORD pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// A text on the screen: how many pixels of ink it has, and the contrast of the ink that stands
// out most with the background around it.
struct Ink {
    int pixels = 0;
    double contrast = 0;
};

// The text a control shows, as the screen shows it: the control is captured with its text and
// again with blanks in its place; the pixels that differ where the blank capture shows the
// background (its commonest colour) are the text's ink.
Ink InkOf(const RECT& area, const std::function<void(bool blank)>& show) {
    show(true);
    const std::vector<DWORD> without = ScreenPixels(area);
    show(false);
    const std::vector<DWORD> with = ScreenPixels(area);
    std::map<DWORD, int> counts;
    for (DWORD p : without) ++counts[p & 0xFFFFFF];
    DWORD background = 0;
    for (const auto& [colour, count] : counts)
        if (count > counts[background]) background = colour;
    Ink ink;
    for (std::size_t i = 0; i < with.size() && i < without.size(); ++i) {
        if ((without[i] & 0xFFFFFF) != background || (with[i] & 0xFFFFFF) == background) continue;
        ++ink.pixels;
        ink.contrast = std::max(ink.contrast, ContrastRatio(static_cast<std::int32_t>(AsColour(with[i])),
                                                            static_cast<std::int32_t>(AsColour(background))));
    }
    return ink;
}

std::wstring TextOf(HWND control) {
    std::wstring text(std::size_t(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(control, text.data(), int(text.size()))));
    return text;
}

RECT ScreenRect(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return r;
}

// The ink of every text the form shows: each shown, enabled control's caption, text or lines
// (disabled ones are grey by design). A frame's caption is looked for in its top border only.
std::vector<std::pair<std::string, Ink>> InkOfEveryText(HWND form) {
    std::vector<std::pair<std::string, Ink>> texts;
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c) || !IsWindowEnabled(c)) continue;
        char cls[32] = "";
        GetClassNameA(c, cls, sizeof cls);
        RECT area = ScreenRect(c);
        if (std::string(cls) == "ListBox") {
            std::vector<std::wstring> lines;
            const int count = int(SendMessageW(c, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                std::wstring line(std::size_t(SendMessageW(c, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
                line.resize(std::size_t(SendMessageW(c, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()))));
                lines.push_back(line);
            }
            if (lines.empty()) continue;
            texts.emplace_back("the list", InkOf(area, [&](bool blank) {
                SendMessageW(c, LB_RESETCONTENT, 0, 0);
                for (const std::wstring& line : lines) {
                    const std::wstring shown = blank ? std::wstring(line.size(), L' ') : line;
                    SendMessageW(c, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
                }
                DrawNow(c);
            }));
            continue;
        }
        const std::wstring text = TextOf(c);
        if (text.empty()) continue;
        if ((GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX && std::string(cls) == "Button") {
            HDC dc = GetDC(c);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)));
            TEXTMETRICA metrics{};
            GetTextMetricsA(dc, &metrics);
            SelectObject(dc, old);
            ReleaseDC(c, dc);
            area.bottom = area.top + metrics.tmHeight;
        }
        texts.emplace_back(std::string(text.begin(), text.end()), InkOf(area, [&](bool blank) {
            SetWindowTextW(c, blank ? std::wstring(text.size(), L' ').c_str() : text.c_str());
            DrawNow(c);
        }));
    }
    return texts;
}

void ExpectEveryTextReadable(HWND form) {
    // No focus: a focus rectangle is no text.
    ::SetFocus(nullptr);
    DrawNow(form);
    const auto texts = InkOfEveryText(form);
    EXPECT_GE(texts.size(), 5u);
    for (const auto& [text, ink] : texts) {
        EXPECT_GT(ink.pixels, 5) << "\"" << text << "\" shows no ink";
        EXPECT_GE(ink.contrast, ReadableContrast) << "\"" << text << "\"";
    }
}

// With the light face they are made for, the About box's own colours are drawn as they are.
TEST_F(SystemColoursTest, TheAboutBoxKeepsItsOwnColoursOnTheLightFace) {
    auto form = AboutBox(toolkit, events);
    form->Show();
    HWND window = reinterpret_cast<HWND>(form->Handle());
    HWND title = reinterpret_cast<HWND>(form->ControlHandle(AboutControl::lblTitle));
    HWND description = reinterpret_cast<HWND>(form->ControlHandle(AboutControl::lblDescription));
    EXPECT_TRUE(PumpUntil([&] { return LookOf(title, RGB(64, 64, 0)).exact > 20; }, 3000))
        << "the title lost its own colour";
    EXPECT_GT(LookOf(description, RGB(0, 0, 0)).exact, 20) << "the description is not black";
    EXPECT_GT(LookOf(window, RGB(255, 255, 255)).exact, 200) << "the white line lost its colour";
    ExpectEveryTextReadable(window);
    SaveScreenshot(window, "about-light-scheme.bmp");
}

struct Scheme {
    const char* name;
    const COLORREF* colours;
};

void PrintTo(const Scheme& s, std::ostream* os) { *os << s.name; }

class ReadableTextTest : public SystemColoursTest, public testing::WithParamInterface<Scheme> {
protected:
    void SetScheme() { ASSERT_TRUE(SetSysColors(int(std::size(kIndexes)), kIndexes, GetParam().colours)); }
};

// Where a text's own colour (or the window text colour) cannot be read on the dark face, it is
// drawn in the system's text colour; the lines, which are no text, keep theirs.
TEST_P(ReadableTextTest, EveryTextOfBothFormsCanBeRead) {
    SetScheme();
    if (HasFatalFailure()) return;
    for (auto make : {MainWindowExpanded, AboutBox}) {
        auto form = make(toolkit, events);
        form->Show();
        HWND window = reinterpret_cast<HWND>(form->Handle());
        char caption[32] = "";
        GetWindowTextA(window, caption, sizeof caption);
        SCOPED_TRACE(caption);
        DrawNow(window);
        ExpectEveryTextReadable(window);
        const std::string name = std::string(caption) == "About" ? "about" : "main";
        SaveScreenshot(window, (name + "-" + GetParam().name + ".bmp").c_str());
        if (name == "about") {
            EXPECT_GT(LookOf(window, RGB(255, 255, 255)).exact, 200)
                << "the white line lost its colour";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, ReadableTextTest,
                         testing::Values(Scheme{"dark-scheme", kDark},
                                         Scheme{"dark-face-light-fields", kDarkFaceLightFields}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
