// Work away from the window's thread on the real toolkit: a task's steps on a thread of their
// own, what they hand back run by the window's loop in order between the window's messages, and
// the main window filling its list from such a reader while it is up, and closing mid-way.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainControls.h"
#include "app/frmMain.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryFileSystem.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/RecordingShell.h"
#include "platform/portable/ScriptedCommonDialog.h"
#include "platform/win32/Win32Toolkit.h"
#include "support/OneButtonForm.h"
#include "support/RegistryData.h"
#include "support/TestApp.h"
#include "support/TestTime.h"

namespace {

TEST(ListReaderThreadTest, StepsRunOnAThreadOfTheirOwnAndWhatTheyHandBackRunsInOrderOnTheWindows) {
    Win32Toolkit toolkit(nullptr, "Quorlin");
    OneButtonEvents events;
    auto form = toolkit.CreateForm(OneButtonForm(), events);
    const DWORD gui = GetCurrentThreadId();
    std::atomic<bool> stepOnGui{false};
    std::atomic<int> steps{0};
    std::vector<int> handed;
    bool handedElsewhere = false;
    int clicks = 0;
    std::unique_ptr<IBackgroundTask> task;
    const auto button = reinterpret_cast<HWND>(form->ControlHandle("cmdOne"));
    const auto unload = [&] { form->Unload(); };

    // What the window's thread does with the work of step n.
    const std::function<void(int)> take = [&](int n) {
        handedElsewhere = handedElsewhere || GetCurrentThreadId() != gui;
        handed.push_back(n);
        // The window's messages go on between the parts.
        if (n == 3) PostMessageA(button, BM_CLICK, 0, 0);
        // Stopped mid-way: the step under way ends, none follows, and what it hands back never
        // runs.
        if (n == 10) {
            task.reset();
            toolkit.CallAfter(int(TestTime::Scaled(200)), unload);
        }
    };
    events.onLoad = [&] {
        task = toolkit.StartTask([&] {
            const int n = ++steps;
            if (GetCurrentThreadId() == gui) stepOnGui = true;
            Sleep(5);
            return TaskStep{[&take, n] { take(n); }, true};
        });
    };
    events.onClick = [&] { ++clicks; };
    toolkit.Run(*form);

    EXPECT_FALSE(stepOnGui);
    EXPECT_FALSE(handedElsewhere);
    ASSERT_EQ(handed.size(), 10u) << testing::PrintToString(handed);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(handed[static_cast<std::size_t>(i)], i + 1);
    EXPECT_EQ(clicks, 1);
    const int stepsAtEnd = steps;
    Sleep(TestTime::Scaled(50));
    EXPECT_EQ(steps, stepsAtEnd) << "a step ran after the task was gone";
}

// The main window on real windows and a reader on a real thread (over the in-memory registry,
// which only the reader touches while it reads).
class MainWindowFill : public testing::Test {
protected:
    static constexpr int Entries = 5000;

    void SetUp() override {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < Entries; ++i)
            entries.push_back(
                {"Entry " + std::to_string(i), "C:\\db\\e" + std::to_string(i) + ".mdb"});
        SeedStore(memory, entries);
    }

    // Runs the window, calling `poll` from its loop until it unloads the window (or time is up).
    void RunPolling(const std::function<void(frmMain&)>& poll) {
        window = std::make_unique<frmMain>(toolkit, memory, environment, shell, files, dialogs,
                                           TestApp());
        const std::uint64_t giveUpAt = toolkit.Milliseconds() + TestTime::Scaled(20000);
        std::function<void()> again = [&] {
            if (toolkit.Milliseconds() > giveUpAt) return window->Form().Unload();
            poll(*window);
            if (!window->Form().Unloaded()) toolkit.CallAfter(1, again);
        };
        toolkit.CallAfter(0, again);
        window->Run();
    }
    int Lines() { return window->Form().ListCount(MainControl::lbxDatabases); }

    Win32Toolkit toolkit{nullptr, "Quorlin"};
    MemoryRegistry memory;
    FixedEnvironment environment;
    RecordingShell shell;
    MemoryFileSystem files;
    ScriptedCommonDialog dialogs;
    std::unique_ptr<frmMain> window;
};

TEST_F(MainWindowFill, TheWindowIsUpWhileTheListFillsAndEndsWhole) {
    bool partSeen = false, shownWhilePart = true;
    int lines = 0, atFirstLook = -1;
    std::string last;
    RunPolling([&](frmMain& w) {
        lines = Lines();
        if (atFirstLook < 0) atFirstLook = lines;
        if (lines > 0 && lines < Entries) {
            partSeen = true;
            shownWhilePart = shownWhilePart && w.Form().Visible();
        }
        if (w.List().Filling()) return;
        last = w.Form().ListItem(MainControl::lbxDatabases, lines - 1);
        w.Form().Unload();
    });
    EXPECT_GE(atFirstLook, 64) << "a window's worth of lines is there when the window shows";
    EXPECT_TRUE(partSeen) << "the list came whole, or never";
    EXPECT_TRUE(shownWhilePart);
    EXPECT_EQ(lines, Entries);
    EXPECT_EQ(last, "Entry 4999 (C:\\db\\e4999.mdb)");
}

TEST_F(MainWindowFill, AnExitMidwayEndsTheReaderAndWritesNothing) {
    const std::string before = Dump(memory);
    bool stoppedMidway = false;
    RunPolling([&](frmMain& w) {
        if (Lines() == 0) return;
        stoppedMidway = w.List().Filling();
        w.Form().Unload();  // as Exit does
    });
    EXPECT_TRUE(window->Form().Unloaded());
    EXPECT_TRUE(stoppedMidway);
    EXPECT_FALSE(window->List().Filling());
    window.reset();  // nothing of the reader is left to outlive it
    EXPECT_EQ(Dump(memory), before);
}

}  // namespace
