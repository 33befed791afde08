// What window each kind of control of a layout table becomes, and where it sits on its form.
#pragma once
#include <windows.h>

#include "platform/Forms.h"

struct ControlWindow {
    const char* className;  // nullptr: the kind has no window (lines, menus)
    DWORD style;
};

ControlWindow WindowFor(const ControlSpec& control);

// The twips from the form's client origin to the control's container: containers' places
// are summed before anything is converted to pixels.
POINT ContainerOffset(const FormSpec& form, const ControlSpec& control);

// How many containers lie between the control and the form (0 for the form's own controls).
int ContainerDepth(const FormSpec& form, const ControlSpec& control);

bool TakesFocus(ControlKind kind);

// The event a control's notification (the code of its WM_COMMAND) raises.
enum class ControlEvent { None, Click, DblClick };
ControlEvent EventOf(ControlKind kind, UINT code);
