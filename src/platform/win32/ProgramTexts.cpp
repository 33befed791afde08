// The program's texts: the string tables of its executable, in the user's interface language.
// Wine 8 knows no pseudo-language, so QUORLIN_UI_LANGUAGE (a language number in hexadecimal,
// 0501 for qps-ploc) stands in for the user's choice where it is set.
#include <cstdlib>

#include "platform/win32/Win32TextTables.h"

const ITextTables& ProgramTextTables() {
    static const Win32TextTables tables(GetModuleHandleW(nullptr));
    return tables;
}

LanguageId UserUiLanguage() {
    char chosen[8] = {};
    const DWORD length = GetEnvironmentVariableA("QUORLIN_UI_LANGUAGE", chosen, sizeof chosen);
    if (length > 0 && length < sizeof chosen) {
        char* end = nullptr;
        const unsigned long language = std::strtoul(chosen, &end, 16);
        if (*end == '\0' && language > 0 && language <= 0xFFFF)
            return static_cast<LanguageId>(language);
    }
    return GetUserDefaultUILanguage();
}
