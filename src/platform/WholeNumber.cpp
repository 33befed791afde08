/*
 * Parses in one pass: blanks are trimmed from both ends, one sign is taken, and the digits build a
 * magnitude that is negated and range-checked last. A non-digit throws at once, while excess size
 * is only noted until the loop ends.
 */
#include "platform/WholeNumber.h"

#include "platform/AppError.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::int64_t ParseWholeNumber(std::string_view text, std::int64_t lowest, std::int64_t highest) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) throw RuntimeError::Make(RuntimeError::TypeMismatch);

    // Digits past the cap only need checking: the number is out of range already.
    constexpr std::int64_t Cap = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (char c : text) {
        if (!IsDigit(c)) throw RuntimeError::Make(RuntimeError::TypeMismatch);
        // A magnitude of at most Cap can take one more digit, since Cap * 10 + 9 still fits 64
        // bits. Beyond it the magnitude stops growing.
        if (magnitude > Cap) tooLarge = true;
        else magnitude = magnitude * 10 + (c - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (tooLarge || value < lowest || value > highest)
        throw RuntimeError::Make(RuntimeError::Overflow);
    return value;
}
