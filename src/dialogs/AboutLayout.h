// The About dialog's layout table: every control with its place and size in twips.
#pragma once
#include <string>

#include "platform/Forms.h"

// The maker's name and web address, shown as fixed texts.
inline constexpr const char* MakerName = "Torvane";
inline constexpr const char* MakerWebAddress = "www.torvane.example";

// The dialog with that window caption.
FormSpec AboutLayout(const std::string& caption);
