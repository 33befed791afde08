#include "registry/RegData.h"

#include <cctype>
#include <limits>

#include "platform/AppError.h"

namespace {

template <class... F>
struct Visitor : F... {
    using F::operator()...;
};

std::int32_t TextToLong(const std::string& text) {
    std::size_t i = 0, end = text.size();
    while (i < end && text[i] == ' ') ++i;
    while (end > i && text[end - 1] == ' ') --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == end) throw RuntimeError::Make(RuntimeError::TypeMismatch);
    std::int64_t n = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            throw RuntimeError::Make(RuntimeError::TypeMismatch);
        n = n * 10 + (text[i] - '0');
        if (n > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw RuntimeError::Make(RuntimeError::Overflow);
    }
    if (negative) n = -n;
    if (n > std::numeric_limits<std::int32_t>::max())
        throw RuntimeError::Make(RuntimeError::Overflow);
    return static_cast<std::int32_t>(n);
}

}  // namespace

std::string ToText(const RegData& value) {
    return std::visit(Visitor{
                          [](const std::string& s) { return s; },
                          [](std::int16_t n) { return std::to_string(n); },
                          [](std::int32_t n) { return std::to_string(n); },
                          [](const RegBytes& b) { return std::string(b.begin(), b.end()); },
                      },
                      value);
}

std::int32_t ToLong(const RegData& value) {
    return std::visit(Visitor{
                          [](const std::string& s) { return TextToLong(s); },
                          [](std::int16_t n) { return std::int32_t{n}; },
                          [](std::int32_t n) { return n; },
                          [](const RegBytes&) -> std::int32_t {
                              throw RuntimeError::Make(RuntimeError::TypeMismatch);
                          },
                      },
                      value);
}

RegBytes ToBytes(const RegData& value) {
    if (const auto* bytes = std::get_if<RegBytes>(&value)) return *bytes;
    throw RuntimeError::Make(RuntimeError::TypeMismatch);
}
