// The colour a label's text or a line is drawn in. A fixed colour of the layout holds, except
// under a high-contrast theme: there the theme's own colour that the layout names in its place
// is drawn, so that the user's choice of contrast wins over the design. And any text whose
// colour would be too faint on the background it is drawn on (a dark scheme under a fixed
// dark colour) is drawn in the system's text colour instead.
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

// Colours here are 0x00BBGGRR. The relative luminance of the accessibility guidelines (WCAG):
// 0 for black to 1 for white.
double RelativeLuminance(std::int32_t rgb);
// Their contrast ratio: 1 for two equal colours to 21 for black and white, either way round.
double ContrastRatio(std::int32_t a, std::int32_t b);
// The least contrast at which the guidelines count text as readable.
constexpr double ReadableContrast = 4.5;
// The colour a text is drawn in on that background: its own where it is readable there, else
// the system's text colour.
std::int32_t ReadableTextColour(std::int32_t colour, std::int32_t background,
                                std::int32_t systemText);
