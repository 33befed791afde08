// The notification-area icon of a window: added and deleted as the shell's own record, added
// again when the notification area is rebuilt (Explorer restarted), and the user's clicks on
// it handed on as actions.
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
}  // namespace Nim

// What the user did on the icon.
enum class IconAction { LeftButtonUp, LeftButtonDoubleClick, RightButtonUp };

// The icon's callback carries the mouse message number of what happened on it; the actions
// above, or nothing for the other mouse messages (moves, presses).
std::optional<IconAction> IconActionOf(unsigned mouseMessage);

class INotifyIcon {
public:
    virtual ~INotifyIcon() = default;
    // Shell_NotifyIconA(NIM_ADD) with the record, whose hWnd is the window's. From now on the
    // record's callback messages to the window reach `acted` as actions, and a rebuilt
    // notification area gets the same record added again, until Delete. True when the shell
    // took the record.
    [[nodiscard]] virtual bool Add(IForm& window, const NotifyIconData& record,
                                   std::function<void(IconAction)> acted) = 0;
    // Shell_NotifyIconA(NIM_DELETE) with the record; nothing is raised or added again after it.
    [[nodiscard]] virtual bool Delete(const NotifyIconData& record) = 0;
};
