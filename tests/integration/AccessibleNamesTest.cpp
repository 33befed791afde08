// What a screen reader is told about the controls of the real forms: each label that names a
// control lies just before it in the window order (where the system looks for a name), and
// the system's accessible object of each control answers with the name and description.
#include "platform/win32/Win32Toolkit.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>

#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "platform/AccessibleName.h"

namespace {

struct NoEvents : FormEvents {};

struct Answer {
    HRESULT found = E_FAIL;
    std::string name, description;
};

std::string Narrow(BSTR text) {
    if (!text) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
    s.resize(s.size() - 1);
    SysFreeString(text);
    return s;
}

Answer Ask(HWND control) {
    Answer a;
    IAccessible* object = nullptr;
    a.found = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                         IID_IAccessible, reinterpret_cast<void**>(&object));
    if (FAILED(a.found) || !object) return a;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK) a.name = Narrow(text);
    text = nullptr;
    if (object->get_accDescription(self, &text) == S_OK) a.description = Narrow(text);
    object->Release();
    return a;
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Wine 8 answers less than Windows: its property services only note what they are given (the
// Browse button answers with its caption's codes and no description), and it takes no name
// from a label for a list box. Those checks are left to Windows.
bool WineCannotShow(const ControlSpec& c) {
    return UnderWine() && (*c.accessibleName || *c.toolTip || c.kind == ControlKind::ListBox);
}

bool Reachable(ControlKind kind) {
    return kind == ControlKind::ListBox || kind == ControlKind::TextBox ||
           kind == ControlKind::CommandButton || kind == ControlKind::CheckBox;
}

class AccessibleNamesTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }

    FormSpec Layout() const {
        return std::string(GetParam()) == "main" ? MainLayout() : AboutLayout("About");
    }
};

TEST_P(AccessibleNamesTest, EachLabelLiesJustBeforeTheControlItNames) {
    Win32Toolkit toolkit{GetModuleHandleA(nullptr), "Accessible Names Test"};
    NoEvents events;
    const FormSpec layout = Layout();
    auto form = toolkit.CreateForm(layout, events);
    for (const ControlSpec& c : layout.controls) {
        const ControlSpec* label = NamingLabel(layout, c);
        if (!label) continue;
        HWND control = reinterpret_cast<HWND>(form->ControlHandle(c.name));
        EXPECT_EQ(GetWindow(control, GW_HWNDPREV),
                  reinterpret_cast<HWND>(form->ControlHandle(label->name)))
            << c.name << " is not preceded by " << label->name;
    }
}

TEST_P(AccessibleNamesTest, EachReachableControlAnswersWithItsNameAndTip) {
    Win32Toolkit toolkit{GetModuleHandleA(nullptr), "Accessible Names Test"};
    NoEvents events;
    const FormSpec layout = Layout();
    auto form = toolkit.CreateForm(layout, events);
    form->Show();
    // Every control in view (the main window's edit panel too): a control gets its name and
    // tip when it is first shown.
    form->SetClientHeight(6300);
    for (const ControlSpec& c : layout.controls) {
        if (!Reachable(c.kind) || WineCannotShow(c)) continue;
        const Answer a = Ask(reinterpret_cast<HWND>(form->ControlHandle(c.name)));
        ASSERT_EQ(a.found, S_OK) << c.name;
        EXPECT_EQ(a.name, AccessibleName(layout, c)) << c.name;
        EXPECT_EQ(a.description, c.toolTip) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, AccessibleNamesTest, testing::Values("main", "about"));

}  // namespace
