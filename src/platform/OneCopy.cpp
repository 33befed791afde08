#include "platform/OneCopy.h"

StartChoice ChooseStart(MarkState mark, bool windowFound, Elevation thisCopy,
                        Elevation runningCopy) {
    if (mark == MarkState::Free) return StartChoice::StartNormally;
    if (!windowFound) return StartChoice::EndAtOnce;
    // Only a copy known to be elevated replaces one known not to be.
    if (thisCopy == Elevation::Elevated && runningCopy == Elevation::Limited)
        return StartChoice::TakeOver;
    if (thisCopy != Elevation::Elevated) {
        // A refused mark is an elevated copy's, even when its process cannot be asked.
        if (runningCopy == Elevation::Elevated ||
            (runningCopy == Elevation::Unknown && mark == MarkState::Refused))
            return StartChoice::AskToComeForward;
    }
    return StartChoice::BringForward;
}

bool AnotherCopyKeepsRunning(IRunningCopy& copies) {
    const MarkState mark = copies.ClaimMark();
    if (mark == MarkState::Free) return false;
    const bool windowFound = copies.FindRunningWindow();
    const Elevation thisCopy = windowFound ? copies.ThisCopyElevation() : Elevation::Unknown;
    const Elevation runningCopy = windowFound ? copies.RunningCopyElevation() : Elevation::Unknown;
    switch (ChooseStart(mark, windowFound, thisCopy, runningCopy)) {
    case StartChoice::StartNormally: return false;
    case StartChoice::EndAtOnce: return true;
    case StartChoice::BringForward: copies.BringForward(); return true;
    case StartChoice::AskToComeForward: copies.AskToComeForward(); return true;
    case StartChoice::TakeOver:
        copies.AskToExit();
        // A copy still waiting for an answer in a box ends once the box is answered, as it has
        // been asked to; this copy starts either way, or the user would be left with none.
        (void)copies.WaitUntilEnded(TakeOverWaitMilliseconds);
        return false;
    }
    return true;
}
