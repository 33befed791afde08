// The colour a label's text or a line is drawn in. A fixed colour of the layout holds, except
// under a high-contrast theme: there the theme's own colour that the layout names in its place
// is drawn, so that the user's choice of contrast wins over the design.
#pragma once
#include <cstdint>

#include "platform/Forms.h"

// System colour indexes, with their Windows numbers.
namespace SysColour {
constexpr int InactiveCaption = 3;
constexpr int WindowText = 8;
constexpr int ButtonShadow = 16;
constexpr int ButtonText = 18;
constexpr int ButtonHighlight = 20;
}  // namespace SysColour

struct ControlColour {
    enum class Source { Default, Fixed, System };
    Source source = Source::Default;
    std::int32_t value = 0;  // Fixed: 0x00BBGGRR; System: a system colour index

    bool operator==(const ControlColour&) const = default;
};

ControlColour ColourOf(const ControlSpec& control, bool highContrast);
