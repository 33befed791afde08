// Names the program compares without regard to letter case: registry key and value names,
// environment variable names, the program and file names of the launch rule. Only the ASCII
// letters A-Z and a-z pair up, so the result never depends on a code page or a C locale.
#pragma once
#include <algorithm>
#include <string_view>

inline constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline constexpr bool SameLetterIgnoringCase(char a, char b) {
    return AsciiLower(a) == AsciiLower(b);
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), SameLetterIgnoringCase);
}

// True when part occurs anywhere in text; an empty part occurs in every text.
inline bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return part.empty() || std::search(text.begin(), text.end(), part.begin(), part.end(),
                                       SameLetterIgnoringCase) != text.end();
}
