#include "app/ErrorReport.h"

#include "platform/UiText.h"

std::string ErrorReportText(const AppError& error) {
    return UiText(IDS_ERROR_REPORT, {std::to_string(error.Number()), error.Description()});
}

std::string RunErrorReportText(const AppError& error) {
    return UiText(IDS_RUN_ERROR_REPORT, {std::to_string(error.Number()), error.Description()});
}
