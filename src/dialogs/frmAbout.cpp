#include "dialogs/frmAbout.h"

#include "dialogs/AboutControls.h"
#include "dialogs/AboutLayout.h"
#include "dialogs/SysInfo.h"

#include <stdexcept>

using namespace AboutControl;

namespace {

// Every name the handlers use, checked when the form is made so that a misspelt one fails at
// once instead of leaving a label or a button that silently does nothing.
void RequireControls(const IForm& form) {
    for (const char* name : {picIcon, lblTitle, lblVersion, lblDescription, lblDisclaimer, cmdOK, cmdSysInfo})
        if (!form.HasControl(name))
            throw std::logic_error(std::string("the About box has no control ") + name);
}

}  // namespace

frmAbout::frmAbout(IToolkit& toolkit, IRegistry& registry, IFileSystem& files, IShell& shell,
                   const AppInfo& app, IForm& owner)
    : m_toolkit(toolkit), m_registry(registry), m_files(files), m_shell(shell), m_app(app),
      m_owner(owner), m_caption("About " + app.title), m_layout(AboutLayout(m_caption)),
      m_form(toolkit.CreateForm(m_layout, *this)) {
    RequireControls(*m_form);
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
    // Neither button shows a message of its own; an error that still escapes ends it quietly.
    try {
        if (control == cmdOK)
            m_form->EndModal(ModalResult::Ok);
        else if (control == cmdSysInfo)
            StartSysInfo(m_registry, m_files, m_shell, m_toolkit, m_app.title);
    } catch (...) {
    }
}
