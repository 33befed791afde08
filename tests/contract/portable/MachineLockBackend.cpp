#include "contract/MachineLockBackend.h"

#include "platform/portable/MemoryMachineLock.h"

std::unique_ptr<IMachineLock> MakeMachineLock(const std::string& name) {
    return std::make_unique<MemoryMachineLock>(name);
}
