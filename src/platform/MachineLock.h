// A lock shared by every process of the machine through its name, held by one thread at a time.
// The entry store holds one around each change of the list, so that copies of the program in
// any session (and any other program that links the store) never interleave their reads and
// writes of it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class IMachineLock {
public:
    virtual ~IMachineLock() = default;
    // Waits at most the time for the lock; true when this thread now holds it. A lock whose
    // holder ended without releasing it (a process that died) is taken over at once. The
    // thread that holds the lock may take it again, and then releases it as often.
    [[nodiscard]] virtual bool Take(std::uint32_t milliseconds) = 0;
    // Gives up one taking of this object; an object that holds nothing leaves the lock alone.
    virtual void Release() = 0;
};

// The machine's lock of that name on the platform the program is built for: a named mutex on
// Windows, an in-process stand-in on the native build. An object that still holds the lock
// when it ends releases it.
std::unique_ptr<IMachineLock> OpenMachineLock(const std::string& name);
