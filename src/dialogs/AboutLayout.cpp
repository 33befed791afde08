#include "dialogs/AboutLayout.h"

#include "dialogs/AboutControls.h"
#include "platform/ControlColour.h"

namespace {

constexpr std::int32_t Black = 0x000000;
constexpr std::int32_t White = 0xFFFFFF;
constexpr std::int32_t Grey = 0x808080;
constexpr std::int32_t TitleColour = 0x004040;  // RGB(64, 64, 0) as 0x00BBGGRR

using K = ControlKind;
using namespace AboutControl;

const ControlSpec AboutControls[] = {
    // name            kind              container caption             left   top  width height flags                    tab
    {picIcon,          K::PictureBox,    "",       "",                  240,  225,   480,  480},
    {lblTitle,         K::Label,         "",       "",                 1050,  240,  3885,  480, 0,                       -1,
                       "", "MS Sans Serif", 13.5, -1, true, TitleColour, 1, "", "", SysColour::ButtonText},
    {lblVersion,       K::Label,         "",       "",                 1050,  780,  3885,  225},
    {lblDescription,   K::Label,         "",       "",                 1050, 1125,  3885,  795, 0,                       -1,
                       "", "", 0, -1, false, Black, 1, "", "", SysColour::ButtonText},
    {Label1,           K::Label,         "",       MakerName,          1050, 1950,  3885,  225},
    {Label2,           K::Label,         "",       MakerWebAddress,    1050, 2175,  3885,  225},
    // Lines run from (left, top) to (width, height). Together they draw an etched separator.
    // Under a high-contrast theme the fixed colours give way to the theme's text, shadow and
    // highlight.
    {Line1_1,          K::Line,          "",       "",                   90, 2445,  5654, 2445, 0,                       -1,
                       "", "", 0, -1, false, Grey, 1, "", "", SysColour::ButtonShadow},
    {Line1_0,          K::Line,          "",       "",                   75, 2460,  5624, 2460, 0,                       -1,
                       "", "", 0, -1, false, White, 2, "", "", SysColour::ButtonHighlight},
    {lblDisclaimer,    K::Label,         "",       "",                  255, 2625,  3870,  825, 0,                       -1,
                       "", "", 0, -1, false, Black, 1, "", "", SysColour::ButtonText},
    {cmdOK,            K::CommandButton, "",       "OK",               4245, 2625,  1260,  345, Ctl::Default | Ctl::Cancel, 0},
    {cmdSysInfo,       K::CommandButton, "",       "&System Info...",  4260, 3075,  1245,  345, 0,                        1},
};

}  // namespace

FormSpec AboutLayout(const std::string& caption) {
    // A modal form has a fixed dialog border and neither a minimise nor a maximise button; it
    // is owned by the window it is shown over, which keeps it out of the taskbar.
    return FormSpec{
        "QuorlinAbout", caption.c_str(), 5730, 3555, FormStyle::Modal, 0,
        AboutControls,  sizeof(AboutControls) / sizeof(AboutControls[0]),
    };
}
