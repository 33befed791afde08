#include "platform/win32/Win32AccessibleNames.h"

#include <initguid.h>  // defines the property ids of oleacc.h here
#include <oleacc.h>

#include "platform/win32/Win32Com.h"
#include "platform/win32/Win32Text.h"

namespace {
constexpr DWORD Client = static_cast<DWORD>(OBJID_CLIENT);
}  // namespace

Win32AccessibleNames::Win32AccessibleNames() : m_comInitialised(Com::EnterApartment()) {
    if (FAILED(Com::CreateInstance(CLSID_AccPropServices, IID_IAccPropServices,
                                   reinterpret_cast<void**>(&m_services))))
        m_services = nullptr;
}

Win32AccessibleNames::~Win32AccessibleNames() {
    if (m_services) {
        const MSAAPROPID props[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        for (HWND control : m_named)
            m_services->ClearHwndProps(control, Client, CHILDID_SELF, props, 2);
        m_services->Release();
    }
    if (m_comInitialised) Com::LeaveApartment();
}

void Win32AccessibleNames::Set(HWND control, const std::string& name,
                               const std::string& description) {
    if (!m_services) return;
    // A failed annotation leaves the system's own name: nothing to report to anyone.
    if (!name.empty())
        (void)m_services->SetHwndPropStr(control, Client, CHILDID_SELF, PROPID_ACC_NAME,
                                         WideText(name).c_str());
    if (!description.empty())
        (void)m_services->SetHwndPropStr(control, Client, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                         WideText(description).c_str());
    m_named.push_back(control);
}
