#include "contract/RegistryBackend.h"

#include <process.h>
#include <windows.h>

#include "platform/win32/Win32Registry.h"

// A key of this process's own below the current user's Software key, never the program's data.
RegistryBackend MakeRegistryBackend() {
    return RegistryBackend{std::make_unique<Win32Registry>(), Reg::CurrentUser,
                           "Software\\QuorlinContract\\" + std::to_string(_getpid()),
                           [] { Sleep(50); }};
}
