#include "platform/win32/Win32CaseRule.h"

#include <windows.h>

#include <string>

#include "platform/win32/Win32Text.h"

bool Win32CaseRule::StartsWith(std::string_view text, std::string_view start) const {
    if (start.empty()) return true;
    const std::wstring wideText = WideText(text), wideStart = WideText(start);
    if (wideText.empty()) return false;
    return FindNLSStringEx(LOCALE_NAME_USER_DEFAULT, FIND_STARTSWITH | LINGUISTIC_IGNORECASE,
                           wideText.data(), static_cast<int>(wideText.size()), wideStart.data(),
                           static_cast<int>(wideStart.size()), nullptr, nullptr, nullptr,
                           0) == 0;
}
