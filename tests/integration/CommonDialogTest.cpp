// cDialog on Wine's real file-open dialog, as the Browse command uses it, answered from a
// second thread through the dialog's window.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>

#include "contract/win32/FileDialogDriver.h"
#include "dialogs/cDialog.h"
#include "platform/win32/Win32CommonDialog.h"

namespace {

const std::string Prompt = "Please select a new file to include in the Quorlin";

class RealFileDialog : public testing::Test {
protected:
    // The dialog moves the current directory to the folder it showed.
    void SetUp() override {
        GetCurrentDirectoryA(MAX_PATH, startDirectory);
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "quorlin-dialog-test\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        file = folder + "orders.mdb";
        std::ofstream(file) << "test";
    }
    void TearDown() override { SetCurrentDirectoryA(startDirectory); }

    cDialog BrowseDialog() {
        cDialog dialog(dialogs);
        dialog.SetStartDir(folder);
        dialog.SetFilter("Access Databases (*.MDE, *.MDB, *.MDA)|*.MDE;*.MDB;*.MDA|"
                         "All Files (*.*)|*.*");
        dialog.SetTitle(Prompt);
        dialog.SetModeOpen(true);
        return dialog;
    }

    ModalState modal;
    Win32CommonDialog dialogs{modal};
    FileDialogDriver driver;
    std::string folder;
    std::string file;
    char startDirectory[MAX_PATH] = {};
};

TEST_F(RealFileDialog, ATypedPathComesBackWithItsNameAndFolder) {
    cDialog dialog = BrowseDialog();
    driver.Start(Prompt, file);
    EXPECT_EQ(dialog.Action(), file);
    const FileDialogDriver::Seen seen = driver.Finish();

    ASSERT_TRUE(seen.found) << "no dialog titled with the prompt";
    EXPECT_FALSE(seen.closedByForce);
    EXPECT_EQ(seen.filters, (std::vector<std::string>{"Access Databases (*.MDE, *.MDB, *.MDA)",
                                                      "All Files (*.*)"}));
    EXPECT_EQ(seen.selectedFilter, 0);
    EXPECT_EQ(dialog.FileName(), file);
    EXPECT_EQ(dialog.FileTitle(), "orders.mdb");
    EXPECT_EQ(dialog.FileDir(), folder);
}

TEST_F(RealFileDialog, CancelAfterAChoiceShowsThatChoiceAndKeepsItsNameAndFolder) {
    cDialog dialog = BrowseDialog();
    driver.Start(Prompt, file);
    ASSERT_EQ(dialog.Action(), file);
    driver.Finish();

    driver.Start(Prompt, std::nullopt);
    EXPECT_EQ(dialog.Action(), "");
    const FileDialogDriver::Seen seen = driver.Finish();
    ASSERT_TRUE(seen.found);
    EXPECT_FALSE(seen.closedByForce);
    // The buffer holds the whole previous path; the dialog opens in its folder and shows its name.
    EXPECT_EQ(seen.initialName, "orders.mdb");
    EXPECT_EQ(dialog.FileName(), "");
    EXPECT_EQ(dialog.FileTitle(), "orders.mdb");
    EXPECT_EQ(dialog.FileDir(), folder);
}

}  // namespace
