// The system's file-open dialog, shown by the program, as a user works it: what it offers,
// a name typed into its file-name box and Open pressed, or Cancel.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct FileOpenDialogView {
    std::string title;
    std::vector<std::string> filters;  // the file-type list's lines
    int selectedFilter = -1;
};

namespace FileOpenDialog {
// Waits until the dialog has filled its boxes, then reads it.
FileOpenDialogView Read(HWND dialog);
// Types the name and presses Open; true when the dialog then closed.
bool Open(HWND dialog, const std::string& name);
// Presses Cancel; true when the dialog then closed.
bool Cancel(HWND dialog);
}  // namespace FileOpenDialog
