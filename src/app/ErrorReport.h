// The texts of the main window's error reports.
#pragma once
#include <string>

#include "platform/AppError.h"

// "Error #: (" number ")" CR LF description: the report of the list and the edit panel.
std::string ErrorReportText(const AppError& error);
// "Error " number CR LF description: the Run command's own wording.
std::string RunErrorReportText(const AppError& error);
