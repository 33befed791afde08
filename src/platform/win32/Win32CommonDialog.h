// The file dialogs over comdlg32's GetOpenFileNameA and GetSaveFileNameA.
#pragma once
#include "platform/CommonDialog.h"
#include "platform/FormLifetime.h"

class Win32CommonDialog : public ICommonDialog {
public:
    // A dialog counts as up in modal (the toolkit's count) while it is shown, as a message box
    // does: a close asked for meanwhile waits until the handler that showed it has returned.
    explicit Win32CommonDialog(ModalState& modal) : m_modal(modal) {}

    FileDialogAnswer ShowOpen(const FileDialogRequest& request) override;
    FileDialogAnswer ShowSave(const FileDialogRequest& request) override;

private:
    ModalState& m_modal;
};
