// The stand-ins a main window runs on, all but its registry (which each test picks, with the
// faults or the watch it needs), and the window made on them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/KeySequence.h"
#include "app/MainControls.h"
#include "app/frmMain.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/HeadlessToolkit.h"
#include "platform/portable/MemoryFileSystem.h"
#include "platform/portable/MemoryKeyWatch.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/NotifyingRegistry.h"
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

// A main window whose list follows a store in memory: every write, the program's and the
// test's, is heard of by the watch.
struct FollowingWindowRig : MainWindowRig {
    MemoryRegistry stored;
    NotifyingRegistry memory{stored};
    MemoryKeyWatch watch{memory, Reg::LocalMachine, std::string("SOFTWARE\\Torvane")};
    std::unique_ptr<frmMain> window;

    // A window on the store as it is now, following it, run.
    void StartWindow() {
        window = MakeWindow(memory);
        window->FollowChanges(watch);
        window->Run();
    }
    HeadlessForm& Form() { return static_cast<HeadlessForm&>(window->Form()); }
};

// What a user does and sees on a headless main window.
namespace OnMainWindow {
inline std::vector<std::string> Lines(HeadlessForm& form) {
    std::vector<std::string> lines;
    for (int i = 0; i < form.ListCount(MainControl::lbxDatabases); ++i)
        lines.push_back(form.ListItem(MainControl::lbxDatabases, i));
    return lines;
}
// A click on the line.
inline void Select(HeadlessForm& form, int index) {
    form.SetListIndex(MainControl::lbxDatabases, index);
    form.Events().Click(MainControl::lbxDatabases);
}
// The hidden key sequence, which enables Modify.
inline void TypeKeySequence(HeadlessForm& form) {
    form.Events().KeyDown(VirtualKey::J, Shift::CtrlMask | Shift::ShiftMask);
    form.Events().KeyDown(VirtualKey::Four, 0);
}
// The key sequence and a click on Modify.
inline void ShowPanel(HeadlessForm& form) {
    TypeKeySequence(form);
    form.Events().Click(MainControl::cmdModify);
}
}  // namespace OnMainWindow
