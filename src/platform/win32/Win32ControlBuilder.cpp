#include "platform/win32/Win32ControlBuilder.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/AccessibleName.h"
#include "platform/AppError.h"
#include "platform/Twips.h"
#include "platform/win32/Win32Controls.h"
#include "platform/win32/Win32Text.h"

namespace {
RECT PlaceInParent(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// A label paints its whole place, so it must not reach over the edges of the frame it lies in
// nor into another control, as the layout's values (rounded at the density) or a label widened
// to its caption may: it is moved in from a frame's side edge (its text stays whole) and cut
// back where it meets another control.
void KeepLabelsClear(const Win32ControlSet& set) {
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    for (const Win32Control& label : set.controls) {
        if (!label.hwnd || label.layout->kind != ControlKind::Label) continue;
        RECT place = PlaceInParent(label.hwnd);
        for (const Win32Control& frame : set.controls) {
            if (!frame.hwnd || frame.layout->kind != ControlKind::Frame ||
                std::strcmp(frame.layout->name, label.layout->container) != 0)
                continue;
            const RECT inside = PlaceInParent(frame.hwnd);
            OffsetRect(&place, std::max(0L, inside.left + edgeX - place.left), 0);
            OffsetRect(&place, std::min(0L, inside.right - edgeX - place.right), 0);
            place.left = std::max(place.left, inside.left + edgeX);
            place.bottom = std::min(place.bottom, inside.bottom - edgeY);
        }
        for (const Win32Control& other : set.controls) {
            RECT them{}, overlap{};
            if (!other.hwnd || &other == &label || other.layout->kind == ControlKind::Frame) continue;
            them = PlaceInParent(other.hwnd);
            if (!IntersectRect(&overlap, &place, &them)) continue;
            const bool across = overlap.bottom - overlap.top <= overlap.right - overlap.left;
            if (across && them.top > place.top)
                place.bottom = them.top;
            else if (across)
                place.top = them.bottom;
            else if (them.left > place.left)
                place.right = them.left;
            else
                place.left = them.right;
        }
        SetWindowPos(label.hwnd, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The font a control draws with at the display's density: the form's, or one of its own that
// the set keeps.
HFONT FontFor(Win32ControlSet& set, const ControlSpec& layout, const Win32Display& display) {
    std::unique_ptr<Win32Font> own = OwnFontOf(layout, display.pixelsPerInchY);
    if (!own) return set.formFont->Handle();
    set.ownFonts.push_back(std::move(own));
    return set.ownFonts.back()->Handle();
}

// A control's place in pixels of the form's client area: its containers' places and its own
// summed in twips, then converted.
RECT PlaceOf(const FormSpec& form, const ControlSpec& layout, const Win32Display& display) {
    const POINT at = ContainerOffset(form, layout);
    const int x = TwipsToPixels(at.x + layout.left, display.twipsPerPixelX);
    const int y = TwipsToPixels(at.y + layout.top, display.twipsPerPixelY);
    return {x, y, x + TwipsToPixels(layout.width, display.twipsPerPixelX),
            y + TwipsToPixels(layout.height, display.twipsPerPixelY)};
}

class Builder {
public:
    Builder(HWND window, const FormSpec& layout, const Win32Display& display)
        : m_window(window), m_spec(layout), m_display(display) {}

    Win32ControlSet Build() {
        m_set.formFont =
            std::make_unique<Win32Font>(FormFontName, FormFontPoints, m_display.pixelsPerInchY);
        CreateControls();
        KeepLabelsClear(m_set);
        CreateMenuItems();
        OrderControls();
        return std::move(m_set);
    }

private:
    void CreateControls() {
        m_set.controls.reserve(m_spec.controls.size());
        for (std::size_t i = 0; i < m_spec.controls.size(); ++i) {
            const ControlSpec& layout = m_spec.controls[i];
            if (!m_set.byName.emplace(layout.name, i).second)
                throw std::logic_error(std::string("two controls named ") + layout.name);
            Win32Control c;
            c.layout = &layout;
            c.id = Win32ControlSet::FirstId + static_cast<UINT>(i);
            c.caption = layout.caption;
            c.enabled = !(layout.flags & Ctl::Disabled);
            if (layout.kind == ControlKind::Menu) {
                c.ownedMenu = OwnedMenu(CreatePopupMenu());
                c.menu = c.ownedMenu.Get();
            }

            const ControlWindow window = WindowFor(layout);
            if (window.className) {
                const bool hasText = layout.kind != ControlKind::PictureBox;
                const RECT place = PlaceOf(m_spec, layout, m_display);
                const int x = place.left, y = place.top;
                const int width = place.right - place.left, height = place.bottom - place.top;
                const auto id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id));
                // A symbol font's caption is the font's codes, not text of the code page.
                const std::wstring text = IsSymbolFont(layout.fontName)
                                              ? SymbolFontText(layout.caption)
                                              : WideText(layout.caption);
                c.hwnd = CreateWindowExW(0, WideText(window.className).c_str(),
                                         hasText ? text.c_str() : nullptr, window.style, x, y,
                                         width, height, m_window, id, m_display.instance, nullptr);
                if (!c.hwnd)
                    throw AppError(static_cast<std::int32_t>(GetLastError()), m_display.appTitle,
                                   std::string("Unable to create the control ") + layout.name);
                ::SendMessageA(c.hwnd, WM_SETFONT,
                               reinterpret_cast<WPARAM>(FontFor(m_set, layout, m_display)), FALSE);
            }
            m_set.controls.push_back(std::move(c));
        }
    }

    // Items go in after every menu exists, wherever the table lists them.
    void CreateMenuItems() {
        for (Win32Control& item : m_set.controls) {
            if (item.layout->kind != ControlKind::MenuItem) continue;
            Win32Control* menu = m_set.Find(item.layout->container);
            if (!menu || menu->layout->kind != ControlKind::Menu)
                throw std::logic_error(std::string("no menu named ") + item.layout->container);
            item.menu = menu->menu;
            if (item.layout->flags & Ctl::Invisible) continue;
            AppendMenuW(item.menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.id,
                        WideText(item.layout->caption).c_str());
        }
    }

    // The dialog keys move the focus in z-order, so the focusable controls go on top in tab
    // order. Below them the other controls, and at the bottom the frames, inner frames above
    // outer ones: frames clip the controls above them, so what they contain paints over them.
    // A label that names a control goes just before it: screen readers take a control's name
    // from the label before it, and the label's access key moves the focus to the control.
    void OrderControls() {
        std::vector<const Win32Control*> order;
        for (const Win32Control& c : m_set.controls)
            if (c.hwnd) order.push_back(&c);
        auto rank = [&](const Win32Control* c) {
            if (c->layout->kind == ControlKind::Frame) return 2;
            return (TakesFocus(c->layout->kind) && c->layout->tabIndex >= 0) ? 0 : 1;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](const Win32Control* a, const Win32Control* b) {
                             if (rank(a) != rank(b)) return rank(a) < rank(b);
                             if (rank(a) == 0) return a->layout->tabIndex < b->layout->tabIndex;
                             if (rank(a) == 2)
                                 return ContainerDepth(m_spec, *a->layout) >
                                        ContainerDepth(m_spec, *b->layout);
                             return false;
                         });
        std::vector<const Win32Control*> labels;
        for (const Win32Control* c : order)
            if (const ControlSpec* label = NamingLabel(m_spec, *c->layout))
                labels.push_back(m_set.Find(label->name));
        HWND after = HWND_TOP;
        auto place = [&](const Win32Control* c) {
            SetWindowPos(c->hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = c->hwnd;
        };
        for (const Win32Control* c : order) {
            if (std::find(labels.begin(), labels.end(), c) != labels.end()) continue;
            if (const ControlSpec* label = NamingLabel(m_spec, *c->layout))
                place(m_set.Find(label->name));
            place(c);
        }
    }

    HWND m_window;
    const FormSpec& m_spec;
    const Win32Display& m_display;
    Win32ControlSet m_set;
};
}  // namespace

// The names Windows cannot find by itself are a name of the layout's own and the tool tip as
// the description.
void DescribeControl(Win32ControlSet& set, Win32Control& c, HWND window,
                     const Win32Display& display) {
    c.described = true;
    if (!c.hwnd) return;
    if (*c.layout->toolTip) {
        if (!set.tips)
            set.tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                       WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                       display.instance, nullptr);
        // The version-2 size is accepted by every version of the common controls.
        const std::wstring tip = WideText(c.layout->toolTip);
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(c.hwnd);
        tool.lpszText = const_cast<wchar_t*>(tip.c_str());
        ::SendMessageW(set.tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    if (!*c.layout->accessibleName && !*c.layout->toolTip) return;
    if (!set.accessibleNames) set.accessibleNames = std::make_unique<Win32AccessibleNames>();
    set.accessibleNames->Set(c.hwnd, c.layout->accessibleName, c.layout->toolTip);
}

Win32Control* Win32ControlSet::Find(const std::string& name) {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : &controls[it->second];
}

const Win32Control* Win32ControlSet::ById(UINT id) const {
    if (id < FirstId || id - FirstId >= controls.size()) return nullptr;
    return &controls[id - FirstId];
}

Win32ControlSet BuildControls(HWND window, const FormSpec& layout, const Win32Display& display) {
    return Builder(window, layout, display).Build();
}

void LayOutControls(Win32ControlSet& set, const FormSpec& layout, const Win32Display& display) {
    // Kept until every control has let go of them.
    const std::unique_ptr<Win32Font> oldFormFont = std::move(set.formFont);
    const std::vector<std::unique_ptr<Win32Font>> oldOwnFonts = std::move(set.ownFonts);
    set.ownFonts.clear();
    set.formFont =
        std::make_unique<Win32Font>(FormFontName, FormFontPoints, display.pixelsPerInchY);
    for (const Win32Control& c : set.controls) {
        if (!c.hwnd) continue;
        const RECT place = PlaceOf(layout, *c.layout, display);
        // A picture box takes the size of its icon, as it did when it was made.
        const UINT keepSize = c.layout->kind == ControlKind::PictureBox ? SWP_NOSIZE : 0;
        SetWindowPos(c.hwnd, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
        ::SendMessageA(c.hwnd, WM_SETFONT,
                       reinterpret_cast<WPARAM>(FontFor(set, *c.layout, display)), TRUE);
    }
    KeepLabelsClear(set);
}
