// The Windows shell and process start, as the launcher and the notification icon need them.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Forms.h"
#include "platform/NotifyIcon.h"

class IShell {
public:
    virtual ~IShell() = default;
    // ShellExecuteA(owner, no verb, file, no parameters, no directory, showCmd), the result
    // read as a signed integer: above 32 the open was started.
    [[nodiscard]] virtual std::int32_t OpenThroughShell(WindowHandle owner,
                                                        const std::string& file, int showCmd) = 0;
    // Starts commandLine as a new process, its window shown with showCmd and focused, without
    // waiting. applicationName, when not empty, is the full path of the program to run.
    // Returns the process id; throws AppError (number and description of the failure) when
    // nothing could be started. A failure is never a result here, so a caller that has no use
    // for the id (the Run command) may drop it.
    virtual std::uint32_t StartProcess(const std::string& applicationName,
                                       const std::string& commandLine, int showCmd) = 0;
    // The system's own description of an error number, as FormatMessage gives it (the text a
    // failed process start reports with its number).
    [[nodiscard]] virtual std::string ErrorText(std::int32_t code) = 0;
    // The Windows system directory, without a trailing backslash.
    [[nodiscard]] virtual std::string SystemDirectory() = 0;
    // The notification area, where the program's icon lives.
    virtual INotifyIcon& NotificationArea() = 0;
};
