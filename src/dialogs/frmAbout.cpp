#include "dialogs/frmAbout.h"

#include "dialogs/SysInfo.h"
#include "platform/AppError.h"
#include "platform/ControlColour.h"
#include "platform/RequireControls.h"
#include "platform/UiText.h"

using namespace AboutControl;

namespace {

constexpr std::int32_t Black = 0x000000;
constexpr std::int32_t White = 0xFFFFFF;
constexpr std::int32_t Grey = 0x808080;
constexpr std::int32_t TitleColour = 0x004040;  // RGB(64, 64, 0) as 0x00BBGGRR

}  // namespace

FormSpec AboutLayout(const std::string& caption) {
    using K = ControlKind;
    // A modal form has a fixed dialog border and neither a minimise nor a maximise button; it
    // is owned by the window it is shown over, which keeps it out of the taskbar.
    return {
        .className = "QuorlinAbout",
        .caption = caption,
        .clientWidth = 5730,
        .clientHeight = 3555,
        .style = FormStyle::Modal,
        .controls = {
            {.name = picIcon, .kind = K::PictureBox, .left = 240, .top = 225, .width = 480,
             .height = 480},
            {.name = lblTitle, .kind = K::Label, .left = 1050, .top = 240, .width = 3885,
             .height = 480, .fontName = "MS Sans Serif", .fontSize = 13.5, .fontBold = true,
             .rgbColour = TitleColour, .contrastColour = SysColour::ButtonText},
            {.name = lblVersion, .kind = K::Label, .left = 1050, .top = 780, .width = 3885,
             .height = 225},
            {.name = lblDescription, .kind = K::Label, .left = 1050, .top = 1125, .width = 3885,
             .height = 795, .rgbColour = Black, .contrastColour = SysColour::ButtonText},
            {.name = Label1, .kind = K::Label, .caption = MakerName, .left = 1050, .top = 1950,
             .width = 3885, .height = 225},
            {.name = Label2, .kind = K::Label, .caption = MakerWebAddress, .left = 1050,
             .top = 2175, .width = 3885, .height = 225},
            // Lines run from (left, top) to (width, height). Together they draw an etched
            // separator. Under a high-contrast theme the fixed colours give way to the theme's
            // text, shadow and highlight.
            {.name = Line1_1, .kind = K::Line, .left = 90, .top = 2445, .width = 5654,
             .height = 2445, .rgbColour = Grey, .contrastColour = SysColour::ButtonShadow},
            {.name = Line1_0, .kind = K::Line, .left = 75, .top = 2460, .width = 5624,
             .height = 2460, .rgbColour = White, .lineWidth = 2,
             .contrastColour = SysColour::ButtonHighlight},
            {.name = lblDisclaimer, .kind = K::Label, .left = 255, .top = 2625, .width = 3870,
             .height = 825, .rgbColour = Black, .contrastColour = SysColour::ButtonText},
            {.name = cmdOK, .kind = K::CommandButton, .caption = UiText(IDS_ABOUT_OK).c_str(), .left = 4245, .top = 2625,
             .width = 1260, .height = 345, .flags = Ctl::Default | Ctl::Cancel, .tabIndex = 0},
            {.name = cmdSysInfo, .kind = K::CommandButton, .caption = UiText(IDS_ABOUT_SYSINFO).c_str(),
             .left = 4260, .top = 3075, .width = 1245, .height = 345, .tabIndex = 1},
        },
    };
}

frmAbout::frmAbout(IToolkit& toolkit, IRegistry& registry, IFileSystem& files, IShell& shell,
                   const AppInfo& app, IForm& owner)
    : m_toolkit(toolkit), m_registry(registry), m_files(files), m_shell(shell), m_app(app),
      m_owner(owner), m_form(toolkit.CreateForm(AboutLayout(UiText(IDS_ABOUT_CAPTION, {app.title})), *this)) {
    RequireControls(*m_form,
                    {picIcon, lblTitle, lblVersion, lblDescription, lblDisclaimer, cmdSysInfo});
}

frmAbout::~frmAbout() = default;

ModalResult frmAbout::Show() { return m_toolkit.ShowModal(*m_form, &m_owner); }

void frmAbout::Load() {
    m_form->SetCaption(lblVersion,
                       UiText(IDS_ABOUT_VERSION, {std::to_string(m_app.major),
                                                  std::to_string(m_app.minor),
                                                  std::to_string(m_app.revision)}));
    m_form->SetCaption(lblTitle, m_app.title);
    const WindowHandle icon = m_owner.IconHandle();
    m_form->SetPicture(picIcon, icon);
    m_form->SetIcon(icon);
    // The version information's description, or its translation where the user's table has one.
    const std::string& translated = UiText(IDS_ABOUT_DESCRIPTION);
    m_form->SetCaption(lblDescription, translated.empty() ? m_app.fileDescription : translated);
    m_form->SetCaption(lblDisclaimer, m_app.legalCopyright + "\r\n" + m_app.legalTrademarks);
}

void frmAbout::Click(const std::string& control) {
    // System Info shows no message of its own; an error that still escapes ends it quietly.
    RunTrapped([&] {
        if (control == cmdSysInfo)
            StartSysInfo(m_registry, m_files, m_shell, m_toolkit, m_app.title);
    });
}
