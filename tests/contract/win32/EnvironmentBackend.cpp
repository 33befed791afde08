#include "contract/EnvironmentBackend.h"

#include <windows.h>

#include "platform/win32/Win32Environment.h"

// The variables go into this process's own environment.
std::unique_ptr<IEnvironment> MakeEnvironment(
    const std::vector<std::pair<std::string, std::string>>& variables) {
    for (const auto& [name, value] : variables) SetEnvironmentVariableA(name.c_str(), value.c_str());
    return std::make_unique<Win32Environment>();
}
