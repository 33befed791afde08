#include "platform/portable/MemoryMachineLock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

struct MemoryMachineLock::Shared {
    std::mutex mutex;
    std::condition_variable freed;
    std::thread::id owner;
    int depth = 0;  // takings by the owner not yet released

    void Free() {
        owner = {};
        depth = 0;
        freed.notify_all();
    }
};

namespace {

using Shared = MemoryMachineLock::Shared;

// One lock per name for the whole process, as a named mutex is one per name for the machine.
std::shared_ptr<Shared> LockNamed(const std::string& name) {
    static std::mutex tableMutex;
    static std::map<std::string, std::shared_ptr<Shared>> table;
    const std::lock_guard guard(tableMutex);
    std::shared_ptr<Shared>& shared = table[name];
    if (!shared) shared = std::make_shared<Shared>();
    return shared;
}

// The locks a thread has taken: when it ends still holding one, the lock is free again, as
// the system frees a mutex whose owning thread ended.
struct HeldByThisThread {
    std::vector<std::shared_ptr<Shared>> locks;
    ~HeldByThisThread() {
        for (const std::shared_ptr<Shared>& shared : locks) {
            const std::lock_guard guard(shared->mutex);
            if (shared->owner == std::this_thread::get_id()) shared->Free();
        }
    }
};
thread_local HeldByThisThread heldByThisThread;

}  // namespace

MemoryMachineLock::MemoryMachineLock(const std::string& name) : m_shared(LockNamed(name)) {}

MemoryMachineLock::~MemoryMachineLock() {
    while (m_holdings > 0) Release();
}

bool MemoryMachineLock::Take(std::uint32_t milliseconds) {
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock guard(m_shared->mutex);
    if (m_shared->owner != me) {
        if (!m_shared->freed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                      [&] { return m_shared->depth == 0; }))
            return false;
        m_shared->owner = me;
        std::vector<std::shared_ptr<Shared>>& held = heldByThisThread.locks;
        if (std::find(held.begin(), held.end(), m_shared) == held.end()) held.push_back(m_shared);
    }
    ++m_shared->depth;
    ++m_holdings;
    return true;
}

void MemoryMachineLock::Release() {
    if (m_holdings == 0) return;
    --m_holdings;
    const std::lock_guard guard(m_shared->mutex);
    if (m_shared->owner != std::this_thread::get_id()) return;
    if (--m_shared->depth == 0) m_shared->Free();
}
