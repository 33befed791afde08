// Work that runs away from the window's thread, one step at a time, each step handing what it
// found back to the window's thread (IToolkit::StartTask).
#pragma once
#include <functional>

// What one step gives: the work for the window's thread to do with what the step found (empty
// for none), and whether another step follows.
struct TaskStep {
    std::function<void()> then;
    bool more = false;
};

// A running task. Its steps run one after another on a thread of their own and must touch
// nothing the window's thread uses; what each hands back runs on the window's thread, in the
// order handed, from the message loop of a form (a message box's loop does not run it: work
// handed meanwhile runs once the box has gone). Destroying the task stops it: a step under way
// ends first, no further step starts, and nothing handed back that has not run yet runs.
class IBackgroundTask {
public:
    virtual ~IBackgroundTask() = default;
};
