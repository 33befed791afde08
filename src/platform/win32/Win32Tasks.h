// The tasks of IToolkit::StartTask on threads of their own, and the queue that carries what
// their steps hand back to the window's thread: an auto-reset event that the message loop
// waits for beside the messages.
#pragma once
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/BackgroundTask.h"
#include "platform/win32/OwnedHandle.h"

class Win32HandedWork {
public:
    Win32HandedWork();

    // Set while work waits.
    HANDLE Event() const { return m_ready.Get(); }
    // Starts the task's thread.
    std::unique_ptr<IBackgroundTask> Start(std::function<TaskStep()> step);
    // On the window's thread: the oldest work handed back, empty when none waits; or when
    // none has come within the milliseconds.
    std::function<void()> Take();
    std::function<void()> TakeWithin(int milliseconds);

private:
    class Task;
    struct Handed {
        const Task* from;
        std::function<void()> work;
    };
    // The oldest work, with the lock held.
    std::function<void()> TakeHeld();
    // From a task's thread.
    void Hand(const Task* from, std::function<void()> work);
    // What the task handed back and has not run yet goes.
    void Drop(const Task* from);

    OwnedHandle m_ready;
    std::mutex m_lock;  // over m_handed
    std::condition_variable m_arrived;
    std::deque<Handed> m_handed;
};
