// The About dialog on the headless toolkit: what each showing fills in, and its two buttons.
#include <gtest/gtest.h>

#include "dialogs/frmAbout.h"
#include "platform/portable/HeadlessToolkit.h"
#include "platform/portable/MemoryFileSystem.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/RecordingShell.h"
#include "support/TestApp.h"

namespace {

using namespace AboutControl;

const FormSpec OwnerLayout{.className = "Owner",
                           .caption = "Quorlin",
                           .clientWidth = 4860,
                           .clientHeight = 3750,
                           .iconId = 1,
                           .controls = {{.name = "cmdAbout", .kind = ControlKind::CommandButton,
                                         .caption = "&About", .width = 825, .height = 375}}};

class AboutTest : public testing::Test {
protected:
    AboutTest() : owner(toolkit.CreateForm(OwnerLayout, ownerEvents)) {
        app.fileDescription = "A Quorlin utility that allows the users to start multiple databases "
                              "(and other applications)  from one screen.";
        app.legalCopyright = "Copyright (C) 2026 Torvane";
        app.legalTrademarks = "Quorlin is a trademark of Torvane";
    }

    HeadlessToolkit toolkit;
    MemoryRegistry registry;
    MemoryFileSystem files;
    RecordingShell shell;
    FormEvents ownerEvents;
    std::unique_ptr<IForm> owner;
    AppInfo app = TestApp();
};

TEST_F(AboutTest, EachShowingFillsTheTextsAndTheIconAfresh) {
    const struct {
        const char* caption;
        const char* title;
        const char* version;
    } showings[] = {{"About Quorlin", "Quorlin", "Version 2.0.7"},
                    {"About Renamed", "Renamed", "Version 3.0.12"}};
    for (const auto& expected : showings) {
        frmAbout about(toolkit, registry, files, shell, app, *owner);
        auto& form = static_cast<HeadlessForm&>(about.Form());
        toolkit.AddModalStep([&] {
            EXPECT_TRUE(form.Visible());
            EXPECT_EQ(form.Layout().caption, expected.caption);
            EXPECT_EQ(form.Caption(lblTitle), expected.title);
            EXPECT_EQ(form.Caption(lblVersion), expected.version);
            EXPECT_EQ(form.Caption(lblDescription), app.fileDescription);
            EXPECT_EQ(form.Caption(lblDisclaimer),
                      "Copyright (C) 2026 Torvane\r\nQuorlin is a trademark of Torvane");
            EXPECT_EQ(form.Caption(Label1), "Torvane");
            EXPECT_EQ(form.Picture(picIcon), owner->IconHandle());
            EXPECT_EQ(form.IconHandle(), owner->IconHandle());
            form.ClickControl(cmdOK);
        });
        EXPECT_EQ(about.Show(), ModalResult::Ok);
        EXPECT_TRUE(form.Unloaded());
        // The next showing reads what the application information says then.
        app.major = 3;
        app.revision = 12;
        app.title = "Renamed";
    }
}

// Shown, the dialog stays up until the user ends it; the close box ends it as closed.
TEST_F(AboutTest, TheDialogStaysUpUntilItsCloseBoxEndsIt) {
    frmAbout about(toolkit, registry, files, shell, app, *owner);
    int stepsRun = 0;
    for (int i = 0; i < 2; ++i) toolkit.AddModalStep([&] { ++stepsRun; });
    toolkit.AddModalStep([&] { about.Form().Unload(); });
    EXPECT_EQ(about.Show(), ModalResult::Closed);
    EXPECT_EQ(stepsRun, 2);
    EXPECT_TRUE(about.Form().Unloaded());
}

TEST_F(AboutTest, SystemInfoSaysWhenTheToolIsNowhereAndTheDialogStays) {
    frmAbout about(toolkit, registry, files, shell, app, *owner);
    toolkit.AddModalStep([&] {
        about.Click(cmdSysInfo);
        ASSERT_EQ(toolkit.Boxes().Shown().size(), 1u);
        EXPECT_EQ(toolkit.Boxes().Shown()[0].text, "System Information Is Unavailable At This Time");
    });
    toolkit.AddModalStep([&] {
        EXPECT_FALSE(about.Form().Unloaded());
        static_cast<HeadlessForm&>(about.Form()).ClickControl(cmdOK);
    });
    about.Show();
}

TEST_F(AboutTest, SystemInfoStartsTheToolOfTheSystemDirectory) {
    files.AddFile("C:\\windows\\system32\\msinfo32.exe");
    frmAbout about(toolkit, registry, files, shell, app, *owner);
    toolkit.AddModalStep([&] { about.Click(cmdSysInfo); });
    toolkit.AddModalStep([&] { static_cast<HeadlessForm&>(about.Form()).ClickControl(cmdOK); });
    about.Show();
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_EQ(shell.starts[0].applicationName, "C:\\windows\\system32\\msinfo32.exe");
    EXPECT_TRUE(toolkit.Boxes().Shown().empty());
}

}  // namespace
