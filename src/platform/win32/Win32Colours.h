// The system's side of the colours a form draws with: whether a high-contrast theme is on,
// and the colour a layout's choice stands for now (system colours change while a program runs).
#pragma once
#include <windows.h>

#include "platform/ControlColour.h"

bool HighContrastOn();

// A default choice is the system colour given.
COLORREF DrawnColour(const ControlColour& colour, int defaultSysColour);
