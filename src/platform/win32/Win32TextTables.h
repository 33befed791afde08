// The string tables of the executable's resources, each language's read explicitly by its
// language (not the one LoadString would choose), a block of 16 texts at a time.
#pragma once
#include <windows.h>

#include "platform/UiText.h"

class Win32TextTables : public ITextTables {
public:
    explicit Win32TextTables(HMODULE module) : m_module(module) {}
    bool HasTable(LanguageId language) const override;
    std::string Find(LanguageId language, unsigned id) const override;

private:
    HMODULE m_module;
};
