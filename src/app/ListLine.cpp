#include "app/ListLine.h"

#include "platform/AppError.h"
#include "platform/UiText.h"

std::string MakeListLine(const std::string& description, const std::string& path) {
    return UiText(IDS_LIST_LINE, {description, path});
}

std::string SplitListLine(const std::string& line, bool wantPath) {
    // p is the 1-based place of the first "(", 0 when there is none.
    const std::size_t found = line.find('(');
    const long p = found == std::string::npos ? 0 : static_cast<long>(found) + 1;
    // The description drops the blank before the "("; the path drops the closing ")".
    const long length = wantPath ? static_cast<long>(line.size()) - p - 1 : p - 2;
    if (length < 0) throw RuntimeError::Make(RuntimeError::InvalidCall);
    return wantPath ? line.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(length))
                    : line.substr(0, static_cast<std::size_t>(length));
}
