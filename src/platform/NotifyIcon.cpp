#include "platform/NotifyIcon.h"

#include <utility>

namespace {
constexpr unsigned LeftButtonUp = 0x0202, LeftButtonDoubleClick = 0x0203, RightButtonUp = 0x0205;
constexpr unsigned ContextMenu = 0x007B, Select = 0x0400, KeySelect = 0x0401;
}  // namespace

std::optional<IconAction> IconActionOf(unsigned message) {
    switch (message) {
    case LeftButtonUp: return IconAction::LeftButtonUp;
    case LeftButtonDoubleClick: return IconAction::LeftButtonDoubleClick;
    case RightButtonUp: return IconAction::RightButtonUp;
    case Select:
    case KeySelect: return IconAction::KeySelect;
    case ContextMenu: return IconAction::KeyMenu;
    default: return std::nullopt;
    }
}

std::optional<IconAction> IconCallbacks::Heard(unsigned message) {
    const unsigned last = std::exchange(m_last, message);
    if ((message == Select && last == LeftButtonUp) ||
        (message == ContextMenu && last == RightButtonUp))
        return std::nullopt;
    return IconActionOf(message);
}
