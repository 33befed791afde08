#include "app/ChangeFollower.h"

#include <algorithm>
#include <utility>

#include "app/EntryList.h"
#include "platform/Forms.h"
#include "platform/KeyWatch.h"
#include "store/EntryStore.h"

namespace {
// A change is followed once the writes have paused this long, so a burst gives one reload;
constexpr int SettleMilliseconds = 300;
// and at the latest this long after it was heard of, so that writes that never pause (a tool
// rewriting one entry every 200 ms) cannot keep every other change off the screen.
constexpr std::uint64_t LongestWaitMilliseconds = 2000;
}  // namespace

ChangeFollower::ChangeFollower(IToolkit& toolkit, IForm& form, EntryList& list, EntryStore& store)
    : m_toolkit(toolkit), m_form(form), m_list(list), m_store(store) {}

void ChangeFollower::Start(IKeyWatch* watch) {
    m_watch = watch;
    if (!m_watch) return;
    static_cast<void>(m_watch->Rearm());  // the first arming: the list is read next anyway
    m_toolkit.WaitFor(m_watch->Event(), [this] { StoreSignalled(); });
}

void ChangeFollower::Stop() {
    if (!m_watch) return;
    m_toolkit.WaitFor(0, nullptr);
    m_toolkit.CallAfter(0, nullptr);
}

void ChangeFollower::Release() {
    m_held = false;
    Follow();
}

void ChangeFollower::StoreSignalled() {
    if (!m_watch->Rearm()) return;  // a change elsewhere, while the store is missing
    const std::uint64_t now = m_toolkit.Milliseconds();
    if (!ChangeWaiting()) m_changeHeardAt = now;
    m_reloadsAtChange = m_list.Reloads();
    m_listChanged = true;
    // The settling time, or what is left of the longest wait when that is less.
    const std::uint64_t waited = std::min(now - m_changeHeardAt, LongestWaitMilliseconds);
    const std::uint64_t delay =
        std::min<std::uint64_t>(SettleMilliseconds, LongestWaitMilliseconds - waited);
    m_toolkit.CallAfter(static_cast<int>(delay), [this] { Follow(); });
}

bool ChangeFollower::ChangeWaiting() const {
    return m_listChanged && m_list.Reloads() == m_reloadsAtChange;
}

void ChangeFollower::Follow() {
    // The list read in full since the change shows it.
    if (!ChangeWaiting()) {
        m_listChanged = false;
        return;
    }
    if (m_form.Unloaded()) return;
    if (m_toolkit.ModalActive()) {
        // Nothing moves under a box; look again once it may have gone.
        m_toolkit.CallAfter(SettleMilliseconds, [this] { Follow(); });
        return;
    }
    // The panel's fields and selection stay as the administrator left them; Save and Delete
    // still find an entry that changed meanwhile, and hiding the panel reads the list.
    if (m_held) return;
    m_listChanged = false;
    ReloadChangedList();
}

// Read without a box, away from the window's thread: a list caught half-written is no reason
// for a box nobody asked for. Such a read keeps the list as it is until the next change; a
// removed store empties it, without the first-use question (that comes at the next start).
void ChangeFollower::ReloadChangedList() {
    m_list.ReadForRefresh([this](StoredList list) { RefreshRead(std::move(list)); });
}

void ChangeFollower::RefreshRead(StoredList list) {
    // A box or the panel came up while the list was read: the change waits for them as one
    // heard of then would.
    if (m_held || m_toolkit.ModalActive()) {
        m_listChanged = true;
        m_reloadsAtChange = m_list.Reloads();
        if (!m_held) m_toolkit.CallAfter(SettleMilliseconds, [this] { Follow(); });
        return;
    }
    if (list.failure) return;
    // A missing store has no entries: the list is emptied.
    m_list.Refresh(m_store.ReadPolicyEntries(), std::move(list));
}
