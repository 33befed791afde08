// A file-dialog stand-in for tests: records every request it is given and answers each from
// the test's script, in order: a chosen file (its full path and its name) or a cancel.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/CommonDialog.h"

class ScriptedCommonDialog : public ICommonDialog {
public:
    enum class Kind { Open, Save };
    struct Shown { Kind kind; FileDialogRequest request; };

    void ScriptChoice(std::string path, std::string title);
    void ScriptCancel();

    // As the real dialog: a chosen path or name that does not fit its buffer (NUL included)
    // fails the dialog with result 0. A dialog shown with nothing scripted is a fault of the
    // test and throws std::logic_error.
    FileDialogAnswer ShowOpen(const FileDialogRequest& request) override;
    FileDialogAnswer ShowSave(const FileDialogRequest& request) override;

    std::vector<Shown> shown;

private:
    struct Step { bool chosen; std::string path; std::string title; };
    FileDialogAnswer Respond(Kind kind, const FileDialogRequest& request);

    std::deque<Step> m_script;
};
