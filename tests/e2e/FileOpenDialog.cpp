#include "FileOpenDialog.h"

#include <algorithm>

#include "WindowDriver.h"
#include "support/TestTime.h"

namespace {

constexpr int kFileNameBox = 0x47c;  // ComboBoxEx32 -> ComboBox -> Edit
constexpr int kFileTypeBox = 0x470;

HWND NameEdit(HWND dialog) {
    HWND box = GetDlgItem(dialog, kFileNameBox);
    while (box && WindowDriver::ClassName(box) != "Edit") box = GetWindow(box, GW_CHILD);
    return box;
}

std::string ComboLine(HWND combo, int index) {
    const std::wstring wide = WindowDriver::ListText(combo, index, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    std::string line(wide.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), line.data(),
                                      int(line.size()), nullptr, nullptr);
    line.resize(size_t(std::max(n, 0)));
    return line;
}

bool WaitUntilClosed(HWND dialog) {
    return WindowDriver::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

}  // namespace

namespace FileOpenDialog {

FileOpenDialogView Read(HWND dialog) {
    FileOpenDialogView view;
    HWND types = GetDlgItem(dialog, kFileTypeBox);
    WindowDriver::WaitUntil([&] {
        return NameEdit(dialog) && WindowDriver::Send(types, CB_GETCOUNT, 0, 0) > 0;
    });
    view.title = WindowDriver::Text(dialog);
    const LRESULT count = WindowDriver::Send(types, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) view.filters.push_back(ComboLine(types, i));
    view.selectedFilter = int(WindowDriver::Send(types, CB_GETCURSEL, 0, 0));
    return view;
}

bool Open(HWND dialog, const std::string& name) {
    HWND edit = NameEdit(dialog);
    if (!edit) return false;
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()),
                        SMTO_ABORTIFHUNG, TestTime::Scaled(WindowDriver::kTimeoutMs), nullptr);
    WindowDriver::Click(GetDlgItem(dialog, IDOK));
    return WaitUntilClosed(dialog);
}

bool Cancel(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return WaitUntilClosed(dialog);
}

}  // namespace FileOpenDialog
