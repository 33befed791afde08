// The case rule a contract test runs against: the stand-in, or the system's own search.
#pragma once
#include <memory>

#include "platform/CaseRule.h"

std::unique_ptr<ICaseRule> MakeCaseRule();
