// A wrapper around the system's modal file-open and file-save dialogs: set the properties,
// call Action, then read the chosen path, its file name and its folder. Settings, the defaults
// Action fills in and the last result stay in the object from one Action to the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogs/DialogFilter.h"
#include "platform/CommonDialog.h"

class cDialog {
public:
    // Buffer lengths handed to the dialog, in characters.
    static constexpr std::size_t FileBufferLength = 250;
    static constexpr std::size_t TitleBufferLength = 255;
    static constexpr std::uint32_t OpenFlags = Ofn::FileMustExist | Ofn::PathMustExist | Ofn::HideReadOnly;
    static constexpr std::uint32_t SaveFlags = Ofn::PathMustExist | Ofn::HideReadOnly | Ofn::OverwritePrompt;

    explicit cDialog(ICommonDialog& dialogs) : m_dialogs(dialogs) {}

    // Shows the open dialog (ModeOpen true) or the save dialog and returns the chosen full
    // path; empty text when the user cancelled or the dialog failed. Raises the invalid-call
    // error 5 before any dialog when the file name is longer than the file buffer, and after
    // the dialog when the chosen file's name is not part of its path.
    std::string Action();

    void SetHwnd(WindowHandle SourceHwnd) { m_Owner = SourceHwnd; }
    void SetModeOpen(bool DialogMode) { m_ModeOpen = DialogMode; }
    // An empty title or default extension counts as not set: the dialog shows its own caption
    // and appends no extension.
    void SetTitle(const std::string& DialogTitle) { m_Title = DialogTitle; }
    // Before Action, the name the dialog's file-name box starts with.
    void SetFileName(const std::string& DefaultFile) { m_FileName = DefaultFile; }
    const std::string& FileName() const { return m_FileName; }
    // Description and pattern pairs, every item separated from the next by "|".
    void SetFilter(const std::string& FilterList) { m_Filter = ToDialogFilter(FilterList); }
    void SetStartDir(const std::string& InitialDir) { m_StartDir = InitialDir; }
    void SetDefaultExtension(const std::string& DefExt) { m_DefaultExtension = DefExt; }
    const std::string& FileTitle() const { return m_FileTitle; }
    // The chosen path up to its file name, with the trailing backslash.
    const std::string& FileDir() const { return m_FileDir; }

private:
    // The folder is the path in front of the first occurrence of the file title.
    void SplitFileDir();
    void ApplyDefaults();

    ICommonDialog& m_dialogs;
    WindowHandle m_Owner = 0;
    bool m_ModeOpen = false;
    std::string m_Title;
    std::string m_FileName;
    std::string m_Filter;  // already converted
    std::string m_StartDir;
    std::string m_DefaultExtension;
    std::string m_FileTitle;
    std::string m_FileDir;
    std::int16_t m_FilterIndex = 0;
};
