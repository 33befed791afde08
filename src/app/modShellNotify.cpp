#include "app/modShellNotify.h"

#include <cstring>

#include "platform/Forms.h"

namespace {
constexpr std::uint32_t NifMessage = 1, NifIcon = 2, NifTip = 4;
constexpr std::uint32_t MouseMoveMessage = 0x200;
}  // namespace

void modShellNotify::AddTrayIcon(IForm& window) {
    TrayIconData.cbSize = sizeof(NotifyIconData);
    TrayIconData.hWnd = static_cast<std::uint32_t>(window.Handle());
    TrayIconData.uID = 1;
    TrayIconData.uFlags = NifMessage | NifIcon | NifTip;
    // The shell reports mouse actions on the icon as mouse moves over the window.
    TrayIconData.uCallbackMessage = MouseMoveMessage;
    TrayIconData.hIcon = static_cast<std::uint32_t>(window.IconHandle());
    // "Quorlin", one NUL, then blanks up to the 64th character.
    std::memset(TrayIconData.szTip, ' ', sizeof TrayIconData.szTip);
    std::memcpy(TrayIconData.szTip, "Quorlin", 8);
    // The result is not read: without the icon the program still runs, and a minimised window
    // still hides.
    static_cast<void>(m_icon.Add(window, TrayIconData, m_acted));
}

void modShellNotify::DeleteTrayIcon() {
    // The result is not read: a failed delete must not keep the program from ending.
    static_cast<void>(m_icon.Delete(TrayIconData));
}

void modShellNotify::ReturnFocusToIcon() {
    // The result is not read: without it the focus stays where the menu left it.
    static_cast<void>(m_icon.ReturnFocus(TrayIconData));
}
