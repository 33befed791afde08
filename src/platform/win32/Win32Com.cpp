#include "platform/win32/Win32Com.h"

#include "platform/win32/Win32SystemLibrary.h"

namespace {
constexpr char Ole[] = "ole32.dll";
}  // namespace

namespace Com {

bool EnterApartment(DWORD flags) {
    static const auto enter = SystemFunction<decltype(&CoInitializeEx)>(Ole, "CoInitializeEx");
    return enter && SUCCEEDED(enter(nullptr, COINIT_APARTMENTTHREADED | flags));
}

void LeaveApartment() {
    static const auto leave = SystemFunction<decltype(&CoUninitialize)>(Ole, "CoUninitialize");
    if (leave) leave();
}

HRESULT CreateInstance(REFCLSID server, REFIID wanted, void** object) {
    static const auto create =
        SystemFunction<decltype(&CoCreateInstance)>(Ole, "CoCreateInstance");
    *object = nullptr;
    return create ? create(server, nullptr, CLSCTX_INPROC_SERVER, wanted, object) : E_NOTIMPL;
}

}  // namespace Com
