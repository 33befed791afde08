// The string tables of res/texts/ as data compiled in (cmake/text_tables.py reads them at
// build time), for a build that has no resources to load them from.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/UiText.h"

class BuiltTextTables : public ITextTables {
public:
    using Table = std::map<unsigned, std::string>;
    // The tables of res/texts/.
    BuiltTextTables();
    // Tables given by a test.
    explicit BuiltTextTables(std::map<LanguageId, Table> tables) : m_tables(std::move(tables)) {}

    bool HasTable(LanguageId language) const override { return m_tables.count(language) > 0; }
    std::string Find(LanguageId language, unsigned id) const override;

    std::vector<LanguageId> Languages() const;
    const Table& TableOf(LanguageId language) const { return m_tables.at(language); }

private:
    std::map<LanguageId, Table> m_tables;
};

const BuiltTextTables& BuiltTexts();
