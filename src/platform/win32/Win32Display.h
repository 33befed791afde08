// What a form needs to know of the screen and the program, handed to it as a value by the
// toolkit, and the count of boxes and modal forms up, which the toolkit and its forms share.
#pragma once
#include <windows.h>

#include <string>

struct Win32Display {
    HINSTANCE instance = nullptr;
    std::string appTitle;
    int pixelsPerInchY = 96;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// Message boxes and modal forms up, innermost last. A form shown at one depth carries out a
// close request only when nothing is up above it.
struct ModalState {
    int depth = 0;
};

// Counts a message box or modal form as up for as long as it is shown, whatever ends it. At its
// end the thread's loop is woken, so that a close held back meanwhile is carried out even when
// the box was shown from inside a sent message.
class ModalScope {
public:
    explicit ModalScope(ModalState& state) : m_state(state) { ++m_state.depth; }
    ~ModalScope() {
        --m_state.depth;
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    ModalState& m_state;
};
