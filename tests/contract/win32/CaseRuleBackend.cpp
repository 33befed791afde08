#include "contract/CaseRuleBackend.h"

#include "platform/win32/Win32CaseRule.h"

std::unique_ptr<ICaseRule> MakeCaseRule() { return std::make_unique<Win32CaseRule>(); }
