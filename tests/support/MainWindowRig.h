// The stand-ins a main window runs on, all but its registry (which each test picks, with the
// faults or the watch it needs), and the window made on them.
#pragma once
#include <memory>

#include "app/frmMain.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/HeadlessToolkit.h"
#include "platform/portable/MemoryFileSystem.h"
#include "platform/portable/ScriptedCommonDialog.h"
#include "support/TestApp.h"
#include "support/ThrowingShell.h"

struct MainWindowRig {
    HeadlessToolkit toolkit;
    FixedEnvironment environment;
    // Records like the plain stand-in until a test arms it to throw.
    ThrowingShell shell;
    MemoryFileSystem files;
    ScriptedCommonDialog dialogs;

    std::unique_ptr<frmMain> MakeWindow(IRegistry& registry) { return MakeWindow(toolkit, registry); }
    // On another toolkit, for a screen of another density.
    std::unique_ptr<frmMain> MakeWindow(IToolkit& on, IRegistry& registry) {
        return std::make_unique<frmMain>(on, registry, environment, shell, files, dialogs, TestApp());
    }
};
