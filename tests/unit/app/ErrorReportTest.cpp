#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "app/ErrorReport.h"
#include "app/MainControls.h"
#include "support/MainWindowRig.h"
#include "support/RecordingRegistry.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;

struct Thrown {
    const char* what;
    std::function<void()> raise;
    std::int32_t number;
    const char* description;
};

const Thrown ThrownCases[] = {
    {"out of memory", [] { throw std::bad_alloc(); }, 7, "Out of memory"},
    {"logic error", [] { throw std::logic_error("no control named cmdX"); }, 51,
     "Internal error: no control named cmdX"},
    {"not an exception class", [] { throw 42; }, 51, "Internal error"},
    {"the program's own", [] { throw AppError(-2147221503, "GetKeyInfo", "Unable to open Key"); },
     -2147221503, "Unable to open Key"},
};

TEST(CurrentError, GivesEveryExceptionANumberAndAReadableDescription) {
    for (const auto& c : ThrownCases) {
        try {
            c.raise();
        } catch (...) {
            const AppError e = CurrentError();
            EXPECT_EQ(e.Number(), c.number) << c.what;
            EXPECT_EQ(e.Description(), c.description) << c.what;
        }
    }
}

// Every handler runs through the one trap: what escapes reaches the report as CurrentError
// gives it, and a handler without a report ends quietly.
TEST(RunTrapped, HandsWhatEscapesToTheReportOrEndsQuietly) {
    for (const auto& c : ThrownCases) {
        std::vector<AppError> reported;
        RunTrapped(c.raise, [&](const AppError& e) { reported.push_back(e); });
        ASSERT_EQ(reported.size(), 1u) << c.what;
        EXPECT_EQ(reported[0].Number(), c.number) << c.what;
        EXPECT_EQ(reported[0].Description(), c.description) << c.what;
        EXPECT_NO_THROW(RunTrapped(c.raise)) << c.what;
    }
    bool ran = false, reported = false;
    RunTrapped([&] { ran = true; }, [&](const AppError&) { reported = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(reported);
}

// An exception that is not one of ours is reported like any other error, and the window
// stays and keeps working.
TEST(ForeignErrors, AreReportedByTheListAndTheRunCommandAndTheProgramGoesOn) {
    for (const auto& c : ThrownCases) {
        MainWindowRig rig;
        HeadlessToolkit& toolkit = rig.toolkit;
        ThrowingShell& shell = rig.shell;
        RecordingRegistry memory;
        SeedStore(memory, {{"A", "a.mdb"}});
        const auto owned = rig.MakeWindow(memory);
        frmMain& window = *owned;
        window.Run();
        auto& form = static_cast<HeadlessForm&>(window.Form());
        const auto& boxes = toolkit.Boxes().Shown();
        const std::string number = std::to_string(c.number);

        memory.Before(RegOp::Open, c.raise);
        window.LoadDatabaseList();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, "Error #: (" + number + ")\r\n" + c.description) << c.what;
        EXPECT_EQ(boxes[0].style, Mb::OkOnly | Mb::Critical);
        EXPECT_EQ(boxes[0].title, "Quorlin");
        window.LoadDatabaseList();
        EXPECT_EQ(form.ListCount(lbxDatabases), 1) << c.what;

        shell.throwAtNextOpen = c.raise;
        form.SetListIndex("lbxDatabases", 0);
        form.Events().Click(cmdRun);
        ASSERT_EQ(boxes.size(), 2u) << c.what;
        EXPECT_EQ(boxes[1].text, "Error " + number + "\r\n" + c.description) << c.what;
        EXPECT_EQ(form.WindowState(), 0) << c.what;

        form.Events().Click(cmdRun);
        EXPECT_EQ(shell.opens.size(), 1u) << c.what;
        EXPECT_EQ(form.WindowState(), 1) << c.what;
        EXPECT_FALSE(form.Unloaded()) << c.what;
    }
}

}  // namespace
