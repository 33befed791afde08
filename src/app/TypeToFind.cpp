#include "app/TypeToFind.h"

#include "platform/CaseRule.h"

bool TypeToFind::Type(const std::string& character, std::uint32_t time) {
    if (character.empty() || static_cast<unsigned char>(character[0]) < 0x20 ||
        character == "\x7F")
        return false;
    // Unsigned arithmetic: the difference is right across the clock's wrap as well.
    const bool joins = !m_text.empty() && time - m_lastTime <= JoinMilliseconds;
    if (!joins && character == " ") return false;
    if (!joins) m_text.clear();
    m_text += character;
    m_lastTime = time;
    return true;
}

int FirstStartingWith(const std::vector<EntryTexts>& entries, std::string_view text,
                      const ICaseRule& caseRule) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (caseRule.StartsWith(entries[i].description, text)) return static_cast<int>(i);
    return -1;
}
