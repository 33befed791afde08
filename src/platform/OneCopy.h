// Only one copy of the program runs. A second start normally brings the running copy forward
// and ends; a copy started elevated while a non-elevated one runs takes over instead (asks it
// to end as its Exit command does, waits for it, then starts), so that "Run as administrator"
// gives the user a copy that can change the list. The rule is plain logic here; the Windows
// calls it needs (the one-copy mark, token elevation, posting to the running window) are
// behind IRunningCopy (platform/win32/SingleInstance).
#pragma once
#include <cstdint>

enum class Elevation { Limited, Elevated, Unknown };

// The one-copy mark as this copy found it: free (this copy now holds it), held by a running
// copy, or held by one whose mark this copy may not open (an elevated copy's, seen from a
// non-elevated one), which counts as running too.
enum class MarkState { Free, Held, Refused };

enum class StartChoice {
    StartNormally,
    EndAtOnce,         // a copy runs but has no window yet
    BringForward,      // same elevation: restore its window (or its pending box) directly
    AskToComeForward,  // it is elevated and this copy is not: it must bring itself forward
    TakeOver,          // this copy is elevated and it is not: ask it to end, then start
};

StartChoice ChooseStart(MarkState mark, bool windowFound, Elevation thisCopy,
                        Elevation runningCopy);

// What the rule needs of the system.
class IRunningCopy {
public:
    virtual ~IRunningCopy() = default;
    // Takes the mark for this copy's whole run, or finds it taken.
    [[nodiscard]] virtual MarkState ClaimMark() = 0;
    // Looks for the running copy's main window; false when it has none.
    [[nodiscard]] virtual bool FindRunningWindow() = 0;
    [[nodiscard]] virtual Elevation ThisCopyElevation() = 0;
    [[nodiscard]] virtual Elevation RunningCopyElevation() = 0;
    virtual void BringForward() = 0;
    // Lets the running copy take the foreground and posts it the request to come forward.
    virtual void AskToComeForward() = 0;
    // Posts the running copy the request to end as its Exit command does.
    virtual void AskToExit() = 0;
    // True when the running copy ended within the time given; this copy then holds the mark.
    [[nodiscard]] virtual bool WaitUntilEnded(std::uint32_t milliseconds) = 0;
};

// How long a take-over waits for the running copy to end.
inline constexpr std::uint32_t TakeOverWaitMilliseconds = 10000;

// Applies the rule; true when this copy must end now.
bool AnotherCopyKeepsRunning(IRunningCopy& copies);
