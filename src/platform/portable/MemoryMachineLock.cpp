#include "platform/portable/MemoryMachineLock.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Alive as long as its thread: a lock whose owner's token has gone was abandoned.
std::weak_ptr<const int> ThisThreadToken() {
    thread_local const std::shared_ptr<const int> token = std::make_shared<const int>(0);
    return token;
}

}  // namespace

struct MemoryMachineLock::Shared {
    std::mutex mutex;
    std::thread::id owner;
    std::weak_ptr<const int> ownerAlive;
    int depth = 0;  // takings by the owner not yet released

    // Free, or left by a thread that ended holding it, as the system frees a mutex whose
    // owning thread ended.
    bool Free() const { return depth == 0 || ownerAlive.expired(); }
    bool HeldByThisThread() const { return !Free() && owner == std::this_thread::get_id(); }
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

}  // namespace

MemoryMachineLock::MemoryMachineLock(const std::string& name) : m_shared(LockNamed(name)) {}

MemoryMachineLock::~MemoryMachineLock() {
    while (m_holdings > 0) Release();
}

bool MemoryMachineLock::Take(std::uint32_t milliseconds) {
    std::unique_lock guard(m_shared->mutex);
    if (!m_shared->HeldByThisThread()) {
        // Polled: the stand-in needs no more than that.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!m_shared->Free()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            guard.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            guard.lock();
        }
        m_shared->owner = std::this_thread::get_id();
        m_shared->ownerAlive = ThisThreadToken();
        m_shared->depth = 0;
    }
    ++m_shared->depth;
    ++m_holdings;
    return true;
}

bool MemoryMachineLock::HeldByThisThread(const std::string& name) {
    const std::shared_ptr<Shared> shared = LockNamed(name);
    const std::lock_guard guard(shared->mutex);
    return shared->HeldByThisThread();
}

void MemoryMachineLock::Release() {
    if (m_holdings == 0) return;
    --m_holdings;
    const std::lock_guard guard(m_shared->mutex);
    if (m_shared->HeldByThisThread()) --m_shared->depth;
}
