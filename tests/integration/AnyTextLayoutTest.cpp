// The windows hold their captions in every language at every density users run: each caption
// drawn whole inside its control, no control over another or past the window's edge, on the
// real controls in Wine's real fonts. The main window collapsed and expanded and the About box,
// made at each density and moved there from 96 dots per inch; in English nothing moves.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ButtonCaptionInk.h"
#include "app/MainControls.h"
#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "platform/Twips.h"
#include "platform/UiText.h"
#include "platform/portable/BuiltTextTables.h"
#include "platform/win32/Win32Font.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"
#include "res/version.h"

namespace {

// A stand-in for the longest language: each text about 40 % longer, its letters accented,
// its access key kept, in brackets that show where a cut would fall.
std::string Longer(const std::string& english) {
    static const std::wstring plain = L"aeiouncyAEIOUNCY";
    static const std::wstring accented = L"\u00e1\u00e9\u00ed\u00f6\u00fc\u00f1\u00e7\u00fd"
                                         L"\u00c1\u00c9\u00cd\u00d6\u00dc\u00d1\u00c7\u00dd";
    std::wstring text = L"[";
    for (wchar_t c : WideText(english)) {
        const std::size_t at = plain.find(c);
        text += at == std::wstring::npos ? c : accented[at];
    }
    const std::size_t extra = static_cast<std::size_t>(std::ceil(english.size() * 0.4));
    text += L" " + std::wstring(extra > 3 ? extra - 3 : 1, L'!') + L"]";
    return ProgramText(text);
}

// The catalogue's text (UTF-8) in this process's code page, as the program would have it.
std::string InThisCodePage(const std::string& utf8) {
    std::wstring wide(utf8.size() + 1, L'\0');
    wide.resize(std::size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()),
                                                wide.data(), int(wide.size()))));
    return ProgramText(wide);
}

std::string Same(const std::string& text) { return text; }

// Every language the windows are checked in: the program's own tables in it, and what the
// test makes of their texts.
struct Shown {
    const char* name;
    LanguageId id;
    std::string (*text)(const std::string& shown);
};
const Shown Languages[] = {{"English", Language::English, Same},
                              {"German", Language::German, InThisCodePage},
                              {"the pseudo-language", Language::Pseudo, InThisCodePage},
                              {"longer English", Language::English, Longer}};

// The texts the About box is given when it loads, in the language shown.
std::vector<std::pair<const char*, std::string>> AboutTexts() {
    const std::string& description = UiText(IDS_ABOUT_DESCRIPTION);
    return {
        {AboutControl::lblTitle, QUORLIN_TITLE},
        {AboutControl::lblVersion, UiText(IDS_ABOUT_VERSION, {"2", "0", "7"})},
        {AboutControl::lblDescription, description.empty() ? QUORLIN_DESCRIPTION : description},
        {AboutControl::lblDisclaimer, QUORLIN_COPYRIGHT "\r\n" QUORLIN_TRADEMARKS},
    };
}

// A table with its captions in the language; the texts live as long as the holder.
struct TableIn {
    FormSpec table;
    std::deque<std::string> texts;

    TableIn(const FormSpec& english, const Shown& language) : table(english) {
        table.caption = language.text(english.caption);
        for (ControlSpec& c : table.controls)
            if (*c.caption && !IsSymbolFont(c.fontName))
                c.caption = texts.emplace_back(language.text(c.caption)).c_str();
    }
};

struct Quiet : FormEvents {};

RECT PlaceOn(const Win32Form& form, const ControlSpec& c) {
    RECT r{};
    GetWindowRect(reinterpret_cast<HWND>(form.ControlHandle(c.name)), &r);
    MapWindowPoints(nullptr, form.Window(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

const ControlSpec* Row(const FormSpec& table, const char* name) {
    for (const ControlSpec& c : table.controls)
        if (std::string(c.name) == name) return &c;
    return nullptr;
}

// The row's place in pixels as the table gives it.
RECT TablePlace(const FormSpec& table, const ControlSpec& c, double tpp) {
    int x = c.left, y = c.top;
    for (const ControlSpec* in = Row(table, c.container); in; in = Row(table, in->container)) {
        x += in->left;
        y += in->top;
    }
    const int left = TwipsToPixels(x, tpp), top = TwipsToPixels(y, tpp);
    return {left, top, left + TwipsToPixels(c.width, tpp), top + TwipsToPixels(c.height, tpp)};
}

bool Inside(const FormSpec& table, const ControlSpec& c, const char* container) {
    for (const ControlSpec* in = Row(table, c.container); in; in = Row(table, in->container))
        if (std::string(in->name) == container) return true;
    return false;
}

// Where the control draws its caption, in its own font, measured as it lays it out.
class ControlDC {
public:
    explicit ControlDC(HWND control)
        : m_dc(control),
          m_font(m_dc.Get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))) {}
    HDC Get() const { return m_dc.Get(); }

private:
    WindowDC m_dc;
    SelectedObject m_font;
};

std::wstring TextOf(HWND control) {
    std::wstring text(std::size_t(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(control, text.data(), int(text.size()))));
    return text;
}

void ExpectCaptionWhole(const ControlSpec& c, HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    const std::wstring text = TextOf(control);
    if (text.empty()) return;
    ControlDC dc(control);
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    switch (c.kind) {
    case ControlKind::Label: {
        RECT drawn{0, 0, client.right, 0};
        DrawTextW(dc.Get(), text.c_str(), -1, &drawn, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
        EXPECT_LE(drawn.right, client.right) << "cut at the right";
        EXPECT_LE(drawn.bottom, client.bottom) << "lines below the label";
        break;
    }
    case ControlKind::CommandButton: {
        // The caption's ink alone, without a focus rectangle drawn around it.
        SetFocus(nullptr);
        const CaptionInk ink = InkOfCaption(control);
        const RECT r = ink.Bounds();
        EXPECT_LT(r.left, r.right) << "no ink";
        EXPECT_GE(r.left, edgeX) << Describe(r) << "\n" << ink.Picture();
        EXPECT_LE(r.right, client.right - edgeX) << Describe(r) << "\n" << ink.Picture();
        EXPECT_GE(r.top, edgeY) << Describe(r);
        EXPECT_LE(r.bottom, client.bottom - edgeY) << Describe(r);
        break;
    }
    case ControlKind::CheckBox: {
        // After the box, and not cut at the control's right: a blank column is left there.
        const CaptionInk ink = InkOfCaption(control);
        const RECT r = ink.Bounds();
        EXPECT_LT(r.left, r.right) << "no ink";
        EXPECT_LT(r.right, client.right) << Describe(r) << "\n" << ink.Picture();
        EXPECT_LE(r.bottom, client.bottom) << Describe(r);
        break;
    }
    case ControlKind::Frame: {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.Get(), &metrics);
        RECT drawn{};
        DrawTextW(dc.Get(), text.c_str(), -1, &drawn, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_LE(drawn.right, client.right - 2 * metrics.tmHeight) << "past the frame's corner";
        break;
    }
    default:
        ADD_FAILURE() << "a caption on a control of an unchecked kind";
    }
}

struct Window {
    const char* name;
    FormSpec (*table)();
    bool expanded;
    bool about;
};
// The program has no check box yet: a row of one, with a button after it, in a frame.
FormSpec CheckBoxRow() {
    using K = ControlKind;
    return {.className = "QuorlinCheckBoxRow",
            .caption = "Options",
            .clientWidth = 2820,
            .clientHeight = 900,
            .style = FormStyle::Modal,
            .controls = {
                {.name = "fraLog", .kind = K::Frame, .caption = "Log", .left = 60, .top = 60,
                 .width = 2640, .height = 780},
                {.name = "chkKeepLog", .kind = K::CheckBox, .container = "fraLog",
                 .caption = "&Keep a log", .left = 120, .top = 300, .width = 1200, .height = 255,
                 .tabIndex = 0},
                {.name = "cmdFolder", .kind = K::CommandButton, .container = "fraLog",
                 .caption = "&Folder...", .left = 1440, .top = 240, .width = 1020, .height = 375,
                 .tabIndex = 1},
            }};
}

const Window Windows[] = {
    {"main window", [] { return MainLayout(); }, false, false},
    {"main window expanded", [] { return MainLayout(); }, true, false},
    {"About box", [] { return AboutLayout(UiText(IDS_ABOUT_CAPTION, {QUORLIN_TITLE})); }, false,
     true},
    {"check box row", CheckBoxRow, false, false},
};

class AnyTextLayoutTest : public testing::TestWithParam<int> {
protected:
    AnyTextLayoutTest() {
        display.instance = GetModuleHandleA(nullptr);
        display.appTitle = QUORLIN_TITLE;
    }

    // The window in the language at the density: made there, or made at 96 and moved there.
    std::unique_ptr<Win32Form> Make(const Window& w, const FormSpec& table, const Shown& l,
                                    bool moved) {
        display.SetPixelsPerInch(moved ? 96 : GetParam(), moved ? 96 : GetParam());
        auto form = std::make_unique<Win32Form>(display, modal, table, events);
        if (w.about)
            for (const auto& [control, text] : AboutTexts()) form->SetCaption(control, l.text(text));
        if (moved) {
            // The system suggests the client area scaled, in the frame it has (Wine's frames
            // keep their size).
            RECT r{}, client{};
            GetWindowRect(form->Window(), &r);
            GetClientRect(form->Window(), &client);
            r.right += MulDiv(client.right, GetParam(), 96) - client.right;
            r.bottom += MulDiv(client.bottom, GetParam(), 96) - client.bottom;
            SendMessageW(form->Window(), WM_DPICHANGED, MAKEWPARAM(GetParam(), GetParam()),
                         reinterpret_cast<LPARAM>(&r));
        }
        if (w.expanded) form->SetHeight(ExpandedHeight);
        return form;
    }

    Win32Display display;
    ModalState modal;
    Quiet events;
};

TEST_P(AnyTextLayoutTest, EveryCaptionIsWholeAndNoControlOverlapsAnotherOrTheWindowsEdge) {
    const double tpp = 1440.0 / GetParam();
    for (const Window& w : Windows)
        for (const Shown& language : Languages)
            for (bool moved : {false, true}) {
                SCOPED_TRACE(std::string(w.name) + " in " + language.name + " at " +
                             std::to_string(GetParam()) + " dpi" + (moved ? ", moved there" : ""));
                const TextsInLanguage shown(BuiltTexts(), language.id);
                const FormSpec english = w.table();
                const TableIn in(english, language);
                const FormSpec& table = in.table;
                const auto form = Make(w, table, language, moved);
                RECT client{};
                GetClientRect(form->Window(), &client);
                for (const ControlSpec& c : table.controls) {
                    HWND control = reinterpret_cast<HWND>(form->ControlHandle(c.name));
                    if (!control) continue;  // lines and menus
                    SCOPED_TRACE(c.name);
                    const RECT place = PlaceOn(*form, c);
                    if (*c.caption || c.kind == ControlKind::Label)
                        ExpectCaptionWhole(c, control);
                    // Within the window: across always, down where the window shows it.
                    EXPECT_GE(place.left, 0);
                    EXPECT_LE(place.right, client.right) << "past the window's edge";
                    if (place.top < client.bottom) {
                        EXPECT_LE(place.bottom, client.bottom) << "past the window's bottom";
                    }
                    for (const ControlSpec& other : table.controls) {
                        if (&other == &c || !form->ControlHandle(other.name)) continue;
                        const RECT them = PlaceOn(*form, other);
                        RECT overlap{};
                        if (Inside(table, c, other.name)) {
                            EXPECT_TRUE(IntersectRect(&overlap, &place, &them) &&
                                        EqualRect(&overlap, &place))
                                << "out of " << other.name << " " << Describe(them) << ": "
                                << Describe(place);
                            continue;
                        }
                        if (Inside(table, other, c.name)) continue;
                        // What the table itself lays over another stays so (the browse button
                        // overlaps its text box by a twip's rounding).
                        const RECT a = TablePlace(table, c, tpp), b = TablePlace(table, other, tpp);
                        if (IntersectRect(&overlap, &a, &b)) continue;
                        EXPECT_FALSE(IntersectRect(&overlap, &place, &them))
                            << "over " << other.name << ": " << Describe(place) << " and "
                            << Describe(them);
                    }
                    // In English the table holds: every control but a label (which may grow
                    // into the free room beside it) where the table puts it.
                    if (language.text == Same && c.kind != ControlKind::Label &&
                        c.kind != ControlKind::PictureBox) {
                        const RECT expected = TablePlace(table, c, tpp);
                        EXPECT_TRUE(EqualRect(&place, &expected))
                            << Describe(place) << " for " << Describe(expected);
                    }
                }
                if (language.text == Same && !w.expanded) {
                    EXPECT_EQ(client.right, TwipsToPixels(table.clientWidth, tpp));
                    EXPECT_EQ(client.bottom, TwipsToPixels(table.clientHeight, tpp));
                }
            }
}

INSTANTIATE_TEST_SUITE_P(Dpi, AnyTextLayoutTest, testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
