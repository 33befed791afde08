#include "platform/ControlColour.h"

#include <cmath>

namespace {
// One sRGB channel of 0..255, made linear.
double Linear(std::int32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

ControlColour ColourOf(const ControlSpec& control, bool highContrast) {
    using Source = ControlColour::Source;
    if (control.rgbColour >= 0) {
        if (highContrast && control.contrastColour >= 0)
            return {Source::System, control.contrastColour};
        return {Source::Fixed, control.rgbColour};
    }
    if (control.sysColour >= 0) return {Source::System, control.sysColour};
    return {};
}

double RelativeLuminance(std::int32_t rgb) {
    return 0.2126 * Linear(rgb & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) +
           0.0722 * Linear((rgb >> 16) & 0xFF);
}

double ContrastRatio(std::int32_t a, std::int32_t b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

std::int32_t ReadableTextColour(std::int32_t colour, std::int32_t background,
                                std::int32_t systemText) {
    return ContrastRatio(colour, background) >= ReadableContrast ? colour : systemText;
}
