// A file dialog for the contract suite, and the user who answers it: on Windows a second
// thread that works the real dialog's window, on the stand-in its script.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/CommonDialog.h"

// What the user saw of the last dialog.
struct DialogSeen {
    std::string initialName;           // the file-name box as the dialog came up
    std::vector<std::string> filters;  // the descriptions in the file-type box
    int selectedFilter = -1;           // 0-based
};

class CommonDialogBackend {
public:
    virtual ~CommonDialogBackend() = default;
    virtual ICommonDialog& Dialogs() = 0;
    // An existing file of that name in a folder of its own; returns its full path.
    virtual std::string MakeFile(const std::string& name) = 0;
    // The folder MakeFile uses, with a trailing backslash.
    virtual std::string Folder() = 0;
    // The next dialog, captioned `caption`, gets `typed` in its file-name box and is confirmed;
    // `path` and `title` are what it is expected to answer (the stand-in's script).
    virtual void WillType(const std::string& caption, const std::string& typed,
                          const std::string& path, const std::string& title) = 0;
    virtual void WillCancel(const std::string& caption) = 0;
    virtual DialogSeen Seen() const = 0;
};

std::unique_ptr<CommonDialogBackend> MakeCommonDialogBackend();
