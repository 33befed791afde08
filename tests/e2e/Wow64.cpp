/*
 * Detects WOW64 and maps System32 paths to the 32-bit folder, handing back the given path when a
 * lookup fails.
 */
#include "Wow64.h"

#include <windows.h>

namespace Wow64 {

bool Active() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::string ImagePath(const std::string& startedAs) {
    char system[MAX_PATH] = "";
    char wow64[MAX_PATH] = "";
    if (!Active() || !GetSystemDirectoryA(system, MAX_PATH) ||
        !GetSystemWow64DirectoryA(wow64, MAX_PATH)) {
        return startedAs;
    }
    // The trailing backslash keeps a sibling such as System32Old from matching; System32\reg.exe
    // becomes SysWOW64\reg.exe.
    const std::string folder = std::string(system) + "\\";
    if (startedAs.size() <= folder.size() ||
        _strnicmp(startedAs.c_str(), folder.c_str(), folder.size()) != 0) {
        return startedAs;
    }
    return std::string(wow64) + "\\" + startedAs.substr(folder.size());
}

}  // namespace Wow64
