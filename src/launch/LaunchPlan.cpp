#include "launch/LaunchPlan.h"

#include <optional>

#include "launch/CallLimits.h"
#include "launch/LaunchRule.h"
#include "launch/ProgramLine.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"

namespace {

// A text longer than a path can be names no file, and is never asked about.
bool NamesFile(const std::string& text, IFileSystem& files) {
    return text.size() <= CallLimit::Path && files.OrdinaryFileExists(text);
}

LaunchPlan ThroughShell(const std::string& text) { return {LaunchPlan::Way::Shell, text, {}, {}}; }

LaunchPlan AsProcess(const std::string& text, const std::optional<LineProgram>& program) {
    // A line that names no program of its own is left to the process start as written.
    if (!program) return {LaunchPlan::Way::Process, {}, {}, text};
    // A full path, found or not, is the program itself: the system looks for no other.
    const std::string application = IsFullPath(program->program) ? program->program : "";
    return {LaunchPlan::Way::Process, {}, application, CommandLineOf(*program)};
}

}  // namespace

std::string TextToStart(const std::string& path, bool expandable, IEnvironment& environment,
                        IFileSystem& files) {
    if (!expandable || NamesFile(path, files)) return path;
    const std::uint32_t needed = environment.ExpandVariables(path, nullptr, 0);
    if (needed == 0) return path;
    std::string expanded(needed, '\0');
    const std::uint32_t written = environment.ExpandVariables(path, expanded.data(), needed);
    if (written == 0 || written > needed) return path;
    expanded.resize(written - 1);
    return expanded;
}

LaunchPlan PlanLaunch(const std::string& text, IFileSystem& files) {
    if (StartsAccessWithWorkgroup(text)) return AsProcess(text, ProgramOfLine(text, files));
    if (NamesFile(text, files)) return ThroughShell(text);
    const std::optional<LineProgram> program = ProgramOfLine(text, files);
    if (program && program->exists) return AsProcess(text, program);
    return ThroughShell(text);
}
