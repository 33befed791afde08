#include "dialogs/frmAbout.h"

#include "dialogs/AboutControls.h"
#include "dialogs/AboutLayout.h"
#include "dialogs/SysInfo.h"
#include "platform/RequireControls.h"

using namespace AboutControl;

frmAbout::frmAbout(IToolkit& toolkit, IRegistry& registry, IFileSystem& files, IShell& shell,
                   const AppInfo& app, IForm& owner)
    : m_toolkit(toolkit), m_registry(registry), m_files(files), m_shell(shell), m_app(app),
      m_owner(owner), m_form(toolkit.CreateForm(AboutLayout("About " + app.title), *this)) {
    RequireControls(*m_form, {picIcon, lblTitle, lblVersion, lblDescription, lblDisclaimer, cmdSysInfo});
}

frmAbout::~frmAbout() = default;

ModalResult frmAbout::Show() { return m_toolkit.ShowModal(*m_form, &m_owner); }

void frmAbout::Load() {
    m_form->SetCaption(lblVersion, "Version " + std::to_string(m_app.major) + "." +
                                         std::to_string(m_app.minor) + "." +
                                         std::to_string(m_app.revision));
    m_form->SetCaption(lblTitle, m_app.title);
    const WindowHandle icon = m_owner.IconHandle();
    m_form->SetPicture(picIcon, icon);
    m_form->SetIcon(icon);
    m_form->SetCaption(lblDescription, m_app.fileDescription);
    m_form->SetCaption(lblDisclaimer, m_app.legalCopyright + "\r\n" + m_app.legalTrademarks);
}

void frmAbout::Click(const std::string& control) {
    // System Info shows no message of its own; an error that still escapes ends it quietly.
    try {
        if (control == cmdSysInfo) StartSysInfo(m_registry, m_files, m_shell, m_toolkit, m_app.title);
    } catch (...) {
    }
}
