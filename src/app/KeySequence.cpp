#include "app/KeySequence.h"

#include "platform/Forms.h"

bool KeySequence::KeyDown(int keyCode, int shift) {
    const int modifiers = shift & (Shift::ShiftMask | Shift::CtrlMask | Shift::AltMask);
    if (sequenceArmed) {
        sequenceArmed = false;
        return keyCode == VirtualKey::Four;
    }
    if (modifiers == (Shift::ShiftMask | Shift::CtrlMask) && keyCode == VirtualKey::J)
        sequenceArmed = true;
    return false;
}
