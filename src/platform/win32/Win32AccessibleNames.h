// Names and descriptions for screen readers that neither a control's caption nor its label
// can give (a button whose caption is symbol-font codes, a tool tip), set on the control's
// window through the system's accessibility property services and cleared when the form goes.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct IAccPropServices;

class Win32AccessibleNames {
public:
    Win32AccessibleNames();
    ~Win32AccessibleNames();
    Win32AccessibleNames(const Win32AccessibleNames&) = delete;
    Win32AccessibleNames& operator=(const Win32AccessibleNames&) = delete;

    // Empty texts are left to the system. Without the services (no COM) nothing is set: the
    // control keeps the name the system gives it.
    void Set(HWND control, const std::string& name, const std::string& description);

private:
    bool m_comInitialised;
    IAccPropServices* m_services = nullptr;
    std::vector<HWND> m_named;
};
