#include "platform/win32/Win32MessageFilter.h"

namespace {
constexpr DWORD MsgFltAllow = 1;
using ChangeFilterEx = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);

ChangeFilterEx FilterFunction() {
    // Looked up at run time, so that the program still starts where user32 lacks it.
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<ChangeFilterEx>(
        reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilterEx")));
}
}  // namespace

bool AllowFromLowerRights(HWND window, std::initializer_list<UINT> messages) {
    static const ChangeFilterEx change = FilterFunction();
    if (!change) return true;
    bool allowed = true;
    for (UINT message : messages)
        if (message && !change(window, message, MsgFltAllow, nullptr)) allowed = false;
    return allowed;
}
