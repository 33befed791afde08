// What a form needs to know of the screen and the program, handed to it as a value by the
// toolkit.
#pragma once
#include <windows.h>

#include <string>

struct Win32Display {
    HINSTANCE instance = nullptr;
    std::string appTitle;
    int pixelsPerInchY = 96;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;

    // The figures at another density: the form's window went to a monitor of another scaling.
    void SetPixelsPerInch(unsigned x, unsigned y) {
        twipsPerPixelX = 1440.0 / x;
        twipsPerPixelY = 1440.0 / y;
        pixelsPerInchY = static_cast<int>(y);
    }
};
