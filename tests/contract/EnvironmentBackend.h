// The environment a contract test runs against, with the given variables defined.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Environment.h"

std::unique_ptr<IEnvironment> MakeEnvironment(
    const std::vector<std::pair<std::string, std::string>>& variables);
