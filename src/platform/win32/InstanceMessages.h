// Window messages one copy of the program posts to another, registered by name, so that a copy
// started later can bring the running one forward or ask it to end.
#pragma once

inline constexpr const char* ComeForwardMessageName = "Torvane.Quorlin.ComeForward";
inline constexpr const char* ExitMessageName = "Torvane.Quorlin.Exit";
