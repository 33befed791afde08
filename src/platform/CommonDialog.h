// The system's modal file-open and file-save dialogs. A request carries what the program puts
// into the dialog's OPENFILENAMEA record; the answer is the dialog's result and what it left in
// the two buffers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Forms.h"

namespace Ofn {
constexpr std::uint32_t OverwritePrompt = 0x2;
constexpr std::uint32_t HideReadOnly = 0x4;
constexpr std::uint32_t PathMustExist = 0x800;
constexpr std::uint32_t FileMustExist = 0x1000;
}  // namespace Ofn

struct FileDialogRequest {
    WindowHandle owner = 0;  // 0: no owner
    // Description and pattern texts, each ended by a NUL, the whole list ended by one more NUL.
    std::string filter;
    std::uint32_t filterIndex = 0;  // 1-based pair preselected
    // The file buffer as the dialog receives it: the name it shows first, then NULs. Its length
    // is the buffer's capacity in characters, NUL included (nMaxFile).
    std::string fileBuffer;
    // The title buffer the same way (nMaxFileTitle).
    std::string titleBuffer;
    std::string initialDir;
    std::optional<std::string> title;  // none: the dialog's own caption
    std::uint32_t flags = 0;
    std::optional<std::string> defaultExtension;  // none: nothing is appended
};

struct FileDialogAnswer {
    std::int32_t result = 0;  // non-zero when the user confirmed a file
    // The two buffers after the call, each as long as in the request.
    std::string fileBuffer;
    std::string titleBuffer;
};

class ICommonDialog {
public:
    virtual ~ICommonDialog() = default;
    // Each shows its dialog modally and returns when it closes.
    virtual FileDialogAnswer ShowOpen(const FileDialogRequest& request) = 0;
    virtual FileDialogAnswer ShowSave(const FileDialogRequest& request) = 0;
};
