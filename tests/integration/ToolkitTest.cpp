// The Win32 forms toolkit on real windows under the test's own message loop: layout from
// twips, control states, the events each window message becomes, key preview, modal forms
// and message boxes.
#include "platform/win32/Win32Toolkit.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

#include "contract/win32/FileDialogDriver.h"
#include "platform/Twips.h"
#include "platform/win32/Win32CommonDialog.h"
#include "support/TestTime.h"

namespace {

// Offsets that do not divide into whole pixels, so summing before converting shows.
const std::vector<ControlSpec> kControls = {
    {.name = "fraList", .kind = ControlKind::Frame, .caption = "Items", .left = 82, .top = 127,
     .width = 3000, .height = 2000},
    {.name = "lblHead", .kind = ControlKind::Label, .container = "fraList",
     .caption = "Head (Path)", .left = 240, .top = 360, .width = 1800, .height = 255,
     .flags = Ctl::AlignRight},
    {.name = "lbxItems", .kind = ControlKind::ListBox, .container = "fraList", .left = 97,
     .top = 608, .width = 2700, .height = 1200, .tabIndex = 0},
    {.name = "txtName", .kind = ControlKind::TextBox, .left = 3200, .top = 300, .width = 1500,
     .height = 315, .tabIndex = 2},
    {.name = "cmdOne", .kind = ControlKind::CommandButton, .caption = "&One", .left = 3200,
     .top = 800, .width = 825, .height = 375, .tabIndex = 3, .toolTip = "Press one"},
    {.name = "cmdTwo", .kind = ControlKind::CommandButton, .caption = "\x9e\x9e\x9e", .left = 3200,
     .top = 1300, .width = 825, .height = 375, .flags = Ctl::Disabled, .tabIndex = 1,
     .fontName = "Wingdings", .fontSize = 8.25},
    {.name = "cmdHidden", .kind = ControlKind::CommandButton, .caption = "Hidden", .left = 3200,
     .top = 1800, .width = 825, .height = 375, .flags = Ctl::Invisible, .tabIndex = 4},
    {.name = "lineBottom", .kind = ControlKind::Line, .left = 75, .top = 2500, .width = 4725,
     .height = 2500, .flags = Ctl::Invisible},
    {.name = "mnuPop", .kind = ControlKind::Menu, .caption = "&Pop", .flags = Ctl::Invisible},
    {.name = "mnuFirst", .kind = ControlKind::MenuItem, .container = "mnuPop", .caption = "&First"},
    {.name = "mnuSecond", .kind = ControlKind::MenuItem, .container = "mnuPop",
     .caption = "&Second"},
};
constexpr unsigned kMainStyle =
    FormStyle::FixedSingle | FormStyle::MinButton | FormStyle::CentreScreen | FormStyle::KeyPreview;
const FormSpec kForm{.className = "QuorlinToolkitTest",
                     .caption = "Toolkit",
                     .clientWidth = 4860,
                     .clientHeight = 3750,
                     .style = kMainStyle,
                     .controls = kControls};
const FormSpec kFormWithoutPreview{.className = "QuorlinToolkitTest",
                                   .caption = "Toolkit",
                                   .clientWidth = 4860,
                                   .clientHeight = 3750,
                                   .style = kMainStyle & ~FormStyle::KeyPreview,
                                   .controls = kControls};

const std::vector<ControlSpec> kDialogControls = {
    {.name = "cmdOK", .kind = ControlKind::CommandButton, .caption = "OK", .left = 120, .top = 120,
     .width = 1260, .height = 345, .flags = Ctl::Default | Ctl::Cancel, .tabIndex = 0},
    {.name = "cmdOther", .kind = ControlKind::CommandButton, .caption = "&Other", .left = 1500,
     .top = 120, .width = 1260, .height = 345, .tabIndex = 1},
};
const FormSpec kDialog{.className = "QuorlinToolkitTestDialog",
                       .caption = "Dialog",
                       .clientWidth = 3000,
                       .clientHeight = 700,
                       .style = FormStyle::Modal,
                       .controls = kDialogControls};

// A form taller than the window it is shown in once made shorter: cmdFar, the default button,
// lies below the short window's client area.
const std::vector<ControlSpec> kTallControls = {
    {.name = "txtTop", .kind = ControlKind::TextBox, .left = 120, .top = 120, .width = 1500,
     .height = 315, .tabIndex = 0},
    {.name = "cmdNear", .kind = ControlKind::CommandButton, .caption = "&Near", .left = 120,
     .top = 600, .width = 825, .height = 375, .tabIndex = 1},
    {.name = "cmdHidden", .kind = ControlKind::CommandButton, .caption = "Hidden", .left = 1200,
     .top = 600, .width = 825, .height = 375, .flags = Ctl::Invisible, .tabIndex = 2},
    {.name = "cmdFar", .kind = ControlKind::CommandButton, .caption = "&Far", .left = 120,
     .top = 2000, .width = 825, .height = 375, .flags = Ctl::Default, .tabIndex = 3},
};
const FormSpec kTallForm{.className = "QuorlinToolkitTestTall",
                         .caption = "Tall",
                         .clientWidth = 3000,
                         .clientHeight = 2500,
                         .style = kMainStyle & ~FormStyle::KeyPreview,
                         .controls = kTallControls};

// The edit panel's shape: cmdBelow, with a tool tip, lies below the client area at start.
const std::vector<ControlSpec> kPanelControls = {
    {.name = "txtTop", .kind = ControlKind::TextBox, .left = 120, .top = 120, .width = 1500,
     .height = 315, .tabIndex = 0},
    {.name = "cmdBelow", .kind = ControlKind::CommandButton, .caption = "&Below", .left = 120,
     .top = 1500, .width = 825, .height = 375, .tabIndex = 1, .toolTip = "Down here"},
};
const FormSpec kPanelForm{.className = "QuorlinToolkitTestPanel",
                          .caption = "Panel",
                          .clientWidth = 3000,
                          .clientHeight = 1000,
                          .style = kMainStyle & ~FormStyle::KeyPreview,
                          .controls = kPanelControls};

// Records the events of a form; hooks let a test act inside them.
struct Recorder : FormEvents {
    std::vector<std::string> log;
    bool cancelUnload = false;
    std::function<void()> onLoad, onResize;
    std::function<void(const std::string&)> onClick;

    void Load() override {
        log.push_back("Load");
        if (onLoad) onLoad();
    }
    bool QueryUnload() override {
        log.push_back("QueryUnload");
        return cancelUnload;
    }
    void Click(const std::string& c) override {
        log.push_back("Click " + c);
        if (onClick) onClick(c);
    }
    // The default and cancel buttons' events; with endOnOk, Ok ends the form as by default.
    bool endOnOk = false;
    void Ok(IForm& form) override {
        log.push_back("Ok");
        if (endOnOk) FormEvents::Ok(form);
    }
    void Cancel(IForm&) override { log.push_back("Cancel"); }
    void DblClick(const std::string& c) override { log.push_back("DblClick " + c); }
    void KeyDown(int key, int shift) override {
        log.push_back("KeyDown " + std::to_string(key) + " " + std::to_string(shift));
    }
    // The characters typed, apart from the log; usesCharacters keeps them from the controls.
    std::vector<std::string> typed;
    bool usesCharacters = false;
    bool KeyPress(const std::string& c, const std::string& character, std::uint32_t) override {
        typed.push_back(c + " " + character);
        return usesCharacters;
    }
    void Resize() override {
        if (onResize) onResize();
    }
};

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

struct OwnedSearch {
    HWND owner;
    const char* windowClass;
    HWND found;
};

BOOL CALLBACK SearchOwned(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<OwnedSearch*>(lParam);
    if (GetWindow(hwnd, GW_OWNER) != search->owner ||
        _stricmp(ClassOf(hwnd).c_str(), search->windowClass) != 0)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// The first window of this thread of the given class that the owner owns.
HWND OwnedWindow(HWND owner, const char* windowClass) {
    OwnedSearch search{owner, windowClass, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), SearchOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text the form's tool-tip window shows over the control.
std::string ToolTipText(HWND tips, HWND window, HWND control) {
    char text[80] = {};
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// Runs fn once from inside whatever message loop is running when the timer fires.
std::function<void()> g_soon;
void CALLBACK SoonTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto fn = std::move(g_soon);
    g_soon = nullptr;
    fn();
}
void Soon(std::function<void()> fn) {
    g_soon = std::move(fn);
    SetTimer(nullptr, 0, 1, SoonTimer);
}

HWND AsHwnd(WindowHandle h) {
    return reinterpret_cast<HWND>(h);
}

class ToolkitTest : public testing::Test {
protected:
    Win32Toolkit toolkit{GetModuleHandleA(nullptr), "Toolkit Test"};
    Recorder events;
    std::unique_ptr<IForm> form = toolkit.CreateForm(kForm, events);

    HWND Window() const { return AsHwnd(form->Handle()); }
    HWND Control(const char* name) const { return AsHwnd(form->ControlHandle(name)); }
    double Tx() const { return toolkit.TwipsPerPixelX(); }
    double Ty() const { return toolkit.TwipsPerPixelY(); }
    // Where the control is, in pixels of the form's client area.
    RECT PlaceOf(const char* name) const {
        RECT r{};
        GetWindowRect(Control(name), &r);
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

TEST_F(ToolkitTest, ControlsAreWindowsOfTheirKindWithTheTablesSettings) {
    struct Case {
        const char* name;
        const char* windowClass;
        LONG styleSet;
        LONG styleClear;
    } cases[] = {
        {"fraList", "Button", BS_GROUPBOX | WS_VISIBLE, WS_TABSTOP},
        {"lblHead", "Static", SS_RIGHT | WS_VISIBLE, WS_TABSTOP},
        {"lbxItems", "ListBox", LBS_NOTIFY | WS_TABSTOP | WS_VISIBLE, LBS_SORT},
        {"txtName", "Edit", ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE, ES_MULTILINE},
        {"cmdOne", "Button", WS_TABSTOP | WS_VISIBLE, BS_DEFPUSHBUTTON | WS_DISABLED},
        {"cmdTwo", "Button", WS_TABSTOP | WS_DISABLED, 0},
        {"cmdHidden", "Button", WS_TABSTOP, WS_VISIBLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = Control(c.name);
        ASSERT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(GetParent(hwnd), Window());
        EXPECT_STRCASEEQ(ClassOf(hwnd).c_str(), c.windowClass);
        const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        EXPECT_EQ(style & c.styleSet, c.styleSet);
        EXPECT_EQ(style & c.styleClear, 0);
    }
    EXPECT_EQ(form->ControlHandle("lineBottom"), 0u);
    EXPECT_EQ(form->ControlHandle("mnuPop"), 0u);

    const LONG formStyle = GetWindowLongA(Window(), GWL_STYLE);
    EXPECT_EQ(formStyle & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(formStyle & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_VISIBLE), 0);
    char caption[32] = {};
    GetWindowTextA(Window(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Toolkit");
}

TEST_F(ToolkitTest, PlacesAreTwipsConvertedWithContainerOffsetsSummedFirst) {
    RECT client{};
    GetClientRect(Window(), &client);
    EXPECT_EQ(client.right, TwipsToPixels(4860, Tx()));
    EXPECT_EQ(client.bottom, TwipsToPixels(3750, Ty()));

    for (const char* name : {"fraList", "lblHead", "lbxItems", "txtName", "cmdOne"}) {
        SCOPED_TRACE(name);
        const ControlSpec& layout =
            *std::find_if(std::begin(kControls), std::end(kControls),
                          [&](const ControlSpec& c) { return c.name == std::string(name); });
        const bool inFrame = *layout.container != '\0';
        const RECT r = PlaceOf(name);
        EXPECT_EQ(r.left, TwipsToPixels((inFrame ? 82 : 0) + layout.left, Tx()));
        EXPECT_EQ(r.top, TwipsToPixels((inFrame ? 127 : 0) + layout.top, Ty()));
        EXPECT_EQ(r.right - r.left, TwipsToPixels(layout.width, Tx()));
        EXPECT_EQ(r.bottom - r.top, TwipsToPixels(layout.height, Ty()));
    }
}

TEST_F(ToolkitTest, FramesShowTheFormsBackgroundAndWhatTheyContainOnTop) {
    form->Show();
    RedrawWindow(Window(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    auto pixel = [&](int xTwips, int yTwips) {
        HDC dc = GetDC(Window());
        const COLORREF c = GetPixel(dc, TwipsToPixels(xTwips, Tx()), TwipsToPixels(yTwips, Ty()));
        ReleaseDC(Window(), dc);
        return c;
    };
    // Inside the frame below the list, where nothing covers it; then inside the empty list.
    EXPECT_EQ(pixel(82 + 1500, 127 + 1900), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixel(82 + 1500, 127 + 1500), GetSysColor(COLOR_WINDOW));
}

TEST_F(ToolkitTest, TabMovesInTabIndexOrderOverEnabledVisibleControls) {
    auto order = [&] {
        std::vector<HWND> seen{Control("lbxItems")};
        for (HWND h = GetNextDlgTabItem(Window(), seen.back(), FALSE); h != seen.front();
             h = GetNextDlgTabItem(Window(), h, FALSE)) {
            seen.push_back(h);
            if (seen.size() > 8) break;
        }
        return seen;
    };
    form->Show();
    EXPECT_EQ(order(),
              (std::vector<HWND>{Control("lbxItems"), Control("txtName"), Control("cmdOne")}));
    form->SetEnabled("cmdTwo", true);
    EXPECT_EQ(order(), (std::vector<HWND>{Control("lbxItems"), Control("cmdTwo"),
                                          Control("txtName"), Control("cmdOne")}));
}

TEST_F(ToolkitTest, TextIsMeasuredInTheFontTheListDrawsWith) {
    auto measured = [&](const std::string& text) {
        HDC dc = GetDC(Control("lbxItems"));
        HGDIOBJ old = SelectObject(
            dc, reinterpret_cast<HGDIOBJ>(form->SendToControl("lbxItems", WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(Control("lbxItems"), dc);
        return size.cx * Tx();
    };
    const std::string shortLine = "Orders (C:\\db\\orders.mdb)";
    const std::string longLine = shortLine + " and a good deal more text";
    EXPECT_GT(form->TextWidth(shortLine), 0);
    EXPECT_EQ(form->TextWidth(shortLine), measured(shortLine));
    EXPECT_EQ(form->TextWidth(longLine), measured(longLine));
    EXPECT_GT(form->TextWidth(longLine), form->TextWidth(shortLine));
    EXPECT_EQ(form->TextWidth(""), 0);

    // Every control but the one with a font of its own shares the form's font.
    for (const char* name : {"lblHead", "txtName", "cmdOne", "fraList"})
        EXPECT_EQ(form->SendToControl(name, WM_GETFONT, 0, 0),
                  form->SendToControl("lbxItems", WM_GETFONT, 0, 0))
            << name;
    LOGFONTA own{};
    GetObjectA(reinterpret_cast<HGDIOBJ>(form->SendToControl("cmdTwo", WM_GETFONT, 0, 0)), sizeof own,
               &own);
    EXPECT_STREQ(own.lfFaceName, "Wingdings");
    EXPECT_EQ(own.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(own.lfHeight, -RoundHalfEven(8.25 * 1440 / Ty() / 72));
}

TEST_F(ToolkitTest, CaptionsStatesAndToolTips) {
    EXPECT_EQ(form->Caption("fraList"), "Items");
    EXPECT_EQ(form->Caption("cmdOne"), "&One");
    EXPECT_EQ(form->Caption("mnuSecond"), "&Second");
    form->SetCaption("cmdOne", "<< &Modify");
    form->SetCaption("mnuSecond", "&Later");
    EXPECT_EQ(form->Caption("cmdOne"), "<< &Modify");
    EXPECT_EQ(form->Caption("mnuSecond"), "&Later");

    form->SetText("txtName", "C:\\db\\x.mdb");
    EXPECT_EQ(form->Text("txtName"), "C:\\db\\x.mdb");

    EXPECT_FALSE(form->Enabled("cmdTwo"));
    EXPECT_TRUE(form->Enabled("cmdOne"));
    form->SetEnabled("cmdTwo", true);
    form->SetEnabled("cmdOne", false);
    EXPECT_TRUE(IsWindowEnabled(Control("cmdTwo")));
    EXPECT_FALSE(IsWindowEnabled(Control("cmdOne")));

    // The tool tip belongs to the form and shows the table's text over its control.
    HWND tips = OwnedWindow(Window(), TOOLTIPS_CLASSA);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(ToolTipText(tips, Window(), Control("cmdOne")), "Press one");
}

// A control out of view at start gets its tip when it first comes into view, and only then:
// the window exists from the start, and its tip is there whenever it can be pointed at.
TEST_F(ToolkitTest, AControlOutOfViewAtStartGetsItsToolTipWhenFirstShown) {
    Recorder rec;
    auto panel = toolkit.CreateForm(kPanelForm, rec);
    panel->Show();
    const HWND window = AsHwnd(panel->Handle()), below = AsHwnd(panel->ControlHandle("cmdBelow"));
    ASSERT_NE(below, nullptr);
    EXPECT_FALSE(IsWindowVisible(below));
    EXPECT_EQ(OwnedWindow(window, TOOLTIPS_CLASSA), nullptr) << "a tip for a control not shown";
    for (const char* turn : {"first shown", "shown again"}) {
        SCOPED_TRACE(turn);
        panel->SetClientHeight(2500);
        EXPECT_TRUE(IsWindowVisible(below));
        const HWND tips = OwnedWindow(window, TOOLTIPS_CLASSA);
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
        EXPECT_EQ(ToolTipText(tips, window, below), "Down here");
        panel->SetClientHeight(1000);
    }
}

TEST_F(ToolkitTest, ListItemsSelectionAndHorizontalExtent) {
    for (const char* line : {"b (2)", "a (1)", "c (3)"}) form->ListAddItem("lbxItems", line);
    EXPECT_EQ(form->ListCount("lbxItems"), 3);
    EXPECT_EQ(form->ListItem("lbxItems", 1), "a (1)");  // kept in the order added
    EXPECT_EQ(form->ListItem("lbxItems", 3), "");
    EXPECT_EQ(form->ListIndex("lbxItems"), -1);
    EXPECT_EQ(form->Text("lbxItems"), "");

    form->SetListIndex("lbxItems", 2);
    EXPECT_EQ(form->ListIndex("lbxItems"), 2);
    EXPECT_EQ(form->Text("lbxItems"), "c (3)");
    form->SetListIndex("lbxItems", 7);
    EXPECT_EQ(form->ListIndex("lbxItems"), -1);
    toolkit.DoEvents();
    EXPECT_TRUE(events.log.empty());  // setting the selection is no click

    EXPECT_EQ(form->SendToControl("lbxItems", LB_GETHORIZONTALEXTENT, 0, 0), 0);
    form->SendToControl("lbxItems", LB_SETHORIZONTALEXTENT, 300, 0);
    EXPECT_EQ(form->SendToControl("lbxItems", LB_GETHORIZONTALEXTENT, 0, 0), 300);

    form->SetListIndex("lbxItems", 0);
    form->ListClear("lbxItems");
    EXPECT_EQ(form->ListCount("lbxItems"), 0);
    EXPECT_EQ(form->ListIndex("lbxItems"), -1);
    EXPECT_EQ(form->SendToControl("lbxItems", LB_GETHORIZONTALEXTENT, 0, 0), 300);
}

TEST_F(ToolkitTest, OuterHeightRoundTripsInWholePixels) {
    RECT before{};
    GetWindowRect(Window(), &before);
    EXPECT_EQ(form->Height(), RoundHalfEven((before.bottom - before.top) * Ty()));
    for (int twips : {6300, 4001, 3750}) {
        form->SetHeight(twips);
        RECT r{};
        GetWindowRect(Window(), &r);
        EXPECT_EQ(r.bottom - r.top, TwipsToPixels(twips, Ty())) << twips;
        EXPECT_EQ(r.right - r.left, before.right - before.left) << twips;
        EXPECT_EQ(form->Height(), RoundHalfEven(TwipsToPixels(twips, Ty()) * Ty())) << twips;
    }
}

TEST_F(ToolkitTest, MinimisingRaisesResizeInTheMinimisedStateAndRestoreBringsItBack) {
    const std::function<void()> ways[] = {
        [&] { form->SetWindowState(1); },
        [&] { SendMessageA(Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0); },  // the title bar's button
    };
    // As the main window does: a minimised window hides itself.
    events.onResize = [&] {
        events.log.push_back("Resize " + std::to_string(form->WindowState()));
        if (form->WindowState() == 1) form->Hide();
    };
    form->Show();
    const int height = form->Height();
    for (const auto& minimise : ways) {
        events.log.clear();
        minimise();
        toolkit.DoEvents();
        EXPECT_NE(std::find(events.log.begin(), events.log.end(), "Resize 1"), events.log.end());
        EXPECT_EQ(form->WindowState(), 1);
        EXPECT_FALSE(form->Visible());
        EXPECT_EQ(form->Height(), height);

        form->SetWindowState(0);
        form->Show();
        toolkit.DoEvents();
        EXPECT_EQ(form->WindowState(), 0);
        EXPECT_TRUE(form->Visible());
        EXPECT_EQ(form->Height(), height);
    }
}

TEST_F(ToolkitTest, UnloadAsksQueryUnloadOnceAndDestroysTheWindowUnlessCancelled) {
    for (bool closeBox : {false, true}) {
        for (bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(closeBox ? "close box" : "Unload") +
                         (cancel ? ", cancelled" : ""));
            Recorder rec;
            rec.cancelUnload = cancel;
            auto f = toolkit.CreateForm(kForm, rec);
            HWND hwnd = AsHwnd(f->Handle());
            if (closeBox)
                SendMessageA(hwnd, WM_CLOSE, 0, 0);
            else
                f->Unload();
            EXPECT_EQ(rec.log, std::vector<std::string>{"QueryUnload"});
            EXPECT_EQ(f->Unloaded(), !cancel);
            EXPECT_EQ(IsWindow(hwnd) != FALSE, cancel);
            if (!cancel) {
                f->Unload();
                EXPECT_EQ(rec.log.size(), 1u);
            }
        }
    }
}

// A message the form does not handle itself reaches its listener with both parameters as they
// were sent, signed ones included, until the listener is replaced or stopped.
TEST_F(ToolkitTest, ListenedMessagesReachTheirListenerWithTheirParameters) {
    using Heard = std::tuple<std::string, std::uintptr_t, std::intptr_t>;
    std::vector<Heard> heard;
    const UINT registered = RegisterWindowMessageA("Torvane.Quorlin.ToolkitTest");
    const auto listener = [&](const char* name) {
        return [&heard, name](std::uintptr_t w, std::intptr_t l) { heard.emplace_back(name, w, l); };
    };
    form->Listen(registered, Senders::LowerRightsToo, listener("registered"));
    form->Listen(WM_MOUSEMOVE, Senders::Equals, listener("move"));
    PostMessageA(Window(), registered, 7, -5);
    PostMessageA(Window(), WM_MOUSEMOVE, 1, MAKELPARAM(WM_LBUTTONUP, 0));
    toolkit.DoEvents();
    // Real pointer moves may come in between; the posted one must be among them.
    EXPECT_NE(std::find(heard.begin(), heard.end(), Heard{"registered", 7, -5}), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), Heard{"move", 1, WM_LBUTTONUP}), heard.end());

    heard.clear();
    form->Listen(registered, Senders::Equals, listener("replaced"));
    PostMessageA(Window(), registered, 1, 2);
    toolkit.DoEvents();
    form->Listen(registered, Senders::Equals, nullptr);
    PostMessageA(Window(), registered, 3, 4);
    toolkit.DoEvents();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), Heard{"replaced", 1, 2}), 1);
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
                            [](const Heard& h) { return std::get<0>(h) != "move" &&
                                                        std::get<0>(h) != "replaced"; }),
              0);
}

TEST_F(ToolkitTest, ButtonListAndShellMessagesBecomeEvents) {
    form->Show();
    form->ListAddItem("lbxItems", "first");
    form->ListAddItem("lbxItems", "second");
    SendMessageA(Control("cmdOne"), BM_CLICK, 0, 0);

    RECT item{};
    SendMessageA(Control("lbxItems"), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(Control("lbxItems"), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(Control("lbxItems"), WM_LBUTTONUP, 0, at);
    SendMessageA(Control("lbxItems"), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(Control("lbxItems"), WM_LBUTTONUP, 0, at);
    form->Listen(RegisterWindowMessageA("TaskbarCreated"), Senders::LowerRightsToo,
                 [&](std::uintptr_t, std::intptr_t) { events.log.push_back("TaskbarCreated"); });
    SendMessageA(Window(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    toolkit.DoEvents();

    EXPECT_EQ(form->Text("lbxItems"), "second");
    EXPECT_EQ(events.log, (std::vector<std::string>{"Click cmdOne", "Click lbxItems",
                                                    "DblClick lbxItems", "TaskbarCreated"}));
}

// Logs the key presses and the focus a control's own window procedure receives.
std::vector<std::string>* g_controlLog = nullptr;
WNDPROC g_controlProc = nullptr;
LRESULT CALLBACK LoggingControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) g_controlLog->push_back("control");
    if (msg == WM_SETFOCUS) g_controlLog->push_back("focus");
    return CallWindowProcA(g_controlProc, hwnd, msg, wParam, lParam);
}

void PostKey(HWND target, UINT message, UINT key) {
    PostMessageA(target, message, key,
                 1 | static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16);
}

TEST_F(ToolkitTest, KeyPreviewSeesEachKeyBeforeTheControlAndNeverEatsIt) {
    struct Case {
        const char* target;
        UINT message;
        UINT key;
        std::vector<BYTE> held;
        int shift;
    } cases[] = {
        {"txtName", WM_KEYDOWN, '4', {}, 0},
        {"lbxItems", WM_KEYDOWN, 'J', {VK_SHIFT, VK_CONTROL}, Shift::ShiftMask | Shift::CtrlMask},
        {"cmdOne", WM_SYSKEYDOWN, 'J', {VK_MENU}, Shift::AltMask},
    };
    g_controlLog = &events.log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        HWND target = Control(c.target);
        g_controlProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LoggingControlProc)));
        // A posted key carries no modifier state of its own; GetKeyState reads the thread's.
        BYTE keys[256] = {};
        for (BYTE k : c.held) keys[k] = 0x80;
        SetKeyboardState(keys);
        events.log.clear();
        PostKey(target, c.message, c.key);
        toolkit.DoEvents();
        BYTE none[256] = {};
        SetKeyboardState(none);
        SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_controlProc));
        EXPECT_EQ(events.log, (std::vector<std::string>{"KeyDown " + std::to_string(c.key) + " " +
                                                            std::to_string(c.shift),
                                                        "control"}));
    }
    EXPECT_EQ(form->Text("txtName"), "4");

    // Without key preview the form sees nothing and the text box gets its key all the same.
    Recorder plain;
    auto withoutPreview = toolkit.CreateForm(kFormWithoutPreview, plain);
    PostKey(AsHwnd(withoutPreview->ControlHandle("txtName")), WM_KEYDOWN, '4');
    toolkit.DoEvents();
    EXPECT_EQ(withoutPreview->Text("txtName"), "4");
    EXPECT_TRUE(plain.log.empty());
}

TEST_F(ToolkitTest, AccessKeysPressTheirButtonOnlyWithAlt) {
    form->Show();
    struct Case {
        UINT message;
        BYTE held;
        std::vector<std::string> log;
    } cases[] = {
        {WM_KEYDOWN, 0, {"KeyDown 79 0"}},
        {WM_SYSKEYDOWN, VK_MENU, {"KeyDown 79 4", "Click cmdOne"}},
    };
    for (const Case& c : cases) {
        BYTE keys[256] = {};
        keys[c.held] = 0x80;
        SetKeyboardState(keys);
        events.log.clear();
        PostKey(Control("cmdOne"), c.message, 'O');  // "&One", with the focus on it
        toolkit.DoEvents();
        BYTE none[256] = {};
        SetKeyboardState(none);
        EXPECT_EQ(events.log, c.log);
    }
}

// What a window made shorter cuts off is out of the keyboard's reach: Tab passes over it, its
// access key and Enter (for the default button) press nothing, and it gives up the focus. Its
// enabled state stays, and once the window is tall again all of it is reachable as before.
TEST_F(ToolkitTest, ControlsBelowAShortenedClientAreaAreOutOfTheKeyboardsReach) {
    Recorder rec;
    auto tall = toolkit.CreateForm(kTallForm, rec);
    HWND window = AsHwnd(tall->Handle());
    auto control = [&](const char* name) { return AsHwnd(tall->ControlHandle(name)); };
    auto press = [&](UINT message, UINT key, BYTE held) {
        BYTE keys[256] = {};
        if (held) keys[held] = 0x80;
        SetKeyboardState(keys);
        PostKey(GetFocus(), message, key);
        toolkit.DoEvents();
        BYTE none[256] = {};
        SetKeyboardState(none);
    };
    tall->Show();
    SetForegroundWindow(window);
    tall->SetFocus("cmdFar");
    const int fullHeight = tall->Height();
    const struct {
        const char* name;
        int height;  // outer, twips
        bool farReached;
    } cases[] = {
        {"short", fullHeight - 1000, false},  // the client area ends at 1500 twips
        {"tall again", fullHeight, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tall->SetHeight(c.height);
        if (!c.farReached) {
            EXPECT_EQ(tall->FocusedControl(), "txtTop") << "cmdFar kept the focus";
        }
        EXPECT_TRUE(tall->Enabled("cmdFar"));
        EXPECT_FALSE(IsWindowVisible(control("cmdHidden"))) << "the table hides it";

        tall->SetFocus("txtTop");
        std::vector<HWND> cycle{GetFocus()};
        for (int i = 0; i < 5; ++i) {
            press(WM_KEYDOWN, VK_TAB, 0);
            if (GetFocus() == cycle.front()) break;
            cycle.push_back(GetFocus());
        }
        std::vector<HWND> expected{control("txtTop"), control("cmdNear")};
        if (c.farReached) expected.push_back(control("cmdFar"));
        EXPECT_EQ(cycle, expected);

        tall->SetFocus("txtTop");
        rec.log.clear();
        press(WM_SYSKEYDOWN, 'F', VK_MENU);
        press(WM_KEYDOWN, VK_RETURN, 0);
        const std::vector<std::string> pressed{"Ok", "Ok"};
        EXPECT_EQ(rec.log, c.farReached ? pressed : std::vector<std::string>());
    }
}

// The list box's own search by first letter is what a used character must not reach.
TEST_F(ToolkitTest, KeyPressSeesEachTypedCharacterAndKeepsFromTheControlWhatTheFormUses) {
    form->ListAddItem("lbxItems", "alpha");
    form->ListAddItem("lbxItems", "beta");
    for (const bool used : {true, false}) {
        SCOPED_TRACE(used);
        events.usesCharacters = used;
        events.typed.clear();
        form->SetListIndex("lbxItems", -1);
        PostMessageA(Control("lbxItems"), WM_CHAR, 'b', 1);
        toolkit.DoEvents();
        EXPECT_EQ(events.typed, std::vector<std::string>{"lbxItems b"});
        EXPECT_EQ(form->ListIndex("lbxItems"), used ? -1 : 1);
    }

    // Without key preview the form sees no characters.
    Recorder plain;
    auto withoutPreview = toolkit.CreateForm(kFormWithoutPreview, plain);
    PostMessageA(AsHwnd(withoutPreview->ControlHandle("txtName")), WM_CHAR, 'b', 1);
    toolkit.DoEvents();
    EXPECT_TRUE(plain.typed.empty());
    EXPECT_EQ(withoutPreview->Text("txtName"), "b");
}

// A character beyond the first 65,536 comes as two WM_CHARs: the form sees it once, whole, and
// the control gets both halves or neither. A first half that comes alone goes on alone.
TEST_F(ToolkitTest, KeyPressSeesACharacterTypedAsTwoHalvesOnceAndWhole) {
    HWND box = Control("txtName");
    auto typeUnits = [&](std::initializer_list<wchar_t> units) {
        SetWindowTextW(box, L"");
        events.typed.clear();
        for (wchar_t unit : units) PostMessageW(box, WM_CHAR, unit, 1);
        toolkit.DoEvents();
        wchar_t text[8] = {};
        GetWindowTextW(box, text, 8);
        return std::wstring(text);
    };
    for (const bool used : {true, false}) {
        SCOPED_TRACE(used);
        events.usesCharacters = used;
        const std::wstring got = typeUnits({0xD83D, 0xDE00});  // U+1F600
        EXPECT_EQ(events.typed.size(), 1u);
        EXPECT_EQ(got, used ? L"" : L"\U0001F600");
    }
    events.usesCharacters = false;
    EXPECT_EQ(typeUnits({0xD83D, L'x'}), L"\xD83Dx");
    EXPECT_EQ(events.typed, std::vector<std::string>{"txtName x"});
}

TEST_F(ToolkitTest, PopupMenuRaisesTheClickOfTheChosenItemAndSaysWhetherOneWasChosen) {
    form->Show();
    // The menu's own loop takes these keys: down to the second item, then choose it.
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageA(Window(), WM_KEYDOWN, key, 1);
    EXPECT_TRUE(form->PopupMenu("mnuPop"));
    EXPECT_EQ(events.log, std::vector<std::string>{"Click mnuSecond"});

    PostMessageA(Window(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(form->PopupMenu("mnuPop"));
    EXPECT_EQ(events.log.size(), 1u);
}

TEST_F(ToolkitTest, RunShowsTheFormWithTheFirstEnabledControlFocusedUntilItIsUnloaded) {
    // Another process may take the foreground, and with it the focus, at any time: what
    // shows the first focus is the control's own WM_SETFOCUS.
    std::vector<std::string> textBoxLog;
    g_controlLog = &textBoxLog;
    g_controlProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        Control("txtName"), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LoggingControlProc)));
    bool visibleInLoad = true, visibleInLoop = false;
    events.onLoad = [&] {
        visibleInLoad = form->Visible();
        form->SetEnabled("lbxItems", false);  // first in the tab order; cmdTwo, next, is disabled
        Soon([&] {
            visibleInLoop = form->Visible();
            form->Unload();
        });
    };
    HWND hwnd = Window();
    toolkit.Run(*form);
    EXPECT_FALSE(visibleInLoad);
    EXPECT_TRUE(visibleInLoop);
    ASSERT_FALSE(textBoxLog.empty());
    EXPECT_EQ(textBoxLog.front(), "focus");
    EXPECT_EQ(events.log, (std::vector<std::string>{"Load", "QueryUnload"}));
    EXPECT_FALSE(IsWindow(hwnd));

    // Another Run in the same process, whose Load unloads its form: it ends without a loop.
    Recorder second;
    auto other = toolkit.CreateForm(kForm, second);
    second.onLoad = [&] { other->Unload(); };
    toolkit.Run(*other);
    EXPECT_TRUE(other->Unloaded());
    EXPECT_EQ(second.log, (std::vector<std::string>{"Load", "QueryUnload"}));
}

// The notification icon's messages are sent, not posted: a close inside one is handled within
// GetMessage, which must then return so that the loop sees the form is gone.
TEST_F(ToolkitTest, RunEndsWhenTheFormIsUnloadedInsideASentMessage) {
    const HWND hwnd = Window();
    const DWORD loopThread = GetCurrentThreadId();
    std::atomic<bool> returned{false}, stuck{false};
    std::thread closer;
    events.onLoad = [&] {
        Soon([&] {
            closer = std::thread([&] {
                SendMessageA(hwnd, WM_CLOSE, 0, 0);
                for (unsigned i = 0; i < TestTime::Scaled(200) && !returned; ++i) Sleep(10);
                if (!returned) {
                    // Still waiting with its form gone: wake it so the test can end.
                    stuck = true;
                    PostThreadMessageA(loopThread, WM_NULL, 0, 0);
                }
            });
        });
    };
    toolkit.Run(*form);
    returned = true;
    closer.join();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(stuck) << "the loop went on waiting after its form was destroyed";
}

TEST_F(ToolkitTest, ModalFormTakesEnterAndEscWhileItsOwnerIsDisabled) {
    struct Case {
        const char* focus;
        UINT key;
        const char* pressed;
        ModalResult result;
    } cases[] = {
        // cmdOK is both the default and the cancel button: it raises Ok, which ends the dialog.
        {"cmdOK", VK_RETURN, "Ok", ModalResult::Ok},
        {"cmdOther", VK_RETURN, "Click cmdOther", ModalResult::Closed},  // the focused button
        {"cmdOther", VK_ESCAPE, "Ok", ModalResult::Ok},  // Esc presses the cancel button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.key == VK_RETURN ? " Enter" : " Esc"));
        Recorder mainEvents, dialogEvents;
        auto mainForm = toolkit.CreateForm(kForm, mainEvents);
        auto dialog = toolkit.CreateForm(kDialog, dialogEvents);
        HWND mainWindow = AsHwnd(mainForm->Handle()), dialogWindow = AsHwnd(dialog->Handle());
        bool ownerEnabledDuring = true, ownerEnabledAfter = false;
        HWND ownerDuring = nullptr;
        ModalResult result{};
        dialogEvents.endOnOk = true;
        dialogEvents.onClick = [&](const std::string&) { dialog->Unload(); };
        dialogEvents.onLoad = [&] {
            Soon([&] {
                ownerEnabledDuring = IsWindowEnabled(mainWindow) != FALSE;
                ownerDuring = GetWindow(dialogWindow, GW_OWNER);
                dialog->SetFocus(c.focus);
                PostMessageA(AsHwnd(dialog->ControlHandle(c.focus)), WM_KEYDOWN, c.key, 1);
            });
        };
        mainEvents.onLoad = [&] {
            Soon([&] {
                result = toolkit.ShowModal(*dialog, mainForm.get());
                ownerEnabledAfter = IsWindowEnabled(mainWindow) != FALSE;
                mainForm->Unload();
            });
        };
        toolkit.Run(*mainForm);
        EXPECT_FALSE(ownerEnabledDuring);
        EXPECT_EQ(ownerDuring, mainWindow);
        EXPECT_TRUE(ownerEnabledAfter);
        EXPECT_EQ(dialogEvents.log,
                  (std::vector<std::string>{"Load", c.pressed, "QueryUnload"}));
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(dialog->Unloaded());
    }
}

// A modal form opens centred over its owner, wherever the user has moved the owner.
TEST_F(ToolkitTest, ModalFormOpensCentredOverItsOwner) {
    Recorder mainEvents, dialogEvents;
    auto mainForm = toolkit.CreateForm(kForm, mainEvents);
    auto dialog = toolkit.CreateForm(kDialog, dialogEvents);
    HWND mainWindow = AsHwnd(mainForm->Handle()), dialogWindow = AsHwnd(dialog->Handle());
    RECT owner{}, shown{};
    dialogEvents.onLoad = [&] {
        Soon([&] {
            GetWindowRect(dialogWindow, &shown);
            dialog->Unload();
        });
    };
    mainEvents.onLoad = [&] {
        Soon([&] {
            SetWindowPos(mainWindow, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            GetWindowRect(mainWindow, &owner);
            toolkit.ShowModal(*dialog, mainForm.get());
            mainForm->Unload();
        });
    };
    toolkit.Run(*mainForm);
    EXPECT_NEAR((shown.left + shown.right) / 2, (owner.left + owner.right) / 2, 1);
    EXPECT_NEAR((shown.top + shown.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
}

// What a message box showed, read by the thread that answers it.
struct SeenBox {
    std::string title, text;
    HWND owner = nullptr;
    bool yes = false, no = false, ok = false;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM found) {
    if (ClassOf(hwnd) != "#32770") return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

// Waits for the message box of the given thread, reads it and presses the button.
std::thread AnswerBox(DWORD threadId, int button, SeenBox& seen) {
    return std::thread([=, &seen] {
        HWND box = nullptr;
        for (int i = 0; i < 2500 && !box; ++i) {
            EnumThreadWindows(threadId, FindBox, reinterpret_cast<LPARAM>(&box));
            if (!box) Sleep(2);
        }
        if (!box) return;
        char buffer[256] = {};
        GetWindowTextA(box, buffer, sizeof buffer);
        seen.title = buffer;
        GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
        seen.text = buffer;
        seen.owner = GetWindow(box, GW_OWNER);
        seen.yes = GetDlgItem(box, IDYES) != nullptr;
        seen.no = GetDlgItem(box, IDNO) != nullptr;
        seen.ok = GetDlgItem(box, IDOK) != nullptr;
        PostMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
    });
}

TEST_F(ToolkitTest, MessageBoxIsOwnedByTheRunningFormAndAnswersWithTheButtonPressed) {
    struct Case {
        const char* title;
        unsigned style;
        int answer;
        const char* titleSeen;
        bool yesNo;
    } cases[] = {
        {"Please confirm", Mb::YesNo | Mb::Question, Mb::IdNo, "Please confirm", true},
        {"Please confirm", Mb::YesNo | Mb::Exclamation, Mb::IdYes, "Please confirm", true},
        {"", Mb::OkOnly | Mb::Critical, Mb::IdOk, "Toolkit Test", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Recorder rec;
        auto f = toolkit.CreateForm(kForm, rec);
        SeenBox seen;
        int result = 0;
        rec.onLoad = [&] {
            Soon([&] {
                f->Hide();  // a form hidden in the notification area still owns its boxes
                std::thread answer = AnswerBox(GetCurrentThreadId(), c.answer, seen);
                result = toolkit.MsgBox("Error #: (5)\r\nAccess denied", c.style, c.title);
                answer.join();
                f->Unload();
            });
        };
        toolkit.Run(*f);
        EXPECT_EQ(result, c.answer);
        EXPECT_EQ(seen.title, c.titleSeen);
        EXPECT_EQ(seen.text, "Error #: (5)\r\nAccess denied");
        EXPECT_EQ(seen.owner, AsHwnd(f->Handle()));
        EXPECT_EQ(seen.yes, c.yesNo);
        EXPECT_EQ(seen.no, c.yesNo);
        EXPECT_EQ(seen.ok, !c.yesNo);
    }
}

// A close requested while a box is up waits until the handler that showed the box has returned
// to the loop; the box comes forward meanwhile.
TEST_F(ToolkitTest, ACloseUnderAMessageBoxWaitsForTheHandlerBelowIt) {
    for (bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "Unload from a timer");
        Recorder rec;
        auto f = toolkit.CreateForm(kForm, rec);
        HWND hwnd = AsHwnd(f->Handle());
        bool unloadedWhenBoxReturned = true;
        rec.onLoad = [&] {
            Soon([&] {
                SeenBox seen;
                const DWORD thread = GetCurrentThreadId();
                std::thread answer([&, thread] {
                    HWND box = nullptr;
                    for (int i = 0; i < 2500 && !box; ++i) {
                        EnumThreadWindows(thread, FindBox, reinterpret_cast<LPARAM>(&box));
                        if (!box) Sleep(2);
                    }
                    if (!box) return;
                    if (closeBox) PostMessageA(hwnd, WM_CLOSE, 0, 0);
                    Sleep(200);
                    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                });
                // The box's own loop runs the timer, as it would the icon's menu.
                if (!closeBox) Soon([&] { f->Unload(); });
                toolkit.MsgBox("Name not Found in Current Key", Mb::OkOnly, "Registry Collection");
                answer.join();
                unloadedWhenBoxReturned = f->Unloaded();
                rec.log.push_back("handler returns");
            });
        };
        toolkit.Run(*f);
        EXPECT_FALSE(unloadedWhenBoxReturned);
        EXPECT_EQ(rec.log, (std::vector<std::string>{"Load", "handler returns", "QueryUnload"}));
        EXPECT_FALSE(IsWindow(hwnd));
    }
}

// The system's file dialog counts as a box: the window under it, which owns it, stays until
// the handler that showed the dialog has returned.
TEST_F(ToolkitTest, ACloseUnderTheFileDialogWaitsForTheHandlerThatShowedIt) {
    const char* const caption = "Toolkit Test Open";
    // The dialog moves the current directory to the folder it showed.
    char startDirectory[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, startDirectory);
    Win32CommonDialog dialogs(toolkit.Modal());
    HWND hwnd = Window();
    bool unloadedWhenDialogReturned = true;
    events.onLoad = [&] {
        Soon([&] {
            std::thread answer([&] {
                HWND dialog = nullptr;
                for (int i = 0; i < 2500 && !dialog; ++i) {
                    dialog = FindWindowA("#32770", caption);
                    if (!dialog) Sleep(2);
                }
                if (!dialog) return;
                PostMessageA(hwnd, WM_CLOSE, 0, 0);
                Sleep(200);
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            });
            FileDialogRequest request;
            request.owner = form->Handle();
            request.fileBuffer.assign(260, '\0');
            request.titleBuffer.assign(260, '\0');
            request.title = caption;
            const FileDialogAnswer answered = dialogs.ShowOpen(request);
            answer.join();
            EXPECT_EQ(answered.result, 0);
            unloadedWhenDialogReturned = form->Unloaded();
            events.log.push_back("handler returns");
        });
    };
    toolkit.Run(*form);
    SetCurrentDirectoryA(startDirectory);
    EXPECT_FALSE(unloadedWhenDialogReturned);
    EXPECT_EQ(events.log, (std::vector<std::string>{"Load", "handler returns", "QueryUnload"}));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(toolkit.ModalActive());
}

// A log-off never waits for the program; when it goes ahead the window closes as by its close
// box, and when it is called off nothing happens.
TEST_F(ToolkitTest, ALogOffIsNeverRefusedAndClosesTheWindowWhenItHappens) {
    form->Show();
    EXPECT_EQ(SendMessageA(Window(), WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageA(Window(), WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(form->Unloaded());
    EXPECT_TRUE(events.log.empty());
    SendMessageA(Window(), WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(form->Unloaded());
    EXPECT_EQ(events.log, std::vector<std::string>{"QueryUnload"});
}

const std::vector<ControlSpec> kDrawnControls = {
    {.name = "lblBold", .kind = ControlKind::Label, .caption = "Bold", .left = 120, .top = 120,
     .width = 1800, .height = 255, .fontBold = true, .rgbColour = 0x800000},
    {.name = "lblPlain", .kind = ControlKind::Label, .caption = "Plain", .left = 120, .top = 480,
     .width = 1800, .height = 255},
    {.name = "picIcon", .kind = ControlKind::PictureBox, .left = 2400, .top = 120, .width = 120,
     .height = 120},
    {.name = "linThick", .kind = ControlKind::Line, .left = 0, .top = 1500, .width = 3000,
     .height = 1500, .rgbColour = 0x00FF00, .lineWidth = 3},
};
const FormSpec kDrawnForm{.className = "QuorlinToolkitTestDrawn",
                          .caption = "Drawn",
                          .clientWidth = 3000,
                          .clientHeight = 2000,
                          .style = FormStyle::FixedSingle,
                          .controls = kDrawnControls};

LONG FontWeight(HWND control) {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font.lfWeight;
}

TEST_F(ToolkitTest, BoldAndColouredLabelsThickLinesAndAPictureSizedToItsIcon) {
    Recorder rec;
    auto drawn = toolkit.CreateForm(kDrawnForm, rec);
    HWND window = AsHwnd(drawn->Handle());
    HWND bold = AsHwnd(drawn->ControlHandle("lblBold"));
    HWND plain = AsHwnd(drawn->ControlHandle("lblPlain"));
    EXPECT_EQ(FontWeight(bold), FW_BOLD);
    EXPECT_EQ(FontWeight(plain), FW_NORMAL);

    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(bold));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 128));
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(plain));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT)) << "the default colour";
    DeleteDC(dc);

    HICON icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    drawn->SetPicture("picIcon", reinterpret_cast<WindowHandle>(icon));
    RECT picture{};
    GetWindowRect(AsHwnd(drawn->ControlHandle("picIcon")), &picture);
    EXPECT_EQ(picture.right - picture.left, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(picture.bottom - picture.top, GetSystemMetrics(SM_CYICON));

    drawn->Show();
    UpdateWindow(window);
    const int y = TwipsToPixels(1500, Ty());
    HDC screen = GetDC(window);
    std::vector<COLORREF> column;
    for (int dy = -3; dy <= 3; ++dy) column.push_back(GetPixel(screen, 40, y + dy));
    ReleaseDC(window, screen);
    EXPECT_EQ(std::count(column.begin(), column.end(), RGB(0, 255, 0)), 3)
        << "a line three pixels wide in its own colour";
}

}  // namespace
