// The keyboard as a user works it: key presses through the system's input queue, to the
// window in the foreground, so that the program sees them (and the state of Shift, Ctrl and
// Alt) as it sees a user's typing.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace Keyboard {

// One key press: the modifiers are pressed in order, then the key goes down and up, then the
// modifiers are let go in the reverse order.
struct Stroke {
    WORD key;
    std::vector<WORD> held = {};
};

// Brings the window's top-level window to the foreground and types the strokes into whatever
// control of it has the focus; false when it would not come to the foreground. The program
// handles the keys a moment later, in its own time.
bool Type(HWND window, const std::vector<Stroke>& strokes);

// Types the text as an input method or an on-screen keyboard sends it, into whatever control
// of the window has the focus: each UTF-16 unit a key press of its own (KEYEVENTF_UNICODE), so
// that a character beyond the first 65,536 (an emoji) comes as two. False as Type.
bool TypeText(HWND window, const std::wstring& text);

// Types the strokes into whatever has the keyboard now (an open menu, say), bringing nothing
// forward; false when the system did not take them.
bool TypeToForeground(const std::vector<Stroke>& strokes);

// The control of the window's thread that has the focus, or null.
HWND Focus(HWND window);

}  // namespace Keyboard
