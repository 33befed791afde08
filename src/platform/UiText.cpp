#include "platform/UiText.h"

namespace {

constexpr LanguageId PrimaryMask = 0x03FF;
constexpr LanguageId DefaultSublanguage = 0x0400;

const TextCatalogue* g_inUse = nullptr;

const TextCatalogue& InUse() {
    if (g_inUse) return *g_inUse;
    static const TextCatalogue users(ProgramTextTables(), UserUiLanguage());
    return users;
}

}  // namespace

LanguageId TableFor(const ITextTables& tables, LanguageId user) {
    if (tables.HasTable(user)) return user;
    const LanguageId main = static_cast<LanguageId>((user & PrimaryMask) | DefaultSublanguage);
    if (tables.HasTable(main)) return main;
    return Language::English;
}

TextCatalogue::TextCatalogue(const ITextTables& tables, LanguageId user)
    : m_tables(tables), m_language(TableFor(tables, user)) {}

const std::string& TextCatalogue::Get(unsigned id) const {
    const std::lock_guard<std::mutex> hold(m_guard);
    const auto known = m_known.find(id);
    if (known != m_known.end()) return known->second;
    std::string text = m_tables.Find(m_language, id);
    if (text.empty() && m_language != Language::English)
        text = m_tables.Find(Language::English, id);
    return m_known.emplace(id, std::move(text)).first->second;
}

const std::string& UiText(unsigned id) { return InUse().Get(id); }

std::string UiText(unsigned id, std::initializer_list<std::string> values) {
    return FillIn(UiText(id), values);
}

std::string FillIn(const std::string& pattern, std::initializer_list<std::string> values) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t n = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && n < values.size()) {
            text += values.begin()[n];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

TextsInLanguage::TextsInLanguage(const ITextTables& tables, LanguageId user)
    : m_catalogue(tables, user), m_before(g_inUse) {
    g_inUse = &m_catalogue;
}

TextsInLanguage::~TextsInLanguage() { g_inUse = m_before; }
