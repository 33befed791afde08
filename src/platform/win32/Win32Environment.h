// Environment-variable expansion over kernel32's ExpandEnvironmentStringsA.
#pragma once
#include "platform/Environment.h"

class Win32Environment : public IEnvironment {
public:
    // The count includes the terminator; one above size means buf was too small for the result.
    [[nodiscard]] std::uint32_t ExpandVariables(const std::string& src, char* buf,
                                               std::uint32_t size) override;
};
