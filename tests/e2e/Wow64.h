// What changes for the tests when this 32-bit driver (and the 32-bit program) run on 64-bit
// Windows: a second registry view and a redirected system directory.
#pragma once
#include <string>

namespace Wow64 {
// True on 64-bit Windows (a 64-bit Wine prefix), where 32-bit processes run under WOW64.
bool Active();

// The image path that a process started by this path reports. A 32-bit process that starts a
// program from the system directory (System32) gets the 32-bit copy in SysWOW64, and the
// started process's image path names that folder; elsewhere the path is unchanged.
std::string ImagePath(const std::string& startedAs);
}  // namespace Wow64
