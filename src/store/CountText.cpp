#include "store/CountText.h"

#include "platform/AppError.h"

std::int16_t ParseCount(const std::string& text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;

    std::size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == end) throw RuntimeError::Make(RuntimeError::TypeMismatch);

    long value = 0;
    bool overflow = false;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') throw RuntimeError::Make(RuntimeError::TypeMismatch);
        if (!overflow) {
            value = value * 10 + (text[i] - '0');
            overflow = value > 32768;
        }
    }
    if (negative) value = -value;
    if (overflow || value > 32767 || value < -32768) throw RuntimeError::Make(RuntimeError::Overflow);
    return static_cast<std::int16_t>(value);
}
