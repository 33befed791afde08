// The store's lock on Windows: linked with the store, so that every program that changes the
// list through it is guarded without wiring anything.
#include "platform/win32/Win32MachineLock.h"

std::unique_ptr<IMachineLock> OpenMachineLock(const std::string& name) {
    return std::make_unique<Win32MachineLock>(name);
}
