// A form whose window goes to a monitor of another density: WM_DPICHANGED, as the system sends
// it, must leave the window at the rectangle it suggests and every control at its table's place
// and in its font at the new density, as if the form had been made there.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "platform/Twips.h"
#include "platform/win32/Win32Form.h"

namespace {

struct Counting : FormEvents {
    int dpiChanges = 0;
    void DpiChanged() override { ++dpiChanges; }
};

// The dialog font and the Wingdings of the browse button are 8 and 8.25 points.
int FontHeight(const ControlSpec& c, int dpi) {
    return -RoundHalfEven((*c.fontName ? c.fontSize : 8) * dpi / 72.0);
}

int ContainerOffset(const FormSpec& layout, const ControlSpec& control, bool x) {
    for (const ControlSpec& c : layout.controls)
        if (*control.container && std::string(c.name) == control.container)
            return ContainerOffset(layout, c, x) + (x ? c.left : c.top);
    return 0;
}

struct Density {
    const char* form;
    const FormSpec& (*layout)();
};

void PrintTo(const Density& d, std::ostream* os) { *os << d.form; }

const FormSpec& About() {
    static const FormSpec layout = AboutLayout("About Quorlin");
    return layout;
}

class DpiChangeTest : public testing::TestWithParam<Density> {
protected:
    DpiChangeTest() {
        display.instance = GetModuleHandleA(nullptr);
        display.appTitle = "Quorlin";
    }
    Win32Display display;  // 96 dpi, as the screen at start
    ModalState modal;
    Counting events;
};

TEST_P(DpiChangeTest, EveryControlIsLaidOutAgainAtTheNewDensity) {
    const FormSpec& layout = GetParam().layout();
    Win32Form form(display, modal, layout, events);
    HWND window = form.Window();
    RECT start{};
    GetWindowRect(window, &start);

    int changes = 0;
    for (int dpi : {144, 192, 120, 96}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        const double tpp = 1440.0 / dpi;
        // The system keeps the frame's look; a rectangle of an odd size to show that the
        // window takes it as it is.
        RECT suggested{start.left + 7, start.top + 5, 0, 0};
        suggested.right = suggested.left + TwipsToPixels(layout.clientWidth, tpp) + 9;
        suggested.bottom = suggested.top + TwipsToPixels(layout.clientHeight, tpp) + 31;
        SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));

        RECT now{};
        GetWindowRect(window, &now);
        EXPECT_TRUE(EqualRect(&now, &suggested)) << "the window is not at the suggested place";
        EXPECT_EQ(form.TwipsPerPixelX(), tpp);
        EXPECT_EQ(form.TwipsPerPixelY(), tpp);
        EXPECT_EQ(events.dpiChanges, ++changes);

        for (const ControlSpec& c : layout.controls) {
            HWND control = reinterpret_cast<HWND>(form.ControlHandle(c.name));
            if (!control) continue;  // lines and menus
            SCOPED_TRACE(c.name);
            RECT place{};
            GetWindowRect(control, &place);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
            const int left = TwipsToPixels(ContainerOffset(layout, c, true) + c.left, tpp);
            const int top = TwipsToPixels(ContainerOffset(layout, c, false) + c.top, tpp);
            const int width = TwipsToPixels(c.width, tpp), height = TwipsToPixels(c.height, tpp);
            EXPECT_EQ(place.top, top);
            if (c.kind == ControlKind::PictureBox) {
                EXPECT_EQ(place.left, left);
                continue;  // it takes the size of its icon
            }
            // A label may grow away from its aligned edge to show its caption, and gives way
            // where it would paint over another control (MainLayoutFitTest checks both).
            if (c.kind == ControlKind::Label) {
                if (!(c.flags & Ctl::AlignRight)) {
                    EXPECT_EQ(place.left, left);
                }
                EXPECT_LE(place.bottom, top + height);
            } else {
                EXPECT_EQ(place.left, left);
                EXPECT_EQ(place.right, left + width);
                EXPECT_EQ(place.bottom, top + height);
            }

            LOGFONTA font{};
            ASSERT_TRUE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)),
                                   sizeof font, &font));
            EXPECT_EQ(font.lfHeight, FontHeight(c, dpi));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, DpiChangeTest,
                         testing::Values(Density{"Main", MainLayout}, Density{"About", About}),
                         [](const auto& info) { return std::string(info.param.form); });

}  // namespace
