#include "platform/NotifyIcon.h"

namespace {
constexpr unsigned LeftButtonUp = 0x0202, LeftButtonDoubleClick = 0x0203, RightButtonUp = 0x0205;
}  // namespace

std::optional<IconAction> IconActionOf(unsigned mouseMessage) {
    switch (mouseMessage) {
    case LeftButtonUp: return IconAction::LeftButtonUp;
    case LeftButtonDoubleClick: return IconAction::LeftButtonDoubleClick;
    case RightButtonUp: return IconAction::RightButtonUp;
    default: return std::nullopt;
    }
}
