// COM for the few places that need it, with ole32 loaded at the first of them rather than
// with the program.
#pragma once
#include <windows.h>
#include <objbase.h>

namespace Com {

// CoInitializeEx into a single-threaded apartment (with the COINIT flags given besides); true when
// it succeeded, and LeaveApartment is then due.
bool EnterApartment(DWORD flags = 0);
void LeaveApartment();
// CoCreateInstance of an in-process server.
HRESULT CreateInstance(REFCLSID server, REFIID wanted, void** object);

}  // namespace Com
