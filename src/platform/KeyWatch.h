// Word of changes that other programs make to the program's registry data, so that the list
// can follow them while the program runs. The message loop waits for the watch's event
// (IToolkit::WaitFor); after each signal the owner calls Rearm, which also tells whether the
// data the list is read from may have changed.
#pragma once
#include "platform/Forms.h"

class IKeyWatch {
public:
    virtual ~IKeyWatch() = default;
    // The kernel event that is signalled once after a change; 0 when nothing can be watched.
    virtual WindowHandle Event() const = 0;
    // Watches again from now on. True when the watched key or anything below it (its sub-keys,
    // their names and values) may have changed since the last call; also true when the key
    // appeared or went away, false for changes elsewhere that the watch heard of meanwhile.
    [[nodiscard]] virtual bool Rearm() = 0;
};
