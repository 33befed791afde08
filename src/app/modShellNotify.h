// The notification-area icon: one record for the whole run, added when the main window loads
// and deleted, unchanged, when it unloads.
#pragma once
#include "platform/Shell.h"

class IForm;

class modShellNotify {
public:
    explicit modShellNotify(IShell& shell) : m_shell(shell), TrayIconData{} {}

    // Fills the record from the window (its handle and its own icon) and adds the icon.
    void AddTrayIcon(const IForm& window);
    // Adds the same record again, for a notification area that was rebuilt.
    void AddTrayIconAgain();
    void DeleteTrayIcon();

private:
    IShell& m_shell;
    NotifyIconData TrayIconData;
    bool m_added = false;
};

// The icon's notifications arrive as mouse moves whose X is the mouse message number.
namespace TrayMessage {
constexpr int LeftButtonUp = 514;
constexpr int LeftButtonDoubleClick = 515;
constexpr int RightButtonUp = 517;
}  // namespace TrayMessage

// Recovers the mouse message number from a mouse move's X in twips.
int TrayMessageFromX(double xTwips, double twipsPerPixel);
