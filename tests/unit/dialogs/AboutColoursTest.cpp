// The About box's fixed colours hold as designed, and give way to the theme's own colours
// when a high-contrast theme is on.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "dialogs/frmAbout.h"
#include "platform/ControlColour.h"

namespace {

using Source = ControlColour::Source;

const ControlSpec& Control(const FormSpec& form, const char* name) {
    for (const ControlSpec& c : form.controls)
        if (std::strcmp(c.name, name) == 0) return c;
    throw std::out_of_range(name);
}

TEST(AboutColours, FixedUnlessHighContrastThenTheThemes) {
    using namespace AboutControl;
    const FormSpec about = AboutLayout("About");
    const struct {
        const char* control;
        ControlColour normal, highContrast;
    } cases[] = {
        {lblTitle, {Source::Fixed, 0x004040}, {Source::System, SysColour::ButtonText}},
        {lblDescription, {Source::Fixed, 0x000000}, {Source::System, SysColour::ButtonText}},
        {lblDisclaimer, {Source::Fixed, 0x000000}, {Source::System, SysColour::ButtonText}},
        {Line1_1, {Source::Fixed, 0x808080}, {Source::System, SysColour::ButtonShadow}},
        {Line1_0, {Source::Fixed, 0xFFFFFF}, {Source::System, SysColour::ButtonHighlight}},
        // Without a colour of their own they draw in the system's either way.
        {lblVersion, {}, {}},
        {Label1, {}, {}},
        {cmdOK, {}, {}},
    };
    for (const auto& c : cases) {
        const ControlSpec& row = Control(about, c.control);
        EXPECT_EQ(ColourOf(row, false), c.normal) << c.control;
        EXPECT_EQ(ColourOf(row, true), c.highContrast) << c.control << " in high contrast";
    }
}

TEST(AboutColours, ASystemColourAndAFixedOneWithoutAThemeColourStayUnderHighContrast) {
    ControlSpec line{.name = "l", .kind = ControlKind::Line, .width = 1};
    line.sysColour = SysColour::InactiveCaption;
    EXPECT_EQ(ColourOf(line, true), (ControlColour{Source::System, SysColour::InactiveCaption}));
    line.rgbColour = 0x123456;
    EXPECT_EQ(ColourOf(line, true), (ControlColour{Source::Fixed, 0x123456}));
}

}  // namespace
