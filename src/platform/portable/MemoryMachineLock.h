// The machine lock within one process, for the native build and for tests: objects of the
// same name share one lock, which a thread holds until it has released every taking or ends.
#pragma once
#include <memory>
#include <string>

#include "platform/MachineLock.h"

class MemoryMachineLock : public IMachineLock {
public:
    explicit MemoryMachineLock(const std::string& name);
    ~MemoryMachineLock() override;
    MemoryMachineLock(const MemoryMachineLock&) = delete;
    MemoryMachineLock& operator=(const MemoryMachineLock&) = delete;

    [[nodiscard]] bool Take(std::uint32_t milliseconds) override;
    void Release() override;

    // Whether this thread holds the lock of that name, through any object: for tests of what
    // may run while it is held.
    static bool HeldByThisThread(const std::string& name);

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    int m_holdings = 0;
};
