#include "app/frmMain.h"

#include "app/ErrorReport.h"
#include "app/ListLine.h"
#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "launch/LaunchRule.h"
#include "launch/modMain.h"
#include "platform/AppError.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "registry/CRegistry.h"
#include "store/EntryStore.h"

namespace {

const std::string List = "lbxDatabases";
constexpr int ShowNormal = 1;
constexpr int Minimised = 1;
constexpr int Normal = 0;

const char* const FirstUseTitle = "No entries found";
const char* const FirstUseText =
    "The Quorlin was unable to find any entries in the registry.\r\n"
    "\r\n"
    "In order for you to use the Quorlin on this machine, \r\n"
    "the Quorlin must create new keys in the registry.\r\n"
    "\r\n"
    "Is it ok to continue with this operation?";

}  // namespace

frmMain::frmMain(IToolkit& toolkit, IRegistry& registry, IEnvironment& environment, IShell& shell,
                 IFileSystem& files, AppInfo app)
    : m_toolkit(toolkit), m_registryApi(registry), m_environment(environment), m_shell(shell),
      m_files(files), m_app(std::move(app)), m_form(toolkit.CreateForm(MainLayout(), *this)), m_tray(shell) {}

frmMain::~frmMain() = default;

void frmMain::Run() { m_toolkit.Run(*m_form); }

void frmMain::Load() {
    m_Registry = std::make_unique<CRegistry>(m_registryApi, m_toolkit, m_environment);
    m_tray.AddTrayIcon(*m_form);
    LoadDatabaseList();
}

bool frmMain::QueryUnload() {
    // Closing never fails and is never cancelled.
    try {
        m_Registry.reset();
    } catch (...) {
    }
    try {
        m_tray.DeleteTrayIcon();
    } catch (...) {
    }
    return false;
}

void frmMain::Click(const std::string& control) {
    if (control == "cmdExit" || control == "mnuExit")
        m_form->Unload();
    else if (control == "cmdRun")
        RunSelected();
    else if (control == "mnuRestore")
        Restore();
    else if (control == "cmdAbout")
        ShowAbout();
}

void frmMain::ShowAbout() {
    // A new dialog for each showing; it shows no messages of its own.
    try {
        frmAbout about(m_toolkit, m_registryApi, m_files, m_shell, m_app, *m_form);
        about.Show();
    } catch (...) {
    }
}

void frmMain::DblClick(const std::string& control) {
    if (control == List) RunSelected();
}

void frmMain::MouseMove(int /*button*/, int /*shift*/, double x, double /*y*/) {
    // While a question or a report is up the icon does nothing: the window must not appear,
    // or close, under a box that is still waiting for its answer.
    if (m_toolkit.ModalActive()) return;
    switch (TrayMessageFromX(x, m_toolkit.TwipsPerPixelX())) {
    case TrayMessage::LeftButtonUp:
    case TrayMessage::LeftButtonDoubleClick:
        Restore();
        break;
    case TrayMessage::RightButtonUp:
        m_form->PopupMenu("mnuSysTray");
        break;
    default:
        break;
    }
}

void frmMain::Resize() {
    // A minimised window lives on as the notification-area icon only.
    if (m_form->WindowState() == Minimised) m_form->Hide();
}

void frmMain::TaskbarCreated() { m_tray.AddTrayIconAgain(); }

void frmMain::Restore() {
    m_form->SetWindowState(Normal);
    m_form->Show();
}

void frmMain::RunSelected() {
    try {
        const std::string line = m_form->Text(List);
        if (line.empty()) return;
        const std::string path = SplitListLine(line, true);
        if (StartsAccessWithWorkgroup(path)) {
            m_shell.StartProcess("", path, ShowNormal);
        } else {
            const std::string status = OpenDocument(m_shell, m_form->Handle(), path, ShowNormal);
            if (status != "-1") {
                // A failed open is said, and the window stays where the user can try again.
                ReportError(FailedOpenText(status));
                return;
            }
        }
        m_form->SetWindowState(Minimised);
    } catch (const AppError& e) {
        ReportError(RunErrorReportText(e));
    }
}

void frmMain::LoadDatabaseList() {
    try {
        m_form->ListClear(List);
        const bool found = ReadAllEntries(*m_Registry, [this](const std::string& description,
                                                               const std::string& path) {
            AddListLine(MakeListLine(description, path));
        });
        if (found) return;

        const int answer = m_toolkit.MsgBox(FirstUseText, Mb::YesNo | Mb::Question, FirstUseTitle);
        if (m_form->Unloaded()) return;
        if (answer == Mb::IdNo) {
            m_form->Unload();
            return;
        }
        InitialiseStore(*m_Registry, m_app);
    } catch (const AppError& e) {
        ReportError(ErrorReportText(e));
    }
}

void frmMain::AddListLine(const std::string& line) {
    const auto extent = m_form->SendToControl(List, Lb::GetHorizontalExtent, 0, 0);
    const int width = RoundHalfEven(m_form->TextWidth(line));
    const int pixels = TwipsToPixels(width, m_toolkit.TwipsPerPixelX());
    if (pixels > maxLineWidth) {
        maxLineWidth = pixels;
        if (pixels > extent)
            m_form->SendToControl(List, Lb::SetHorizontalExtent, static_cast<std::uintptr_t>(pixels), 0);
    }
    m_form->ListAddItem(List, line);
}

void frmMain::ReportError(const std::string& text) {
    m_toolkit.MsgBox(text, Mb::OkOnly | Mb::Critical, m_app.title);
}
