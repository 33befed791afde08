// The case rule of the native tests: UTF-8 texts, compared character by character, with the
// case pairs of the Latin letters up to Latin Extended-A, of Greek and of basic Cyrillic. Other
// characters only match themselves.
#pragma once
#include "platform/CaseRule.h"

class TableCaseRule : public ICaseRule {
public:
    bool StartsWith(std::string_view text, std::string_view start) const override;
};
