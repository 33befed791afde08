// The main window: start-up and shutdown, the Run command, and its residence in the
// notification area. Its list is EntryList, which ChangeFollower keeps up with changes made
// elsewhere; the edit panel in its lower part is EditPanel.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ChangeFollower.h"
#include "app/ClickRoutes.h"
#include "app/EditPanel.h"
#include "app/EntryList.h"
#include "app/KeySequence.h"
#include "app/TypeToFind.h"
#include "app/modShellNotify.h"
#include "platform/AppInfo.h"
#include "platform/Forms.h"
#include "store/EntryStore.h"

class ICommonDialog;
class IEnvironment;
class IFileSystem;
class IKeyWatch;
class IRegistry;
class IShell;

class frmMain : public FormEvents {
public:
    frmMain(IToolkit& toolkit, IRegistry& registry, IEnvironment& environment, IShell& shell,
            IFileSystem& files, ICommonDialog& dialogs, AppInfo app);
    ~frmMain() override;

    IForm& Form() { return *m_form; }
    EntryList& List() { return m_list; }
    // From Load on, the list follows the changes that the watch tells of (call before Run).
    void FollowChanges(IKeyWatch& watch) { m_watch = &watch; }
    // Runs the window until it is closed.
    void Run();

    void Load() override;
    bool QueryUnload() override;
    void Click(const std::string& control) override;
    void DblClick(const std::string& control) override;
    void KeyDown(int keyCode, int shift) override;
    bool KeyPress(const std::string& control, const std::string& character,
                  std::uint32_t time) override;
    void Resize() override;
    void DpiChanged() override;

    // Another copy of the program, just started, asks this one to come forward.
    void ComeForwardRequested();
    // Another copy of the program asks this one to end, as its Exit command does.
    void ExitRequested();

    void LoadDatabaseList() { m_list.Reload(); }

private:
    void RunSelected();
    void ShowAbout();
    void IconActed(IconAction action);
    void Restore();
    void ReportError(const std::string& text);

    IToolkit& m_toolkit;
    // The seam's registry, which the About box reads the system's places from.
    IRegistry& m_platformRegistry;
    IEnvironment& m_environment;
    IShell& m_shell;
    IFileSystem& m_files;
    const AppInfo m_app;
    std::unique_ptr<IForm> m_form;
    // The list in the registry, through the window's one registry key object (m_Registry),
    // made with the window and gone with it.
    EntryStore m_store;
    modShellNotify m_tray;
    EntryList m_list;
    ChangeFollower m_follower;
    EditPanel m_panel;
    KeySequence m_keys;
    TypeToFind m_find;
    // Made after the form, so that every name is checked against its controls.
    const ClickRoutes m_clicks;

    IKeyWatch* m_watch = nullptr;
};
