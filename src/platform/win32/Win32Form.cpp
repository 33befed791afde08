#include "platform/win32/Win32Form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/AccessKey.h"
#include "platform/AppError.h"
#include "platform/Twips.h"
#include "platform/win32/Win32CaptionRoom.h"
#include "platform/win32/Win32Colours.h"
#include "platform/win32/Win32Controls.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32MessageFilter.h"
#include "platform/win32/Win32Text.h"

namespace {
constexpr int OutOfMemory = 7;

DWORD WindowStyle(unsigned style) {
    if (style & FormStyle::Modal) return WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD s = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    if (!(style & FormStyle::FixedSingle)) s |= WS_THICKFRAME;
    if (style & FormStyle::MinButton) s |= WS_MINIMIZEBOX;
    if (style & FormStyle::MaxButton) s |= WS_MAXIMIZEBOX;
    return s;
}

DWORD WindowExStyle(unsigned style) {
    return (style & FormStyle::Modal) ? WS_EX_DLGMODALFRAME : 0;
}

std::wstring WideWindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

int KeyShiftState() {
    return (GetKeyState(VK_SHIFT) < 0 ? Shift::ShiftMask : 0) |
           (GetKeyState(VK_CONTROL) < 0 ? Shift::CtrlMask : 0) |
           (GetKeyState(VK_MENU) < 0 ? Shift::AltMask : 0);
}

bool EnabledAndVisible(HWND hwnd) {
    return hwnd && IsWindowEnabled(hwnd) && IsWindowVisible(hwnd);
}

// The pixels of an icon's picture (its mask holds two pictures' height where it has no colour).
SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {};
    BITMAP bitmap{};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    const SIZE size{bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return size;
}

// The kinds whose caption the layout is fitted to.
bool ShowsCaption(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::Frame ||
           kind == ControlKind::CommandButton || kind == ControlKind::CheckBox;
}

// The kinds whose text lies on the form's own background, not on a face or field of theirs.
bool DrawsOnTheFace(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::Frame ||
           kind == ControlKind::CheckBox;
}
}  // namespace

Win32Form::Win32Form(const Win32Display& display, ModalState& modal, const FormSpec& layout,
                     FormEvents& events)
    : m_display(display), m_spec(layout), m_events(events), m_lifetime(modal, events) {
    m_fitted = Fitted();
    HINSTANCE instance = display.instance;
    HICON smallIcon = nullptr;
    if (layout.iconId) {
        m_icon = LoadIconA(instance, MAKEINTRESOURCEA(layout.iconId));
        smallIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(layout.iconId),
                                                  IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    }
    RegisterWindowClass(m_icon, smallIcon);

    // Without WS_CLIPCHILDREN: the form paints the inside of its frames, which do not.
    const DWORD style = WindowStyle(layout.style);
    const DWORD exStyle = WindowExStyle(layout.style);
    RECT outer{0, 0, TwipsToPixels(m_fitted.clientWidth, display.twipsPerPixelX),
               TwipsToPixels(m_fitted.clientHeight, display.twipsPerPixelY)};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
    if (layout.style & (FormStyle::CentreScreen | FormStyle::Modal)) {
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        x = work.left + (work.right - work.left - width) / 2;
        y = work.top + (work.bottom - work.top - height) / 2;
    }
    // WM_NCCREATE stores this form in the window and sets m_hwnd.
    CreateWindowExW(exStyle, WideText(layout.className).c_str(), WideText(layout.caption).c_str(),
                    style, x, y, width, height, nullptr, nullptr, instance, this);
    if (!m_hwnd)
        throw AppError(static_cast<std::int32_t>(GetLastError()), display.appTitle,
                       std::string("Unable to create the window ") + layout.className);
    if (m_icon) ::SendMessageA(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    if (smallIcon)
        ::SendMessageA(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    try {
        m_controls = BuildControls(m_hwnd, m_fitted, display);
    } catch (...) {
        Destroy();  // the destructor will not run
        throw;
    }
    ShowControlsInView();
    m_created = true;
}

Win32Form::~Win32Form() {
    Destroy();
}

void Win32Form::Destroy() {
    if (m_measureDc) {
        m_measuring = 1;
        EndTextMeasuring();
    }
    if (IsWindow(m_hwnd)) {
        // Gone without an unload: no more events reach this object.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
}

// The window went to a monitor of another density (or that monitor's scaling changed): it
// takes the rectangle the system suggests, and every control, font and line is laid out again
// from the table at the new density.
void Win32Form::OnDpiChanged(UINT dpiX, UINT dpiY, const RECT& suggested) {
    if (!dpiX || !dpiY) return;
    m_display.SetPixelsPerInch(dpiX, dpiY);
    const bool wasWider = m_fitted.clientWidth != m_spec.clientWidth;
    const bool wasHigher = m_fitted.clientHeight != m_spec.clientHeight;
    Refit(Fitted());
    LayOutControls(m_controls, m_fitted, m_display);
    for (Win32Control& c : m_controls.controls)
        if (c.picture) ShowPicture(c);
    if (m_measureDc) SelectObject(m_measureDc, m_controls.formFont->Handle());
    SetWindowPos(m_hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The suggestion scales the window as it was; captions grown past the table, at this
    // density or the last, size it again.
    SizeClientArea(wasWider || m_fitted.clientWidth != m_spec.clientWidth,
                   wasHigher || m_fitted.clientHeight != m_spec.clientHeight);
    // The same size sends no WM_SIZE, yet the controls in view may have changed.
    ShowControlsInView();
    InvalidateRect(m_hwnd, nullptr, TRUE);
    if (m_created) m_events.DpiChanged();
}

// The table fitted to the captions at the form's density: those of the controls' windows
// once they exist, the table's before.
FormSpec Win32Form::Fitted() const {
    return FitToCaptions(m_spec, m_display, [&](const ControlSpec& row) {
        auto at = m_controls.byName.find(row.name);
        if (at != m_controls.byName.end() && m_controls.controls[at->second].hwnd)
            return WideWindowText(m_controls.controls[at->second].hwnd);
        return IsSymbolFont(row.fontName) ? SymbolFontText(row.caption) : WideText(row.caption);
    });
}

void Win32Form::Refit(const FormSpec& fitted) {
    m_fitted.clientWidth = fitted.clientWidth;
    m_fitted.clientHeight = fitted.clientHeight;
    std::copy(fitted.controls.begin(), fitted.controls.end(), m_fitted.controls.begin());
}

// The client area given the fitted table's width or height, the frame kept.
void Win32Form::SizeClientArea(bool width, bool height) {
    if (!width && !height) return;
    RECT outer{}, client{};
    GetWindowRect(m_hwnd, &outer);
    GetClientRect(m_hwnd, &client);
    const double tx = m_display.twipsPerPixelX, ty = m_display.twipsPerPixelY;
    const int w = width ? TwipsToPixels(m_fitted.clientWidth, tx) : client.right;
    const int h = height ? TwipsToPixels(m_fitted.clientHeight, ty) : client.bottom;
    SetWindowPos(m_hwnd, nullptr, 0, 0, outer.right - outer.left + w - client.right,
                 outer.bottom - outer.top + h - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// One window class per layout table, all with the procedure below. Another toolkit in the same
// process may have registered it already: that one serves.
void Win32Form::RegisterWindowClass(HICON icon, HICON smallIcon) const {
    const std::wstring className = WideText(m_spec.className);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = m_display.instance;
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className.c_str();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw AppError(static_cast<std::int32_t>(GetLastError()), m_display.appTitle,
                       std::string("Unable to register the window class ") + m_spec.className);
}

Win32Form* Win32Form::FromWindow(HWND window) {
    // Only windows of the forms' classes carry a form; others use the slot for their own ends.
    if (!window ||
        reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC)) != WindowProc)
        return nullptr;
    return reinterpret_cast<Win32Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* form =
            static_cast<Win32Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // No exception may unwind through user32.
    try {
        return form->HandleMessage(msg, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT Win32Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) ShowControlsInView();
        if (m_created) m_events.Resize();
        return 0;
    case WM_CLOSE:
        Unload();
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(LOWORD(wParam), HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;  // the program never holds up a log-off
    case WM_ENDSESSION:
        // The process ends after this returns. Unless a box is up (then nothing is released
        // under it), the window closes as its close box would, taking the icon with it.
        if (wParam) Unload();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) RememberFocus();
        break;
    case WM_SYSCOMMAND:
        // Minimised, the window may stay the active one with the focus on nothing.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) RememberFocus();
        break;
    case WM_SETFOCUS:
        FocusRememberedControl();
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_SYSCOLORCHANGE:
        OnSysColourChange();
        return 0;
    case DM_GETDEFID:
        // Enter presses the button that has the focus, else the default button if it is shown.
        if (const Win32Control* c = FocusedButton()) return MAKELRESULT(c->id, DC_HASDEFID);
        if (const Win32Control* c = WithFlag(Ctl::Default); c && IsWindowVisible(c->hwnd))
            return MAKELRESULT(c->id, DC_HASDEFID);
        return 0;
    case WM_DESTROY:
        m_lifetime.Ended();
        // A form can be destroyed inside a sent message (the notification icon's, say), which
        // the loop's GetMessage handles without returning: wake it so that it sees the form is
        // gone.
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        break;
    default:
        if (const auto it = m_listeners.find(msg); it != m_listeners.end()) {
            // A copy: the listener may replace or stop itself.
            const MessageHeard heard = it->second;
            heard(static_cast<std::uintptr_t>(wParam), static_cast<std::intptr_t>(lParam));
            return 0;
        }
        break;
    }
    return DefWindowProcW(m_hwnd, msg, wParam, lParam);
}

void Win32Form::OnCommand(UINT id, UINT code, HWND from) {
    if (id == IDCANCEL && !from) {  // Esc
        const Win32Control* cancel = WithFlag(Ctl::Cancel);
        if (cancel && EnabledAndVisible(cancel->hwnd)) RaiseClick(m_events, *this, *cancel->layout);
        return;
    }
    const Win32Control* c = m_controls.ById(id);
    if (!c) return;
    const std::string name = c->layout->name;
    switch (EventOf(c->layout->kind, code)) {
    case ControlEvent::Click:
        RaiseClick(m_events, *this, *c->layout);
        break;
    case ControlEvent::DblClick:
        m_events.DblClick(name);
        break;
    case ControlEvent::None:
        break;
    }
}

// Labels, frames' captions and check boxes draw their text on the form's background: in a
// colour of their own where the layout gives one, else in the window text colour (the system's
// default for them), either of them only where it can be read on that background.
LRESULT Win32Form::OnControlColour(HDC dc, HWND control) {
    const Win32Control* c = m_controls.ById(static_cast<UINT>(GetDlgCtrlID(control)));
    if (!c || c->hwnd != control || !DrawsOnTheFace(c->layout->kind))
        return DefWindowProcW(m_hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(control));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF wanted = DrawnColour(ColourOf(*c->layout, HighContrastOn()), COLOR_WINDOWTEXT);
    SetTextColor(dc, static_cast<COLORREF>(ReadableTextColour(
                         static_cast<std::int32_t>(wanted), static_cast<std::int32_t>(face),
                         static_cast<std::int32_t>(GetSysColor(COLOR_BTNTEXT)))));
    SetBkColor(dc, face);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// The system colours changed (a theme, high contrast): only top-level windows hear it, so the
// controls are told, and everything is drawn again in the new colours.
void Win32Form::OnSysColourChange() {
    for (const Win32Control& c : m_controls.controls)
        if (c.hwnd) ::SendMessageA(c.hwnd, WM_SYSCOLORCHANGE, 0, 0);
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Win32Form::OnPaint() {
    PaintDC dc(m_hwnd);
    const double tx = m_display.twipsPerPixelX, ty = m_display.twipsPerPixelY;
    const bool highContrast = HighContrastOn();
    for (const Win32Control& c : m_controls.controls) {
        const ControlSpec& s = *c.layout;
        if (s.kind != ControlKind::Line || (s.flags & Ctl::Invisible)) continue;
        const COLORREF colour = DrawnColour(ColourOf(s, highContrast), COLOR_WINDOWTEXT);
        OwnedGdiObject<HPEN> pen(CreatePen(PS_SOLID, std::max(1, s.lineWidth), colour));
        SelectedObject selected(dc.Get(), pen.Get());
        const POINT at = ContainerOffset(m_fitted, s);
        MoveToEx(dc.Get(), TwipsToPixels(at.x + s.left, tx), TwipsToPixels(at.y + s.top, ty),
                 nullptr);
        LineTo(dc.Get(), TwipsToPixels(at.x + s.width, tx), TwipsToPixels(at.y + s.height, ty));
    }
}

bool Win32Form::Open() {
    m_lifetime.Open();
    // Handlers catch their own errors; one that still escapes must not end the program.
    try {
        m_events.Load();
    } catch (...) {
    }
    CarryOutHeldClose();
    if (Unloaded()) return false;
    Show();
    FocusFirstControl();
    return true;
}

void Win32Form::CarryOutHeldClose() {
    if (const auto held = m_lifetime.HeldCloseDue()) EndModal(*held);
}

void Win32Form::PreviewKey(int keyCode) {
    if (m_spec.style & FormStyle::KeyPreview) m_events.KeyDown(keyCode, KeyShiftState());
}

bool Win32Form::PreviewCharacter(HWND control, const std::string& character, DWORD time) {
    if (!(m_spec.style & FormStyle::KeyPreview)) return false;
    const Win32Control* c = m_controls.ById(static_cast<UINT>(GetDlgCtrlID(control)));
    if (!c || c->hwnd != control) return false;
    return m_events.KeyPress(c->layout->name, character, time);
}

bool Win32Form::PreviewAccessKey(char key) {
    const char wanted = AccessKeyOf(std::string("&") + key);
    if (!wanted) return false;
    // The controls in window order, which is the focus order; a label's key leads to the
    // control after it.
    std::vector<HWND> reached;
    bool afterLabel = false;
    for (HWND c = GetWindow(m_hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const Win32Control* control = m_controls.ById(static_cast<UINT>(GetDlgCtrlID(c)));
        if (!control || control->hwnd != c) continue;
        const ControlKind kind = control->layout->kind;
        const bool keyed = AccessKeyOf(ProgramText(WideWindowText(c))) == wanted;
        if (kind == ControlKind::Label) {
            afterLabel = keyed;
            continue;
        }
        if (TakesFocus(kind) && (keyed || afterLabel) && EnabledAndVisible(c))
            reached.push_back(c);
        afterLabel = false;
    }
    if (reached.size() < 2) return false;
    const auto at = std::find(reached.begin(), reached.end(), GetFocus());
    ::SetFocus(at == reached.end() || at + 1 == reached.end() ? reached.front() : *(at + 1));
    return true;
}

// A control that lies wholly outside the client area (below a window made shorter) is hidden,
// so that the keyboard cannot reach what nobody sees: the dialog keys pass over hidden
// controls for Tab, access keys and Enter, and a hidden control gives up the focus. It shows
// again once the window is large enough to show it. Controls the table makes invisible stay so.
// A control gets its tip and names when it is first in view.
void Win32Form::ShowControlsInView() {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    for (Win32Control& c : m_controls.controls) {
        if (!c.hwnd || (c.layout->flags & Ctl::Invisible)) continue;
        RECT place{}, shown{};
        GetWindowRect(c.hwnd, &place);
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&place), 2);
        const bool inView = IntersectRect(&shown, &place, &client) != FALSE;
        const bool visible = (GetWindowLongA(c.hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
        if (inView != visible) ShowWindow(c.hwnd, inView ? SW_SHOWNA : SW_HIDE);
        if (inView && !c.described) DescribeControl(m_controls, c, m_hwnd, m_display);
    }
}

void Win32Form::RememberFocus() {
    HWND focus = GetFocus();
    if (IsChild(m_hwnd, focus)) m_lastFocus = focus;
}

// Back to the control that had the focus when the form was last active or minimised.
void Win32Form::FocusRememberedControl() {
    if (IsChild(m_hwnd, m_lastFocus) && EnabledAndVisible(m_lastFocus))
        ::SetFocus(m_lastFocus);
    else
        FocusFirstControl();
}

// A window that was active while hidden or minimised (its icon's menu makes it so) is not
// activated again when it shows: the focus stays on the window itself, where no key does
// anything, unless it is given back here.
void Win32Form::ReturnFocus() {
    if (GetActiveWindow() != m_hwnd || !IsWindowVisible(m_hwnd) || IsIconic(m_hwnd)) return;
    HWND focus = GetFocus();
    if (!IsChild(m_hwnd, focus) || !EnabledAndVisible(focus)) FocusRememberedControl();
}

void Win32Form::FocusFirstControl() {
    const Win32Control* first = nullptr;
    for (const Win32Control& c : m_controls.controls)
        if (TakesFocus(c.layout->kind) && c.layout->tabIndex >= 0 && EnabledAndVisible(c.hwnd) &&
            (!first || c.layout->tabIndex < first->layout->tabIndex))
            first = &c;
    if (first) ::SetFocus(first->hwnd);
}

void Win32Form::SetModalOwner(HWND owner) {
    m_modalOwner = owner;
    SetWindowLongPtrW(m_hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    CentreOver(owner);
}

// A modal form opens centred over the window it belongs to, kept inside the work area; over a
// hidden or minimised owner it stays centred on the screen.
void Win32Form::CentreOver(HWND owner) {
    if (!owner || !IsWindowVisible(owner) || IsIconic(owner)) return;
    RECT over{}, own{}, work{};
    GetWindowRect(owner, &over);
    GetWindowRect(m_hwnd, &own);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const LONG width = own.right - own.left, height = own.bottom - own.top;
    const LONG x = over.left + (over.right - over.left - width) / 2;
    const LONG y = over.top + (over.bottom - over.top - height) / 2;
    SetWindowPos(m_hwnd, nullptr, std::clamp(x, work.left, std::max(work.left, work.right - width)),
                 std::clamp(y, work.top, std::max(work.top, work.bottom - height)), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Win32Control& Win32Form::Find(const std::string& name) {
    Win32Control* c = m_controls.Find(name);
    if (!c) throw std::logic_error("no control named " + name);
    return *c;
}

const Win32Control& Win32Form::Find(const std::string& name) const {
    return const_cast<Win32Form*>(this)->Find(name);
}

HWND Win32Form::ListWindow(const std::string& list) const {
    const Win32Control& c = Find(list);
    if (c.layout->kind != ControlKind::ListBox) throw std::logic_error(list + " is not a list box");
    return c.hwnd;
}

// The control with the focus, or while the form is inactive the one that will get it back.
HWND Win32Form::ActiveControl() const {
    HWND focus = GetFocus();
    return IsChild(m_hwnd, focus) ? focus : m_lastFocus;
}

const Win32Control* Win32Form::FocusedButton() const {
    HWND focus = ActiveControl();
    if (!focus) return nullptr;
    const Win32Control* c = m_controls.ById(static_cast<UINT>(GetDlgCtrlID(focus)));
    return c && c->hwnd == focus && c->layout->kind == ControlKind::CommandButton ? c : nullptr;
}

const Win32Control* Win32Form::WithFlag(unsigned flag) const {
    for (const Win32Control& c : m_controls.controls)
        if (c.layout->kind == ControlKind::CommandButton && (c.layout->flags & flag)) return &c;
    return nullptr;
}

bool Win32Form::Enabled(const std::string& control) const {
    const Win32Control& c = Find(control);
    return c.hwnd ? IsWindowEnabled(c.hwnd) != FALSE : c.enabled;
}

void Win32Form::SetEnabled(const std::string& control, bool enabled) {
    Win32Control& c = Find(control);
    if (c.hwnd) {
        EnableWindow(c.hwnd, enabled);
        return;
    }
    c.enabled = enabled;
    if (c.layout->kind == ControlKind::MenuItem)
        EnableMenuItem(c.menu, c.id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

std::string Win32Form::Caption(const std::string& control) const {
    const Win32Control& c = Find(control);
    if (c.hwnd && IsSymbolFont(c.layout->fontName)) return SymbolFontCodes(WideWindowText(c.hwnd));
    return c.hwnd ? ProgramText(WideWindowText(c.hwnd)) : c.caption;
}

void Win32Form::SetCaption(const std::string& control, const std::string& caption) {
    Win32Control& c = Find(control);
    if (c.hwnd) {
        SetWindowTextW(c.hwnd, IsSymbolFont(c.layout->fontName) ? SymbolFontText(caption).c_str()
                                                                : WideText(caption).c_str());
        if (ShowsCaption(c.layout->kind)) FitCaptionsAgain();
        return;
    }
    c.caption = caption;
    if (c.layout->kind == ControlKind::MenuItem)
        ModifyMenuW(c.menu, c.id, MF_BYCOMMAND | MF_STRING | (c.enabled ? MF_ENABLED : MF_GRAYED),
                    c.id, WideText(caption).c_str());
}

// A caption changed: where the places it needs differ from the ones the controls have, the
// form is laid out again (and sized again where the client area changes).
void Win32Form::FitCaptionsAgain() {
    const FormSpec fitted = Fitted();
    bool moved = false;
    for (std::size_t i = 0; i < fitted.controls.size() && !moved; ++i) {
        const ControlSpec &a = fitted.controls[i], &b = m_fitted.controls[i];
        moved = a.left != b.left || a.top != b.top || a.width != b.width || a.height != b.height;
    }
    const bool width = fitted.clientWidth != m_fitted.clientWidth;
    const bool height = fitted.clientHeight != m_fitted.clientHeight;
    if (!moved && !width && !height) return;
    Refit(fitted);
    LayOutControls(m_controls, m_fitted, m_display);
    SizeClientArea(width, height);
    ShowControlsInView();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

std::string Win32Form::Text(const std::string& control) const {
    if (Find(control).layout->kind == ControlKind::ListBox)
        return ListItem(control, ListIndex(control));
    return Caption(control);
}

void Win32Form::SetText(const std::string& control, const std::string& text) {
    SetCaption(control, text);
}

void Win32Form::SetFocus(const std::string& control) {
    if (HWND hwnd = Find(control).hwnd) ::SetFocus(hwnd);
}

std::string Win32Form::FocusedControl() const {
    HWND focus = GetFocus();
    if (!IsChild(m_hwnd, focus)) return {};
    const Win32Control* c = m_controls.ById(static_cast<UINT>(GetDlgCtrlID(focus)));
    return c && c->hwnd == focus ? c->layout->name : std::string();
}

bool Win32Form::Checked(const std::string& control) const {
    HWND hwnd = Find(control).hwnd;
    return hwnd && ::SendMessageA(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Form::SetChecked(const std::string& control, bool checked) {
    if (HWND hwnd = Find(control).hwnd)
        ::SendMessageA(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32Form::SetPicture(const std::string& control, WindowHandle icon) {
    Win32Control& c = Find(control);
    c.picture = reinterpret_cast<HICON>(icon);
    ShowPicture(c);
}

// A picture box shows its icon at the system's icon size at the form's density (32 pixels at
// 96 dpi, 48 at 144): the icon itself where it has that size, else a copy made again from the
// icon's resource where it has one. The box takes the size of the picture.
void Win32Form::ShowPicture(Win32Control& c) {
    if (!c.hwnd) return;
    // The system's icon size is the one for the screen's density; the form's may differ.
    WindowDC screen(nullptr);
    const double screenX = 1440.0 / GetDeviceCaps(screen.Get(), LOGPIXELSX);
    const double screenY = 1440.0 / GetDeviceCaps(screen.Get(), LOGPIXELSY);
    const int width = RoundHalfEven(GetSystemMetrics(SM_CXICON) * screenX / m_display.twipsPerPixelX);
    const int height = RoundHalfEven(GetSystemMetrics(SM_CYICON) * screenY / m_display.twipsPerPixelY);
    HANDLE copy = nullptr;
    const SIZE own = c.picture ? IconSize(c.picture) : SIZE{};
    if (c.picture && (own.cx != width || own.cy != height)) {
        copy = CopyImage(c.picture, IMAGE_ICON, width, height, LR_COPYFROMRESOURCE);
        if (!copy) copy = CopyImage(c.picture, IMAGE_ICON, width, height, 0);
    }
    OwnedIcon shown(static_cast<HICON>(copy));
    ::SendMessageA(c.hwnd, STM_SETICON,
                   reinterpret_cast<WPARAM>(shown.Get() ? shown.Get() : c.picture), 0);
    // The box no longer shows the copy it had, which goes now.
    c.shownPicture = std::move(shown);
}

void Win32Form::SetIcon(WindowHandle icon) {
    m_icon = reinterpret_cast<HICON>(icon);
    ::SendMessageA(m_hwnd, WM_SETICON, ICON_BIG, static_cast<LPARAM>(icon));
    ::SendMessageA(m_hwnd, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon));
}

WindowHandle Win32Form::ControlHandle(const std::string& control) const {
    return reinterpret_cast<WindowHandle>(Find(control).hwnd);
}

std::intptr_t Win32Form::SendToControl(const std::string& control, unsigned msg,
                                     std::uintptr_t wParam, std::intptr_t lParam) {
    HWND hwnd = Find(control).hwnd;
    return hwnd ? ::SendMessageA(hwnd, msg, wParam, lParam) : 0;
}

void Win32Form::ListClear(const std::string& list) {
    ::SendMessageA(ListWindow(list), LB_RESETCONTENT, 0, 0);
}

void Win32Form::ListAddItem(const std::string& list, const std::string& line) {
    const std::wstring wide = WideText(line);
    const LRESULT r =
        ::SendMessageW(ListWindow(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    if (r == LB_ERR || r == LB_ERRSPACE)
        throw AppError(OutOfMemory, m_display.appTitle, "Out of memory");
}

void Win32Form::ListInsertItem(const std::string& list, int index, const std::string& line) {
    const std::wstring wide = WideText(line);
    const LRESULT r = ::SendMessageW(ListWindow(list), LB_INSERTSTRING, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(wide.c_str()));
    if (r == LB_ERR || r == LB_ERRSPACE)
        throw AppError(OutOfMemory, m_display.appTitle, "Out of memory");
}

void Win32Form::ListRemoveItem(const std::string& list, int index) {
    ::SendMessageA(ListWindow(list), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

int Win32Form::ListCount(const std::string& list) const {
    return static_cast<int>(::SendMessageA(ListWindow(list), LB_GETCOUNT, 0, 0));
}

std::string Win32Form::ListItem(const std::string& list, int index) const {
    HWND hwnd = ListWindow(list);
    if (index < 0) return std::string();
    const LRESULT length = ::SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return std::string();
    std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT got = ::SendMessageW(hwnd, LB_GETTEXT, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(line.data()));
    line.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
    return ProgramText(line);
}

int Win32Form::ListIndex(const std::string& list) const {
    return static_cast<int>(::SendMessageA(ListWindow(list), LB_GETCURSEL, 0, 0));
}

void Win32Form::SetListIndex(const std::string& list, int index) {
    const int count = ListCount(list);
    ::SendMessageA(ListWindow(list), LB_SETCURSEL,
                   static_cast<WPARAM>(index >= 0 && index < count ? index : -1), 0);
}

int Win32Form::Height() const {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    RECT r{};
    // A minimised window keeps the height it will be restored to.
    if (IsIconic(m_hwnd) && GetWindowPlacement(m_hwnd, &wp))
        r = wp.rcNormalPosition;
    else
        GetWindowRect(m_hwnd, &r);
    return RoundHalfEven((r.bottom - r.top) * m_display.twipsPerPixelY);
}

void Win32Form::SetHeight(int twips) {
    RECT r{};
    GetWindowRect(m_hwnd, &r);
    SetWindowPos(m_hwnd, nullptr, 0, 0, r.right - r.left,
                 TwipsToPixels(twips, m_display.twipsPerPixelY),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32Form::ClientHeight() const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    return RoundHalfEven(client.bottom * m_display.twipsPerPixelY);
}

void Win32Form::SetClientHeight(int twips) {
    RECT outer{}, client{};
    GetWindowRect(m_hwnd, &outer);
    GetClientRect(m_hwnd, &client);
    const int frame = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(m_hwnd, nullptr, 0, 0, outer.right - outer.left,
                 frame + TwipsToPixels(twips, m_display.twipsPerPixelY),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32Form::WindowState() const {
    return IsIconic(m_hwnd) ? 1 : 0;
}

void Win32Form::SetWindowState(int state) {
    if (state == WindowState()) return;
    if (state == 1) RememberFocus();
    ShowWindow(m_hwnd, state == 1 ? SW_MINIMIZE : SW_RESTORE);
    if (state != 1) ReturnFocus();
}

bool Win32Form::Visible() const {
    return IsWindowVisible(m_hwnd) != FALSE;
}
void Win32Form::Show() {
    ShowWindow(m_hwnd, SW_SHOW);
    ReturnFocus();
}
void Win32Form::Hide() {
    RememberFocus();
    ShowWindow(m_hwnd, SW_HIDE);
}
void Win32Form::BringToFront() {
    SetForegroundWindow(m_hwnd);
    ReturnFocus();
}

void Win32Form::EndModal(ModalResult result) {
    if (!m_lifetime.Close(result)) {
        // A close held under a box brings the box forward.
        if (m_lifetime.CloseHeld()) {
            HWND popup = GetLastActivePopup(m_hwnd);
            if (popup && popup != m_hwnd) SetForegroundWindow(popup);
        }
        return;
    }
    // The owner must be enabled before the dialog goes, or the activation goes elsewhere.
    if (m_modalOwner) EnableWindow(m_modalOwner, TRUE);
    DestroyWindow(m_hwnd);  // WM_DESTROY marks the form unloaded
}

double Win32Form::TextWidth(const std::string& text) const {
    SIZE size{};
    const std::wstring wide = WideText(text);
    if (m_measureDc) {
        GetTextExtentPoint32W(m_measureDc, wide.data(), static_cast<int>(wide.size()), &size);
    } else {
        WindowDC dc(m_hwnd);
        SelectedObject font(dc.Get(), m_controls.formFont->Handle());
        GetTextExtentPoint32W(dc.Get(), wide.data(), static_cast<int>(wide.size()), &size);
    }
    return size.cx * m_display.twipsPerPixelX;
}

// A list draws each line one pixel in from its left edge; as much again after the line's end
// keeps its last character clear of the edge when the list is scrolled to its end.
int Win32Form::ListLineWidth(const std::string& list, const std::string& line) const {
    constexpr int Margin = 1;
    HWND hwnd = ListWindow(list);
    const auto font = reinterpret_cast<HFONT>(::SendMessageA(hwnd, WM_GETFONT, 0, 0));
    return m_lineCanvas.InkEnd(font ? font : m_controls.formFont->Handle(), line, Margin) + Margin;
}

void Win32Form::BeginTextMeasuring() {
    if (m_measuring++ > 0 || !m_hwnd) return;
    m_measureDc = GetDC(m_hwnd);
    if (m_measureDc) m_measureOldFont = SelectObject(m_measureDc, m_controls.formFont->Handle());
}

void Win32Form::EndTextMeasuring() {
    if (m_measuring == 0 || --m_measuring > 0 || !m_measureDc) return;
    if (m_measureOldFont) SelectObject(m_measureDc, m_measureOldFont);
    ReleaseDC(m_hwnd, m_measureDc);
    m_measureDc = nullptr;
    m_measureOldFont = nullptr;
}

void Win32Form::HoldDrawing(const std::string& list) {
    HWND hwnd = ListWindow(list);
    DrawingHold& hold = m_drawingHolds[hwnd];
    if (hold.depth++ > 0) return;
    // Off the screen nothing is drawn anyway, and turning drawing on again would show the list.
    hold.off = IsWindowVisible(hwnd) != FALSE;
    if (hold.off) ::SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
}

void Win32Form::ReleaseDrawing(const std::string& list) {
    const auto it = m_drawingHolds.find(ListWindow(list));
    if (it == m_drawingHolds.end() || --it->second.depth > 0) return;
    HWND hwnd = it->first;
    const bool off = it->second.off;
    m_drawingHolds.erase(it);
    if (!off) return;
    ::SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
    // The list drew nothing meanwhile, its scroll bars included: all of it is painted once.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

bool Win32Form::PopupMenu(const std::string& menu) {
    const Win32Control& m = Find(menu);
    if (m.layout->kind != ControlKind::Menu) throw std::logic_error(menu + " is not a menu");
    POINT at{};
    GetCursorPos(&at);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(m_hwnd);
    const UINT id =
        static_cast<UINT>(TrackPopupMenu(m.menu, TPM_RETURNCMD, at.x, at.y, 0, m_hwnd, nullptr));
    PostMessageA(m_hwnd, WM_NULL, 0, 0);
    const Win32Control* item = m_controls.ById(id);
    if (!item) return false;
    m_events.Click(item->layout->name);
    return true;
}

void Win32Form::Listen(unsigned message, Senders from, MessageHeard heard) {
    if (!heard) {
        m_listeners.erase(message);
        return;
    }
    // Run elevated, the window must still hear such senders; without the filter (older
    // systems) their messages arrive anyway.
    if (from == Senders::LowerRightsToo)
        static_cast<void>(AllowFromLowerRights(m_hwnd, {static_cast<UINT>(message)}));
    m_listeners[message] = std::move(heard);
}
