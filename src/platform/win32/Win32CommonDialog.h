// The file dialogs over comdlg32's GetOpenFileNameA and GetSaveFileNameA.
#pragma once
#include "platform/CommonDialog.h"

class Win32CommonDialog : public ICommonDialog {
public:
    FileDialogAnswer ShowOpen(const FileDialogRequest& request) override;
    FileDialogAnswer ShowSave(const FileDialogRequest& request) override;
};
