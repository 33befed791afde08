/*
 * Hands the string to kernel32 and returns its count unchanged, 0 meaning failure.
 */
#include "platform/win32/Win32Environment.h"

#include <windows.h>

std::uint32_t Win32Environment::ExpandVariables(const std::string& src, char* buf,
                                                         std::uint32_t size) {
    return ExpandEnvironmentStringsA(src.c_str(), buf, size);
}
