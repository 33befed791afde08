// Environment-variable expansion, shaped after ExpandEnvironmentStringsA.
#pragma once
#include <cstdint>
#include <string>

class IEnvironment {
public:
    virtual ~IEnvironment() = default;
    // Expands %NAME% references of src into buf (capacity size characters) and returns the
    // size the expanded text needs, terminator included; with size 0 only the size is returned.
    [[nodiscard]] virtual std::uint32_t ExpandVariables(const std::string& src, char* buf,
                                                        std::uint32_t size) = 0;
};
