// The main window's list of entries: the list box's lines, the entries beside them and the
// widest line's width, kept in step in one place. The entries set by Group Policy come first,
// read-only; the stored entries follow them, so line i shows stored entry i - the number of
// policy lines. Fill, at start, and Reload, after an edit, read the store as the user sees it,
// with the first-use question when it is missing; Fill reads away from the window's thread and
// shows the lines as they come. Refresh shows a list read quietly, also away from the window's
// thread, keeping the selected entry selected. After the first read, the store is read again
// at the cost of what changed (ReadChangedList), and only the lines that changed are replaced
// on the screen.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AppInfo.h"
#include "platform/BackgroundTask.h"
#include "store/EntryStore.h"
#include "store/ListReader.h"

class IForm;
class IToolkit;

class EntryList {
public:
    // The list and the policy's entries are read from `store`.
    EntryList(IForm& form, IToolkit& toolkit, EntryStore& store, const AppInfo& app);

    // Reads the whole list and shows it, without a selection. A store that is not there yet
    // brings the first-use question, unless the policy sets entries: Yes sets the store up, No
    // closes the window. Errors are reported in a box.
    void Reload();
    // Reload after this program's Delete, which says what it moved.
    void Reload(const MovedEntries& moved);
    // Reload for news the user is given in a box of its own: a value an entry lacks reads as
    // empty text without the registry object's box.
    void ReloadQuietly();
    // Reads the whole list as Reload does, away from the window's thread: the policy's lines
    // first, then the stored entries in parts, each part shown in one update of the screen as
    // it comes. A box the read shows comes after the lines of its part; the first-use question
    // and the report of a failed read come once the last part is in.
    void Fill();
    // Whether Fill's read is still under way.
    bool Filling() const { return m_filling; }
    // Reads the stored list for a refresh away from the window's thread, quietly, on a registry
    // key object of its own (it finds a store removed elsewhere missing), at the cost of what
    // changed since the list shown was read, and hands it to `ready` on the window's thread;
    // the lines stay as they are until then. Asked while a read is under way, the refresh's
    // read starts when that one has ended. A reload drops it.
    void ReadForRefresh(std::function<void(StoredList)> ready);
    // Ends the read under way, if any, and drops a refresh asked for: nothing more is shown.
    void StopReading();
    // Shows entries read elsewhere; the selected entry stays selected where it now is, among
    // the policy's or the stored entries as before. Nothing changes on the screen when they are
    // the entries shown.
    void Refresh(std::vector<EntryTexts> policy, StoredList stored);

    // The entry that line `line` shows, as the list was last read; none for a line not there.
    const EntryTexts* EntryAt(int line) const;
    // Whether line `line` shows an entry set by Group Policy.
    bool IsPolicyLine(int line) const;
    // The store's index of the entry that line `line` shows; -1 for no line (as for no
    // selection), and for a line the policy sets.
    int StoredIndex(int line) const;
    // The entry of the selected line, if any.
    const EntryTexts* Selected() const;
    // The first line whose description starts with the text, letters compared by the case
    // rule of the user's language; -1 when none does.
    int FirstLineStartingWith(std::string_view text) const;
    // How many times the list has been read by Reload, so that a reload waiting for a change
    // can tell it has been overtaken.
    std::uint64_t Reloads() const { return m_reloads; }

    // Adds one line below the others, widening the list's scroll range when it is the widest.
    void AddListLine(const std::string& line);
    // The window is at another density: the widest line is measured again in its pixels, and
    // the scroll range is set to it.
    void RemeasureLines();

private:
    // Puts a line in before line `index`, widening the range as AddListLine does.
    void InsertListLine(int index, const std::string& line);
    // Widens the list's scroll range to the line when it is the widest of the run so far.
    void Widen(const std::string& line);
    // The pixels the list's scroll range needs to show the line whole.
    int PixelWidth(const std::string& line) const;
    // Reload's read: at the cost of what changed since the list shown, when that was read
    // whole; in full otherwise.
    void ReadAgain(bool quietly);
    // Reads the list (again), shows it without a selection, and asks the first-use question
    // when the store is missing.
    void ReadAndShow(const KnownList* known, bool quietly = false);
    // The first-use question for a store that a read found missing, or the report of the
    // read's failure.
    void AfterRead(bool found, const std::exception_ptr& failure);
    // A part of Fill's read has come.
    void ShowPart(ListPart part);
    void StartRefresh();
    // Runs the reader's parts away from the window's thread, each taken on it by `take`; on
    // this thread, all of them before it returns, when no task can be started.
    std::unique_ptr<IBackgroundTask> StartReader(std::shared_ptr<ListReader> reader,
                                                 void (EntryList::*take)(ListPart));
    // The refresh's read has come.
    void RefreshRead(ListPart part);
    void ReportCurrentError();
    bool Reading() const { return m_filling || m_refreshing; }
    // Replaces the lines that differ from the entries' and selects line `selected` (-1: none).
    void Show(std::vector<EntryTexts> policy, StoredList stored, int selected);
    int PolicyCount() const { return static_cast<int>(m_policy.size()); }

    IForm& m_form;
    IToolkit& m_toolkit;
    EntryStore& m_store;
    const AppInfo& m_app;
    std::vector<EntryTexts> m_policy;
    std::vector<EntryTexts> m_entries;
    std::vector<EntryStamp> m_stamps;  // beside m_entries
    // Whether m_entries is the whole stored list as a read found it, to read again from.
    bool m_known = false;
    std::uint64_t m_reloads = 0;
    // Pixel width of the widest line added so far; never reset, so the list's scroll range
    // only grows during a run (at one density). The line itself is kept, as it may have left
    // the list, to be measured again at another density.
    std::int32_t maxLineWidth = 0;
    std::string m_widestLine;

    bool m_filling = false;
    bool m_refreshing = false;
    // A refresh asked for while another read was under way, and where its list goes.
    bool m_refreshAsked = false;
    std::function<void(StoredList)> m_refreshReady;
    // The read under way (Fill's or a refresh's); last, so that it ends before the rest goes.
    std::unique_ptr<IBackgroundTask> m_reading;
};
