// Type to find in the list: the characters typed on it join into the start of a description
// while each follows the one before within about a second, as in Explorer's lists; a longer
// pause starts the text anew. Plain logic: the times come with the characters.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/EntryStore.h"

class ICaseRule;

class TypeToFind {
public:
    // Characters further apart than this (milliseconds) start a new text.
    static constexpr std::uint32_t JoinMilliseconds = 1000;

    // A character typed at `time` (milliseconds of a clock that may wrap round): one whole
    // character of any script. False, with the text unchanged, for one that finds nothing: a
    // control character (Enter, Esc, Backspace, a Ctrl+letter) or a space that would begin the
    // text.
    bool Type(const std::string& character, std::uint32_t time);
    // The text typed so far.
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    std::uint32_t m_lastTime = 0;
};

// The first entry whose description starts with `text`, letters compared by the case rule;
// -1 when none does.
int FirstStartingWith(const std::vector<EntryTexts>& entries, std::string_view text,
                      const ICaseRule& caseRule);
