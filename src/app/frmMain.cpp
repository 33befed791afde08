#include "app/frmMain.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/ErrorReport.h"
#include "app/MainControls.h"
#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "launch/LaunchRule.h"
#include "launch/OpenDocument.h"
#include "platform/KeyWatch.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "registry/CRegistry.h"
#include "store/EntryStore.h"

using namespace MainControl;

namespace {

constexpr int ShowNormal = 1;
constexpr int Minimised = 1;
constexpr int Normal = 0;
// A change is followed once the writes have paused this long, so a burst gives one reload.
constexpr int SettleMilliseconds = 300;

const char* const FirstUseTitle = "No entries found";
const char* const FirstUseText =
    "The Quorlin was unable to find any entries in the registry.\r\n"
    "\r\n"
    "In order for you to use the Quorlin on this machine, \r\n"
    "the Quorlin must create new keys in the registry.\r\n"
    "\r\n"
    "Is it ok to continue with this operation?";

// Answers every box of the registry key object with OK and shows nothing.
class NoBoxes : public IMessageBox {
public:
    int MsgBox(const std::string&, unsigned, const std::string&) override { return Mb::IdOk; }
};

bool SameEntry(const ListedEntry& a, const ListedEntry& b) {
    return a.path == b.path && a.description == b.description;
}

// Where the entry is now: at its old place if it is still there, else its first place; -1
// when it is gone.
int PlaceOf(const std::vector<ListedEntry>& entries, const ListedEntry& entry, int oldIndex) {
    const auto at = [&](int i) { return SameEntry(entries[static_cast<std::size_t>(i)], entry); };
    const int count = static_cast<int>(entries.size());
    if (oldIndex >= 0 && oldIndex < count && at(oldIndex)) return oldIndex;
    for (int i = 0; i < count; ++i)
        if (at(i)) return i;
    return -1;
}

}  // namespace

frmMain::frmMain(IToolkit& toolkit, IRegistry& registry, IEnvironment& environment, IShell& shell,
                 IFileSystem& files, ICommonDialog& dialogs, AppInfo app)
    : m_toolkit(toolkit), m_registryApi(registry), m_environment(environment), m_shell(shell),
      m_files(files), m_app(std::move(app)), m_form(toolkit.CreateForm(MainLayout(), *this)),
      m_tray(shell.NotificationArea(), [this](IconAction action) { IconActed(action); }), m_panel(*m_form, toolkit, dialogs, files, m_app.title, *this),
      m_clicks(*m_form, {
          {cmdExit, [this] { m_form->Unload(); }},
          {mnuExit, [this] { m_form->Unload(); }},
          {cmdRun, [this] { RunSelected(); }},
          {mnuRestore, [this] { Restore(); }},
          {cmdAbout, [this] { ShowAbout(); }},
          {lbxDatabases, [this] { m_panel.ListClick(); }},
          {cmdModify, [this] { m_panel.ToggleModify(); FollowListChange(); }},
          {cmdAdd, [this] { m_panel.Add(); }},
          {cmdSave, [this] { m_panel.Save(); }},
          {cmdDelete, [this] { m_panel.Delete(); }},
          {cmdUninstall, [this] { m_panel.Uninstall(); }},
          {cmdBrowse, [this] { m_panel.Browse(); }},
      }) {}

frmMain::~frmMain() = default;

void frmMain::Run() { m_toolkit.Run(*m_form); }

void frmMain::Load() {
    m_Registry = std::make_unique<CRegistry>(m_registryApi, m_toolkit, m_environment);
    m_tray.AddTrayIcon(*m_form);
    // Watched before the first read, so that no change falls between the two.
    StartFollowing();
    LoadDatabaseList();
}

bool frmMain::QueryUnload() {
    // Closing never fails and is never cancelled.
    StopFollowing();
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

void frmMain::Click(const std::string& control) { static_cast<void>(m_clicks.Click(control)); }

void frmMain::ShowAbout() {
    // A new dialog for each showing; it shows no messages of its own.
    try {
        frmAbout about(m_toolkit, m_registryApi, m_files, m_shell, m_app, *m_form);
        about.Show();
    } catch (...) {
    }
}

void frmMain::DblClick(const std::string& control) {
    if (control == lbxDatabases) RunSelected();
}

void frmMain::KeyDown(int keyCode, int shift) {
    if (m_keys.KeyDown(keyCode, shift)) m_form->SetEnabled(cmdModify, true);
    // Enter on a line runs it, as a double click does; on a button the button takes it.
    if (keyCode == VirtualKey::Return && m_form->FocusedControl() == lbxDatabases) RunSelected();
}

void frmMain::IconActed(IconAction action) {
    // While a question or a report is up the icon does nothing: the window must not appear,
    // or close, under a box that is still waiting for its answer.
    if (m_toolkit.ModalActive()) return;
    switch (action) {
    case IconAction::LeftButtonUp:
    case IconAction::LeftButtonDoubleClick:
        Restore();
        break;
    case IconAction::RightButtonUp:
        m_form->PopupMenu(mnuSysTray);
        break;
    }
}

void frmMain::Resize() {
    // A minimised window lives on as the notification-area icon only.
    if (m_form->WindowState() == Minimised) m_form->Hide();
}

void frmMain::ComeForwardRequested() {
    // While a box is up it is the box that comes forward; the window stays as it is, so that
    // it never shows under a question that is still waiting (the first-use question above all).
    if (m_toolkit.ModalActive()) return;
    Restore();
    m_form->BringToFront();
}

void frmMain::ExitRequested() { m_form->Unload(); }

void frmMain::Restore() {
    m_form->SetWindowState(Normal);
    m_form->Show();
}

void frmMain::RunSelected() {
    try {
        // The stored path, not the line's: a description may hold "(" where the line is split.
        const ListedEntry* entry = ListedEntryAt(m_form->ListIndex(lbxDatabases));
        if (!entry) return;
        const std::string& path = entry->path;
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
    } catch (...) {
        ReportError(RunErrorReportText(CurrentError()));
    }
}

void frmMain::LoadDatabaseList() {
    m_listChanged = false;
    std::vector<ListedEntry> entries;
    bool found = false;
    // Read in full before the list changes, so that a box the read shows has a whole list
    // under it; a read that fails part-way shows what it got before it is reported.
    std::exception_ptr readFault;
    try {
        found = ReadAllEntries(*m_Registry, [&](const std::string& description,
                                                const std::string& path) {
            entries.push_back({description, path});
        });
    } catch (...) {
        readFault = std::current_exception();
    }
    try {
        ShowList(std::move(entries), -1);
        if (readFault) std::rethrow_exception(readFault);
        if (found) return;

        const int answer = m_toolkit.MsgBox(FirstUseText, Mb::YesNo | Mb::Question, FirstUseTitle);
        if (m_form->Unloaded()) return;
        if (answer == Mb::IdNo) {
            m_form->Unload();
            return;
        }
        InitialiseStore(*m_Registry, m_app);
    } catch (...) {
        ReportError(ErrorReportText(CurrentError()));
    }
}

// One update of the screen: the list is not drawn while its lines go in, one device context
// measures them all, and the list is drawn once at the end. A failure leaves the lines added
// so far.
void frmMain::ShowList(std::vector<ListedEntry> entries, int selected) {
    const DrawingHeld drawing(*m_form, lbxDatabases);
    const TextMeasuring measuring(*m_form);
    m_form->ListClear(lbxDatabases);
    m_entries.clear();
    m_entries.reserve(entries.size());
    for (ListedEntry& entry : entries) {
        AddListLine(MakeListLine(entry.description, entry.path));
        m_entries.push_back(std::move(entry));
    }
    if (selected >= 0) m_form->SetListIndex(lbxDatabases, selected);
}

const ListedEntry* frmMain::ListedEntryAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return nullptr;
    return &m_entries[static_cast<std::size_t>(index)];
}

void frmMain::AddListLine(const std::string& line) {
    const int width = RoundHalfEven(m_form->TextWidth(line));
    const int pixels = TwipsToPixels(width, m_toolkit.TwipsPerPixelX());
    // The list is asked for its range only when the line is the widest of the run so far.
    if (pixels > maxLineWidth) {
        maxLineWidth = pixels;
        const auto extent = m_form->SendToControl(lbxDatabases, Lb::GetHorizontalExtent, 0, 0);
        if (pixels > extent)
            m_form->SendToControl(lbxDatabases, Lb::SetHorizontalExtent, static_cast<std::uintptr_t>(pixels), 0);
    }
    m_form->ListAddItem(lbxDatabases, line);
}

void frmMain::ReportError(const std::string& text) {
    m_toolkit.MsgBox(text, Mb::OkOnly | Mb::Critical, m_app.title);
}

void frmMain::StartFollowing() {
    if (!m_watch) return;
    static_cast<void>(m_watch->Rearm());  // the first arming: the list is read next anyway
    m_toolkit.WaitFor(m_watch->Event(), [this] { StoreSignalled(); });
}

void frmMain::StopFollowing() {
    if (!m_watch) return;
    m_toolkit.WaitFor(0, nullptr);
    m_toolkit.CallAfter(0, nullptr);
}

void frmMain::StoreSignalled() {
    if (!m_watch->Rearm()) return;  // a change elsewhere, while the store is missing
    m_listChanged = true;
    m_toolkit.CallAfter(SettleMilliseconds, [this] { FollowListChange(); });
}

void frmMain::FollowListChange() {
    if (!m_listChanged || m_form->Unloaded()) return;
    if (m_toolkit.ModalActive()) {
        // Nothing moves under a box; look again once it may have gone.
        m_toolkit.CallAfter(SettleMilliseconds, [this] { FollowListChange(); });
        return;
    }
    // The panel's fields and selection stay as the administrator left them; Save and Delete
    // still find an entry that changed meanwhile, and hiding the panel reads the list.
    if (m_panel.Expanded()) return;
    m_listChanged = false;
    ReloadChangedList();
}

// Read with a key object of its own whose boxes nobody sees: a list caught half-written is no
// reason for a box nobody asked for, and a fresh object finds a removed store missing. Such a
// read keeps the list as it is until the next change; a removed store empties it, without the
// first-use question (that comes at the next start).
void frmMain::ReloadChangedList() {
    std::vector<ListedEntry> entries;
    try {
        NoBoxes quiet;
        CRegistry reader(m_registryApi, quiet, m_environment);
        // A missing store delivers nothing: the list is emptied.
        static_cast<void>(ReadAllEntries(reader, [&](const std::string& description,
                                                     const std::string& path) {
            entries.push_back({description, path});
        }));
    } catch (...) {
        return;
    }
    // Our own change, or one undone meanwhile: nothing to show.
    if (std::equal(entries.begin(), entries.end(), m_entries.begin(), m_entries.end(), SameEntry))
        return;

    const int oldIndex = m_form->ListIndex(lbxDatabases);
    const ListedEntry* selected = ListedEntryAt(oldIndex);
    const int newIndex = selected ? PlaceOf(entries, *selected, oldIndex) : -1;
    try {
        ShowList(std::move(entries), newIndex);
    } catch (...) {
        // The lines added so far stay, as after a failed load.
    }
}
