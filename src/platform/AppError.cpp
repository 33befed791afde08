#include "platform/AppError.h"

#include <exception>
#include <new>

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

AppError CurrentError() {
    try {
        throw;
    } catch (const AppError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return AppError(ReportedError::OutOfMemory, "Quorlin", "Out of memory");
    } catch (const std::exception& e) {
        const std::string detail = e.what();
        return AppError(ReportedError::Internal, "Quorlin",
                        detail.empty() ? "Internal error" : "Internal error: " + detail);
    } catch (...) {
        return AppError(ReportedError::Internal, "Quorlin", "Internal error");
    }
}

void RunTrapped(const std::function<void()>& command,
                const std::function<void(const AppError&)>& report) {
    try {
        command();
    } catch (...) {
        if (report) report(CurrentError());
    }
}
