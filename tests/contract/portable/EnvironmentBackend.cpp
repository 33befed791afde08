#include "contract/EnvironmentBackend.h"

#include "platform/portable/FixedEnvironment.h"

std::unique_ptr<IEnvironment> MakeEnvironment(
    const std::vector<std::pair<std::string, std::string>>& variables) {
    return std::make_unique<FixedEnvironment>(variables);
}
