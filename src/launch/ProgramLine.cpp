#include "launch/ProgramLine.h"

#include <string_view>
#include <vector>

#include "launch/CallLimits.h"
#include "platform/FileSystem.h"
#include "platform/IgnoringCase.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EndsWithProgramExtension(std::string_view text) {
    if (text.size() < 5) return false;
    const std::string_view extension = text.substr(text.size() - 4);
    return EqualsIgnoringCase(extension, ".exe") || EqualsIgnoringCase(extension, ".com");
}

// Only a full path is looked for: a relative one is found by the process start's own search.
bool NamesProgramFile(std::string_view path, IFileSystem& files) {
    if (path.size() > CallLimit::Path) return false;
    const std::string text(path);
    return IsFullPath(text) && files.OrdinaryFileExists(text);
}

std::optional<LineProgram> QuotedProgram(const std::string& line, std::size_t open,
                                         IFileSystem& files) {
    const std::size_t close = line.find('"', open + 1);
    LineProgram found;
    found.quoted = true;
    found.program = line.substr(open + 1, close == std::string::npos ? close : close - open - 1);
    if (close != std::string::npos) found.arguments = line.substr(close + 1);
    if (!EndsWithProgramExtension(found.program)) return std::nullopt;
    found.exists = NamesProgramFile(found.program, files);
    return found;
}

}  // namespace

std::optional<LineProgram> ProgramOfLine(const std::string& line, IFileSystem& files) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start < line.size() && line[start] == '"') return QuotedProgram(line, start, files);

    // Every end of a program the line could mean, shortest first.
    std::vector<std::size_t> ends;
    for (std::size_t end = start + 1; end <= line.size(); ++end) {
        if (end < line.size() && !IsBlank(line[end])) continue;
        if (EndsWithProgramExtension(std::string_view(line).substr(start, end - start)))
            ends.push_back(end);
    }
    if (ends.empty()) return std::nullopt;
    std::size_t chosen = ends.front();
    bool exists = false;
    for (auto end = ends.rbegin(); end != ends.rend() && !exists; ++end) {
        if (NamesProgramFile(std::string_view(line).substr(start, *end - start), files)) {
            chosen = *end;
            exists = true;
        }
    }
    return LineProgram{line.substr(start, chosen - start), line.substr(chosen), false, exists};
}

std::string CommandLineOf(const LineProgram& program) {
    const bool blank = program.program.find_first_of(" \t") != std::string::npos;
    if (program.quoted || blank) return '"' + program.program + '"' + program.arguments;
    return program.program + program.arguments;
}
