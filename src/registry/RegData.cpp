#include "registry/RegData.h"

#include "platform/AppError.h"
#include "platform/WholeNumber.h"

namespace {

template <class... F>
struct Visitor : F... {
    using F::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments (clang before 17).
template <class... F>
Visitor(F...) -> Visitor<F...>;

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
                          [](const std::string& s) { return ParseWholeNumberAs<std::int32_t>(s); },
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
