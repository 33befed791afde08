// The Windows shell and process start, as the launcher and the notification icon need them.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Forms.h"

// The published NOTIFYICONDATAA record in its 88-byte layout: six 32-bit fields, a 64-byte tip.
struct NotifyIconData {
    std::uint32_t cbSize;
    std::uint32_t hWnd;
    std::uint32_t uID;
    std::uint32_t uFlags;
    std::uint32_t uCallbackMessage;
    std::uint32_t hIcon;
    char szTip[64];
};
static_assert(sizeof(NotifyIconData) == 88, "the shell expects the 88-byte record");

namespace Nim {
constexpr std::uint32_t Add = 0;
constexpr std::uint32_t Delete = 2;
}  // namespace Nim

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
    // The Windows system directory, without a trailing backslash.
    [[nodiscard]] virtual std::string SystemDirectory() = 0;
    // Shell_NotifyIconA; true when the shell took the request.
    [[nodiscard]] virtual bool NotifyIcon(std::uint32_t message, const NotifyIconData& data) = 0;
};
