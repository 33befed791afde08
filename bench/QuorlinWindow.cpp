#include "QuorlinWindow.h"

#include "BenchProcess.h"

namespace bench {

bool WaitFor(const std::function<bool()>& condition, double timeoutMs, DWORD pollMs) {
    const double start = NowMs();
    while (NowMs() - start < timeoutMs) {
        if (condition()) return true;
        Sleep(pollMs);
    }
    return false;
}

int QuorlinWindow::LineCount() const {
    return static_cast<int>(SendMessageW(Control(ListId), LB_GETCOUNT, 0, 0));
}

std::string QuorlinWindow::Line(int index) const {
    wchar_t text[256] = {};
    const LRESULT length = SendMessageW(Control(ListId), LB_GETTEXTLEN, index, 0);
    if (length < 0 || length >= 255) return {};
    SendMessageW(Control(ListId), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    std::string line;
    for (const wchar_t* c = text; *c; ++c) line += static_cast<char>(*c);
    return line;
}

bool QuorlinWindow::Shows(int index, const std::string& line) const {
    return Answers(main, 600000) && Line(index) == line && Painted(main) && Answers(main) &&
           Painted(main);
}

void QuorlinWindow::Modify() const {
    EnableWindow(Control(ModifyId), TRUE);
    SendMessageA(Control(ModifyId), BM_CLICK, 0, 0);
}

void QuorlinWindow::Select(int index) const {
    SendMessageA(Control(ListId), LB_SETCURSEL, index, 0);
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(ListId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Control(ListId)));
}

void QuorlinWindow::SetText(int id, const std::string& text) const {
    SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

double QuorlinWindow::ConfirmedClick(int buttonId) const {
    EnableWindow(Control(buttonId), TRUE);
    // Posted: a sent click would wait for the box it opens to close.
    PostMessageA(Control(buttonId), BM_CLICK, 0, 0);
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = FindProcessWindow(processId, "#32770")) != nullptr; }, 20000))
        return -1;
    const double answered = NowMs();
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    return answered;
}

}  // namespace bench
