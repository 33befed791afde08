#include "platform/win32/Win32CommonDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/win32/Win32SystemLibrary.h"

namespace {

// The record in its first published form; the later fields stay out of the size we pass.
constexpr DWORD RecordSize = 76;
// This holds only where pointers are 4 bytes wide; a 64-bit build stops here.
static_assert(offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR) == RecordSize,
              "the fields up to lpTemplateName make the 76-byte record");

// A buffer the dialog may write into, with one NUL beyond its stated capacity so that a name
// that fills the whole capacity still ends.
std::vector<char> WritableCopy(const std::string& text) {
    // A 260-character text becomes 261 bytes, while the capacity told to the dialog stays 260.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

// The pointer belongs to the request's own string, so it is good only while the request lives,
// which covers the dialog call.
const char* OrNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// comdlg32 is loaded when a dialog is first shown.
using ShowFunction = decltype(&GetOpenFileNameA);
static_assert(std::is_same_v<ShowFunction, decltype(&GetSaveFileNameA)>);

FileDialogAnswer Show(ModalState& modal, const FileDialogRequest& request, const char* name) {
    const auto show = SystemFunction<ShowFunction>("comdlg32.dll", name);
    std::vector<char> file = WritableCopy(request.fileBuffer);
    std::vector<char> title = WritableCopy(request.titleBuffer);

    OPENFILENAMEA record = {};
    record.lStructSize = RecordSize;
    record.hwndOwner = reinterpret_cast<HWND>(request.owner);
    record.hInstance = nullptr;
    record.lpstrFilter = request.filter.empty() ? nullptr : request.filter.c_str();
    record.lpstrCustomFilter = nullptr;
    record.nMaxCustFilter = 0;
    record.nFilterIndex = request.filterIndex;
    record.lpstrFile = file.data();
    record.nMaxFile = static_cast<DWORD>(request.fileBuffer.size());
    record.lpstrFileTitle = title.data();
    record.nMaxFileTitle = static_cast<DWORD>(request.titleBuffer.size());
    record.lpstrInitialDir = request.initialDir.c_str();
    record.lpstrTitle = OrNull(request.title);
    record.Flags = request.flags;
    record.nFileOffset = 0;
    record.nFileExtension = 0;
    record.lpstrDefExt = OrNull(request.defaultExtension);
    record.lCustData = 0;
    record.lpfnHook = nullptr;
    record.lpTemplateName = nullptr;

    FileDialogAnswer answer;
    {
        ModalScope up(modal);
        // Without the library the dialog ends as if cancelled.
        answer.result = show ? show(&record) : FALSE;
    }
    answer.fileBuffer.assign(file.data(), request.fileBuffer.size());
    answer.titleBuffer.assign(title.data(), request.titleBuffer.size());
    return answer;
}

}  // namespace

FileDialogAnswer Win32CommonDialog::ShowOpen(const FileDialogRequest& request) {
    return Show(m_modal, request, "GetOpenFileNameA");
}

FileDialogAnswer Win32CommonDialog::ShowSave(const FileDialogRequest& request) {
    return Show(m_modal, request, "GetSaveFileNameA");
}
