// The main window: start-up and shutdown, the list of entries, the Run command, and its
// residence in the notification area.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/modShellNotify.h"
#include "platform/AppInfo.h"
#include "platform/Forms.h"

class CRegistry;
class IEnvironment;
class IFileSystem;
class IRegistry;
class IShell;

class frmMain : public FormEvents {
public:
    frmMain(IToolkit& toolkit, IRegistry& registry, IEnvironment& environment, IShell& shell,
            IFileSystem& files, AppInfo app);
    ~frmMain() override;

    IForm& Form() { return *m_form; }
    // Runs the window until it is closed.
    void Run();

    void Load() override;
    bool QueryUnload() override;
    void Click(const std::string& control) override;
    void DblClick(const std::string& control) override;
    void MouseMove(int button, int shift, double x, double y) override;
    void Resize() override;
    void TaskbarCreated() override;

    void LoadDatabaseList();
    void AddListLine(const std::string& line);

private:
    void RunSelected();
    void ShowAbout();
    void Restore();
    void ReportError(const std::string& text);

    IToolkit& m_toolkit;
    IRegistry& m_registryApi;
    IEnvironment& m_environment;
    IShell& m_shell;
    IFileSystem& m_files;
    const AppInfo m_app;
    std::unique_ptr<IForm> m_form;
    modShellNotify m_tray;

    std::unique_ptr<CRegistry> m_Registry;
    // Pixel width of the widest line added so far; never reset, so the list's scroll range
    // only grows during a run.
    std::int32_t maxLineWidth = 0;
};
