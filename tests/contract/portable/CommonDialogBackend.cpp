#include "contract/CommonDialogBackend.h"

#include "platform/portable/ScriptedCommonDialog.h"

namespace {

// The stand-in shows what its request holds.
class ScriptedBackend : public CommonDialogBackend {
public:
    ICommonDialog& Dialogs() override { return m_dialogs; }
    std::string MakeFile(const std::string& name) override { return Folder() + name; }
    std::string Folder() override { return "C:\\contract\\"; }
    void WillType(const std::string&, const std::string&, const std::string& path,
                  const std::string& title) override {
        m_dialogs.ScriptChoice(path, title);
    }
    void WillCancel(const std::string&) override { m_dialogs.ScriptCancel(); }

    DialogSeen Seen() const override {
        DialogSeen seen;
        if (m_dialogs.shown.empty()) return seen;
        const FileDialogRequest& request = m_dialogs.shown.back().request;
        seen.initialName = request.fileBuffer.substr(0, request.fileBuffer.find('\0'));
        // Descriptions and patterns alternate; an empty item ends the list.
        bool description = true;
        for (std::size_t at = 0; at < request.filter.size() && request.filter[at] != '\0';) {
            const std::size_t end = request.filter.find('\0', at);
            if (description) seen.filters.push_back(request.filter.substr(at, end - at));
            description = !description;
            at = end + 1;
        }
        seen.selectedFilter = static_cast<int>(request.filterIndex) - 1;
        return seen;
    }

private:
    ScriptedCommonDialog m_dialogs;
};

}  // namespace

std::unique_ptr<CommonDialogBackend> MakeCommonDialogBackend() {
    return std::make_unique<ScriptedBackend>();
}
