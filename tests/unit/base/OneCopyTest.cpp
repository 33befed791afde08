// The one-copy rule: which of start, end, bring forward, ask to come forward or take over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/OneCopy.h"

namespace {

using E = Elevation;
using M = MarkState;
using S = StartChoice;

TEST(ChooseStart, FollowsTheMarkTheWindowAndBothElevations) {
    struct Case { M mark; bool window; E self, running; S choice; } cases[] = {
        // The first copy starts, whatever it is.
        {M::Free, false, E::Limited, E::Unknown, S::StartNormally},
        {M::Free, true, E::Elevated, E::Limited, S::StartNormally},
        // A copy without a window yet: end, as before.
        {M::Held, false, E::Elevated, E::Limited, S::EndAtOnce},
        {M::Refused, false, E::Limited, E::Unknown, S::EndAtOnce},
        // Same elevation: the running copy is brought forward directly, as before.
        {M::Held, true, E::Limited, E::Limited, S::BringForward},
        {M::Held, true, E::Elevated, E::Elevated, S::BringForward},
        // Elevated over non-elevated: take over.
        {M::Held, true, E::Elevated, E::Limited, S::TakeOver},
        // Non-elevated beside elevated: the elevated copy is asked to come forward itself.
        {M::Held, true, E::Limited, E::Elevated, S::AskToComeForward},
        {M::Refused, true, E::Limited, E::Elevated, S::AskToComeForward},
        {M::Refused, true, E::Limited, E::Unknown, S::AskToComeForward},
        {M::Refused, true, E::Unknown, E::Unknown, S::AskToComeForward},
        // Without knowing both sides, nothing is taken over.
        {M::Held, true, E::Elevated, E::Unknown, S::BringForward},
        {M::Held, true, E::Unknown, E::Limited, S::BringForward},
        {M::Held, true, E::Limited, E::Unknown, S::BringForward},
        {M::Held, true, E::Unknown, E::Unknown, S::BringForward},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseStart(c.mark, c.window, c.self, c.running), c.choice)
            << int(c.mark) << " " << c.window << " " << int(c.self) << " " << int(c.running);
}

// Answers as the test sets it up and notes what the rule asked of it.
class ScriptedCopies : public IRunningCopy {
public:
    M mark = M::Held;
    bool window = true;
    E self = E::Limited, running = E::Limited;
    bool ends = true;
    std::vector<std::string> calls;

    M ClaimMark() override { return note("ClaimMark"), mark; }
    bool FindRunningWindow() override { return note("FindRunningWindow"), window; }
    E ThisCopyElevation() override { return self; }
    E RunningCopyElevation() override { return running; }
    void BringForward() override { note("BringForward"); }
    void AskToComeForward() override { note("AskToComeForward"); }
    void AskToExit() override { note("AskToExit"); }
    bool WaitUntilEnded(std::uint32_t ms) override {
        note("WaitUntilEnded " + std::to_string(ms));
        return ends;
    }

private:
    void note(const std::string& call) { calls.push_back(call); }
};

using Calls = std::vector<std::string>;

TEST(AnotherCopyKeepsRunning, TheFirstCopyAsksNothingMore) {
    ScriptedCopies copies;
    copies.mark = M::Free;
    EXPECT_FALSE(AnotherCopyKeepsRunning(copies));
    EXPECT_EQ(copies.calls, Calls{"ClaimMark"});
}

TEST(AnotherCopyKeepsRunning, ASecondCopyBringsTheFirstForwardAndEnds) {
    ScriptedCopies same;
    EXPECT_TRUE(AnotherCopyKeepsRunning(same));
    EXPECT_EQ(same.calls, (Calls{"ClaimMark", "FindRunningWindow", "BringForward"}));

    ScriptedCopies belowAnElevatedOne;
    belowAnElevatedOne.running = E::Elevated;
    EXPECT_TRUE(AnotherCopyKeepsRunning(belowAnElevatedOne));
    EXPECT_EQ(belowAnElevatedOne.calls, (Calls{"ClaimMark", "FindRunningWindow", "AskToComeForward"}));

    ScriptedCopies noWindow;
    noWindow.window = false;
    EXPECT_TRUE(AnotherCopyKeepsRunning(noWindow));
    EXPECT_EQ(noWindow.calls, (Calls{"ClaimMark", "FindRunningWindow"}));
}

TEST(AnotherCopyKeepsRunning, AnElevatedCopyAsksTheOtherToEndWaitsAndStarts) {
    for (bool ends : {true, false}) {
        ScriptedCopies copies;
        copies.self = E::Elevated;
        copies.ends = ends;
        EXPECT_FALSE(AnotherCopyKeepsRunning(copies)) << ends;
        EXPECT_EQ(copies.calls, (Calls{"ClaimMark", "FindRunningWindow", "AskToExit",
                                       "WaitUntilEnded " + std::to_string(TakeOverWaitMilliseconds)}))
            << ends;
    }
}

}  // namespace
