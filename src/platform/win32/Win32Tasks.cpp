#include "platform/win32/Win32Tasks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

class Win32HandedWork::Task : public IBackgroundTask {
public:
    Task(Win32HandedWork& queue, std::function<TaskStep()> step)
        : m_queue(queue), m_step(std::move(step)), m_thread([this] { RunSteps(); }) {}
    // The step under way ends first: the thread is gone before the task is.
    ~Task() override {
        m_stop = true;
        m_thread.join();
        m_queue.Drop(this);
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

private:
    void RunSteps() {
        // A step that raises ends the task; nothing escapes the thread.
        try {
            while (!m_stop) {
                TaskStep step = m_step();
                if (step.then && !m_stop) m_queue.Hand(this, std::move(step.then));
                if (!step.more) return;
            }
        } catch (...) {
        }
    }

    Win32HandedWork& m_queue;
    const std::function<TaskStep()> m_step;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;  // last: it starts with every member ready
};

Win32HandedWork::Win32HandedWork() : m_ready(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

std::unique_ptr<IBackgroundTask> Win32HandedWork::Start(std::function<TaskStep()> step) {
    return std::make_unique<Task>(*this, std::move(step));
}

void Win32HandedWork::Hand(const Task* from, std::function<void()> work) {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_handed.push_back({from, std::move(work)});
    }
    SetEvent(m_ready.Get());
    m_arrived.notify_all();
}

std::function<void()> Win32HandedWork::Take() {
    const std::lock_guard<std::mutex> hold(m_lock);
    return TakeHeld();
}

std::function<void()> Win32HandedWork::TakeWithin(int milliseconds) {
    std::unique_lock<std::mutex> hold(m_lock);
    if (!m_arrived.wait_for(hold, std::chrono::milliseconds(milliseconds),
                            [this] { return !m_handed.empty(); }))
        return {};
    return TakeHeld();
}

std::function<void()> Win32HandedWork::TakeHeld() {
    if (m_handed.empty()) return {};
    std::function<void()> work = std::move(m_handed.front().work);
    m_handed.pop_front();
    // The event woke one wait: the next piece wakes the next.
    if (!m_handed.empty()) SetEvent(m_ready.Get());
    return work;
}

void Win32HandedWork::Drop(const Task* from) {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::erase_if(m_handed, [from](const Handed& h) { return h.from == from; });
}
