// Following changes that other programs make to the store: a signal of the key watch waits for
// the writes to settle (or, while they go on, for a longest wait), then the list is read again
// quietly, away from the window's thread, unless a box is up (then after it) or the list is
// held (while the edit panel is shown, so that nothing moves under the administrator;
// releasing it shows the change). A box or the panel that comes up while the list is read
// holds back what was read in the same way.
#pragma once
#include <cstdint>

#include "store/StoredList.h"

class EntryList;
class EntryStore;
class IForm;
class IKeyWatch;
class IToolkit;

class ChangeFollower {
public:
    ChangeFollower(IToolkit& toolkit, IForm& form, EntryList& list, EntryStore& store);

    // From Start on, the list follows what the watch tells of; without a watch it never does.
    void Start(IKeyWatch* watch);
    // Ends the watch and a reload that is waiting.
    void Stop();
    // While held, a change waits; Release shows a change that waited.
    void Hold() { m_held = true; }
    void Release();

private:
    void StoreSignalled();
    // A change was heard of that the list does not show yet.
    bool ChangeWaiting() const;
    void Follow();
    void ReloadChangedList();
    // The list read for the refresh has come.
    void RefreshRead(StoredList list);

    IToolkit& m_toolkit;
    IForm& m_form;
    EntryList& m_list;
    EntryStore& m_store;
    IKeyWatch* m_watch = nullptr;
    bool m_held = false;
    // A change was heard of that the list does not show yet, unless the list has been read in
    // full since (its count of reloads no longer the one noted with the change).
    bool m_listChanged = false;
    std::uint64_t m_reloadsAtChange = 0;
    // When the first change still waiting was heard of, by the toolkit's clock.
    std::uint64_t m_changeHeardAt = 0;
};
