#include "app/ErrorReport.h"

std::string ErrorReportText(const AppError& error) {
    return "Error #: (" + std::to_string(error.Number()) + ")\r\n" + error.Description();
}

std::string RunErrorReportText(const AppError& error) {
    return "Error " + std::to_string(error.Number()) + "\r\n" + error.Description();
}
