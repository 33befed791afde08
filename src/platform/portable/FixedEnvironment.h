// An environment stand-in for tests: expands references to the variables of a fixed table the
// way ExpandEnvironmentStringsA does (names without regard to letter case; a reference to an
// unknown variable is kept as written).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Environment.h"

class FixedEnvironment : public IEnvironment {
public:
    using Variables = std::vector<std::pair<std::string, std::string>>;
    explicit FixedEnvironment(Variables variables = {}) : m_variables(std::move(variables)) {}

    [[nodiscard]] std::uint32_t ExpandVariables(const std::string& src, char* buf,
                                               std::uint32_t size) override;

private:
    const std::string* Find(const std::string& name) const;

    Variables m_variables;
};
