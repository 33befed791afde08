// A form without windows: plain state for every control of its layout table, for tests of
// the window logic. Tests raise events through Events() and read the state back.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/FormLifetime.h"
#include "platform/Forms.h"

class HeadlessForm : public IForm {
public:
    // The picture box's message asking for its icon, answered as a real one does.
    static constexpr unsigned StmGetIcon = 0x0171;

    // Width of one character in twips; text width is its length times this.
    static constexpr double CharWidthTwips = 90;
    // The outer window is this many pixels taller than its client area, at every density
    // (as Wine draws frames).
    static constexpr int FramePixels = 28;

    // handle stands for the window; modal is the toolkit's and outlives the form.
    HeadlessForm(WindowHandle handle, ModalState& modal, const FormSpec& layout,
                 FormEvents& events, double twipsPerPixel = 15);

    // Raises Load and shows the form unless Load unloaded it; from then on the form carries out
    // a close request only while nothing is up above the boxes and modal forms up now.
    void Open();
    // What the message loop does when a handler has returned: a close requested while a box
    // was up is carried out now, if nothing is up any more. Tests that raise an event call it
    // after the event, where the loop would.
    void ReturnToLoop();

    // A key pressed on a control, as the message loop delivers it: the form sees it first when
    // it has key preview, then a digit or letter goes into a text box (letters unshifted).
    void PressKey(const std::string& control, int keyCode);
    // A character typed into a control at `time` (milliseconds): the form sees it first when it
    // has key preview, and unless the form used it, it goes into a text box.
    void TypeCharacter(const std::string& control, const std::string& character,
                       std::uint32_t time);
    // Each character of the UTF-8 text typed so, one millisecond after the one before.
    void TypeText(const std::string& control, const std::string& text, std::uint32_t time);
    // The next pop-up menu is closed by choosing this item of it (its Click runs); otherwise a
    // pop-up menu is closed without a choice.
    void ChooseInNextMenu(std::string item) { m_nextMenuChoice = std::move(item); }
    // A click on a button or check box, as the user makes it: a check box turns over first.
    void ClickControl(const std::string& control);
    // The window goes to a monitor of another density: the form takes its twips per pixel and
    // raises DpiChanged.
    void MoveToDensity(double twipsPerPixel);

    FormEvents& Events() { return m_events; }
    const FormSpec& Layout() const { return m_spec; }
    // The menus shown with PopupMenu, in order.
    const std::vector<std::string>& PopupsShown() const { return m_popups; }
    int QueryUnloadCount() const { return m_lifetime.QueryUnloadCount(); }
    ModalResult Result() const { return m_lifetime.Result(); }

    bool Enabled(const std::string& control) const override;
    void SetEnabled(const std::string& control, bool enabled) override;
    std::string Caption(const std::string& control) const override;
    void SetCaption(const std::string& control, const std::string& caption) override;
    std::string Text(const std::string& control) const override;
    void SetText(const std::string& control, const std::string& text) override;
    void SetFocus(const std::string& control) override;
    std::string FocusedControl() const override { return m_focus; }
    bool HasControl(const std::string& control) const override { return m_controls.count(control) > 0; }
    bool Checked(const std::string& control) const override { return Find(control).checked; }
    void SetChecked(const std::string& control, bool checked) override { Find(control).checked = checked; }
    void SetPicture(const std::string& control, WindowHandle icon) override { Find(control).picture = icon; }
    WindowHandle Picture(const std::string& control) const { return Find(control).picture; }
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

    WindowHandle Handle() const override { return m_handle; }
    WindowHandle IconHandle() const override { return m_icon; }
    void SetIcon(WindowHandle icon) override { m_icon = icon; }
    int Height() const override;
    void SetHeight(int twips) override;
    int ClientHeight() const override { return m_clientHeight; }
    void SetClientHeight(int twips) override { m_clientHeight = twips; }
    int WindowState() const override { return m_windowState; }
    void SetWindowState(int state) override;
    bool Visible() const override { return m_visible; }
    void Show() override { m_visible = true; }
    void Hide() override { m_visible = false; }
    void BringToFront() override {}
    void Unload() override { EndModal(ModalResult::Closed); }
    void EndModal(ModalResult result) override;
    bool Unloaded() const override { return m_lifetime.HasEnded(); }
    double TextWidth(const std::string& text) const override;
    // The stand-in's list draws a line as TextWidth measures it, without margins.
    int ListLineWidth(const std::string& list, const std::string& line) const override;
    double TwipsPerPixelX() const override { return m_twipsPerPixel; }
    double TwipsPerPixelY() const override { return m_twipsPerPixel; }
    void BeginTextMeasuring() override { ++m_measuring; }
    void EndTextMeasuring() override { --m_measuring; }
    // Text measuring scopes open now, and the texts measured while none was.
    int TextMeasuringDepth() const { return m_measuring; }
    int TextsMeasuredOutsideScope() const { return m_measuredOutside; }
    void HoldDrawing(const std::string& list) override;
    void ReleaseDrawing(const std::string& list) override;
    // Times the list was drawn on the screen: once for each change of its lines or selection
    // while the form is shown and its drawing not held, and once at the end of a hold.
    int ListDraws(const std::string& list) const { return Find(list).draws; }
    bool ListDrawingHeld(const std::string& list) const { return Find(list).drawingHeld > 0; }
    // Lines put into the list, added or inserted, and lines taken out of it one by one.
    int ListLinesPutIn(const std::string& list) const { return Find(list).linesPutIn; }
    int ListLinesTakenOut(const std::string& list) const { return Find(list).linesTakenOut; }
    bool PopupMenu(const std::string& menu) override;
    void Listen(unsigned message, Senders from, MessageHeard heard) override;
    // A message reaches the window, as from another program: raises its listener. False when
    // nothing listens for it.
    bool Deliver(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

private:
    struct Control {
        const ControlSpec* layout;
        std::string caption;  // a text box's text too: both are its one window text
        bool enabled;
        std::vector<std::string> items;
        int listIndex = -1;
        long horizontalExtent = 0;
        WindowHandle picture = 0;
        int drawingHeld = 0;
        int draws = 0;
        int linesPutIn = 0;
        int linesTakenOut = 0;
        bool checked = false;
    };
    // A change of the list that the screen shows.
    void Changed(Control& list);
    Control& Find(const std::string& name);
    const Control& Find(const std::string& name) const;

    const FormSpec m_spec;
    FormEvents& m_events;
    FormLifetime m_lifetime;
    double m_twipsPerPixel;
    int m_measuring = 0;
    mutable int m_measuredOutside = 0;
    std::map<std::string, Control> m_controls;
    std::vector<std::string> m_popups;
    std::string m_nextMenuChoice;
    struct Listener {
        Senders from;
        MessageHeard heard;
    };
    std::map<unsigned, Listener> m_listeners;
    std::string m_focus;
    WindowHandle m_handle;
    WindowHandle m_icon;
    int m_clientHeight;
    int m_windowState = 0;
    bool m_visible = false;
};
