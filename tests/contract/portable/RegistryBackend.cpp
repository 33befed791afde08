#include "contract/RegistryBackend.h"

#include "platform/portable/MemoryRegistry.h"

RegistryBackend MakeRegistryBackend() {
    return RegistryBackend{std::make_unique<MemoryRegistry>(), Reg::CurrentUser,
                           "Software\\QuorlinContract\\1"};
}
