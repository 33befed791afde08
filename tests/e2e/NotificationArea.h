// Wine's own notification area, which it shows when the desktop has none: a top-level
// "Wine System Tray" window at the top left with one child window per icon. It hides while
// it holds no icon.
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

#include "QuorlinProcess.h"
#include "XMouse.h"

namespace NotificationArea {
// The icons shown now; none while the tray window is hidden.
std::vector<HWND> Icons();
// Waits until exactly that many icons show; false after the timeout.
bool WaitForIcons(std::size_t count);
// Clicks the first icon with the real mouse; false when there is none or the click failed.
bool ClickIcon(XMouse::Button button, int count = 1);
// The program's pop-up menu once it has opened and stayed open, or null after three seconds
// (a loaded machine can take more than one to show it).
// Under Wine the menu of a tray icon now and then closes the moment it opens (its loop loses
// the mouse to the tray, which is still finishing the click).
HWND WaitForMenu(const QuorlinProcess& quorlin);
// Opens that menu with a right click on the icon, clicking again (a few times at most) when
// it closed at once; null when no menu stays open.
HWND OpenMenu(const QuorlinProcess& quorlin);
POINT Centre(HWND window);
}  // namespace NotificationArea
