// How an entry is started: a command line that starts Access with a workgroup information
// file runs as a process exactly as written; everything else is opened through the shell.
#pragma once
#include <string>

// True when the path names both "MSAccess.exe" and "mdw", in any letter case and anywhere.
bool StartsAccessWithWorkgroup(const std::string& path);
