// Counting one character in a text, as the program's general helpers do it.
#pragma once
#include <cstdint>
#include <string>

// The number of characters of text that equal comparison exactly; a comparison text of more
// than one character therefore counts nothing. The length is handled as a 16-bit signed
// integer: a text longer than 32767 characters raises 6 "Overflow".
std::int16_t CountOccurrences(const std::string& text, const std::string& comparison);
