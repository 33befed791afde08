// A form's layout table fitted to its captions at a density, measured as the controls draw
// them: in each control's own font, with its own margins.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "platform/CaptionFit.h"
#include "platform/win32/Win32Display.h"

// The text a row shows now, as its window holds it (a symbol font's codes as such).
using CaptionText = std::function<std::wstring(const ControlSpec&)>;

FormSpec FitToCaptions(const FormSpec& table, const Win32Display& display,
                       const CaptionText& textOf);
