#include "platform/win32/Win32Toolkit.h"

#include <commctrl.h>

#include <utility>

#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Text.h"

namespace {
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

Win32Display ReadDisplay(HINSTANCE instance, std::string appTitle) {
    Win32Display display;
    display.instance = instance;
    display.appTitle = std::move(appTitle);
    {
        WindowDC screen(nullptr);
        display.twipsPerPixelX = 1440.0 / GetDeviceCaps(screen.Get(), LOGPIXELSX);
        display.pixelsPerInchY = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    }
    display.twipsPerPixelY = 1440.0 / display.pixelsPerInchY;
    return display;
}
}  // namespace

Win32Toolkit::Win32Toolkit(void* hInstance, std::string appTitle)
    : m_display(ReadDisplay(hInstance ? static_cast<HINSTANCE>(hInstance)
                                      : GetModuleHandleA(nullptr),
                            std::move(appTitle))) {
    // A box or modal form may have been shown from inside a sent message, which the loop's
    // wait handles without returning: its end wakes the loop to carry out a close held
    // meanwhile.
    m_modal.scopeEnded = [] { PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0); };
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
}

std::unique_ptr<IForm> Win32Toolkit::CreateForm(const FormSpec& layout, FormEvents& events) {
    return std::make_unique<Win32Form>(m_display, m_modal, layout, events);
}

int Win32Toolkit::MsgBox(const std::string& text, unsigned style, const std::string& title) {
    // Owned by the form being run, even while it is hidden, so the box stays with it.
    HWND owner = nullptr;
    for (auto it = m_running.rbegin(); it != m_running.rend() && !owner; ++it)
        if (IsWindow((*it)->Window())) owner = (*it)->Window();
    ModalScope modal(m_modal);
    return MessageBoxW(owner, WideText(text).c_str(),
                       WideText(title.empty() ? m_display.appTitle : title).c_str(), style);
}

void Win32Toolkit::Run(IForm& mainForm) {
    RunForm(static_cast<Win32Form&>(mainForm));
}

ModalResult Win32Toolkit::ShowModal(IForm& modalForm, IForm* owner) {
    auto& form = static_cast<Win32Form&>(modalForm);
    HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->Handle()) : nullptr;
    form.SetModalOwner(ownerWindow);
    if (ownerWindow) EnableWindow(ownerWindow, FALSE);
    {
        ModalScope modal(m_modal);
        RunForm(form);
    }
    if (ownerWindow && IsWindow(ownerWindow)) {
        EnableWindow(ownerWindow, TRUE);
        owner->BringToFront();
    }
    return form.Result();
}

// The loop ends with the form's window rather than with WM_QUIT, so that a nested loop ends
// with its own form and a later Run in the same process starts afresh. Besides messages it
// waits for the object of WaitFor and the time of CallAfter, on this thread.
void Win32Toolkit::RunForm(Win32Form& form) {
    RunningForm running(m_running, form);
    if (!form.Open()) return;
    while (!form.Unloaded()) {
        if (!Handle(WaitForWork(true))) return;
        CarryOutHeldCloses();
    }
}

void Win32Toolkit::DoEvents() {
    for (Work work = WaitForWork(false); work != Work::None; work = WaitForWork(false)) {
        if (!Handle(work)) return;
        CarryOutHeldCloses();
    }
}

void Win32Toolkit::WaitFor(WindowHandle object, std::function<void()> signalled) {
    m_waitObject = reinterpret_cast<HANDLE>(object);
    m_signalled = object ? std::move(signalled) : nullptr;
}

void Win32Toolkit::CallAfter(int milliseconds, std::function<void()> due) {
    m_dueAt = GetTickCount64() + static_cast<ULONGLONG>(milliseconds > 0 ? milliseconds : 0);
    m_due = std::move(due);
}

bool Win32Toolkit::RunHandedWorkWithin(int milliseconds) {
    const std::function<void()> work = m_handedWork.TakeWithin(milliseconds);
    if (!work) return false;
    work();
    return true;
}

Win32Toolkit::Work Win32Toolkit::WaitForWork(bool block) {
    DWORD timeout = block ? INFINITE : 0;
    if (m_due) {
        const ULONGLONG now = GetTickCount64();
        if (now >= m_dueAt) return Work::Due;
        if (m_dueAt - now < timeout) timeout = static_cast<DWORD>(m_dueAt - now);
    }
    if (std::exchange(m_messagesFirst, false) && HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0)
        return Work::Message;
    const bool waiting = m_waitObject && m_signalled;
    HANDLE objects[2] = {m_handedWork.Event(), m_waitObject};
    const DWORD count = waiting ? 2 : 1;
    // MWMO_INPUTAVAILABLE: messages already in the queue count too, not only new ones.
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(count, objects, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) return Work::Handed;
    if (waiting && woke == WAIT_OBJECT_0 + 1) return Work::Signalled;
    if (woke == WAIT_OBJECT_0 + count) return Work::Message;
    if (woke == WAIT_FAILED && waiting) {
        // A handle that can no longer be waited for would fail every wait: stop waiting for it.
        m_waitObject = nullptr;
        m_signalled = nullptr;
    }
    return m_due && GetTickCount64() >= m_dueAt ? Work::Due : Work::None;
}

bool Win32Toolkit::Handle(Work work) {
    // Handlers catch their own errors; one that still escapes must not end the loop.
    try {
        switch (work) {
        case Work::Message: {
            MSG msg;
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return true;  // only sent ones
            if (msg.message == WM_QUIT) return false;
            Dispatch(msg);
            return true;
        }
        case Work::Signalled: {
            // A copy: the handler may replace what is waited for.
            const std::function<void()> signalled = m_signalled;
            signalled();
            return true;
        }
        case Work::Handed: {
            m_messagesFirst = true;
            if (const std::function<void()> work = m_handedWork.Take()) work();
            return true;
        }
        case Work::Due: {
            // Taken first: the call may ask for another one.
            const std::function<void()> due = std::exchange(m_due, nullptr);
            due();
            return true;
        }
        case Work::None:
            return true;
        }
    } catch (...) {
    }
    return true;
}

// Back in a loop, no handler of a form at this depth or below is running any more.
void Win32Toolkit::CarryOutHeldCloses() {
    for (std::size_t i = m_running.size(); i-- > 0;) m_running[i]->CarryOutHeldClose();
}

void Win32Toolkit::Dispatch(MSG& msg) {
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    Win32Form* form = Win32Form::FromWindow(root);
    if (form && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
        try {
            form->PreviewKey(static_cast<int>(msg.wParam));
        } catch (...) {
            // The key still reaches its control.
        }
        if (!IsWindow(msg.hwnd)) return;  // the key closed the form
    }
    if (form && msg.message == WM_CHAR) {
        DispatchCharacter(*form, msg);
        return;
    }
    // The captions' access keys are ASCII letters and digits; any other key is the dialog keys'.
    if (form && msg.message == WM_SYSCHAR && msg.wParam < 0x80 &&
        form->PreviewAccessKey(static_cast<char>(msg.wParam)))
        return;
    // Tab, Enter, Esc and Alt access keys work as in a dialog. Typed characters go straight to
    // the control: an access key needs Alt, so an "x" typed on a button does not press Exit.
    if (form && IsDialogMessageW(root, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// A character beyond the first 65,536 comes as two WM_CHARs, its two surrogates (an emoji, a
// rare ideograph): the first waits for the second, so that the form sees the whole character
// and the control gets both halves or neither. A half that comes alone goes on alone.
void Win32Toolkit::DispatchCharacter(Win32Form& form, MSG& msg) {
    const auto unit = static_cast<wchar_t>(msg.wParam);
    MSG first = std::exchange(m_firstHalf, MSG{});
    if (first.hwnd && (first.hwnd != msg.hwnd || !IS_LOW_SURROGATE(unit))) {
        DispatchMessageW(&first);
        first = MSG{};
    }
    if (IS_HIGH_SURROGATE(unit)) {
        m_firstHalf = msg;
        return;
    }
    std::wstring character(1, unit);
    if (first.hwnd) character.insert(character.begin(), static_cast<wchar_t>(first.wParam));
    try {
        if (form.PreviewCharacter(msg.hwnd, ProgramText(character), msg.time)) return;
    } catch (...) {
        // The character still reaches its control.
    }
    if (first.hwnd) DispatchMessageW(&first);
    DispatchMessageW(&msg);
}
