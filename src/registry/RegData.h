// A value as the registry library takes it: text, a 16- or 32-bit integer, or bytes. The
// conversions between these kinds follow the rules the library has always applied to values
// of mixed kinds (a number as text is its decimal form, bytes as text are its characters).
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using RegBytes = std::vector<std::uint8_t>;
using RegData = std::variant<std::string, std::int16_t, std::int32_t, RegBytes>;

// The value as text.
std::string ToText(const RegData& value);
// The value as a 32-bit integer. Text must be a whole decimal number (platform/WholeNumber.h):
// other text or bytes raise 13 "Type mismatch", a number outside 32 bits 6 "Overflow".
std::int32_t ToLong(const RegData& value);
// The bytes of a byte array; any other kind raises 13 "Type mismatch".
RegBytes ToBytes(const RegData& value);
