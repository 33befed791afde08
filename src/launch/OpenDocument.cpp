#include "launch/OpenDocument.h"

#include "launch/CallLimits.h"
#include "platform/Shell.h"
#include "platform/UiText.h"

namespace {

constexpr int NoAssociation = 31;

const char* MessageFor(int code) {
    switch (code) {
    case 0: return UiText(IDS_OPEN_NO_MEMORY).c_str();
    case 2: return UiText(IDS_OPEN_FILE_NOT_FOUND).c_str();
    case 3: return UiText(IDS_OPEN_PATH_NOT_FOUND).c_str();
    case 11: return UiText(IDS_OPEN_BAD_FORMAT).c_str();
    default: return nullptr;
    }
}

// The Open With dialog, started from the system directory by its full path, so that no other
// rundll32.exe (in the current directory, say) can be run in its place.
int StartOpenWith(IShell& shell, const std::string& file, int showCmd) {
    const std::string program = shell.SystemDirectory() + "\\rundll32.exe";
    const std::uint32_t pid =
        StartProgram(shell, program, "rundll32.exe shell32.dll,OpenAs_RunDLL " + file, showCmd);
    return pid != 0 ? -1 : 0;
}

}  // namespace

std::string OpenDocument(IShell& shell, WindowHandle owner, const std::string& file, int showCmd) {
    RequireShellCanOpen(shell, file);
    const std::int32_t result = shell.OpenThroughShell(owner, file, showCmd);
    if (result > 32) return "-1";
    if (result == NoAssociation) return std::to_string(StartOpenWith(shell, file, showCmd));
    const char* message = MessageFor(result);
    return std::to_string(result) + (message ? std::string(", ") + message : std::string());
}

std::string FailedOpenText(const std::string& status) {
    const std::size_t comma = status.find(", ");
    if (comma != std::string::npos) return status.substr(comma + 2);
    return UiText(IDS_OPEN_FAILED, {status});
}
