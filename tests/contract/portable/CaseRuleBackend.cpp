#include "contract/CaseRuleBackend.h"

#include "platform/portable/TableCaseRule.h"

std::unique_ptr<ICaseRule> MakeCaseRule() { return std::make_unique<TableCaseRule>(); }
