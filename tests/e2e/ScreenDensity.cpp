#include "ScreenDensity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WindowDriver.h"
#include "support/ScreenPixels.h"

namespace {
const char* const kDesktop = "Control Panel\\Desktop";
}  // namespace

// The program's icon covers three quarters of its square (the rest is transparent): drawn at
// the box's size, it inks well over half of the box; left at 32 pixels in a box of 48, about a
// third.
void ExpectAboutIconAtDensity(HWND about, int dpi) {
    HWND picture = nullptr;
    for (HWND s : WindowDriver::Children(about, "Static"))
        if ((GetWindowLongA(s, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) picture = s;
    ASSERT_NE(picture, nullptr) << "no picture box";
    RECT place{};
    GetWindowRect(picture, &place);
    const int side = MulDiv(480, dpi, 1440);
    EXPECT_EQ(place.right - place.left, side);
    EXPECT_EQ(place.bottom - place.top, side);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const DWORD faceRgb = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    double inked = 0;
    EXPECT_TRUE(WindowDriver::WaitUntil([&] {
        const std::vector<DWORD> pixels = ScreenPixels(place);
        const auto ink = std::count_if(pixels.begin(), pixels.end(),
                                       [&](DWORD p) { return (p & 0xFFFFFF) != faceRgb; });
        inked = pixels.empty() ? 0 : double(ink) / double(pixels.size());
        return inked > 0.6;
    }, 2000)) << "the icon inks " << inked << " of its box of " << side << " pixels";
}

ScreenDensity::ScreenDensity(DWORD dpi) {
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktop, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &m_key, nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open HKCU\\" << kDesktop;
        m_key = nullptr;
        return;
    }
    DWORD size = sizeof m_old, type = 0;
    m_hadValue = RegQueryValueExA(m_key, "LogPixels", nullptr, &type,
                                  reinterpret_cast<BYTE*>(&m_old), &size) == ERROR_SUCCESS &&
                 type == REG_DWORD;
    EXPECT_EQ(RegSetValueExA(m_key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                             sizeof dpi),
              ERROR_SUCCESS);
}

ScreenDensity::~ScreenDensity() {
    if (!m_key) return;
    if (m_hadValue)
        RegSetValueExA(m_key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_old),
                       sizeof m_old);
    else
        RegDeleteValueA(m_key, "LogPixels");
    RegCloseKey(m_key);
}
