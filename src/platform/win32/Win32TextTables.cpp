#include "platform/win32/Win32TextTables.h"

#include "platform/win32/Win32Text.h"

namespace {

// A string table's block i holds the texts 16 * (i - 1) to 16 * i - 1, each a count of UTF-16
// units and the units, with no end mark; a text the table lacks has the count 0.
const WCHAR* BlockOf(HMODULE module, unsigned id, LanguageId language) {
    HRSRC found = FindResourceExW(module, reinterpret_cast<LPCWSTR>(RT_STRING),
                                  MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    return loaded ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
}

}  // namespace

bool Win32TextTables::HasTable(LanguageId language) const {
    return BlockOf(m_module, IDS_FRAME_DATABASES, language) != nullptr;
}

std::string Win32TextTables::Find(LanguageId language, unsigned id) const {
    const WCHAR* text = BlockOf(m_module, id, language);
    if (!text) return {};
    for (unsigned i = 0; i < id % 16; ++i) text += 1 + *text;
    return ProgramText(std::wstring(text + 1, *text));
}
