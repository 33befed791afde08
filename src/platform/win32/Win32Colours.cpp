/*
 * Asks the system for its contrast setting and its colours afresh at each call and keeps nothing,
 * so a theme change shows at the next call.
 */
#include "platform/win32/Win32Colours.h"

bool HighContrastOn() {
    HIGHCONTRASTA contrast{};
    // The call fails unless the structure states its own size.
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

COLORREF DrawnColour(const ControlColour& colour, int defaultSysColour) {
    switch (colour.source) {
    case ControlColour::Source::Fixed:
        return static_cast<COLORREF>(colour.value);
    case ControlColour::Source::System:
        return GetSysColor(colour.value);
    case ControlColour::Source::Default:
        break;
    }
    return GetSysColor(defaultSysColour);
}
