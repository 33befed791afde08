// The entry count is stored as decimal text and handled as a 16-bit signed integer.
#pragma once
#include <cstdint>
#include <string>

// Converts stored count text to a number, as every number of the program is read from text
// (platform/WholeNumber.h): blanks around it allowed, text that is not a whole number raises
// 13 "Type mismatch", one outside -32768 ... 32767 raises 6 "Overflow".
std::int16_t ParseCount(const std::string& text);
