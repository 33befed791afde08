#include "platform/win32/Win32Environment.h"

#include <windows.h>
#undef ExpandEnvironmentStrings  // the interface's method, not the macro of <windows.h>

std::uint32_t Win32Environment::ExpandEnvironmentStrings(const std::string& src, char* buf,
                                                         std::uint32_t size) {
    return ExpandEnvironmentStringsA(src.c_str(), buf, size);
}
