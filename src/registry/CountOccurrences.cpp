#include "registry/CountOccurrences.h"

#include <limits>

#include "platform/AppError.h"

std::int16_t CountOccurrences(const std::string& text, const std::string& comparison) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        throw RuntimeError::Make(RuntimeError::Overflow);
    if (comparison.size() != 1) return 0;
    std::int16_t count = 0;
    for (char c : text)
        if (c == comparison[0]) ++count;
    return count;
}
