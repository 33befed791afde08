// A form as a real window: one top-level window per layout table, its controls created as
// child windows at the table's places, and the window's messages raised as the form's events.
#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/win32/Win32Font.h"

class Win32Toolkit;

class Win32Form : public IForm {
public:
    Win32Form(Win32Toolkit& toolkit, const FormSpec& layout, FormEvents& events);
    ~Win32Form() override;
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    // The procedure of every form's window class.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    FormEvents& Events() { return m_events; }
    HWND Window() const { return m_hwnd; }
    // Key preview: the message loop calls this for each key press addressed to the form or
    // one of its controls, before the control gets it.
    void PreviewKey(int keyCode);
    // Gives the focus to the enabled, visible control first in the tab order.
    void FocusFirstControl();
    // Shown modally: owned by (and re-enabling at its close) the given window.
    void SetModalOwner(HWND owner);

    bool Enabled(const std::string& control) const override;
    void SetEnabled(const std::string& control, bool enabled) override;
    std::string Caption(const std::string& control) const override;
    void SetCaption(const std::string& control, const std::string& caption) override;
    std::string Text(const std::string& control) const override;
    void SetText(const std::string& control, const std::string& text) override;
    void SetFocus(const std::string& control) override;
    std::string FocusedControl() const override;
    bool HasControl(const std::string& control) const override { return m_byName.count(control) > 0; }
    void SetPicture(const std::string& control, WindowHandle icon) override;
    WindowHandle ControlHandle(const std::string& control) const override;
    std::intptr_t SendToControl(const std::string& control, unsigned msg, std::uintptr_t wParam,
                              std::intptr_t lParam) override;

    void ListClear(const std::string& list) override;
    void ListAddItem(const std::string& list, const std::string& line) override;
    int ListCount(const std::string& list) const override;
    std::string ListItem(const std::string& list, int index) const override;
    int ListIndex(const std::string& list) const override;
    void SetListIndex(const std::string& list, int index) override;

    WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(m_hwnd); }
    WindowHandle IconHandle() const override { return reinterpret_cast<WindowHandle>(m_icon); }
    void SetIcon(WindowHandle icon) override;
    int Height() const override;
    void SetHeight(int twips) override;
    int WindowState() const override;
    void SetWindowState(int state) override;
    bool Visible() const override;
    void Show() override;
    void Hide() override;
    void BringToFront() override;
    void Unload() override;
    bool Unloaded() const override { return m_unloaded; }
    double TextWidth(const std::string& text) const override;
    void PopupMenu(const std::string& menu) override;

private:
    struct Control {
        const ControlSpec* layout;
        UINT id;
        HWND hwnd = nullptr;   // none for lines and menus
        HMENU menu = nullptr;  // a menu's pop-up; for an item, the pop-up it is in
        std::string caption;   // kept for the kinds without a window
        bool enabled = true;   // likewise
    };

    void Destroy();
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnCommand(UINT id, UINT code, HWND from);
    void OnMouseMove(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void CreateControls();
    void CreateMenuItems();
    void OrderControls();
    void AddToolTips();

    Control& Find(const std::string& name);
    const Control& Find(const std::string& name) const;
    HWND ListWindow(const std::string& list) const;
    const Control* ById(UINT id) const;
    HWND ActiveControl() const;
    const Control* FocusedButton() const;
    const Control* WithFlag(unsigned flag) const;

    Win32Toolkit& m_toolkit;
    const FormSpec& m_spec;
    FormEvents& m_events;
    HWND m_hwnd = nullptr;
    HWND m_modalOwner = nullptr;
    HWND m_lastFocus = nullptr;
    HICON m_icon = nullptr;
    std::unique_ptr<Win32Font> m_font;
    std::vector<std::unique_ptr<Win32Font>> m_ownFonts;
    std::vector<Control> m_controls;
    std::map<std::string, std::size_t> m_byName;
    bool m_created = false;
    bool m_unloaded = false;
};
