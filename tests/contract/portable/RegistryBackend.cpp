#include "contract/RegistryBackend.h"

#include "platform/portable/MemoryRegistry.h"

RegistryBackend MakeRegistryBackend() {
    return RegistryBackend{std::make_unique<MemoryRegistry>(), Reg::HKEY_CURRENT_USER,
                           "Software\\QuorlinContract\\1"};
}
