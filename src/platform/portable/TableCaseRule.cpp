#include "platform/portable/TableCaseRule.h"

#include <cstddef>

namespace {
// A byte that starts no well-formed character stands for itself, beyond every code point.
constexpr char32_t LoneByte = 0x110000;

// The character at `at`, which moves past it.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead < 0xC0 || lead >= 0xF8 || at + static_cast<std::size_t>(more) > text.size())
        return lead < 0x80 ? lead : LoneByte + lead;
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        const auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80) return LoneByte + lead;
        c = (c << 6) | (next & 0x3F);
        ++at;
    }
    return c;
}

char32_t Lower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    // Latin Extended-A: capitals and small letters alternate; the dotted and dotless i have
    // language rules of their own and are left alone.
    if ((c >= 0x100 && c <= 0x137 && c != 0x130 && c != 0x131) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c & 1 ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    // Greek, with the accented capitals.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    // Cyrillic.
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}
}  // namespace

bool TableCaseRule::StartsWith(std::string_view text, std::string_view start) const {
    std::size_t inText = 0, inStart = 0;
    while (inStart < start.size()) {
        if (inText >= text.size()) return false;
        if (Lower(NextCharacter(text, inText)) != Lower(NextCharacter(start, inStart)))
            return false;
    }
    return true;
}
