#include "launch/LaunchRule.h"

#include "platform/IgnoringCase.h"

bool StartsAccessWithWorkgroup(const std::string& path) {
    return ContainsIgnoringCase(path, "MSAccess.exe") && ContainsIgnoringCase(path, "mdw");
}
