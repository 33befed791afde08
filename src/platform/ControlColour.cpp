#include "platform/ControlColour.h"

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
