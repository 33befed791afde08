// The mouse as a user works it: real button events on the X display, made by xdotool. The X
// server hands them to Wine like those of a physical mouse, so they reach windows of other
// processes (Wine's notification area, a pop-up menu) by the same road as a user's clicks.
#pragma once
#include <windows.h>

#include <vector>

namespace XMouse {
enum Button { Left = 1, Right = 3 };

// Each acts at a screen point on the given window, once the X server shows that window (a
// window that Wine has just shown may not be on the display yet, and a click would miss
// it), and returns when xdotool is done: false when it failed or took too long.
bool Click(HWND window, POINT at, Button button, int count = 1);
bool Press(HWND window, POINT at, Button button);
bool Release(Button button);
// Moves the pointer through the screen points in turn, no button held, pausing pauseMs at each.
bool MoveThrough(HWND window, const std::vector<POINT>& path, int pauseMs);
}  // namespace XMouse
