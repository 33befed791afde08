#include "platform/win32/Win32Form.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "platform/AppError.h"
#include "platform/Twips.h"
#include "platform/win32/Win32Controls.h"
#include "platform/win32/Win32Toolkit.h"

namespace {
// Control ids start above IDOK and IDCANCEL, which the dialog keys send on their own.
constexpr UINT FirstControlId = 100;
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

std::string WindowText(HWND hwnd) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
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
}  // namespace

Win32Form::Win32Form(Win32Toolkit& toolkit, const FormSpec& layout, FormEvents& events)
    : m_toolkit(toolkit),
      m_spec(layout),
      m_events(events),
      // The dialog font maps to a TrueType face that stays crisp at every DPI.
      m_font(std::make_unique<Win32Font>("MS Shell Dlg", 8, toolkit.PixelsPerInchY())) {
    HINSTANCE instance = toolkit.Instance();
    HICON smallIcon = nullptr;
    if (layout.iconId) {
        m_icon = LoadIconA(instance, MAKEINTRESOURCEA(layout.iconId));
        smallIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(layout.iconId),
                                                  IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    }
    toolkit.RegisterFormClass(layout, m_icon, smallIcon);

    // Without WS_CLIPCHILDREN: the form paints the inside of its frames, which do not.
    const DWORD style = WindowStyle(layout.style);
    const DWORD exStyle = WindowExStyle(layout.style);
    RECT outer{0, 0, TwipsToPixels(layout.clientWidth, toolkit.TwipsPerPixelX()),
               TwipsToPixels(layout.clientHeight, toolkit.TwipsPerPixelY())};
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
    CreateWindowExA(exStyle, layout.className, layout.caption, style, x, y, width, height, nullptr,
                    nullptr, instance, this);
    if (!m_hwnd)
        throw AppError(static_cast<std::int32_t>(GetLastError()), toolkit.AppTitle(),
                       std::string("Unable to create the window ") + layout.className);
    toolkit.Adopt(m_hwnd, *this);
    if (m_icon) ::SendMessageA(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    if (smallIcon)
        ::SendMessageA(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));

    try {
        CreateControls();
        CreateMenuItems();
        OrderControls();
        AddToolTips();
    } catch (...) {
        Destroy();  // the destructor will not run
        throw;
    }
    m_created = true;
}

Win32Form::~Win32Form() {
    Destroy();
}

void Win32Form::Destroy() {
    if (IsWindow(m_hwnd)) {
        // Gone without an unload: no more events reach this object.
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
        m_toolkit.Forget(m_hwnd);
        DestroyWindow(m_hwnd);
    }
    for (const Control& c : m_controls)
        if (c.layout->kind == ControlKind::Menu) DestroyMenu(c.menu);
}

void Win32Form::CreateControls() {
    const double tx = m_toolkit.TwipsPerPixelX(), ty = m_toolkit.TwipsPerPixelY();
    const int dpi = m_toolkit.PixelsPerInchY();
    m_controls.reserve(m_spec.controlCount);
    for (std::size_t i = 0; i < m_spec.controlCount; ++i) {
        const ControlSpec& layout = m_spec.controls[i];
        if (!m_byName.emplace(layout.name, i).second)
            throw std::logic_error(std::string("two controls named ") + layout.name);
        Control c{&layout,        FirstControlId + static_cast<UINT>(i), nullptr, nullptr,
                  layout.caption, !(layout.flags & Ctl::Disabled)};
        if (layout.kind == ControlKind::Menu) c.menu = CreatePopupMenu();

        const ControlWindow window = WindowFor(layout);
        if (window.className) {
            const POINT at = ContainerOffset(m_spec, layout);
            const char* text = layout.kind == ControlKind::PictureBox ? nullptr : layout.caption;
            c.hwnd = CreateWindowExA(0, window.className, text, window.style,
                                     TwipsToPixels(at.x + layout.left, tx),
                                     TwipsToPixels(at.y + layout.top, ty),
                                     TwipsToPixels(layout.width, tx), TwipsToPixels(layout.height, ty),
                                     m_hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)),
                                     m_toolkit.Instance(), nullptr);
            if (!c.hwnd)
                throw AppError(static_cast<std::int32_t>(GetLastError()), m_toolkit.AppTitle(),
                               std::string("Unable to create the control ") + layout.name);
            HFONT font = m_font->Handle();
            if (*layout.fontName) {
                m_ownFonts.push_back(
                    std::make_unique<Win32Font>(layout.fontName, layout.fontSize, dpi));
                font = m_ownFonts.back()->Handle();
            }
            ::SendMessageA(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        m_controls.push_back(std::move(c));
    }
}

// Items go in after every menu exists, wherever the table lists them.
void Win32Form::CreateMenuItems() {
    for (Control& item : m_controls) {
        if (item.layout->kind != ControlKind::MenuItem) continue;
        item.menu = Find(item.layout->container).menu;
        if (item.layout->flags & Ctl::Invisible) continue;
        AppendMenuA(item.menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.id,
                    item.layout->caption);
    }
}

// The dialog keys move the focus in z-order, so the focusable controls go on top in tab order.
// Below them the other controls, and at the bottom the frames, inner frames above outer ones:
// frames clip the controls above them, so what they contain always paints over them.
void Win32Form::OrderControls() {
    std::vector<const Control*> order;
    for (const Control& c : m_controls)
        if (c.hwnd) order.push_back(&c);
    auto rank = [&](const Control* c) {
        if (c->layout->kind == ControlKind::Frame) return 2;
        return (TakesFocus(c->layout->kind) && c->layout->tabIndex >= 0) ? 0 : 1;
    };
    std::stable_sort(order.begin(), order.end(), [&](const Control* a, const Control* b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        if (rank(a) == 0) return a->layout->tabIndex < b->layout->tabIndex;
        if (rank(a) == 2)
            return ContainerDepth(m_spec, *a->layout) > ContainerDepth(m_spec, *b->layout);
        return false;
    });
    HWND after = HWND_TOP;
    for (const Control* c : order) {
        SetWindowPos(c->hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = c->hwnd;
    }
}

void Win32Form::AddToolTips() {
    HWND tips = nullptr;
    for (const Control& c : m_controls) {
        if (!c.hwnd || !*c.layout->toolTip) continue;
        if (!tips)
            tips =
                CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd,
                                nullptr, m_toolkit.Instance(), nullptr);
        // The version-2 size is accepted by every version of the common controls.
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_hwnd;
        tool.uId = reinterpret_cast<UINT_PTR>(c.hwnd);
        tool.lpszText = const_cast<char*>(c.layout->toolTip);
        ::SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

LRESULT CALLBACK Win32Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* form =
            static_cast<Win32Form*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        form->m_hwnd = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Win32Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcA(hwnd, msg, wParam, lParam);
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
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        return 0;
    case WM_SIZE:
        if (m_created) m_events.Resize();
        return 0;
    case WM_CLOSE:
        Unload();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (IsChild(m_hwnd, focus)) m_lastFocus = focus;
        }
        break;
    case WM_SETFOCUS:
        // Back to the control that had the focus when the form was last active.
        if (IsChild(m_hwnd, m_lastFocus) && EnabledAndVisible(m_lastFocus))
            ::SetFocus(m_lastFocus);
        else
            FocusFirstControl();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case DM_GETDEFID:
        // Enter presses the button that has the focus, else the default button.
        if (const Control* c = FocusedButton()) return MAKELRESULT(c->id, DC_HASDEFID);
        if (const Control* c = WithFlag(Ctl::Default)) return MAKELRESULT(c->id, DC_HASDEFID);
        return 0;
    case WM_DESTROY:
        m_unloaded = true;
        // A form can be destroyed inside a sent message (the notification icon's, say), which
        // the loop's GetMessage handles without returning: wake it so that it sees the form is
        // gone.
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
        return 0;
    case WM_NCDESTROY:
        m_toolkit.Forget(m_hwnd);
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
        break;
    default:
        if (msg == m_toolkit.TaskbarCreatedMessage()) {
            m_events.TaskbarCreated();
            return 0;
        }
        break;
    }
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

void Win32Form::OnCommand(UINT id, UINT code, HWND from) {
    if (id == IDCANCEL && !from) {  // Esc
        const Control* cancel = WithFlag(Ctl::Cancel);
        if (cancel && EnabledAndVisible(cancel->hwnd)) m_events.Click(cancel->layout->name);
        return;
    }
    const Control* c = ById(id);
    if (!c) return;
    const std::string name = c->layout->name;
    if (c->layout->kind == ControlKind::CommandButton && code == BN_CLICKED) m_events.Click(name);
    if (c->layout->kind == ControlKind::ListBox && code == LBN_SELCHANGE) m_events.Click(name);
    if (c->layout->kind == ControlKind::ListBox && code == LBN_DBLCLK) m_events.DblClick(name);
}

// The notification icon's callback is WM_MOUSEMOVE with the mouse message number as x, so
// x and y are taken as signed and passed on unchanged, only scaled to twips.
void Win32Form::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int button = ((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0) |
                       ((wParam & MK_MBUTTON) ? 4 : 0);
    const int shift = ((wParam & MK_SHIFT) ? Shift::ShiftMask : 0) |
                      ((wParam & MK_CONTROL) ? Shift::CtrlMask : 0) |
                      (GetKeyState(VK_MENU) < 0 ? Shift::AltMask : 0);
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    m_events.MouseMove(button, shift, x * m_toolkit.TwipsPerPixelX(),
                       y * m_toolkit.TwipsPerPixelY());
}

void Win32Form::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    const double tx = m_toolkit.TwipsPerPixelX(), ty = m_toolkit.TwipsPerPixelY();
    for (const Control& c : m_controls) {
        const ControlSpec& s = *c.layout;
        if (s.kind != ControlKind::Line || (s.flags & Ctl::Invisible)) continue;
        HPEN pen =
            CreatePen(PS_SOLID, 1, GetSysColor(s.sysColour >= 0 ? s.sysColour : COLOR_WINDOWTEXT));
        HGDIOBJ old = SelectObject(dc, pen);
        const POINT at = ContainerOffset(m_spec, s);
        MoveToEx(dc, TwipsToPixels(at.x + s.left, tx), TwipsToPixels(at.y + s.top, ty), nullptr);
        LineTo(dc, TwipsToPixels(at.x + s.width, tx), TwipsToPixels(at.y + s.height, ty));
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    EndPaint(m_hwnd, &ps);
}

void Win32Form::PreviewKey(int keyCode) {
    if (m_spec.style & FormStyle::KeyPreview) m_events.KeyDown(keyCode, KeyShiftState());
}

void Win32Form::FocusFirstControl() {
    const Control* first = nullptr;
    for (const Control& c : m_controls)
        if (TakesFocus(c.layout->kind) && c.layout->tabIndex >= 0 && EnabledAndVisible(c.hwnd) &&
            (!first || c.layout->tabIndex < first->layout->tabIndex))
            first = &c;
    if (first) ::SetFocus(first->hwnd);
}

void Win32Form::SetModalOwner(HWND owner) {
    m_modalOwner = owner;
    SetWindowLongPtrA(m_hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

Win32Form::Control& Win32Form::Find(const std::string& name) {
    auto it = m_byName.find(name);
    if (it == m_byName.end()) throw std::logic_error("no control named " + name);
    return m_controls[it->second];
}

const Win32Form::Control& Win32Form::Find(const std::string& name) const {
    return const_cast<Win32Form*>(this)->Find(name);
}

HWND Win32Form::ListWindow(const std::string& list) const {
    const Control& c = Find(list);
    if (c.layout->kind != ControlKind::ListBox) throw std::logic_error(list + " is not a list box");
    return c.hwnd;
}

const Win32Form::Control* Win32Form::ById(UINT id) const {
    if (id < FirstControlId || id - FirstControlId >= m_controls.size()) return nullptr;
    return &m_controls[id - FirstControlId];
}

// The control with the focus, or while the form is inactive the one that will get it back.
HWND Win32Form::ActiveControl() const {
    HWND focus = GetFocus();
    return IsChild(m_hwnd, focus) ? focus : m_lastFocus;
}

const Win32Form::Control* Win32Form::FocusedButton() const {
    HWND focus = ActiveControl();
    if (!focus) return nullptr;
    const Control* c = ById(static_cast<UINT>(GetDlgCtrlID(focus)));
    return c && c->hwnd == focus && c->layout->kind == ControlKind::CommandButton ? c : nullptr;
}

const Win32Form::Control* Win32Form::WithFlag(unsigned flag) const {
    for (const Control& c : m_controls)
        if (c.layout->kind == ControlKind::CommandButton && (c.layout->flags & flag)) return &c;
    return nullptr;
}

bool Win32Form::Enabled(const std::string& control) const {
    const Control& c = Find(control);
    return c.hwnd ? IsWindowEnabled(c.hwnd) != FALSE : c.enabled;
}

void Win32Form::SetEnabled(const std::string& control, bool enabled) {
    Control& c = Find(control);
    if (c.hwnd) {
        EnableWindow(c.hwnd, enabled);
        return;
    }
    c.enabled = enabled;
    if (c.layout->kind == ControlKind::MenuItem)
        EnableMenuItem(c.menu, c.id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

std::string Win32Form::Caption(const std::string& control) const {
    const Control& c = Find(control);
    return c.hwnd ? WindowText(c.hwnd) : c.caption;
}

void Win32Form::SetCaption(const std::string& control, const std::string& caption) {
    Control& c = Find(control);
    if (c.hwnd) {
        SetWindowTextA(c.hwnd, caption.c_str());
        return;
    }
    c.caption = caption;
    if (c.layout->kind == ControlKind::MenuItem)
        ModifyMenuA(c.menu, c.id, MF_BYCOMMAND | MF_STRING | (c.enabled ? MF_ENABLED : MF_GRAYED),
                    c.id, caption.c_str());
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
    const Control* c = ById(static_cast<UINT>(GetDlgCtrlID(focus)));
    return c && c->hwnd == focus ? c->layout->name : std::string();
}

void Win32Form::SetPicture(const std::string& control, WindowHandle icon) {
    if (HWND hwnd = Find(control).hwnd)
        ::SendMessageA(hwnd, STM_SETICON, static_cast<WPARAM>(icon), 0);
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
    const LRESULT r =
        ::SendMessageA(ListWindow(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (r == LB_ERR || r == LB_ERRSPACE)
        throw AppError(OutOfMemory, m_toolkit.AppTitle(), "Out of memory");
}

int Win32Form::ListCount(const std::string& list) const {
    return static_cast<int>(::SendMessageA(ListWindow(list), LB_GETCOUNT, 0, 0));
}

std::string Win32Form::ListItem(const std::string& list, int index) const {
    HWND hwnd = ListWindow(list);
    if (index < 0) return std::string();
    const LRESULT length = ::SendMessageA(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return std::string();
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got = ::SendMessageA(hwnd, LB_GETTEXT, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(line.data()));
    line.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
    return line;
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
    return RoundHalfEven((r.bottom - r.top) * m_toolkit.TwipsPerPixelY());
}

void Win32Form::SetHeight(int twips) {
    RECT r{};
    GetWindowRect(m_hwnd, &r);
    SetWindowPos(m_hwnd, nullptr, 0, 0, r.right - r.left,
                 TwipsToPixels(twips, m_toolkit.TwipsPerPixelY()),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32Form::WindowState() const {
    return IsIconic(m_hwnd) ? 1 : 0;
}

void Win32Form::SetWindowState(int state) {
    if (state != WindowState()) ShowWindow(m_hwnd, state == 1 ? SW_MINIMIZE : SW_RESTORE);
}

bool Win32Form::Visible() const {
    return IsWindowVisible(m_hwnd) != FALSE;
}
void Win32Form::Show() {
    ShowWindow(m_hwnd, SW_SHOW);
}
void Win32Form::Hide() {
    ShowWindow(m_hwnd, SW_HIDE);
}
void Win32Form::BringToFront() {
    SetForegroundWindow(m_hwnd);
}

void Win32Form::Unload() {
    if (m_unloaded || m_events.QueryUnload()) return;
    // The owner must be enabled before the dialog goes, or the activation goes elsewhere.
    if (m_modalOwner) EnableWindow(m_modalOwner, TRUE);
    DestroyWindow(m_hwnd);  // WM_DESTROY marks the form unloaded
}

double Win32Form::TextWidth(const std::string& text) const {
    HDC dc = GetDC(m_hwnd);
    HGDIOBJ old = SelectObject(dc, m_font->Handle());
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(m_hwnd, dc);
    return size.cx * m_toolkit.TwipsPerPixelX();
}

void Win32Form::PopupMenu(const std::string& menu) {
    const Control& m = Find(menu);
    if (m.layout->kind != ControlKind::Menu) throw std::logic_error(menu + " is not a menu");
    POINT at{};
    GetCursorPos(&at);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(m_hwnd);
    const UINT id =
        static_cast<UINT>(TrackPopupMenu(m.menu, TPM_RETURNCMD, at.x, at.y, 0, m_hwnd, nullptr));
    PostMessageA(m_hwnd, WM_NULL, 0, 0);
    if (const Control* item = ById(id)) m_events.Click(item->layout->name);
}
