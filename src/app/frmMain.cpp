#include "app/frmMain.h"

#include <utility>

#include "app/ErrorReport.h"
#include "app/MainControls.h"
#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "launch/CallLimits.h"
#include "launch/LaunchPlan.h"
#include "launch/OpenDocument.h"
#include "platform/RequireControls.h"
#include "platform/Shell.h"
#include "platform/Twips.h"

using namespace MainControl;

namespace {

constexpr int ShowNormal = 1;
constexpr int Minimised = 1;
constexpr int Normal = 0;

}  // namespace

frmMain::frmMain(IToolkit& toolkit, IRegistry& registry, IEnvironment& environment, IShell& shell,
                 IFileSystem& files, ICommonDialog& dialogs, AppInfo app)
    : m_toolkit(toolkit), m_platformRegistry(registry), m_environment(environment), m_shell(shell),
      m_files(files), m_app(std::move(app)), m_form(toolkit.CreateForm(MainLayout(), *this)),
      m_store(registry, toolkit, environment),
      m_tray(shell.NotificationArea(), [this](IconAction action) { IconActed(action); }),
      m_list(*m_form, toolkit, m_store, m_app),
      m_follower(toolkit, *m_form, m_list, m_store),
      m_panel(*m_form, toolkit, dialogs, files, m_app, m_store, m_list, m_follower),
      m_clicks(*m_form, {
          {cmdExit, [this] { m_form->Unload(); }},
          {mnuExit, [this] { m_form->Unload(); }},
          {cmdRun, [this] { RunSelected(); }},
          {mnuRestore, [this] { Restore(); }},
          {cmdAbout, [this] { ShowAbout(); }},
          {lbxDatabases, [this] { m_panel.ListClick(); }},
          {cmdModify, [this] { m_panel.ToggleModify(); }},
          {cmdAdd, [this] { m_panel.Add(); }},
          {cmdSave, [this] { m_panel.Save(); }},
          {cmdDelete, [this] { m_panel.Delete(); }},
          {cmdUninstall, [this] { m_panel.Uninstall(); }},
          {cmdBrowse, [this] { m_panel.Browse(); }},
      }) {
    // The names the handlers use besides the click routes.
    RequireControls(*m_form, {lbxDatabases, txtFilePath, txtDescription, mnuSysTray});
}

frmMain::~frmMain() = default;

void frmMain::Run() { m_toolkit.Run(*m_form); }

void frmMain::Load() {
    m_tray.AddTrayIcon(*m_form);
    // Watched before the first read, so that no change falls between the two.
    m_follower.Start(m_watch);
    // The list fills while the window is already up and answering.
    m_list.Fill();
}

bool frmMain::QueryUnload() {
    // Closing never fails and is never cancelled.
    m_follower.Stop();
    m_list.StopReading();
    RunTrapped([this] { m_tray.DeleteTrayIcon(); });
    return false;
}

void frmMain::Click(const std::string& control) { static_cast<void>(m_clicks.Click(control)); }

void frmMain::ShowAbout() {
    // A new dialog for each showing; it shows no messages of its own.
    RunTrapped([this] {
        frmAbout about(m_toolkit, m_platformRegistry, m_files, m_shell, m_app, *m_form);
        about.Show();
    });
}

void frmMain::DblClick(const std::string& control) {
    if (control == lbxDatabases) RunSelected();
}

void frmMain::KeyDown(int keyCode, int shift) {
    if (m_keys.KeyDown(keyCode, shift)) m_form->SetEnabled(cmdModify, true);
    // Enter on a line runs it, as a double click does; on a button the button takes it.
    if (keyCode == VirtualKey::Return && m_form->FocusedControl() == lbxDatabases) RunSelected();
}

bool frmMain::KeyPress(const std::string& control, const std::string& character,
                       std::uint32_t time) {
    // Every other character goes on to its control; the key preview has had its key already.
    if (control != lbxDatabases || !m_find.Type(character, time)) return false;
    const int line = m_list.FirstLineStartingWith(m_find.Text());
    if (line >= 0 && line != m_form->ListIndex(lbxDatabases)) {
        m_form->SetListIndex(lbxDatabases, line);
        // As a line chosen with the arrow keys.
        Click(lbxDatabases);
    }
    // Used even when nothing matches: the list's own search by first letter would move the
    // selection elsewhere.
    return true;
}

void frmMain::IconActed(IconAction action) {
    // While a question or a report is up the icon does nothing: the window must not appear,
    // or close, under a box that is still waiting for its answer.
    if (m_toolkit.ModalActive()) return;
    switch (action) {
    case IconAction::LeftButtonUp:
    case IconAction::LeftButtonDoubleClick:
    case IconAction::KeySelect:
        Restore();
        break;
    case IconAction::RightButtonUp:
        static_cast<void>(m_form->PopupMenu(mnuSysTray));  // a chosen item has run
        break;
    case IconAction::KeyMenu:
        // Closed without a choice, the menu gives the keyboard back to the icon it came from.
        if (!m_form->PopupMenu(mnuSysTray)) m_tray.ReturnFocusToIcon();
        break;
    }
}

void frmMain::Resize() {
    // A minimised window lives on as the notification-area icon only.
    if (m_form->WindowState() == Minimised) m_form->Hide();
}

// The list's scroll range is in pixels, which the toolkit does not know.
void frmMain::DpiChanged() {
    RunTrapped([this] { m_list.RemeasureLines(); });
}

void frmMain::ComeForwardRequested() {
    // While a box is up it is the box that comes forward; the window stays as it is, so that
    // it never shows under a question that is still waiting (the first-use question above all).
    if (m_toolkit.ModalActive()) return;
    Restore();
}

void frmMain::ExitRequested() { m_form->Unload(); }

// Brought to the front as well, so that the keyboard is the window's again (a click on the
// icon's area may have taken it), on the control that had it.
void frmMain::Restore() {
    m_form->SetWindowState(Normal);
    m_form->Show();
    m_form->BringToFront();
}

void frmMain::RunSelected() {
    RunTrapped([this] {
        // The stored path, not the line's: a description may hold "(" where the line is split.
        const EntryTexts* entry = m_list.Selected();
        if (!entry) return;
        const std::string text =
            TextToStart(entry->path, entry->PathExpandable(), m_environment, m_files);
        const LaunchPlan plan = PlanLaunch(text, m_files);
        if (plan.way == LaunchPlan::Way::Process) {
            static_cast<void>(
                StartProgram(m_shell, plan.applicationName, plan.commandLine, ShowNormal));
        } else {
            const std::string status =
                OpenDocument(m_shell, m_form->Handle(), plan.file, ShowNormal);
            if (status != "-1") {
                // A failed open is said, and the window stays where the user can try again.
                ReportError(FailedOpenText(status));
                return;
            }
        }
        m_form->SetWindowState(Minimised);
    }, [this](const AppError& error) { ReportError(RunErrorReportText(error)); });
}

void frmMain::ReportError(const std::string& text) {
    m_toolkit.MsgBox(text, Mb::OkOnly | Mb::Critical, m_app.title);
}
