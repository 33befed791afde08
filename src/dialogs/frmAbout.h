// The About dialog: the program's icon, title, version, description, maker and copyright, and
// a button that starts the system's System Information tool. One object serves one showing.
#pragma once
#include <memory>
#include <string>

#include "platform/AppInfo.h"
#include "platform/Forms.h"

class IFileSystem;
class IRegistry;
class IShell;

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
