// A test executable under Wine that crashes prints a short report of where, then ends: the test
// that was running, the exception, and the calls that led to it with their source lines. Wine's own
// crash report is long and its start is easily lost from a CI log.
#pragma once

void ReportCrashes();
