#include "app/TypeToFind.h"

#include "platform/IgnoringCase.h"

bool TypeToFind::Type(char character, std::uint32_t time) {
    if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F) return false;
    // Unsigned arithmetic: the difference is right across the clock's wrap as well.
    const bool joins = !m_text.empty() && time - m_lastTime <= JoinMilliseconds;
    if (!joins && character == ' ') return false;
    if (!joins) m_text.clear();
    m_text += character;
    m_lastTime = time;
    return true;
}

int FirstStartingWith(const std::vector<EntryTexts>& entries, std::string_view text) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view description = entries[i].description;
        if (description.size() >= text.size() &&
            EqualsIgnoringCase(description.substr(0, text.size()), text))
            return static_cast<int>(i);
    }
    return -1;
}
