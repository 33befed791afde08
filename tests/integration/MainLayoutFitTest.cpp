// Every caption of the main window fits its control: each label, button and frame, measured
// in the font the control itself draws with, on the real controls, at the screen densities
// users run (a form laid out as the toolkit does at that density).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ButtonCaptionInk.h"
#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "platform/Twips.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Handles.h"

namespace {

struct Quiet : FormEvents {};

// The caption as the control shows it: an access key's "&" is not drawn.
std::string Shown(const std::string& caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

// Selects the control's own font into a device context of it for as long as it lives.
class ControlDC {
public:
    explicit ControlDC(HWND control)
        : m_dc(control), m_font(m_dc.Get(), reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0))) {}
    HDC Get() const { return m_dc.Get(); }

private:
    WindowDC m_dc;          // released last,
    SelectedObject m_font;  // after the font it held is taken out again
};

// Where a label draws its caption: wrapped at its width, a word wider than that sticking out.
RECT LabelText(HWND label, const std::string& caption, int width) {
    ControlDC dc(label);
    RECT text{0, 0, width, 0};
    DrawTextA(dc.Get(), caption.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK);
    return text;
}

int LineHeight(HWND control) {
    ControlDC dc(control);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.Get(), &metrics);
    return metrics.tmHeight;
}

SIZE TextSize(HWND control, const std::string& text) {
    ControlDC dc(control);
    SIZE size{};
    GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

int ContainerLeft(const FormSpec& layout, const ControlSpec& control) {
    for (const ControlSpec& c : layout.controls)
        if (*control.container && std::string(c.name) == control.container)
            return ContainerLeft(layout, c) + c.left;
    return 0;
}

std::string Describe(const RECT& r) {
    return "ink (" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

RECT PlaceOn(const IForm& form, const char* name) {
    RECT r{};
    HWND control = reinterpret_cast<HWND>(form.ControlHandle(name));
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, reinterpret_cast<HWND>(form.Handle()), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class MainLayoutFitTest : public testing::TestWithParam<int> {
protected:
    MainLayoutFitTest() {
        display.instance = GetModuleHandleA(nullptr);
        display.appTitle = "Quorlin";
        display.pixelsPerInchY = GetParam();
        display.twipsPerPixelX = display.twipsPerPixelY = 1440.0 / GetParam();
    }
    Win32Display display;
    ModalState modal;
    Quiet events;
};

TEST_P(MainLayoutFitTest, EveryCaptionFitsItsControlInTheControlsOwnFont) {
    Win32Form form(display, modal, MainLayout(), events);
    const FormSpec& layout = MainLayout();
    // A button's face lies inside its raised edge.
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    for (const ControlSpec& c : layout.controls) {
        if (!*c.caption) continue;
        HWND control = reinterpret_cast<HWND>(form.ControlHandle(c.name));
        if (!control) continue;  // menus
        const std::string caption = form.Caption(c.name);
        SCOPED_TRACE(std::string(c.name) + " \"" + Shown(caption) + "\" at " +
                     std::to_string(GetParam()) + " dpi");
        RECT client{};
        GetClientRect(control, &client);
        switch (c.kind) {
        case ControlKind::Label: {
            const RECT text = LabelText(control, caption, client.right);
            EXPECT_LE(text.right, client.right) << "a word sticks out";
            EXPECT_LE(text.bottom, client.bottom) << "lines below the label";
            // The text keeps the edge it is aligned to in the layout (in pixels, the
            // container's place and the label's own summed, then its width added), unless its
            // caption would reach over its frame's edge: then it starts just inside the edge.
            const RECT place = PlaceOn(form, c.name);
            const double twips = display.twipsPerPixelX;
            const int left = TwipsToPixels(ContainerLeft(layout, c) + c.left, twips);
            const int right = left + TwipsToPixels(c.width, twips);
            const int insideFrame = PlaceOn(form, c.container).left + GetSystemMetrics(SM_CXEDGE);
            if (!(c.flags & Ctl::AlignRight)) {
                EXPECT_EQ(place.left, left);
            } else if (place.right != right) {
                EXPECT_TRUE(place.right > right && place.left == insideFrame)
                    << "from " << place.left << " to " << place.right << ", laid out to " << right;
            }
            break;
        }
        case ControlKind::CommandButton: {
            // What the button itself paints for its caption, where it lies.
            const CaptionInk drawn = InkOfCaption(control);
            const RECT ink = drawn.Bounds();
            const std::string seen = Describe(ink) + "\n" + drawn.Picture();
            EXPECT_LT(ink.left, ink.right) << "the caption leaves no ink";
            EXPECT_GE(ink.left, edgeX) << seen;
            EXPECT_LE(ink.right, client.right - edgeX) << seen;
            EXPECT_GE(ink.top, edgeY) << seen;
            EXPECT_LE(ink.bottom, client.bottom - edgeY) << seen;
            break;
        }
        case ControlKind::Frame: {
            // The caption sits in the top border, set in from both corners.
            const int line = LineHeight(control);
            EXPECT_LE(TextSize(control, Shown(caption)).cx, client.right - 2 * line);
            EXPECT_LE(line, client.bottom);
            break;
        }
        default:
            ADD_FAILURE() << "a caption on a control of an unchecked kind";
        }
    }
}

// A label paints all of its place: none reaches into another control (the list's top border,
// say) or over an edge of the frame it lies in, in either window.
TEST_P(MainLayoutFitTest, NoLabelPaintsOverAnotherControl) {
    const FormSpec about = AboutLayout("About Quorlin");
    for (const FormSpec* layout : {&MainLayout(), &about}) {
        Win32Form form(display, modal, *layout, events);
        const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
        for (std::size_t i = 0; i < layout->controls.size(); ++i) {
            const ControlSpec& label = layout->controls[i];
            if (label.kind != ControlKind::Label) continue;
            SCOPED_TRACE(std::string(label.name) + " at " + std::to_string(GetParam()) + " dpi");
            const RECT place = PlaceOn(form, label.name);
            for (std::size_t j = 0; j < layout->controls.size(); ++j) {
                const ControlSpec& other = layout->controls[j];
                if (j == i || !form.ControlHandle(other.name)) continue;
                const RECT them = PlaceOn(form, other.name);
                if (other.kind == ControlKind::Frame && std::string(other.name) == label.container) {
                    EXPECT_GE(place.left, them.left + edgeX) << "over the left edge of " << other.name;
                    EXPECT_LE(place.right, them.right - edgeX) << "over the right edge of " << other.name;
                    EXPECT_LE(place.bottom, them.bottom - edgeY) << "over the bottom of " << other.name;
                } else if (other.kind != ControlKind::Frame) {
                    RECT overlap{};
                    EXPECT_FALSE(IntersectRect(&overlap, &place, &them)) << "into " << other.name;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, MainLayoutFitTest, testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
