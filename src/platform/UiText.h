// The texts the program shows, by their names in res/TextIds.h, in the user's language: from
// that language's string table where it has the text, else from the English one, so no text
// is ever empty. The data the program shows (descriptions, paths) is never looked up here.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>

#include "res/TextIds.h"

// A Windows language identifier: the primary language in the low 10 bits, the sublanguage
// above them.
using LanguageId = std::uint16_t;

namespace Language {
inline constexpr LanguageId English = 0x0409;
inline constexpr LanguageId German = 0x0407;
inline constexpr LanguageId Pseudo = 0x0501;  // qps-ploc
}  // namespace Language

// The string tables, one a language.
class ITextTables {
public:
    virtual ~ITextTables() = default;
    virtual bool HasTable(LanguageId language) const = 0;
    // The text of that language's table; empty where the table lacks it.
    virtual std::string Find(LanguageId language, unsigned id) const = 0;
};

// The table a user of that language reads: the language's own; else the main one of its
// primary language (German for Swiss German); else English.
LanguageId TableFor(const ITextTables& tables, LanguageId user);

// The program's texts in one language.
class TextCatalogue {
public:
    TextCatalogue(const ITextTables& tables, LanguageId user);
    LanguageId Language() const { return m_language; }
    // The text; it stays where it is while the catalogue lives (a layout table keeps it).
    const std::string& Get(unsigned id) const;

private:
    const ITextTables& m_tables;
    const LanguageId m_language;
    mutable std::mutex m_guard;
    mutable std::map<unsigned, std::string> m_known;
};

// The text in the catalogue in use: the program's own tables in the user's language, made at
// the first text asked for.
const std::string& UiText(unsigned id);
// The same with %1, %2, ... filled in from `values`, in one pass: a value that itself holds
// "%1" is shown as it is.
std::string UiText(unsigned id, std::initializer_list<std::string> values);
std::string FillIn(const std::string& pattern, std::initializer_list<std::string> values);

// Shows every text from these tables in this language while it lives (a test's language, or a
// program that keeps to one language whatever the user reads).
class TextsInLanguage {
public:
    TextsInLanguage(const ITextTables& tables, LanguageId user);
    ~TextsInLanguage();
    TextsInLanguage(const TextsInLanguage&) = delete;
    TextsInLanguage& operator=(const TextsInLanguage&) = delete;

private:
    TextCatalogue m_catalogue;
    const TextCatalogue* m_before;
};

// Given by the platform: the tables the program carries, and the user's interface language.
const ITextTables& ProgramTextTables();
LanguageId UserUiLanguage();
