// The administrator's edit panel as a user works it: the hidden key sequence, Modify, the two
// fields, and the Add, Save and Delete buttons with their confirmation.
#pragma once
#include <windows.h>

#include <string>

#include "QuorlinProcess.h"
#include "WindowDriver.h"

namespace EditPanel {
// Types Ctrl+Shift+J, 4 on the main window and clicks Modify; true once the window is taller.
bool Open(HWND mainWindow);
// The same with the Modify button given (its caption in another language).
bool Open(HWND mainWindow, HWND modify);

HWND PathField(HWND mainWindow);
HWND DescriptionField(HWND mainWindow);
void Fill(HWND mainWindow, const std::string& path, const std::string& description);

// Presses the button ("&Add", "&Save", "&Delete") and answers its confirmation with Yes.
// Returns what the confirmation showed (text in UTF-8); empty when none came.
MessageBoxView Confirm(const QuorlinProcess& quorlin, HWND mainWindow, const char* button);

// Waits for the command to end: the fields cleared after a reload (true), or a box shown
// instead (false, *box set). A long list reloads slowly: timeoutMs.
bool Finished(const QuorlinProcess& quorlin, HWND mainWindow, HWND* box = nullptr,
              DWORD timeoutMs = WindowDriver::kTimeoutMs);
}  // namespace EditPanel
