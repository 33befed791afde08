// The main window: start-up and shutdown, the list of entries and its commands.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/AppInfo.h"
#include "platform/Forms.h"

class CRegistry;
class IEnvironment;
class IRegistry;

class frmMain : public FormEvents {
public:
    frmMain(IToolkit& toolkit, IRegistry& registry, IEnvironment& environment, AppInfo app);
    ~frmMain() override;

    IForm& Form() { return *m_form; }
    // Runs the window until it is closed.
    void Run();

    void Load() override;
    bool QueryUnload() override;
    void Click(const std::string& control) override;

    void LoadDatabaseList();
    void AddListLine(const std::string& line);

private:
    void ReportError(const std::string& text);

    IToolkit& m_toolkit;
    IRegistry& m_registryApi;
    IEnvironment& m_environment;
    const AppInfo m_app;
    std::unique_ptr<IForm> m_form;

    std::unique_ptr<CRegistry> m_Registry;
    bool m_Expanded = false;
    // Pixel width of the widest line added so far; never reset, so the list's scroll range
    // only grows during a run.
    std::int32_t maxLineWidth = 0;
};
