#include "contract/NotifyIconBackend.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "platform/win32/Win32NotifyIcon.h"
#include "platform/win32/Win32Toolkit.h"

namespace {
NOTIFYICONDATAA ShellRecord(const NotifyIconData& record) {
    NOTIFYICONDATAA shellRecord = {};
    std::memcpy(&shellRecord, &record, sizeof record);
    return shellRecord;
}
}  // namespace

NotifyIconBackend MakeNotifyIconBackend() {
    NotifyIconBackend backend;
    auto toolkit = std::make_unique<Win32Toolkit>(GetModuleHandleA(nullptr), "Notify Icon Contract");
    Win32Toolkit* loop = toolkit.get();
    backend.toolkit = std::move(toolkit);
    auto icon = std::make_unique<Win32NotifyIcon>();
    Win32NotifyIcon* shell = icon.get();
    backend.icon = std::move(icon);
    backend.picture =
        reinterpret_cast<WindowHandle>(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)));
    // Changing the tip to itself succeeds only for an icon the shell has, once it has
    // answered the add.
    backend.shown = [shell](const NotifyIconData& record) {
        shell->Settle();
        NOTIFYICONDATAA shellRecord = ShellRecord(record);
        return Shell_NotifyIconA(NIM_MODIFY, &shellRecord) != FALSE;
    };
    backend.rebuild = [loop](IForm& window, const NotifyIconData& record) {
        NOTIFYICONDATAA shellRecord = ShellRecord(record);
        Shell_NotifyIconA(NIM_DELETE, &shellRecord);
        PostMessageA(reinterpret_cast<HWND>(window.Handle()), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
        loop->DoEvents();
    };
    backend.callback = [loop](IForm& window, const NotifyIconData& record, unsigned mouseMessage) {
        PostMessageA(reinterpret_cast<HWND>(window.Handle()), record.uCallbackMessage, record.uID,
                     static_cast<LPARAM>(mouseMessage));
        loop->DoEvents();
    };
    return backend;
}
