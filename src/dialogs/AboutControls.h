// The names of the About box's controls, written once for its layout table, its handlers and
// the tests.
#pragma once

namespace AboutControl {
inline constexpr const char* picIcon = "picIcon";
inline constexpr const char* lblTitle = "lblTitle";
inline constexpr const char* lblVersion = "lblVersion";
inline constexpr const char* lblDescription = "lblDescription";
inline constexpr const char* Label1 = "Label1";
inline constexpr const char* Label2 = "Label2";
inline constexpr const char* Line1_1 = "Line1(1)";
inline constexpr const char* Line1_0 = "Line1(0)";
inline constexpr const char* lblDisclaimer = "lblDisclaimer";
inline constexpr const char* cmdOK = "cmdOK";
inline constexpr const char* cmdSysInfo = "cmdSysInfo";
}  // namespace AboutControl
