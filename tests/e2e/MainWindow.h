// The program's main window as a user meets it: its controls found by their captions, and
// the two states it can be in while the program runs.
#pragma once
#include <windows.h>

namespace MainWindow {
HWND List(HWND mainWindow);
// Posts a click to the button with that caption; a missing button fails the test.
void ClickButton(HWND mainWindow, const char* caption);
// Selects the line as a click on it would.
void SelectLine(HWND mainWindow, int index);
// A real click of the mouse on the line; the test fails unless the line is then selected.
void ClickLine(HWND mainWindow, int index);
// The selected line, -1 for none.
int SelectedLine(HWND mainWindow);

// A point inside an item of the icon's pop-up menu, where a user would click it: the menu
// has two items of equal height, 0 "&Restore" above 1 "E&xit", and thin borders.
POINT TrayMenuItem(HWND menu, int item);

// Minimised and hidden, so that only the notification-area icon is left.
bool WaitUntilHidden(HWND mainWindow);
// Visible in its normal state.
bool WaitUntilShown(HWND mainWindow);
}  // namespace MainWindow
