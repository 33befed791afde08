#include "platform/win32/Win32Toolkit.h"

#include <commctrl.h>

#include "platform/AppError.h"
#include "platform/win32/Win32Form.h"

namespace {
// Counts a message box or modal form as up for as long as it is shown, whatever ends it.
class ModalScope {
public:
    explicit ModalScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~ModalScope() { --m_depth; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    int& m_depth;
};

// Keeps a form on the stack of running forms while its loop runs, whatever ends it.
class RunningForm {
public:
    RunningForm(std::vector<Win32Form*>& running, Win32Form& form) : m_running(running) {
        m_running.push_back(&form);
    }
    ~RunningForm() { m_running.pop_back(); }
    RunningForm(const RunningForm&) = delete;
    RunningForm& operator=(const RunningForm&) = delete;

private:
    std::vector<Win32Form*>& m_running;
};
}  // namespace

Win32Toolkit::Win32Toolkit(void* hInstance, std::string appTitle)
    : m_instance(hInstance ? static_cast<HINSTANCE>(hInstance) : GetModuleHandleA(nullptr)),
      m_appTitle(std::move(appTitle)),
      m_taskbarCreated(RegisterWindowMessageA("TaskbarCreated")) {
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    m_pixelsPerInchY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    m_twipsPerPixelX = 1440.0 / dpiX;
    m_twipsPerPixelY = 1440.0 / m_pixelsPerInchY;

    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
}

void Win32Toolkit::RegisterFormClass(const FormSpec& layout, HICON icon, HICON smallIcon) {
    if (m_classes.count(layout.className)) return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Win32Form::WindowProc;
    wc.hInstance = m_instance;
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = layout.className;
    // Another toolkit in the same process may have registered it already: that one serves.
    if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw AppError(static_cast<std::int32_t>(GetLastError()), m_appTitle,
                       std::string("Unable to register the window class ") + layout.className);
    m_classes.insert(layout.className);
}

std::unique_ptr<IForm> Win32Toolkit::CreateForm(const FormSpec& layout, FormEvents& events) {
    return std::make_unique<Win32Form>(*this, layout, events);
}

int Win32Toolkit::MsgBox(const std::string& text, unsigned style, const std::string& title) {
    // Owned by the form being run, even while it is hidden, so the box stays with it.
    HWND owner = nullptr;
    for (auto it = m_running.rbegin(); it != m_running.rend() && !owner; ++it)
        if (IsWindow((*it)->Window())) owner = (*it)->Window();
    ModalScope modal(m_modalDepth);
    return MessageBoxA(owner, text.c_str(), (title.empty() ? m_appTitle : title).c_str(), style);
}

void Win32Toolkit::Run(IForm& mainForm) {
    auto& form = static_cast<Win32Form&>(mainForm);
    RunningForm running(m_running, form);
    // Handlers catch their own errors; one that still escapes must not end the program.
    try {
        form.Events().Load();
    } catch (...) {
    }
    if (form.Unloaded()) return;
    form.Show();
    form.FocusFirstControl();
    Loop(form);
}

void Win32Toolkit::ShowModal(IForm& modalForm, IForm* owner) {
    auto& form = static_cast<Win32Form&>(modalForm);
    HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->Handle()) : nullptr;
    form.SetModalOwner(ownerWindow);
    if (ownerWindow) EnableWindow(ownerWindow, FALSE);
    {
        ModalScope modal(m_modalDepth);
        RunningForm running(m_running, form);
        try {
            form.Events().Load();
        } catch (...) {
        }
        if (!form.Unloaded()) {
            form.Show();
            form.FocusFirstControl();
            Loop(form);
        }
    }
    if (ownerWindow && IsWindow(ownerWindow)) {
        EnableWindow(ownerWindow, TRUE);
        owner->BringToFront();
    }
}

void Win32Toolkit::DoEvents() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
}

// The loop ends with the form's window rather than with WM_QUIT, so that a nested loop ends
// with its own form and a later Run in the same process starts afresh.
void Win32Toolkit::Loop(const Win32Form& form) {
    MSG msg;
    while (!form.Unloaded() && GetMessageA(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
}

void Win32Toolkit::Dispatch(MSG& msg) {
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    Win32Form* form = FormOf(root);
    if (form && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
        try {
            form->PreviewKey(static_cast<int>(msg.wParam));
        } catch (...) {
            // The key still reaches its control.
        }
        if (!IsWindow(msg.hwnd)) return;  // the key closed the form
    }
    // Tab, Enter, Esc and Alt access keys work as in a dialog. Typed characters go straight to
    // the control: an access key needs Alt, so an "x" typed on a button does not press Exit.
    if (form && msg.message != WM_CHAR && IsDialogMessageA(root, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

Win32Form* Win32Toolkit::FormOf(HWND window) const {
    auto it = m_forms.find(window);
    return it == m_forms.end() ? nullptr : it->second;
}
