#include "launch/LaunchRule.h"

#include <algorithm>
#include <cctype>

namespace {

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
    const auto equal = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), equal) != text.end();
}

}  // namespace

bool StartsAccessWithWorkgroup(const std::string& path) {
    return ContainsIgnoringCase(path, "MSAccess.exe") && ContainsIgnoringCase(path, "mdw");
}
