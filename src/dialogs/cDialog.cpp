#include "dialogs/cDialog.h"

#include <optional>

#include "platform/AppError.h"

namespace {

std::string UpToNul(const std::string& buffer) { return buffer.substr(0, buffer.find('\0')); }

std::optional<std::string> NoneIfEmpty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::string cDialog::Action() {
    ApplyDefaults();
    if (m_FileName.size() > FileBufferLength) throw RuntimeError::Make(RuntimeError::InvalidCall);

    FileDialogRequest request;
    request.owner = m_Owner;
    request.filter = m_Filter + std::string(2, '\0');
    request.filterIndex = static_cast<std::uint32_t>(m_FilterIndex);
    request.fileBuffer = m_FileName + std::string(FileBufferLength - m_FileName.size(), '\0');
    request.titleBuffer = std::string(TitleBufferLength, '\0');
    request.initialDir = m_StartDir;
    request.title = NoneIfEmpty(m_Title);
    request.flags = m_ModeOpen ? OpenFlags : SaveFlags;
    request.defaultExtension = NoneIfEmpty(m_DefaultExtension);

    const FileDialogAnswer answer =
        m_ModeOpen ? m_dialogs.ShowOpen(request) : m_dialogs.ShowSave(request);
    if (answer.result == 0) {
        // The file title and folder of an earlier choice stay.
        m_FileName.clear();
        return m_FileName;
    }
    m_FileName = UpToNul(answer.fileBuffer);
    m_FileTitle = UpToNul(answer.titleBuffer);
    SplitFileDir();
    return m_FileName;
}

void cDialog::SplitFileDir() {
    const std::size_t at = m_FileName.find(m_FileTitle);
    if (at == std::string::npos) throw RuntimeError::Make(RuntimeError::InvalidCall);
    m_FileDir = m_FileName.substr(0, at);
}

void cDialog::ApplyDefaults() {
    if (m_Filter.empty()) m_Filter = ToDialogFilter("All Files|*.*");
    if (m_StartDir.empty()) m_StartDir = "C:\\";
    if (m_FilterIndex == 0) m_FilterIndex = 1;
}
