// The screen's pixels per inch for the programs started while an object of this class lives
// (Wine reads it at a program's start); the value the prefix had before comes back at the
// end, so later tests run as before.
#pragma once
#include <windows.h>

// The About box's icon is drawn at the size its box has at the density (480 twips square),
// and fills that box.
void ExpectAboutIconAtDensity(HWND about, int dpi);

class ScreenDensity {
public:
    explicit ScreenDensity(DWORD dpi);
    ~ScreenDensity();
    ScreenDensity(const ScreenDensity&) = delete;
    ScreenDensity& operator=(const ScreenDensity&) = delete;

private:
    HKEY m_key = nullptr;
    DWORD m_old = 0;
    bool m_hadValue = false;
};
