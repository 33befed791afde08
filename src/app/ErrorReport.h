// The texts of the main window's error reports, and what an exception is reported as.
#pragma once
#include <cstdint>
#include <string>

#include "platform/AppError.h"

namespace ReportedError {
constexpr std::int32_t OutOfMemory = 7;
// Any other failure that is not one of the program's own errors.
constexpr std::int32_t Internal = 51;
}  // namespace ReportedError

// The exception being handled, as an error with a number and a description the user can read:
// the program's own errors as they are, std::bad_alloc as 7 "Out of memory", anything else as
// 51 "Internal error". Call it only inside a catch block.
AppError CurrentError();

// "Error #: (" number ")" CR LF description: the report of the list and the edit panel.
std::string ErrorReportText(const AppError& error);
// "Error " number CR LF description: the Run command's own wording.
std::string RunErrorReportText(const AppError& error);
