#include "app/MainLayout.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "app/MainControls.h"
#include "platform/ControlColour.h"
#include "platform/ResourceIds.h"
#include "platform/UiText.h"

namespace {

// Three Wingdings characters of code 158 make the browse button's dots.
constexpr const char* BrowseDots = "\x9E\x9E\x9E";

using K = ControlKind;
using namespace MainControl;

// A table with its captions in one language, holding the texts its rows point to.
struct CaptionedLayout {
    std::deque<std::string> texts;
    FormSpec layout;
};

FormSpec Layout(CaptionedLayout& own) {
    // A caption in the language in use, kept by the table.
    const auto T = [&own](unsigned id) { return own.texts.emplace_back(UiText(id)).c_str(); };
    return {
        .className = "QuorlinMain",
        .caption = "Quorlin",
        .clientWidth = 4860,
        .clientHeight = MainClientHeight,
        .style = FormStyle::FixedSingle | FormStyle::MinButton | FormStyle::CentreScreen |
                 FormStyle::KeyPreview,
        .iconId = ResourceId::AppIcon,
        .controls = {
            {.name = Frame1, .kind = K::Frame, .caption = T(IDS_FRAME_DATABASES), .left = 75,
             .top = 120, .width = 4770, .height = 2775},
            {.name = Label1, .kind = K::Label, .container = Frame1, .caption = T(IDS_LIST_HEADING),
             .left = 240, .top = 360, .width = 1800, .height = 255},
            {.name = lbxDatabases, .kind = K::ListBox, .container = Frame1, .left = 120, .top = 600,
             .width = 4530, .height = 2010, .tabIndex = 0, .label = Label1},
            {.name = Frame4, .kind = K::Frame, .left = 75, .top = 3000, .width = 4740,
             .height = 690},
            {.name = cmdExit, .kind = K::CommandButton, .container = Frame4, .caption = T(IDS_EXIT),
             .left = 75, .top = 225, .width = 825, .height = 375, .tabIndex = 9},
            {.name = cmdAbout, .kind = K::CommandButton, .container = Frame4,
             .caption = T(IDS_ABOUT), .left = 1300, .top = 225, .width = 825, .height = 375,
             .tabIndex = 8},
            {.name = cmdRun, .kind = K::CommandButton, .container = Frame4, .caption = T(IDS_RUN),
             .left = 2525, .top = 225, .width = 825, .height = 375, .tabIndex = 10},
            {.name = cmdModify, .kind = K::CommandButton, .container = Frame4,
             .caption = T(IDS_MODIFY_SHOW), .left = 3750, .top = 225, .width = 900, .height = 375,
             .flags = Ctl::Disabled, .tabIndex = 7},
            {.name = Frame2, .kind = K::Frame, .caption = T(IDS_FRAME_EDIT), .left = 75,
             .top = 3825, .width = 4740, .height = 1065},
            {.name = Label3, .kind = K::Label, .container = Frame2, .caption = T(IDS_FILENAME),
             .left = 150, .top = 375, .width = 765, .height = 240, .flags = Ctl::AlignRight},
            {.name = txtFilePath, .kind = K::TextBox, .container = Frame2, .left = 975, .top = 300,
             .width = 3315, .height = 315, .tabIndex = 3, .label = Label3},
            {.name = Label4, .kind = K::Label, .container = Frame2, .caption = T(IDS_DESCRIPTION),
             .left = 75, .top = 675, .width = 840, .height = 240, .flags = Ctl::AlignRight},
            {.name = txtDescription, .kind = K::TextBox, .container = Frame2, .left = 975,
             .top = 675, .width = 3315, .height = 315, .tabIndex = 2, .label = Label4},
            {.name = cmdBrowse, .kind = K::CommandButton, .container = Frame2,
             .caption = BrowseDots, .left = 4275, .top = 450, .width = 315, .height = 165,
             .tabIndex = 1, .toolTip = T(IDS_BROWSE_TIP), .fontName = "Wingdings", .fontSize = 8.25,
             .accessibleName = T(IDS_BROWSE_NAME)},
            {.name = Frame3, .kind = K::Frame, .left = 75, .top = 5025, .width = 4725,
             .height = 735},
            {.name = cmdUninstall, .kind = K::CommandButton, .container = Frame3,
             .caption = T(IDS_UNINSTALL), .left = 150, .top = 225, .width = 825, .height = 375,
             .tabIndex = 11},
            {.name = cmdDelete, .kind = K::CommandButton, .container = Frame3,
             .caption = T(IDS_DELETE), .left = 1460, .top = 225, .width = 735, .height = 375,
             .flags = Ctl::Disabled, .tabIndex = 5},
            {.name = cmdSave, .kind = K::CommandButton, .container = Frame3, .caption = T(IDS_SAVE),
             .left = 2680, .top = 225, .width = 735, .height = 375, .flags = Ctl::Disabled,
             .tabIndex = 6},
            {.name = cmdAdd, .kind = K::CommandButton, .container = Frame3, .caption = T(IDS_ADD),
             .left = 3900, .top = 225, .width = 735, .height = 375, .flags = Ctl::Disabled,
             .tabIndex = 4},
            // A line's place is its two end points; its Y1 is the height of the expanded window.
            {.name = lineBottom, .kind = K::Line, .left = 75, .top = ExpandedHeight, .width = 4725,
             .height = ExpandedHeight, .flags = Ctl::Invisible,
             .sysColour = SysColour::InactiveCaption},
            {.name = mnuSysTray, .kind = K::Menu, .caption = "&SysTray", .flags = Ctl::Invisible},
            {.name = mnuRestore, .kind = K::MenuItem, .container = mnuSysTray,
             .caption = T(IDS_MENU_RESTORE)},
            {.name = mnuExit, .kind = K::MenuItem, .container = mnuSysTray,
             .caption = T(IDS_MENU_EXIT)},
        },
    };
}

}  // namespace

const FormSpec& MainLayout() {
    // One table for each set of captions shown so far (one a language), made when first asked.
    static std::map<std::string, std::unique_ptr<CaptionedLayout>> made;
    auto own = std::make_unique<CaptionedLayout>();
    own->layout = Layout(*own);
    std::string captions;
    for (const std::string& text : own->texts) captions += text + '\n';
    return made.try_emplace(captions, std::move(own)).first->second->layout;
}
