#include "launch/CallLimits.h"

#include "platform/AppError.h"
#include "platform/Shell.h"

namespace {

[[noreturn]] void RaiseTooLong(IShell& shell) {
    throw AppError(FilenameTooLong, "Quorlin", shell.ErrorText(FilenameTooLong));
}

}  // namespace

void RequireShellCanOpen(IShell& shell, const std::string& file) {
    if (file.size() > CallLimit::Path) RaiseTooLong(shell);
}

std::uint32_t StartProgram(IShell& shell, const std::string& applicationName,
                           const std::string& commandLine, int showCmd) {
    if (applicationName.size() > CallLimit::Path || commandLine.size() > CallLimit::CommandLine)
        RaiseTooLong(shell);
    return shell.StartProcess(applicationName, commandLine, showCmd);
}
