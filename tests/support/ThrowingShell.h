// A shell stand-in that throws, at its next open, an exception that is not one of the
// program's own errors (out of memory, a logic error), for tests of what the user is shown
// then.
#pragma once
#include <functional>
#include <utility>

#include "platform/portable/RecordingShell.h"

class ThrowingShell : public RecordingShell {
public:
    // Runs (and forgets) this at the next shell open; it is expected to throw.
    std::function<void()> throwAtNextOpen;

    std::int32_t OpenThroughShell(WindowHandle owner, const std::string& file, int showCmd) override {
        if (auto raise = std::exchange(throwAtNextOpen, nullptr)) raise();
        return RecordingShell::OpenThroughShell(owner, file, showCmd);
    }
};
