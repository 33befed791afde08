#include "dialogs/SysInfo.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/AppError.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/OwnedRegKey.h"
#include "platform/Shell.h"
#include "platform/UiText.h"

namespace {

constexpr std::uint32_t BufferSize = 1024;
constexpr int ShowNormal = 1;

const char* const InfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const char* const LocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const char* const ToolName = "\\MSINFO32.EXE";
const char* const SystemToolName = "\\msinfo32.exe";

// The bytes of the value, least significant first, as one number.
std::string NumberText(const std::string& bytes) {
    if (bytes.size() > 4) throw RuntimeError::Make(RuntimeError::Overflow);
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return std::to_string(value);
}

// By its full path alone, so that no program of the same name in the current directory (which
// the file dialog may have changed) can run instead.
void Start(IShell& shell, const std::string& program) {
    if (!IsFullPath(program)) throw RuntimeError::Make(RuntimeError::InvalidCall);
    (void)shell.StartProcess(program, "\"" + program + "\"", ShowNormal);
}

}  // namespace

bool GetKeyValue(IRegistry& registry, RegKey KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal) {
    // Reading needs read rights only; asking for more fails for every user who may not
    // change the machine's keys.
    OwnedRegKey key(registry);
    std::vector<std::uint8_t> buffer(BufferSize, 0);
    std::uint32_t size = BufferSize;
    std::uint32_t type = Reg::None;
    if (key.Open(KeyRoot, KeyName, Reg::KeyRead) != Reg::Success ||
        registry.QueryValueEx(key.Get(), SubKeyRef, &type, buffer.data(), &size) != Reg::Success) {
        KeyVal.clear();
        return false;
    }
    // The last data byte decides whether the text ends with its terminator; a value without
    // data has no last byte.
    if (size == 0) throw RuntimeError::Make(RuntimeError::InvalidCall);
    std::string text(buffer.begin(), buffer.begin() + std::min(size, BufferSize));
    if (text.back() == '\0') text.pop_back();
    if (type == Reg::Sz)
        KeyVal = text;
    else if (type == Reg::Dword)
        KeyVal = NumberText(text);
    return true;
}

void StartSysInfo(IRegistry& registry, IFileSystem& files, IShell& shell, IMessageBox& boxes,
                  const std::string& appTitle) {
    try {
        std::string path;
        if (GetKeyValue(registry, Reg::LocalMachine, InfoKey, "PATH", path)) {
            Start(shell, path);
            return;
        }
        if (GetKeyValue(registry, Reg::LocalMachine, LocationKey, "MSINFO", path)) {
            if (IsFullPath(path) && files.OrdinaryFileExists(path + ToolName)) {
                Start(shell, path + ToolName);
                return;
            }
        } else {
            // Current systems record neither value and keep the tool in the system directory.
            const std::string inSystem = shell.SystemDirectory() + SystemToolName;
            if (files.OrdinaryFileExists(inSystem)) {
                Start(shell, inSystem);
                return;
            }
        }
    } catch (...) {
        // Not started, whatever stopped it (our own errors, memory, a fault in a lower
        // layer): said below, as when it was not found.
    }
    (void)boxes.MsgBox(UiText(IDS_SYSINFO_UNAVAILABLE), Mb::OkOnly, appTitle);
}
