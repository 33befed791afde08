// The About dialog: the program's icon, title, version, description, maker and copyright, and
// a button that starts the system's System Information tool. One object serves one showing.
// A dialog is its layout table and its events class: the names of its controls are here, for
// the table, the handlers and the tests; the table and the handlers are in frmAbout.cpp.
#pragma once
#include <memory>
#include <string>

#include "platform/AppInfo.h"
#include "platform/Forms.h"

class IFileSystem;
class IRegistry;
class IShell;

namespace AboutControl {
inline constexpr const char* picIcon = "picIcon";
inline constexpr const char* lblTitle = "lblTitle";
inline constexpr const char* lblVersion = "lblVersion";
inline constexpr const char* lblDescription = "lblDescription";
inline constexpr const char* Label1 = "Label1";
inline constexpr const char* Label2 = "Label2";
inline constexpr const char* Line1_1 = "Line1(1)";
inline constexpr const char* Line1_0 = "Line1(0)";
inline constexpr const char* lblDisclaimer = "lblDisclaimer";
inline constexpr const char* cmdOK = "cmdOK";
inline constexpr const char* cmdSysInfo = "cmdSysInfo";
}  // namespace AboutControl

// The maker's name and web address, shown as fixed texts.
inline constexpr const char* MakerName = "Torvane";
inline constexpr const char* MakerWebAddress = "www.torvane.example";

// The dialog's layout table, with that window caption: every control with its place and size
// in twips.
FormSpec AboutLayout(const std::string& caption);

class frmAbout : public FormEvents {
public:
    // owner is the window the dialog is shown over; its icon is the dialog's.
    frmAbout(IToolkit& toolkit, IRegistry& registry, IFileSystem& files, IShell& shell,
             const AppInfo& app, IForm& owner);
    ~frmAbout() override;

    IForm& Form() { return *m_form; }
    // Shows the dialog modally; the owner takes no input until it is closed. OK ends it as Ok,
    // the close box as Closed.
    ModalResult Show();

    void Load() override;
    void Click(const std::string& control) override;

private:
    IToolkit& m_toolkit;
    IRegistry& m_registry;
    IFileSystem& m_files;
    IShell& m_shell;
    const AppInfo& m_app;
    IForm& m_owner;
    std::unique_ptr<IForm> m_form;
};
