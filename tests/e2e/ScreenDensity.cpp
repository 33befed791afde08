#include "ScreenDensity.h"

#include <gtest/gtest.h>

namespace {
const char* const kDesktop = "Control Panel\\Desktop";
}  // namespace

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
