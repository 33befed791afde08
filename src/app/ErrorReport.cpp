#include "app/ErrorReport.h"

#include <exception>
#include <new>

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

std::string ErrorReportText(const AppError& error) {
    return "Error #: (" + std::to_string(error.Number()) + ")\r\n" + error.Description();
}

std::string RunErrorReportText(const AppError& error) {
    return "Error " + std::to_string(error.Number()) + "\r\n" + error.Description();
}
