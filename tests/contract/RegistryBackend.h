// The registry a contract test runs against: each platform's RegistryBackend.cpp makes one.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Registry.h"

struct RegistryBackend {
    std::unique_ptr<IRegistry> registry;
    RegKey root;
    // A key that does not exist yet, for one test to work in; the suite deletes it afterwards
    // and then its parent, when that is left empty.
    std::string workKey;
    // Lets more than one tick of the registry's clock pass.
    std::function<void()> letTickPass;
};

RegistryBackend MakeRegistryBackend();
