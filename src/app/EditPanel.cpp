#include "app/EditPanel.h"

#include <optional>

#include "app/ChangeFollower.h"
#include "app/EntryList.h"
#include "app/ErrorReport.h"
#include "app/MainControls.h"
#include "app/MainLayout.h"
#include "dialogs/cDialog.h"
#include "platform/FileSystem.h"
#include "platform/Forms.h"
#include "platform/UiText.h"
#include "store/EntryStore.h"

using namespace MainControl;

namespace {

// The file dialog's filters: each name in the user's language with its patterns.
std::string BrowseFilter() {
    return UiText(IDS_FILTER_ACCESS) + "|*.MDE;*.MDB;*.MDA|" + UiText(IDS_FILTER_ALL) + "|*.*";
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

EditPanel::EditPanel(IForm& form, IMessageBox& boxes, ICommonDialog& dialogs, IFileSystem& files,
                     const AppInfo& app, EntryStore& store, EntryList& list,
                     ChangeFollower& follower)
    : m_form(form), m_boxes(boxes), m_dialogs(dialogs), m_files(files), m_app(app),
      m_store(store), m_list(list), m_follower(follower) {}

void EditPanel::ToggleModify() {
    if (!m_Expanded) {
        m_form.SetCaption(cmdModify, UiText(IDS_MODIFY_HIDE));
        collapsedHeight = m_form.Height();
        m_collapsedClientHeight = m_form.ClientHeight();
        m_expandedAt = m_form.TwipsPerPixelY();
        m_form.SetHeight(ExpandedHeight);
        m_Expanded = true;
        m_follower.Hold();
    } else {
        m_form.SetCaption(cmdModify, UiText(IDS_MODIFY_SHOW));
        // The outer height saved holds a frame of the density it was saved at, which need not
        // scale as the client area does: after a change of density the client area is what
        // comes back, so that the window is as one collapsed at the new density.
        if (m_form.TwipsPerPixelY() == m_expandedAt)
            m_form.SetHeight(collapsedHeight);
        else
            m_form.SetClientHeight(m_collapsedClientHeight);
        m_Expanded = false;
        // A disabled button loses the focus to nothing, and Tab then has nowhere to start from.
        const bool hadFocus = m_form.FocusedControl() == cmdModify;
        m_form.SetEnabled(cmdModify, false);
        if (hadFocus) m_form.SetFocus(lbxDatabases);
        m_follower.Release();
    }
}

void EditPanel::ListClick() {
    if (!m_Expanded) return;
    // A click only fills the fields: it ends silently on any error.
    RunTrapped([this] {
        // The stored texts, not the line's: a description may hold "(" where the line is split.
        const EntryTexts* entry = m_list.Selected();
        if (!entry) return;
        m_form.SetText(txtFilePath, entry->path);
        m_form.SetText(txtDescription, entry->description);
        m_form.SetEnabled(cmdDelete, true);
        m_form.SetEnabled(cmdSave, true);
    });
}

void EditPanel::Browse() {
    // Choosing a file changes nothing stored: it ends silently on any error.
    RunTrapped([this] {
        // A new dialog for each click, gone with the click whatever happens in it.
        cDialog dialog(m_dialogs);
        dialog.SetStartDir(m_files.CurrentDirectory());
        dialog.SetHwnd(m_form.Handle());
        dialog.SetFilter(BrowseFilter());
        dialog.SetTitle(UiText(IDS_BROWSE_TITLE));
        dialog.SetModeOpen(true);
        const std::string path = dialog.Action();
        if (path.empty()) return;
        m_form.SetText(txtFilePath, path);
        m_form.SetText(txtDescription, m_files.FirstFileName(path));
        m_form.SetEnabled(cmdAdd, true);
        m_form.SetEnabled(cmdSave, false);
        m_form.SetEnabled(cmdDelete, false);
    });
}

void EditPanel::Add() {
    RunCommand([this] {
        if (RefusedWhileFilling()) return;
        const std::optional<std::string> path = RequirePath();
        if (!path) return;
        if (!Confirm(UiText(IDS_CONFIRM_ADD, {*path}), Mb::Question))
            return;
        // A machine whose list the policy alone sets gets its own store with its first entry.
        m_store.AddEntry(m_app, *path, m_form.Text(txtDescription));
        ReloadAndClearFields();
    });
}

void EditPanel::Save() {
    RunCommand([this] {
        if (RefusedWhileFilling()) return;
        const int line = m_form.ListIndex(lbxDatabases);
        if (m_list.IsPolicyLine(line)) return Tell(UiText(IDS_POLICY_ENTRY), Mb::Information);
        const std::optional<std::string> path = RequirePath();
        if (!path) return;
        if (!Confirm(UiText(IDS_CONFIRM_SAVE, {*path}), Mb::Question))
            return;
        // With no line selected this is -1, whose entry does not exist: the store says so.
        const int index = m_list.StoredIndex(line);
        const std::string description = m_form.Text(txtDescription);
        const EntryTexts* shown = m_list.EntryAt(line);
        if (!shown)
            m_store.ChangeEntry(index, *path, description);
        else if (!m_store.ChangeEntry(index, *shown, *path, description))
            return ListChangedElsewhere();
        ReloadAndClearFields();
    });
}

void EditPanel::Delete() {
    RunCommand([this] {
        if (RefusedWhileFilling()) return;
        const int line = m_form.ListIndex(lbxDatabases);
        if (m_list.IsPolicyLine(line)) return Tell(UiText(IDS_POLICY_ENTRY), Mb::Information);
        const std::optional<std::string> path = RequirePath();
        if (!path) return;
        if (line < 0) {
            Tell(UiText(IDS_SELECT_FIRST), Mb::Exclamation);
            return;
        }
        if (!Confirm(UiText(IDS_CONFIRM_DELETE, {*path}), Mb::Exclamation))
            return;
        const int index = m_list.StoredIndex(line);
        const EntryTexts* shown = m_list.EntryAt(line);
        if (!shown) {
            ShowingWhatAStopLeft([&] { m_store.DeleteEntry(index); });
            return ReloadAndClearFields();
        }
        MovedEntries moved;
        bool stored = false;
        ShowingWhatAStopLeft([&] { stored = m_store.DeleteEntry(index, *shown, moved); });
        if (!stored) return ListChangedElsewhere();
        m_list.Reload(moved);
        ClearFields();
    });
}

void EditPanel::ShowingWhatAStopLeft(const std::function<void()>& remove) {
    try {
        remove();
    } catch (const AppError& e) {
        // The report speaks of the list as the stop left it, so the window shows that list:
        // read quietly, as the report that follows says what happened.
        if (e.Number() == StoreError::DeletedInPart) m_list.ReloadQuietly();
        throw;
    }
}

void EditPanel::Uninstall() {
    RunCommand([this] {
        if (!Confirm(UiText(IDS_CONFIRM_UNINSTALL), Mb::Exclamation))
            return;
        m_store.UninstallStore();
        m_form.Unload();
    });
}

// A change made before the list is whole would be checked against, and reload, a list that is
// not all there yet.
bool EditPanel::RefusedWhileFilling() {
    if (!m_list.Filling()) return false;
    Tell(UiText(IDS_STILL_READING), Mb::Information);
    return true;
}

void EditPanel::RunCommand(const std::function<void()>& command) {
    RunTrapped(command, [this](const AppError& error) {
        m_boxes.MsgBox(ErrorReportText(error), Mb::OkOnly | Mb::Critical, m_app.title);
    });
}

std::optional<std::string> EditPanel::RequirePath() const {
    std::string path = m_form.Text(txtFilePath);
    if (TrimBlanks(path).empty()) return std::nullopt;
    return path;
}

bool EditPanel::Confirm(const std::string& question, unsigned icon) {
    return m_boxes.MsgBox(question, Mb::YesNo | icon, UiText(IDS_CONFIRM_TITLE)) == Mb::IdYes;
}

void EditPanel::ListChangedElsewhere() {
    // The box below says what happened: one more for an entry's missing value would not.
    m_list.ReloadQuietly();
    Tell(UiText(IDS_LIST_CHANGED), Mb::Information);
}

void EditPanel::ReloadAndClearFields() {
    m_list.Reload();
    ClearFields();
}

void EditPanel::ClearFields() {
    m_form.SetText(txtDescription, "");
    m_form.SetText(txtFilePath, "");
}

void EditPanel::Tell(const std::string& text, unsigned icon) {
    m_boxes.MsgBox(text, Mb::OkOnly | icon, m_app.title);
}
