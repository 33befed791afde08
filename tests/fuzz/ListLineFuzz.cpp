// The list line format and its splitter: an entry made into a line splits back into its path,
// and into its description unless the description holds "("; any other line either splits by
// the length rule or raises 5, never reading outside the line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "app/ListLine.h"
#include "platform/AppError.h"

namespace {

struct Split {
    bool ok;
    std::string text;
};

Split TrySplit(const std::string& line, bool wantPath) {
    try {
        return {true, SplitListLine(line, wantPath)};
    } catch (const AppError& e) {
        FUZZ_CHECK(e.Number() == RuntimeError::InvalidCall);
        return {false, {}};
    }
}

// The rule both parts follow: p is the place of the first "(", counted from 1 (0 when there is
// none); the description is the p - 2 characters before it, the path the L - p - 1 characters
// after it.
void CheckAgainstRule(const std::string& line) {
    const Split description = TrySplit(line, false);
    const Split path = TrySplit(line, true);
    const std::size_t found = line.find('(');
    const std::size_t p = found == std::string::npos ? 0 : found + 1;
    FUZZ_CHECK(description.ok == (p >= 2));
    if (description.ok) FUZZ_CHECK(description.text == line.substr(0, p - 2));
    FUZZ_CHECK(path.ok == (line.size() >= p + 1));
    if (path.ok) FUZZ_CHECK(path.text == line.substr(p, line.size() - p - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string description = input.ConsumeRandomLengthString(4096);
    const std::string path = input.ConsumeRemainingBytesAsString();

    const std::string line = MakeListLine(description, path);
    FUZZ_CHECK(line == description + " (" + path + ")");
    CheckAgainstRule(line);
    if (description.find('(') == std::string::npos) {
        FUZZ_CHECK(SplitListLine(line, false) == description);
        FUZZ_CHECK(SplitListLine(line, true) == path);
    }
    // The same bytes taken as a line someone else wrote.
    CheckAgainstRule(description);
    CheckAgainstRule(path);
    return 0;
}
