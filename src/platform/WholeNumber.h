// Decimal whole numbers read from text, as every conversion of the program reads them: blanks
// (spaces and tabs) around the number, then an optional sign, then at least one digit 0-9 and
// nothing else. Text of any other form raises 13 "Type mismatch", a number outside the range
// the caller handles raises 6 "Overflow" (a text that is both too long and not a number is a
// type mismatch).
#pragma once
#include <cstdint>
#include <limits>
#include <string_view>

std::int64_t ParseWholeNumber(std::string_view text, std::int64_t lowest, std::int64_t highest);

// The same, in the range of Int.
template <class Int>
Int ParseWholeNumberAs(std::string_view text) {
    return static_cast<Int>(ParseWholeNumber(text, std::numeric_limits<Int>::min(),
                                             std::numeric_limits<Int>::max()));
}
