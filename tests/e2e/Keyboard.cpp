#include "Keyboard.h"

#include "WindowDriver.h"

namespace {

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// True when the system took every input.
bool Send(std::vector<INPUT>& inputs) {
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
           inputs.size();
}

// The window's top-level window in the foreground, where typed keys go.
bool BringForward(HWND window) {
    HWND root = GetAncestor(window, GA_ROOT);
    SetForegroundWindow(root);
    return WindowDriver::WaitUntil([&] { return GetForegroundWindow() == root; }, 2000);
}

}  // namespace

namespace Keyboard {

bool Type(HWND window, const std::vector<Stroke>& strokes) {
    if (!BringForward(window)) return false;
    return TypeToForeground(strokes);
}

bool TypeText(HWND window, const std::wstring& text) {
    if (!BringForward(window)) return false;
    std::vector<INPUT> inputs;
    for (const wchar_t unit : text)
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    return Send(inputs);
}

bool TypeToForeground(const std::vector<Stroke>& strokes) {
    std::vector<INPUT> inputs;
    for (const Stroke& stroke : strokes) {
        for (WORD modifier : stroke.held) inputs.push_back(Key(modifier, false));
        inputs.push_back(Key(stroke.key, false));
        inputs.push_back(Key(stroke.key, true));
        for (auto it = stroke.held.rbegin(); it != stroke.held.rend(); ++it)
            inputs.push_back(Key(*it, true));
    }
    return Send(inputs);
}

HWND Focus(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

}  // namespace Keyboard
