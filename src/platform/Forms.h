// The GUI toolkit the windows are built on. A form is described as data (one layout table
// per form, places and sizes in twips); the toolkit makes the window and its controls and
// raises the form's events. Controls are addressed by their names from the table.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/BackgroundTask.h"
#include "platform/CaseRule.h"
#include "platform/ModalResult.h"
#include "platform/MessageBox.h"

using WindowHandle = std::uintptr_t;

enum class ControlKind {
    Frame,          // group box; may contain other controls
    Label,
    ListBox,        // single selection, not sorted
    TextBox,        // single line
    CommandButton,
    CheckBox,       // checked or not; a click turns it over and raises Click
    Line,           // left/top/width/height hold x1, y1, x2, y2
    PictureBox,     // may contain other controls
    Menu,           // a top-level menu; never shown in a menu bar, only as a pop-up menu
    MenuItem,       // an item of the Menu named as its container
};

namespace Ctl {
constexpr unsigned Disabled = 0x01;
constexpr unsigned Invisible = 0x02;
constexpr unsigned AlignRight = 0x04;
constexpr unsigned Default = 0x08;  // the button Enter presses
constexpr unsigned Cancel = 0x10;   // the button Esc presses
}  // namespace Ctl

// One row of a layout table, written with the names of the fields it sets
// (`{.name = cmdOK, .kind = ControlKind::CommandButton, .caption = "OK", ...}`); the rest keep
// their defaults. Texts are literals or the catalogue's (UiText), which stay where they are: a
// text known only at run time is set when the form loads.
struct ControlSpec {
    const char* name = "";
    ControlKind kind = ControlKind::Label;
    const char* container = "";  // "" for the form itself
    const char* caption = "";
    int left = 0, top = 0, width = 0, height = 0;  // twips, relative to the container
    unsigned flags = 0;
    int tabIndex = -1;        // place in the focus order; -1 for none
    const char* toolTip = "";
    const char* fontName = "";  // "" for the form's font
    double fontSize = 0;        // points
    int sysColour = -1;         // a system colour index (lines), -1 for the default
    bool fontBold = false;
    std::int32_t rgbColour = -1;  // 0x00BBGGRR: a label's text or a line's colour; -1 default
    int lineWidth = 1;            // lines: pixels
    // What a screen reader reads (AccessibleName.h): the control's name is `accessibleName`
    // where its caption cannot say it, else the caption of `label` (the label that names it,
    // put just before it in the window order), else its own caption; its tool tip describes it.
    const char* label = "";
    const char* accessibleName = "";
    int contrastColour = -1;  // the system colour that replaces rgbColour under high contrast
};

namespace FormStyle {
constexpr unsigned FixedSingle = 0x01;  // fixed single border
constexpr unsigned MinButton = 0x02;
constexpr unsigned MaxButton = 0x04;
constexpr unsigned CentreScreen = 0x08;
constexpr unsigned KeyPreview = 0x10;  // the form sees each key press before the control does
constexpr unsigned Modal = 0x20;       // a dialog: no minimise, shown with ShowModal
}  // namespace FormStyle

// A form's layout table. A form keeps its own copy, so a table made for one showing (with
// that showing's caption) may go once the form is made.
struct FormSpec {
    const char* className = "";  // window class, unique per form
    std::string caption{};
    int clientWidth = 0, clientHeight = 0;  // twips
    unsigned style = 0;
    int iconId = 0;  // icon resource of the executable, 0 for none
    std::vector<ControlSpec> controls{};
};

// List-box messages the program sends itself, with their Windows numbers.
namespace Lb {
constexpr unsigned GetHorizontalExtent = 0x0193;
constexpr unsigned SetHorizontalExtent = 0x0194;
}  // namespace Lb

namespace Shift {
constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;
}  // namespace Shift

class IForm;

// The events of a form. Handlers must not throw: each one catches its own errors.
class FormEvents {
public:
    virtual ~FormEvents() = default;
    virtual void Load() {}
    // Return true to cancel the close.
    virtual bool QueryUnload() { return false; }
    virtual void Click(const std::string& /*control*/) {}
    // The button flagged Ctl::Default (Enter) raises Ok in place of Click, and the one flagged
    // Ctl::Cancel (Esc) raises Cancel; one flagged both raises Ok. Unless overridden they end
    // the form with the result ShowModal returns. A dialog that takes what its controls hold
    // overrides Ok, reads them, and ends with FormEvents::Ok.
    virtual void Ok(IForm& form);
    virtual void Cancel(IForm& form);
    virtual void DblClick(const std::string& /*control*/) {}
    // keyCode is the virtual-key code; shift holds Shift::ShiftMask|CtrlMask|AltMask.
    virtual void KeyDown(int /*keyCode*/, int /*shift*/) {}
    // With key preview: a character typed into a control (after its key's KeyDown), one whole
    // character of any script in the program's code page, and when it was typed (milliseconds
    // of the system's clock). Return true when the form has used it, so that the control does
    // not get it.
    virtual bool KeyPress(const std::string& /*control*/, const std::string& /*character*/,
                          std::uint32_t /*time*/) {
        return false;
    }
    virtual void Resize() {}
    // The form has been laid out again at another screen density (its window went to a
    // monitor of another scaling): what the form sized in pixels itself is measured again.
    virtual void DpiChanged() {}
};

// A window message the form does not handle itself (a registered one, or a callback message
// that the system sends on a program's behalf), with its two parameters.
using MessageHeard = std::function<void(std::uintptr_t wParam, std::intptr_t lParam)>;

// Who may send a message listened for: this program and its equals only, or programs running
// with less rights too (the notification area, a copy started normally, seen from an elevated
// copy).
enum class Senders { Equals, LowerRightsToo };

class IForm {
public:
    virtual ~IForm() = default;

    // Controls, by name.
    virtual bool Enabled(const std::string& control) const = 0;
    virtual void SetEnabled(const std::string& control, bool enabled) = 0;
    virtual std::string Caption(const std::string& control) const = 0;
    virtual void SetCaption(const std::string& control, const std::string& caption) = 0;
    // Text boxes: their text. List boxes: the selected line, empty when none is selected.
    virtual std::string Text(const std::string& control) const = 0;
    virtual void SetText(const std::string& control, const std::string& text) = 0;
    virtual void SetFocus(const std::string& control) = 0;
    // The name of the control that has the focus; empty when none of the form's has it.
    virtual std::string FocusedControl() const = 0;
    virtual bool HasControl(const std::string& control) const = 0;
    // Check boxes.
    virtual bool Checked(const std::string& control) const = 0;
    virtual void SetChecked(const std::string& control, bool checked) = 0;
    // A picture box shows the icon.
    virtual void SetPicture(const std::string& control, WindowHandle icon) = 0;
    virtual WindowHandle ControlHandle(const std::string& control) const = 0;
    // SendMessageA to a control's window.
    virtual std::intptr_t SendToControl(const std::string& control, unsigned msg,
                                      std::uintptr_t wParam, std::intptr_t lParam) = 0;

    // List boxes.
    virtual void ListClear(const std::string& list) = 0;
    virtual void ListAddItem(const std::string& list, const std::string& line) = 0;
    // Puts a line in before line `index` (after the last for the count); the selected line
    // stays selected.
    virtual void ListInsertItem(const std::string& list, int index, const std::string& line) = 0;
    // Takes line `index` out; the selected line stays selected, unless it is the one taken out.
    virtual void ListRemoveItem(const std::string& list, int index) = 0;
    virtual int ListCount(const std::string& list) const = 0;
    virtual std::string ListItem(const std::string& list, int index) const = 0;
    virtual int ListIndex(const std::string& list) const = 0;  // -1 for no selection
    virtual void SetListIndex(const std::string& list, int index) = 0;

    // The window.
    virtual WindowHandle Handle() const = 0;
    virtual WindowHandle IconHandle() const = 0;
    // The window's own icon (title bar and task switcher).
    virtual void SetIcon(WindowHandle icon) = 0;
    virtual int Height() const = 0;  // outer height, twips
    virtual void SetHeight(int twips) = 0;
    // The client area's height in twips, of the window in its normal state; setting it keeps
    // the frame as it is (a frame need not scale with the density as the client area does).
    virtual int ClientHeight() const = 0;
    virtual void SetClientHeight(int twips) = 0;
    virtual int WindowState() const = 0;  // 0 normal, 1 minimised
    virtual void SetWindowState(int state) = 0;
    virtual bool Visible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void BringToFront() = 0;
    // Runs QueryUnload and, unless it cancels, destroys the window. Asked while a message box,
    // modal form or file dialog is up above this form (the close box, the icon's menu, another program), it
    // is carried out once the handler that showed the box has returned to the message loop.
    // A form shown with ShowModal ends as closed.
    virtual void Unload() = 0;
    // Unloads the form as Unload does, ending it with the result that ShowModal returns (an OK
    // or Cancel button's).
    virtual void EndModal(ModalResult result) = 0;
    virtual bool Unloaded() const = 0;
    // Width of the text in the form's font, in twips.
    virtual double TextWidth(const std::string& text) const = 0;
    // The pixels of a list box's scroll range that show the line whole: the line as the list
    // draws it (in its own font, at the form's density) with the list's margins.
    virtual int ListLineWidth(const std::string& list, const std::string& line) const = 0;
    // The form's own twips per pixel: those of the monitor its window is on, which may not be
    // the screen's at start.
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    // Measuring many texts in a row (TextMeasuring below): in between, TextWidth keeps what it
    // measures with (a device context with the font chosen) instead of making it for each
    // text. Calls nest.
    virtual void BeginTextMeasuring() = 0;
    virtual void EndTextMeasuring() = 0;
    // Changing a list box much in a row (DrawingHeld below): in between, the list is not drawn;
    // when the outermost hold ends it is drawn once, as it then is. Holding a list that is not
    // on the screen changes nothing. Calls nest.
    virtual void HoldDrawing(const std::string& list) = 0;
    virtual void ReleaseDrawing(const std::string& list) = 0;
    // Shows a menu of the form as a pop-up menu at the pointer; returns when it closes: true
    // when an item was chosen (its Click has run), false when the menu was closed without one.
    virtual bool PopupMenu(const std::string& menu) = 0;
    // Calls `heard` for each such message that reaches the window, from the message loop and
    // from the loops of boxes and modal forms alike. A later call for the same message replaces
    // the listener; an empty one stops listening. The listener may unload the form.
    virtual void Listen(unsigned message, Senders from, MessageHeard heard) = 0;
};

inline void FormEvents::Ok(IForm& form) { form.EndModal(ModalResult::Ok); }
inline void FormEvents::Cancel(IForm& form) { form.EndModal(ModalResult::Cancel); }

// Keeps a form's text measuring ready while it lives.
class TextMeasuring {
public:
    explicit TextMeasuring(IForm& form) : m_form(form) { m_form.BeginTextMeasuring(); }
    ~TextMeasuring() { m_form.EndTextMeasuring(); }
    TextMeasuring(const TextMeasuring&) = delete;
    TextMeasuring& operator=(const TextMeasuring&) = delete;

private:
    IForm& m_form;
};

// Keeps a list box from being drawn while it lives, and draws it once at the end.
class DrawingHeld {
public:
    DrawingHeld(IForm& form, std::string list) : m_form(form), m_list(std::move(list)) {
        m_form.HoldDrawing(m_list);
    }
    ~DrawingHeld() { m_form.ReleaseDrawing(m_list); }
    DrawingHeld(const DrawingHeld&) = delete;
    DrawingHeld& operator=(const DrawingHeld&) = delete;

private:
    IForm& m_form;
    const std::string m_list;
};

class IToolkit : public IMessageBox {
public:
    // Creates the form's window and controls, hidden. Load has not run yet.
    virtual std::unique_ptr<IForm> CreateForm(const FormSpec& layout, FormEvents& events) = 0;
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    // Runs the form's Load, shows it unless Load unloaded it, and dispatches events until it
    // is unloaded.
    virtual void Run(IForm& mainForm) = 0;
    // Runs the form's Load and shows it modally; returns how it ended when it is unloaded.
    virtual ModalResult ShowModal(IForm& form, IForm* owner) = 0;
    // True while a message box, a modal form or a file dialog is up.
    virtual bool ModalActive() const = 0;
    // How text typed to find a line compares with the lines, in the user's language.
    virtual const ICaseRule& CaseRule() const = 0;
    // The message loop also waits for this kernel object (an auto-reset event) and calls
    // `signalled` from the loop each time it is signalled. A later call replaces it; object 0
    // ends the waiting. The loops of message boxes do not wait for it: a signal meanwhile is
    // raised when the box has gone.
    virtual void WaitFor(WindowHandle object, std::function<void()> signalled) = 0;
    // Calls `due` once from the message loop when the milliseconds have passed. A later call
    // replaces it and starts the time again; an empty function cancels it.
    virtual void CallAfter(int milliseconds, std::function<void()> due) = 0;
    // The clock CallAfter counts with, in milliseconds from an arbitrary start; it never goes
    // back, whatever is done to the time of day.
    virtual std::uint64_t Milliseconds() const = 0;
    // Starts running `step` away from the window's thread (BackgroundTask.h).
    virtual std::unique_ptr<IBackgroundTask> StartTask(std::function<TaskStep()> step) = 0;
    // Waits at most this long for the next work a task hands back and runs it there and then,
    // outside the loop; false when none came in time (it then runs from the loop as ever).
    virtual bool RunHandedWorkWithin(int milliseconds) = 0;
};
