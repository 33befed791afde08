// What a screen reader reads for each control a user can reach with the keyboard: the main
// window's and the About box's, and the rule that gives the name.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "app/MainControls.h"
#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "platform/AccessibleName.h"

namespace {

bool Reachable(ControlKind kind) {
    return kind == ControlKind::ListBox || kind == ControlKind::TextBox ||
           kind == ControlKind::CommandButton || kind == ControlKind::CheckBox;
}

// Every reachable control of the form with its name; none may be missing or unexpected.
void ExpectNames(const FormSpec& form, const std::map<std::string, std::string>& expected) {
    std::map<std::string, std::string> names;
    for (const ControlSpec& c : form.controls) {
        if (Reachable(c.kind)) names[c.name] = AccessibleName(form, c);
    }
    EXPECT_EQ(names, expected);
}

TEST(AccessibleName, SaysWhatEachControlOfTheMainWindowIs) {
    using namespace MainControl;
    ExpectNames(MainLayout(), {
        {lbxDatabases, "Description (Path)"},
        {cmdExit, "Exit"}, {cmdAbout, "About"}, {cmdRun, "Run"}, {cmdModify, "Modify >>"},
        {txtFilePath, "Filename:"}, {txtDescription, "Description:"},
        // Its caption is three symbol-font dots.
        {cmdBrowse, "Browse"},
        {cmdUninstall, "Uninstall"}, {cmdDelete, "Delete"}, {cmdSave, "Save"}, {cmdAdd, "Add"},
    });
}

TEST(AccessibleName, SaysWhatEachButtonOfTheAboutBoxIs) {
    using namespace AboutControl;
    ExpectNames(AboutLayout("About"), {{cmdOK, "OK"}, {cmdSysInfo, "System Info..."}});
}

TEST(AccessibleName, DropsTheAccessKeyMarkAndPrefersTheLayoutsOwnName) {
    struct Case {
        const char* caption;
        const char* label;
        const char* ownName;
        std::string name;
    } cases[] = {
        {"&Save", "", "", "Save"},
        {"Save &As", "", "", "Save As"},
        {"Fish && &Chips", "", "", "Fish & Chips"},
        {"Trailing&", "", "", "Trailing"},
        {"", "lbl", "", "&Name"},
        {"x", "lbl", "", "&Name"},
        {"\x9E\x9E", "", "Browse", "Browse"},
        {"", "lbl", "Own", "Own"},
    };
    for (const auto& c : cases) {
        std::vector<ControlSpec> controls = {
            {.name = "lbl", .kind = ControlKind::Label, .caption = "&&&Name"},
            {.name = "ctl", .kind = ControlKind::TextBox, .caption = c.caption},
        };
        controls[1].label = c.label;
        controls[1].accessibleName = c.ownName;
        const FormSpec form{.className = "T", .controls = controls};
        EXPECT_EQ(AccessibleName(form, controls[1]), c.name) << c.caption << " / " << c.label;
    }
}

TEST(AccessibleName, ALabelThatIsNotOneOfTheFormsLabelsIsAnError) {
    std::vector<ControlSpec> controls = {
        {.name = "btn", .kind = ControlKind::CommandButton, .caption = "Go"},
        {.name = "ctl", .kind = ControlKind::TextBox},
    };
    const FormSpec form{.className = "T", .controls = controls};
    for (const char* label : {"btn", "missing"}) {
        controls[1].label = label;
        EXPECT_THROW(AccessibleName(form, controls[1]), std::logic_error) << label;
    }
}

}  // namespace
