// A form as a real window: one top-level window per layout table, with its controls, and the
// window's messages raised as the form's events.
#pragma once
#include <windows.h>

#include <map>
#include <string>

#include "platform/FormLifetime.h"
#include "platform/Forms.h"
#include "platform/win32/Win32ControlBuilder.h"
#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32InkCanvas.h"

class Win32Form : public IForm {
public:
    // modal is the toolkit's count of boxes and modal forms up; it outlives the form.
    Win32Form(const Win32Display& display, ModalState& modal, const FormSpec& layout,
              FormEvents& events);
    ~Win32Form() override;
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    // The form whose window this is; nullptr for any other window.
    static Win32Form* FromWindow(HWND window);

    HWND Window() const { return m_hwnd; }
    // Raises Load and, unless it unloaded the form, shows it with the first control focused.
    // The form then carries out close requests only while nothing is up above the current
    // depth of boxes and modal forms. Returns false when the form is already unloaded.
    [[nodiscard]] bool Open();
    // A close requested while a box or modal form was up above this form, carried out now if
    // nothing is up any more. The message loop calls it whenever it is back from a message.
    void CarryOutHeldClose();
    // Key preview: the message loop calls this for each key press addressed to the form or
    // one of its controls, before the control gets it.
    void PreviewKey(int keyCode);
    // The same for each character typed into one of its controls; true when the form used it
    // and the control must not get it.
    // `character` is one whole character in the program's code page.
    [[nodiscard]] bool PreviewCharacter(HWND control, const std::string& character, DWORD time);
    // Alt with a character: where two or more shown, enabled controls of the form share that
    // access key, it moves the focus to the next of them and presses none (as the dialog
    // manager does); true when it did. A key of one control alone is left to the dialog keys.
    [[nodiscard]] bool PreviewAccessKey(char key);
    // Shown modally: owned by (and re-enabling at its close) the given window.
    void SetModalOwner(HWND owner);
    // How the form ended, once it is unloaded.
    ModalResult Result() const { return m_lifetime.Result(); }

    bool Enabled(const std::string& control) const override;
    void SetEnabled(const std::string& control, bool enabled) override;
    std::string Caption(const std::string& control) const override;
    void SetCaption(const std::string& control, const std::string& caption) override;
    std::string Text(const std::string& control) const override;
    void SetText(const std::string& control, const std::string& text) override;
    void SetFocus(const std::string& control) override;
    std::string FocusedControl() const override;
    bool HasControl(const std::string& control) const override {
        return m_controls.byName.count(control) > 0;
    }
    bool Checked(const std::string& control) const override;
    void SetChecked(const std::string& control, bool checked) override;
    void SetPicture(const std::string& control, WindowHandle icon) override;
    WindowHandle ControlHandle(const std::string& control) const override;
    std::intptr_t SendToControl(const std::string& control, unsigned msg, std::uintptr_t wParam,
                              std::intptr_t lParam) override;

    void ListClear(const std::string& list) override;
    void ListAddItem(const std::string& list, const std::string& line) override;
    void ListInsertItem(const std::string& list, int index, const std::string& line) override;
    void ListRemoveItem(const std::string& list, int index) override;
    int ListCount(const std::string& list) const override;
    std::string ListItem(const std::string& list, int index) const override;
    int ListIndex(const std::string& list) const override;
    void SetListIndex(const std::string& list, int index) override;

    WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(m_hwnd); }
    WindowHandle IconHandle() const override { return reinterpret_cast<WindowHandle>(m_icon); }
    void SetIcon(WindowHandle icon) override;
    int Height() const override;
    void SetHeight(int twips) override;
    int ClientHeight() const override;
    void SetClientHeight(int twips) override;
    int WindowState() const override;
    void SetWindowState(int state) override;
    bool Visible() const override;
    void Show() override;
    void Hide() override;
    void BringToFront() override;
    void Unload() override { EndModal(ModalResult::Closed); }
    void EndModal(ModalResult result) override;
    bool Unloaded() const override { return m_lifetime.HasEnded(); }
    double TextWidth(const std::string& text) const override;
    int ListLineWidth(const std::string& list, const std::string& line) const override;
    double TwipsPerPixelX() const override { return m_display.twipsPerPixelX; }
    double TwipsPerPixelY() const override { return m_display.twipsPerPixelY; }
    void BeginTextMeasuring() override;
    void EndTextMeasuring() override;
    void HoldDrawing(const std::string& list) override;
    void ReleaseDrawing(const std::string& list) override;
    bool PopupMenu(const std::string& menu) override;
    void Listen(unsigned message, Senders from, MessageHeard heard) override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void RegisterWindowClass(HICON icon, HICON smallIcon) const;
    void Destroy();
    void CentreOver(HWND owner);
    void OnDpiChanged(UINT dpiX, UINT dpiY, const RECT& suggested);
    FormSpec Fitted() const;
    void Refit(const FormSpec& fitted);
    void SizeClientArea(bool width, bool height);
    void FitCaptionsAgain();
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnCommand(UINT id, UINT code, HWND from);
    LRESULT OnControlColour(HDC dc, HWND control);
    void OnPaint();
    void ShowPicture(Win32Control& c);
    void OnSysColourChange();
    void ShowControlsInView();
    void RememberFocus();
    void FocusRememberedControl();
    void ReturnFocus();
    void FocusFirstControl();

    Win32Control& Find(const std::string& name);
    const Win32Control& Find(const std::string& name) const;
    HWND ListWindow(const std::string& list) const;
    HWND ActiveControl() const;
    const Win32Control* FocusedButton() const;
    const Win32Control* WithFlag(unsigned flag) const;

    // The form's own: its density follows the monitor its window is on.
    Win32Display m_display;
    const FormSpec m_spec;
    // The table fitted to the captions the controls show, at the form's density: the places
    // the controls have. The controls point at its rows, which are changed in place.
    FormSpec m_fitted;
    FormEvents& m_events;
    FormLifetime m_lifetime;
    HWND m_hwnd = nullptr;
    HWND m_modalOwner = nullptr;
    HWND m_lastFocus = nullptr;
    HICON m_icon = nullptr;
    Win32ControlSet m_controls;
    // The device context with the form's font chosen, held while text measuring is begun.
    HDC m_measureDc = nullptr;
    HGDIOBJ m_measureOldFont = nullptr;
    int m_measuring = 0;
    // A picture of one line as a list draws it, to find where its ink ends; kept for the next.
    mutable Win32InkCanvas m_lineCanvas;
    // The lists whose drawing is held: how many holds, and whether drawing was turned off.
    struct DrawingHold {
        int depth = 0;
        bool off = false;
    };
    std::map<HWND, DrawingHold> m_drawingHolds;
    std::map<UINT, MessageHeard> m_listeners;
    bool m_created = false;
};
