#include "app/frmMain.h"

#include "app/ErrorReport.h"
#include "app/ListLine.h"
#include "app/MainLayout.h"
#include "platform/AppError.h"
#include "platform/Twips.h"
#include "registry/CRegistry.h"
#include "store/EntryStore.h"

namespace {

const std::string List = "lbxDatabases";

const char* const FirstUseTitle = "No entries found";
const char* const FirstUseText =
    "The Quorlin was unable to find any entries in the registry.\r\n"
    "\r\n"
    "In order for you to use the Quorlin on this machine, \r\n"
    "the Quorlin must create new keys in the registry.\r\n"
    "\r\n"
    "Is it ok to continue with this operation?";

}  // namespace

frmMain::frmMain(IToolkit& toolkit, IRegistry& registry, IEnvironment& environment, AppInfo app)
    : m_toolkit(toolkit), m_registryApi(registry), m_environment(environment),
      m_app(std::move(app)), m_form(toolkit.CreateForm(MainLayout(), *this)) {}

frmMain::~frmMain() = default;

void frmMain::Run() { m_toolkit.Run(*m_form); }

void frmMain::Load() {
    m_Registry = std::make_unique<CRegistry>(m_registryApi, m_toolkit, m_environment);
    LoadDatabaseList();
}

bool frmMain::QueryUnload() {
    try {
        m_Registry.reset();
    } catch (...) {
        // Closing never fails.
    }
    return false;
}

void frmMain::Click(const std::string& control) {
    if (control == "cmdExit" || control == "mnuExit") m_form->Unload();
}

void frmMain::LoadDatabaseList() {
    try {
        m_form->ListClear(List);
        const bool found = ReadAllEntries(*m_Registry, [this](const std::string& description,
                                                               const std::string& path) {
            AddListLine(MakeListLine(description, path));
        });
        if (found) return;

        if (m_toolkit.MsgBox(FirstUseText, Mb::YesNo | Mb::Question, FirstUseTitle) == Mb::IdNo) {
            m_form->Unload();
            return;
        }
        InitialiseStore(*m_Registry, m_app);
    } catch (const AppError& e) {
        ReportError(ErrorReportText(e));
    }
}

void frmMain::AddListLine(const std::string& line) {
    const auto extent = m_form->SendMessage(List, Lb::GetHorizontalExtent, 0, 0);
    const int width = RoundHalfEven(m_form->TextWidth(line));
    const int pixels = TwipsToPixels(width, m_toolkit.TwipsPerPixelX());
    if (pixels > maxLineWidth) {
        maxLineWidth = pixels;
        if (pixels > extent)
            m_form->SendMessage(List, Lb::SetHorizontalExtent, static_cast<std::uintptr_t>(pixels), 0);
    }
    m_form->ListAddItem(List, line);
}

void frmMain::ReportError(const std::string& text) {
    m_toolkit.MsgBox(text, Mb::OkOnly | Mb::Critical, m_app.title);
}
