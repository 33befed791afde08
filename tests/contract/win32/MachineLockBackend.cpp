#include "contract/MachineLockBackend.h"

#include "platform/win32/Win32MachineLock.h"

std::unique_ptr<IMachineLock> MakeMachineLock(const std::string& name) {
    return std::make_unique<Win32MachineLock>(name);
}
