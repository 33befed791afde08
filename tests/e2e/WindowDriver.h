// Works another process's windows the way a user would: reads what they show, clicks their
// buttons, takes their picture. Every cross-process send has a timeout, so a hung program
// fails the test instead of stopping the suite.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

enum class BoxIcon { None, Stop, Question, Exclamation, Information, Unknown };

const char* ToString(BoxIcon icon);

struct MessageBoxView {
    std::string title;
    std::string text;
    std::vector<int> buttons;  // ids of the visible buttons, in ascending order
};

namespace WindowDriver {
// The limit of every wait for a window or an answer. Timeouts given to the waits here and in
// QuorlinProcess are a fast machine's; each wait stretches them by the test time factor
// (support/TestTime.h).
constexpr DWORD kTimeoutMs = 10000;

// Polls the condition until it holds (true) or the timeout has passed (false).
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kTimeoutMs);

std::string Text(HWND window);
std::string ClassName(HWND window);

MessageBoxView ReadMessageBox(HWND box);
// The icon is known only from its picture: compares the box's icon with the system icons
// drawn here, waiting until the box has painted it.
BoxIcon ReadMessageBoxIcon(HWND box);

// A direct child with that class and caption, or null.
HWND FindChild(HWND parent, const char* className, const char* caption);
std::vector<HWND> Children(HWND parent, const char* className);

// One line of another process's list box (LB_GETTEXTLEN, LB_GETTEXT) or combo box
// (CB_GETLBTEXTLEN, CB_GETLBTEXT), in UTF-16: Wine hands list texts across processes in
// UTF-16 even to the ANSI calls. Empty when there is no such line.
std::wstring ListText(HWND list, int index, UINT lengthMessage = LB_GETTEXTLEN,
                      UINT textMessage = LB_GETTEXT);
std::vector<std::string> ListLines(HWND list);

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posted, so that a button that opens a modal box does not block the driver.
void Click(HWND button);
// A real left click at the centre of a button, through the system's input queue; false
// when something else covers that point or the button never showed as pressed.
bool MouseClick(HWND button);

// Writes the window as it is on the screen to a 24-bit BMP file.
bool SaveScreenshot(HWND window, const std::string& path);
}  // namespace WindowDriver
