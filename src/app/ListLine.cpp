#include "app/ListLine.h"

std::string MakeListLine(const std::string& description, const std::string& path) {
    return description + " (" + path + ")";
}

std::string SplitListLine(const std::string& line, bool wantPath) {
    const std::size_t open = line.find('(');
    if (open == std::string::npos) return std::string();
    if (!wantPath) return line.substr(0, open == 0 ? 0 : open - 1);
    // Everything after the "(" but the closing ")".
    const std::size_t start = open + 1;
    return start < line.size() ? line.substr(start, line.size() - start - 1) : std::string();
}
