// The newcomer's dialog when its settings cannot be saved: OK says which one in a box and the
// dialog stays up, with what the user chose, until it is saved or given up.
#include <gtest/gtest.h>

#include "contract/OptionsDialog.h"
#include "platform/portable/HeadlessToolkit.h"
#include "platform/portable/MemoryRegistry.h"

namespace {

// Runs the dialog on a headless toolkit over an in-memory registry whose options key refuses
// writes. The modal steps are queued before Show and run in order while the dialog is up: the
// first ticks the box and presses OK, the second checks what was reported and cancels. After Show
// returns, the settings are read again to see that neither value moved.
const std::string OptionsPath = "Software\\Torvane\\Quorlin\\Options";

TEST(OptionsDialog, ASettingThatCannotBeSavedIsSaidAndTheDialogStays) {
    HeadlessToolkit toolkit;
    MemoryRegistry reg;
    Settings settings(reg, Reg::CurrentUser, OptionsPath);
    settings.WriteText(OptionsDialog::LogFolder, "C:\\old");
    // Denied only now, because the same refusal would stop the write of LogFolder above.
    reg.DenyWriteBelow(Reg::CurrentUser, OptionsPath);

    FormEvents none;
    const FormSpec ownerLayout{.className = "QuorlinOwner",
                               .caption = "Owner",
                               .clientWidth = 3000,
                               .clientHeight = 2000};
    const std::unique_ptr<IForm> owner = toolkit.CreateForm(ownerLayout, none);
    owner->Show();
    OptionsDialog dialog(toolkit, settings);
    auto& up = static_cast<HeadlessForm&>(dialog.Form());
    toolkit.AddModalStep([&] {
        up.ClickControl(OptionsDialog::chkKeepLog);
        up.ClickControl(OptionsDialog::cmdOK);
    });
    toolkit.AddModalStep([&] {
        ASSERT_EQ(toolkit.Boxes().Shown().size(), 1u);
        const ShownMessageBox& box = toolkit.Boxes().Shown()[0];
        EXPECT_EQ(box.text, "The setting \"KeepLog\" could not be saved.");
        EXPECT_EQ(box.style, Mb::OkOnly | Mb::Exclamation);
        EXPECT_TRUE(up.Checked(OptionsDialog::chkKeepLog)) << "the choice is kept";
        // OK left the dialog up, so this click is what ends Show, with Cancel as its result.
        up.ClickControl(OptionsDialog::cmdCancel);
    });
    EXPECT_EQ(dialog.Show(*owner), ModalResult::Cancel);
    EXPECT_FALSE(settings.ReadFlag(OptionsDialog::KeepLog, false));
    EXPECT_EQ(settings.ReadText(OptionsDialog::LogFolder, ""), "C:\\old");
}

}  // namespace
