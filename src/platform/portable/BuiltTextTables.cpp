#include "platform/portable/BuiltTextTables.h"

BuiltTextTables::BuiltTextTables()
    : m_tables(
#include "TextTablesData.inc"
      ) {
}

std::string BuiltTextTables::Find(LanguageId language, unsigned id) const {
    const auto table = m_tables.find(language);
    if (table == m_tables.end()) return {};
    const auto text = table->second.find(id);
    return text == table->second.end() ? std::string() : text->second;
}

std::vector<LanguageId> BuiltTextTables::Languages() const {
    std::vector<LanguageId> languages;
    for (const auto& [language, table] : m_tables) languages.push_back(language);
    return languages;
}

const BuiltTextTables& BuiltTexts() {
    static const BuiltTextTables tables;
    return tables;
}
