// The executable's resource ids for the code that loads them, from the resource script's own
// header: the main window's icon and the application title in the string table.
#pragma once
#include "res/resource.h"

namespace ResourceId {
inline constexpr int AppIcon = IDI_QUORLIN;
inline constexpr int AppTitle = IDS_APP_TITLE;
}  // namespace ResourceId
