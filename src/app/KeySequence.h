// The hidden key sequence that unlocks editing: Ctrl+Shift+J (Alt not held), then the 4 of the
// main keyboard row as the very next key press. Plain logic: it is fed every key press the
// main window previews and never consumes one.
#pragma once

namespace VirtualKey {
constexpr int Return = 0x0D;
constexpr int Four = 0x34;  // the main row's 4; the keypad's is 0x64 and does not count
constexpr int J = 0x4A;
}  // namespace VirtualKey

class KeySequence {
public:
    // Feeds one key press (virtual-key code, Shift::ShiftMask|CtrlMask|AltMask bits); true
    // when it completes the sequence.
    bool KeyDown(int keyCode, int shift);

private:
    // The first step has been seen. Any key press after it clears it: a modifier key, an
    // automatic repeat of the J, any key but the 4.
    bool sequenceArmed = false;
};
