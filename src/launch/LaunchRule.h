// The line that is always a process: a command line that starts Access with a workgroup
// information file (LaunchPlan.h says how every other line starts).
#pragma once
#include <string>

// True when the path names both "MSAccess.exe" and "mdw", in any letter case and anywhere.
bool StartsAccessWithWorkgroup(const std::string& path);
