#include "contract/FormsBackend.h"

#include "platform/win32/Win32Toolkit.h"

FormsBackend MakeFormsBackend() {
    FormsBackend backend;
    auto toolkit = std::make_unique<Win32Toolkit>(GetModuleHandleA(nullptr), "Forms Contract");
    Win32Toolkit* loop = toolkit.get();
    backend.toolkit = std::move(toolkit);
    backend.pressKey = [loop](IForm& form, const std::string& control, int keyCode) {
        HWND target = reinterpret_cast<HWND>(form.ControlHandle(control));
        PostMessageA(target, WM_KEYDOWN, static_cast<WPARAM>(keyCode),
                     static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(keyCode), 0) << 16 | 1));
        loop->DoEvents();
    };
    backend.deliver = [loop](IForm& form, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
        PostMessageA(reinterpret_cast<HWND>(form.Handle()), message, wParam, lParam);
        loop->DoEvents();
    };
    backend.click = [](IForm& form, const std::string& control) {
        ::SendMessageA(reinterpret_cast<HWND>(form.ControlHandle(control)), BM_CLICK, 0, 0);
    };
    backend.closeBox = [](IForm& form) {
        ::SendMessageA(reinterpret_cast<HWND>(form.Handle()), WM_SYSCOMMAND, SC_CLOSE, 0);
    };
    // The modal loop makes the calls of CallAfter; the first pass of it is the step's time.
    backend.duringModal = [loop](std::function<void()> step) { loop->CallAfter(0, std::move(step)); };
    backend.icon = reinterpret_cast<WindowHandle>(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)));
    return backend;
}
