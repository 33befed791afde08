// The program's main window driven from another process as a user would drive it: its list's
// lines, the edit panel, and a button whose confirmation box is answered with Yes.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace bench {

// Controls of the main window by their place in its layout table (numbered from 100).
constexpr int ListId = 102, ModifyId = 107, PathId = 110, DescriptionId = 112, DeleteId = 116,
              SaveId = 117, AddId = 118;

// Polls every `pollMs` until the condition holds; false when the time ran out first.
bool WaitFor(const std::function<bool()>& condition, double timeoutMs, DWORD pollMs = 1);

struct QuorlinWindow {
    HWND main;
    DWORD processId;

    HWND Control(int id) const { return GetDlgItem(main, id); }
    int LineCount() const;
    // The line, read as UTF-16 (Wine answers LB_GETTEXT across processes so); empty when
    // there is no such line.
    std::string Line(int index) const;
    // Ready with the line shown: it answers, and has nothing left to paint.
    bool Shows(int index, const std::string& line) const;
    // Shows or hides the edit panel (the button is enabled first, as a selection would).
    void Modify() const;
    // Selects the line as a click on it would.
    void Select(int index) const;
    void SetText(int id, const std::string& text) const;
    // Enables and presses the button, waits for its confirmation box and answers Yes. Returns
    // the time of the answer (NowMs), negative when no box came.
    double ConfirmedClick(int buttonId) const;
};

}  // namespace bench
