#include "app/MainLayout.h"

#include "app/MainControls.h"
#include "platform/ControlColour.h"
#include "platform/ResourceIds.h"

namespace {

// Three Wingdings characters of code 158 make the browse button's dots.
constexpr const char* BrowseDots = "\x9E\x9E\x9E";

using K = ControlKind;
using namespace MainControl;

const ControlSpec MainControls[] = {
    // name             kind              container   caption                   left  top   width height flags           tab
    {Frame1,            K::Frame,         "",         "Available Databases",     75,  120,  4770, 2775},
    {Label1,            K::Label,         Frame1,     "Description (Path)",     240,  360,  1800,  255},
    {lbxDatabases,      K::ListBox,       Frame1,     "",                       120,  600,  4530, 2010, 0,              0,
                        "", "", 0, -1, false, -1, 1, Label1},
    {Frame4,            K::Frame,         "",         "",                        75, 3000,  4740,  690},
    {cmdExit,           K::CommandButton, Frame4,     "E&xit",                   75,  225,   825,  375, 0,              9},
    {cmdAbout,          K::CommandButton, Frame4,     "&About",                1300,  225,   825,  375, 0,              8},
    {cmdRun,            K::CommandButton, Frame4,     "&Run",                  2525,  225,   825,  375, 0,             10},
    {cmdModify,         K::CommandButton, Frame4,     "&Modify >>",            3750,  225,   900,  375, Ctl::Disabled,  7},
    {Frame2,            K::Frame,         "",         "Add/Modify Database:",    75, 3825,  4740, 1065},
    {Label3,            K::Label,         Frame2,     "Filename:",              150,  375,   765,  240, Ctl::AlignRight},
    {txtFilePath,       K::TextBox,       Frame2,     "",                       975,  300,  3315,  315, 0,              3,
                        "", "", 0, -1, false, -1, 1, Label3},
    {Label4,            K::Label,         Frame2,     "Description:",            75,  675,   840,  240, Ctl::AlignRight},
    {txtDescription,    K::TextBox,       Frame2,     "",                       975,  675,  3315,  315, 0,              2,
                        "", "", 0, -1, false, -1, 1, Label4},
    {cmdBrowse,         K::CommandButton, Frame2,     BrowseDots,              4275,  450,   315,  165, 0,              1,
                        "Click to select a new database", "Wingdings", 8.25, -1, false, -1, 1, "", "Browse"},
    {Frame3,            K::Frame,         "",         "",                        75, 5025,  4725,  735},
    {cmdUninstall,      K::CommandButton, Frame3,     "&Uninstall",             150,  225,   825,  375, 0,             11},
    {cmdDelete,         K::CommandButton, Frame3,     "&Delete",               1460,  225,   735,  375, Ctl::Disabled,  5},
    {cmdSave,           K::CommandButton, Frame3,     "&Save",                 2680,  225,   735,  375, Ctl::Disabled,  6},
    {cmdAdd,            K::CommandButton, Frame3,     "&Add",                  3900,  225,   735,  375, Ctl::Disabled,  4},
    // A line's place is its two end points; its Y1 is the height of the expanded window.
    {lineBottom,        K::Line,          "",         "",                        75, ExpandedHeight,
                        4725, ExpandedHeight, Ctl::Invisible, -1, "", "", 0, SysColour::InactiveCaption},
    {mnuSysTray,        K::Menu,          "",         "&SysTray",                 0,    0,     0,    0, Ctl::Invisible},
    {mnuRestore,        K::MenuItem,      mnuSysTray, "&Restore",                  0,    0,     0,    0},
    {mnuExit,           K::MenuItem,      mnuSysTray, "E&xit",                     0,    0,     0,    0},
};

const FormSpec MainForm = {
    "QuorlinMain",
    "Quorlin",
    4860, MainClientHeight,
    FormStyle::FixedSingle | FormStyle::MinButton | FormStyle::CentreScreen | FormStyle::KeyPreview,
    ResourceId::AppIcon,
    MainControls,
    sizeof(MainControls) / sizeof(MainControls[0]),
};

}  // namespace

const FormSpec& MainLayout() { return MainForm; }
