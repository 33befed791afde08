// The main window: start-up and shutdown, the list of entries, the Run command, and its
// residence in the notification area. The edit panel in its lower part is EditPanel.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ClickRoutes.h"
#include "app/EditPanel.h"
#include "app/KeySequence.h"
#include "app/ListLine.h"
#include "app/modShellNotify.h"
#include "platform/AppInfo.h"
#include "platform/Forms.h"

class CRegistry;
class ICommonDialog;
class IEnvironment;
class IFileSystem;
class IKeyWatch;
class IRegistry;
class IShell;

class frmMain : public FormEvents, private EditPanelHost {
public:
    frmMain(IToolkit& toolkit, IRegistry& registry, IEnvironment& environment, IShell& shell,
            IFileSystem& files, ICommonDialog& dialogs, AppInfo app);
    ~frmMain() override;

    IForm& Form() { return *m_form; }
    // From Load on, the list follows the changes that the watch tells of (call before Run).
    void FollowChanges(IKeyWatch& watch) { m_watch = &watch; }
    // Runs the window until it is closed.
    void Run();

    void Load() override;
    bool QueryUnload() override;
    void Click(const std::string& control) override;
    void DblClick(const std::string& control) override;
    void KeyDown(int keyCode, int shift) override;
    void Resize() override;

    // Another copy of the program, just started, asks this one to come forward.
    void ComeForwardRequested();
    // Another copy of the program asks this one to end, as its Exit command does.
    void ExitRequested();

    void LoadDatabaseList() override;
    void AddListLine(const std::string& line);

private:
    CRegistry& Registry() override { return *m_Registry; }
    const ListedEntry* ListedEntryAt(int index) const override;

    // Replaces the list's lines with the entries' and selects line `selected` (-1: none).
    void ShowList(std::vector<ListedEntry> entries, int selected);
    void RunSelected();
    void ShowAbout();
    void IconActed(IconAction action);
    void Restore();
    void ReportError(const std::string& text);

    // Following changes made by other programs: a signal of the watch waits for the writes to
    // settle, then the list is read again, unless a box is up (then after it) or the edit
    // panel is shown (then when it is hidden, so nothing moves under the administrator).
    void StartFollowing();
    void StopFollowing();
    void StoreSignalled();
    void FollowListChange();
    void ReloadChangedList();

    IToolkit& m_toolkit;
    IRegistry& m_registryApi;
    IEnvironment& m_environment;
    IShell& m_shell;
    IFileSystem& m_files;
    const AppInfo m_app;
    std::unique_ptr<IForm> m_form;
    modShellNotify m_tray;
    EditPanel m_panel;
    KeySequence m_keys;
    // Made after the form, so that every name is checked against its controls.
    const ClickRoutes m_clicks;

    std::unique_ptr<CRegistry> m_Registry;
    // The entries as the list was last loaded, beside their lines: line i shows entry i.
    std::vector<ListedEntry> m_entries;
    // Pixel width of the widest line added so far; never reset, so the list's scroll range
    // only grows during a run.
    std::int32_t maxLineWidth = 0;

    IKeyWatch* m_watch = nullptr;
    // A change was heard of that the list does not show yet.
    bool m_listChanged = false;
};
