#include "platform/AppError.h"

namespace RuntimeError {
AppError Make(std::int32_t number, const std::string& source) {
    switch (number) {
    case InvalidCall: return AppError(number, source, "Invalid procedure call or argument");
    case Overflow: return AppError(number, source, "Overflow");
    case SubscriptOutOfRange: return AppError(number, source, "Subscript out of range");
    case TypeMismatch: return AppError(number, source, "Type mismatch");
    default: return AppError(number, source, "Application-defined or object-defined error");
    }
}
}  // namespace RuntimeError
