// The forms toolkit on real windows: window classes, the message loop with key preview and
// dialog keys, modal forms and message boxes. Everything runs on the thread that made it.
#pragma once
#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Forms.h"

class Win32Form;

class Win32Toolkit : public IToolkit {
public:
    Win32Toolkit(void* hInstance, std::string appTitle);

    int MsgBox(const std::string& text, unsigned style, const std::string& title) override;
    std::unique_ptr<IForm> CreateForm(const FormSpec& layout, FormEvents& events) override;
    double TwipsPerPixelX() const override { return m_twipsPerPixelX; }
    double TwipsPerPixelY() const override { return m_twipsPerPixelY; }
    void Run(IForm& mainForm) override;
    void ShowModal(IForm& form, IForm* owner) override;
    bool ModalActive() const override { return m_modalDepth > 0; }

    // Handles every message already waiting, the way the running loop would, and returns.
    void DoEvents();

    // For the forms.
    HINSTANCE Instance() const { return m_instance; }
    const std::string& AppTitle() const { return m_appTitle; }
    int PixelsPerInchY() const { return m_pixelsPerInchY; }
    UINT TaskbarCreatedMessage() const { return m_taskbarCreated; }
    void RegisterFormClass(const FormSpec& layout, HICON icon, HICON smallIcon);
    void Adopt(HWND window, Win32Form& form) { m_forms[window] = &form; }
    void Forget(HWND window) { m_forms.erase(window); }

private:
    void Loop(const Win32Form& form);
    void Dispatch(MSG& msg);
    Win32Form* FormOf(HWND window) const;

    HINSTANCE m_instance;
    std::string m_appTitle;
    double m_twipsPerPixelX;
    double m_twipsPerPixelY;
    int m_pixelsPerInchY;
    UINT m_taskbarCreated;
    std::set<std::string> m_classes;
    std::map<HWND, Win32Form*> m_forms;
    std::vector<Win32Form*> m_running;  // innermost last: Run's form, then modal ones
    int m_modalDepth = 0;               // message boxes and modal forms up
};
