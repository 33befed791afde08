// The system's own search for a text's start, in the user's language, ignoring only the
// letters' case: every script's case pairs as Windows knows them, the language's own pairs
// (the Turkish dotted and dotless i), and a character written precomposed found as the same
// character written with a combining accent.
#pragma once
#include "platform/CaseRule.h"

class Win32CaseRule : public ICaseRule {
public:
    bool StartsWith(std::string_view text, std::string_view start) const override;
};
