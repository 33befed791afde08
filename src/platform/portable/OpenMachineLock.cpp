// The store's lock on the native build, where only this process can reach the registry it uses.
#include "platform/portable/MemoryMachineLock.h"

std::unique_ptr<IMachineLock> OpenMachineLock(const std::string& name) {
    return std::make_unique<MemoryMachineLock>(name);
}
