// The notification-area icon of a window: added and deleted as the shell's own record, added
// again when the notification area is rebuilt (Explorer restarted), and the user's clicks and
// keys on it handed on as actions.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

class IForm;

// The published NOTIFYICONDATAA record in its 88-byte layout: six 32-bit fields, a 64-byte tip.
struct NotifyIconData {
    std::uint32_t cbSize;
    std::uint32_t hWnd;
    std::uint32_t uID;
    std::uint32_t uFlags;
    std::uint32_t uCallbackMessage;
    std::uint32_t hIcon;
    char szTip[64];
};
static_assert(sizeof(NotifyIconData) == 88, "the shell expects the 88-byte record");

namespace Nim {
constexpr std::uint32_t Add = 0;
constexpr std::uint32_t Delete = 2;
constexpr std::uint32_t SetFocus = 3;
}  // namespace Nim

// What the user did on the icon: a mouse button's release or a double click, or from the
// keyboard (Win+B and the arrows lead there) Enter or Space, and Shift+F10 or the menu key.
enum class IconAction { LeftButtonUp, LeftButtonDoubleClick, RightButtonUp, KeySelect, KeyMenu };

// The icon's callback carries the message number of what happened on it: a mouse message, or
// the shell's select (NIN_SELECT, NIN_KEYSELECT) and context-menu (WM_CONTEXTMENU) messages.
// The actions above, or nothing for the other messages (moves, presses).
std::optional<IconAction> IconActionOf(unsigned message);

// The icon's callbacks in the order they come. Asked for the keyboard's messages, the shell
// also follows a click's release with a message of its own: a select after the left button,
// a context menu after the right one. That message is the same click again and gives no
// action; the same messages on their own come from the keyboard.
class IconCallbacks {
public:
    std::optional<IconAction> Heard(unsigned message);

private:
    unsigned m_last = 0;
};

class INotifyIcon {
public:
    virtual ~INotifyIcon() = default;
    // Shell_NotifyIconA(NIM_ADD) with the record, whose hWnd is the window's, then asks the
    // shell for the keyboard's messages too. From now on the record's callback messages to
    // the window reach `acted` as actions (through IconCallbacks), and a rebuilt notification
    // area gets the same record added again, until Delete. True when the shell took the record
    // or has it on its way (the real one hands it over off the caller's thread, so that the
    // window need not wait for the shell's answer; Delete and ReturnFocus come after it).
    [[nodiscard]] virtual bool Add(IForm& window, const NotifyIconData& record,
                                   std::function<void(IconAction)> acted) = 0;
    // Shell_NotifyIconA(NIM_DELETE) with the record; nothing is raised or added again after it.
    [[nodiscard]] virtual bool Delete(const NotifyIconData& record) = 0;
    // Shell_NotifyIconA(NIM_SETFOCUS) with the record: the keyboard's focus goes back to the
    // icon, where the user was before a menu of it. True when the shell did so.
    [[nodiscard]] virtual bool ReturnFocus(const NotifyIconData& record) = 0;
};
