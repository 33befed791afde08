// The administrator's edit panel in the lower part of the main window: the Modify toggle that
// shows it, the list click that fills its fields, and its commands Add, Save, Delete and
// Uninstall. Each command asks for confirmation, makes one change through the entry store and
// reloads the list. While the panel is shown the list does not follow changes made elsewhere.
// A line set by Group Policy fills the fields like any other, but Save and Delete leave it
// alone and say where it is changed.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/AppInfo.h"

class ChangeFollower;
class EntryList;
class EntryStore;
class ICommonDialog;
class IFileSystem;
class IForm;
class IMessageBox;

class EditPanel {
public:
    // The boxes are titled with the application's title; an Add that sets the store up writes
    // the application's information.
    EditPanel(IForm& form, IMessageBox& boxes, ICommonDialog& dialogs, IFileSystem& files,
              const AppInfo& app, EntryStore& store, EntryList& list, ChangeFollower& follower);

    // Click of cmdModify: shows the panel (saving the window's height) or hides it again and
    // disables cmdModify until the key sequence is repeated; the focus it had goes to the list.
    void ToggleModify();
    // Click of the list: while the panel is shown, fills the fields from the selected entry.
    void ListClick();
    // Click of cmdBrowse: a file chosen in the open dialog sets txtFilePath to its path and
    // txtDescription to its name as the directory search gives it, enables cmdAdd and disables
    // cmdSave and cmdDelete. Cancel changes nothing; any error ends it silently.
    void Browse();
    void Add();
    void Save();
    void Delete();
    // Removes all of the program's registry data and closes the main window.
    void Uninstall();

private:
    // While the list fills, Add, Save and Delete say so and do nothing.
    bool RefusedWhileFilling();
    // Runs one command; an error it raises is reported.
    void RunCommand(const std::function<void()>& command);
    // The path field's text; none when it holds nothing but blanks, which ends the command
    // without a message.
    std::optional<std::string> RequirePath() const;
    // Asks the question titled "Please confirm" (in the user's language); whether the answer was Yes (No ends the
    // command without a message).
    bool Confirm(const std::string& question, unsigned icon);
    // Save and Delete found their entry no longer stored as the list shows it: reloads the
    // list and says so.
    void ListChangedElsewhere();
    // Runs a Delete's store call; one that stopped part-way has changed the list, which is
    // read again before its error goes on to the report.
    void ShowingWhatAStopLeft(const std::function<void()>& remove);
    void ReloadAndClearFields();
    void ClearFields();
    void Tell(const std::string& text, unsigned icon);

    IForm& m_form;
    IMessageBox& m_boxes;
    ICommonDialog& m_dialogs;
    IFileSystem& m_files;
    const AppInfo& m_app;
    EntryStore& m_store;
    EntryList& m_list;
    ChangeFollower& m_follower;

    bool m_Expanded = false;
    // The window's outer height in twips when the panel was last shown, and its client
    // area's height and twips per pixel then.
    std::int32_t collapsedHeight = 0;
    int m_collapsedClientHeight = 0;
    double m_expandedAt = 0;
};
