#include "contract/RegistryBackend.h"

#include "platform/portable/MemoryRegistry.h"

RegistryBackend MakeRegistryBackend() {
    auto registry = std::make_unique<MemoryRegistry>();
    MemoryRegistry& clock = *registry;
    return RegistryBackend{std::move(registry), Reg::CurrentUser, "Software\\QuorlinContract\\1",
                           [&clock] { clock.AdvanceClock(200000); }};
}
