// Letters compared without regard to case by the rule of the user's language, as the system's
// own searches compare them: what a user types to find a line, against the lines' texts. Any
// script's letters pair up (Ä and ä, Б and б), which the registry's names never need
// (IgnoringCase.h).
#pragma once
#include <string_view>

class ICaseRule {
public:
    virtual ~ICaseRule() = default;
    // True when `text` begins with `start`, case aside; both in the program's code page. An
    // empty start begins every text.
    virtual bool StartsWith(std::string_view text, std::string_view start) const = 0;
};
