#include "contract/CommonDialogBackend.h"

#include <gtest/gtest.h>

#include <fstream>

#include "contract/win32/FileDialogDriver.h"
#include "platform/win32/Win32CommonDialog.h"

namespace {

// The real dialogs, each answered by the driver that the test set up before showing it.
class RealBackend : public CommonDialogBackend, private ICommonDialog {
public:
    RealBackend() {
        GetCurrentDirectoryA(MAX_PATH, m_startDirectory);
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "quorlin-dialog-contract\\";
        CreateDirectoryA(m_folder.c_str(), nullptr);
    }
    // The dialogs move the current directory to the folder they showed.
    ~RealBackend() override { SetCurrentDirectoryA(m_startDirectory); }

    ICommonDialog& Dialogs() override { return *this; }
    std::string MakeFile(const std::string& name) override {
        const std::string path = m_folder + name;
        std::ofstream(path) << "contract";
        return path;
    }
    std::string Folder() override { return m_folder; }
    void WillType(const std::string& caption, const std::string& typed, const std::string&,
                  const std::string&) override {
        m_caption = caption;
        m_driver.Start(caption, typed);
    }
    void WillCancel(const std::string& caption) override {
        m_caption = caption;
        m_driver.Start(caption, std::nullopt);
    }
    DialogSeen Seen() const override { return m_seen; }

private:
    FileDialogAnswer ShowOpen(const FileDialogRequest& request) override {
        return Answered(m_real.ShowOpen(request));
    }
    FileDialogAnswer ShowSave(const FileDialogRequest& request) override {
        return Answered(m_real.ShowSave(request));
    }

    FileDialogAnswer Answered(FileDialogAnswer answer) {
        const FileDialogDriver::Seen seen = m_driver.Finish();
        EXPECT_TRUE(seen.found) << "no file dialog captioned \"" << m_caption << "\" came up";
        EXPECT_FALSE(seen.closedByForce) << "the dialog stayed up after the answer";
        m_seen = {seen.initialName, seen.filters, seen.selectedFilter};
        return answer;
    }

    ModalState m_modal;
    Win32CommonDialog m_real{m_modal};
    FileDialogDriver m_driver;
    std::string m_folder;
    std::string m_caption;
    DialogSeen m_seen;
    char m_startDirectory[MAX_PATH] = {};
};

}  // namespace

std::unique_ptr<CommonDialogBackend> MakeCommonDialogBackend() {
    return std::make_unique<RealBackend>();
}
