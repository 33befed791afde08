#include "EditPanelDriver.h"

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "UnicodeText.h"

namespace {

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// The two edit controls, the path field above the description field.
HWND Field(HWND mainWindow, bool upper) {
    HWND found = nullptr;
    LONG foundTop = 0;
    for (HWND edit : WindowDriver::Children(mainWindow, "Edit")) {
        RECT r;
        GetWindowRect(edit, &r);
        if (!found || (upper ? r.top < foundTop : r.top > foundTop)) {
            found = edit;
            foundTop = r.top;
        }
    }
    return found;
}

}  // namespace

namespace EditPanel {

bool Open(HWND mainWindow) {
    HWND modify = WindowDriver::FindChild(mainWindow, "Button", "&Modify >>");
    return modify && Open(mainWindow, modify);
}

bool Open(HWND mainWindow, HWND modify) {
    // Keys with modifiers reach the program only as real input to its foreground window.
    for (int attempt = 0; attempt < 3 && !IsWindowEnabled(modify); ++attempt) {
        SetForegroundWindow(mainWindow);
        WindowDriver::WaitUntil([&] { return GetForegroundWindow() == mainWindow; }, 2000);
        INPUT keys[] = {Key(VK_CONTROL, false), Key(VK_SHIFT, false), Key('J', false),
                        Key('J', true),         Key(VK_SHIFT, true),  Key(VK_CONTROL, true),
                        Key('4', false),        Key('4', true)};
        SendInput(UINT(std::size(keys)), keys, sizeof(INPUT));
        WindowDriver::WaitUntil([&] { return IsWindowEnabled(modify) != FALSE; }, 2000);
    }
    if (!IsWindowEnabled(modify)) return false;
    RECT before;
    GetWindowRect(mainWindow, &before);
    WindowDriver::Click(modify);
    return WindowDriver::WaitUntil([&] {
        RECT now;
        GetWindowRect(mainWindow, &now);
        return now.bottom - now.top > before.bottom - before.top;
    });
}

HWND PathField(HWND mainWindow) { return Field(mainWindow, true); }
HWND DescriptionField(HWND mainWindow) { return Field(mainWindow, false); }

void Fill(HWND mainWindow, const std::string& path, const std::string& description) {
    UnicodeText::SetText(PathField(mainWindow), path);
    UnicodeText::SetText(DescriptionField(mainWindow), description);
}

MessageBoxView Confirm(const QuorlinProcess& quorlin, HWND mainWindow, const char* button) {
    MainWindow::ClickButton(mainWindow, button);
    HWND box = quorlin.WaitForMessageBox();
    if (!box) {
        ADD_FAILURE() << "no confirmation after " << button;
        return {};
    }
    MessageBoxView shown = UnicodeText::ReadMessageBox(box);
    EXPECT_EQ(shown.title, "Please confirm") << shown.text;
    EXPECT_TRUE(quorlin.Answer(box, IDYES));
    return shown;
}

bool Finished(const QuorlinProcess& quorlin, HWND mainWindow, HWND* box, DWORD timeoutMs) {
    HWND shown = nullptr;
    WindowDriver::WaitUntil(
        [&] {
            shown = quorlin.VisibleWindow("#32770");
            return shown || (UnicodeText::Text(PathField(mainWindow)).empty() &&
                             UnicodeText::Text(DescriptionField(mainWindow)).empty());
        },
        timeoutMs);
    if (box) *box = shown;
    return !shown && UnicodeText::Text(PathField(mainWindow)).empty();
}

}  // namespace EditPanel
