#include "platform/win32/Win32Controls.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {
const ControlSpec* ContainerOf(const FormSpec& form, const ControlSpec& control) {
    if (!*control.container) return nullptr;
    for (const ControlSpec& c : form.controls)
        if (std::strcmp(c.name, control.container) == 0) return &c;
    throw std::logic_error(std::string("no container named ") + control.container);
}

// Walks up the containers; a table whose containers form a loop is a programming error.
template <typename Visit>
void ForEachContainer(const FormSpec& form, const ControlSpec& control, Visit visit) {
    std::size_t steps = 0;
    for (const ControlSpec* c = ContainerOf(form, control); c; c = ContainerOf(form, *c)) {
        if (++steps > form.controls.size())
            throw std::logic_error(std::string("containers loop at ") + control.name);
        visit(*c);
    }
}
}  // namespace

bool TakesFocus(ControlKind kind) {
    return kind == ControlKind::ListBox || kind == ControlKind::TextBox ||
           kind == ControlKind::CommandButton || kind == ControlKind::CheckBox;
}

ControlEvent EventOf(ControlKind kind, UINT code) {
    switch (kind) {
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
        return code == BN_CLICKED ? ControlEvent::Click : ControlEvent::None;
    case ControlKind::ListBox:
        if (code == LBN_SELCHANGE) return ControlEvent::Click;
        return code == LBN_DBLCLK ? ControlEvent::DblClick : ControlEvent::None;
    // A menu item's click does not come this way: Win32Form::PopupMenu takes the chosen id from
    // TrackPopupMenu.
    default:
        return ControlEvent::None;
    }
}

ControlWindow WindowFor(const ControlSpec& control) {
    DWORD common = WS_CHILD | WS_CLIPSIBLINGS;
    if (!(control.flags & Ctl::Invisible)) common |= WS_VISIBLE;
    if (control.flags & Ctl::Disabled) common |= WS_DISABLED;
    // A negative tabIndex keeps a focusable control out of the Tab order.
    if (TakesFocus(control.kind) && control.tabIndex >= 0) common |= WS_TABSTOP;

    switch (control.kind) {
    case ControlKind::Frame:
        return {"BUTTON", common | BS_GROUPBOX};
    case ControlKind::Label:
        return {"STATIC", common | ((control.flags & Ctl::AlignRight) ? SS_RIGHT : SS_LEFT)};
    case ControlKind::ListBox:
        // Without LBS_NOTIFY the list would not send the codes EventOf waits for;
        // LBS_NOINTEGRALHEIGHT keeps the table's height instead of cutting it to whole lines.
        return {"LISTBOX",
                common | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER};
    case ControlKind::TextBox:
        return {"EDIT", common | WS_BORDER | ES_AUTOHSCROLL};
    case ControlKind::CommandButton:
        return {"BUTTON",
                common | ((control.flags & Ctl::Default) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)};
    case ControlKind::CheckBox:
        return {"BUTTON", common | BS_AUTOCHECKBOX};
    case ControlKind::PictureBox:
        return {"STATIC", common | SS_ICON};
    case ControlKind::Line:
    case ControlKind::Menu:
    case ControlKind::MenuItem:
        break;
    }
    return {nullptr, 0};
}

POINT ContainerOffset(const FormSpec& form, const ControlSpec& control) {
    POINT offset{0, 0};
    ForEachContainer(form, control, [&](const ControlSpec& c) {
        // The control's own place is left out: inside frames at left 300 and 120 the offset is
        // 420, and the caller adds the control's left.
        offset.x += c.left;
        offset.y += c.top;
    });
    return offset;
}

int ContainerDepth(const FormSpec& form, const ControlSpec& control) {
    int depth = 0;
    ForEachContainer(form, control, [&](const ControlSpec&) { ++depth; });
    return depth;
}
