#include "app/EntryList.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/ErrorReport.h"
#include "app/LineDiff.h"
#include "app/ListLine.h"
#include "app/MainControls.h"
#include "app/TypeToFind.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "platform/UiText.h"

using namespace MainControl;

namespace {

// How long the fill waits for the first part of its read.
constexpr int FirstPartWaitMilliseconds = 250;

bool SameEntry(const EntryTexts& a, const EntryTexts& b) {
    return a.path == b.path && a.description == b.description;
}

bool SameEntries(const std::vector<EntryTexts>& a, const std::vector<EntryTexts>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameEntry);
}

// Where the entry is now: at its old place if it is still there, else its first place; -1
// when it is gone.
int PlaceOf(const std::vector<EntryTexts>& entries, const EntryTexts& entry, int oldIndex) {
    const auto at = [&](int i) { return SameEntry(entries[static_cast<std::size_t>(i)], entry); };
    const int count = static_cast<int>(entries.size());
    if (oldIndex >= 0 && oldIndex < count && at(oldIndex)) return oldIndex;
    for (int i = 0; i < count; ++i)
        if (at(i)) return i;
    return -1;
}

}  // namespace

EntryList::EntryList(IForm& form, IToolkit& toolkit, EntryStore& store, const AppInfo& app)
    : m_form(form), m_toolkit(toolkit), m_store(store), m_app(app) {}

void EntryList::Reload() { ReadAgain(false); }

void EntryList::ReloadQuietly() { ReadAgain(true); }

void EntryList::ReadAgain(bool quietly) {
    if (!m_known) return ReadAndShow(nullptr, quietly);
    const KnownList known{m_entries, m_stamps};
    ReadAndShow(&known, quietly);
}

void EntryList::Reload(const MovedEntries& moved) {
    if (!m_known || moved.from < 0 || static_cast<std::size_t>(moved.from) > m_entries.size())
        return ReadAndShow(nullptr);
    const StoredList after = ListAfterDelete(m_entries, m_stamps, moved);
    // The Delete read every entry it moved under the lock; the ones below it may have been
    // changed elsewhere meanwhile.
    const KnownList known{after.entries, after.stamps, moved.from == 0};
    ReadAndShow(&known);
}

void EntryList::ReadAndShow(const KnownList* known, bool quietly) {
    StopReading();  // this read shows all the one under way would have
    ++m_reloads;
    // Read before the list changes, so that a box the read shows has a whole list under it;
    // a read that fails part-way shows what it got before it is reported.
    StoredList list = quietly ? (known ? m_store.ReadChangedListQuietly(*known)
                                       : m_store.ReadStoredListQuietly())
                              : (known ? m_store.ReadChangedList(*known)
                                       : m_store.ReadStoredList());
    const bool found = list.found;
    const std::exception_ptr failure = list.failure;
    try {
        Show(m_store.ReadPolicyEntries(), std::move(list), -1);
    } catch (...) {
        return ReportCurrentError();
    }
    AfterRead(found, failure);
}

void EntryList::AfterRead(bool found, const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
        // A machine whose list Group Policy alone sets needs no store of its own until an
        // administrator adds an entry (Add sets it up then): its users are not asked at every
        // start to create keys that most of them may not create.
        if (found || !m_policy.empty()) return;

        const int answer = m_toolkit.MsgBox(UiText(IDS_FIRST_USE_TEXT), Mb::YesNo | Mb::Question,
                                            UiText(IDS_FIRST_USE_TITLE));
        if (m_form.Unloaded()) return;
        if (answer == Mb::IdNo) {
            m_form.Unload();
            return;
        }
        m_store.InitialiseStore(m_app);
    } catch (...) {
        ReportCurrentError();
    }
}

void EntryList::ReportCurrentError() {
    m_toolkit.MsgBox(ErrorReportText(CurrentError()), Mb::OkOnly | Mb::Critical, m_app.title);
}

void EntryList::Fill() {
    StopReading();
    ++m_reloads;
    try {
        // The policy's lines, the list's first, are few: read here.
        Show(m_store.ReadPolicyEntries(), StoredList{}, -1);
    } catch (...) {
        return ReportCurrentError();
    }
    m_filling = true;
    auto task = StartReader(m_store.FillReader(), &EntryList::ShowPart);
    // A toolkit may have run it to its end already.
    if (!m_filling) return;
    m_reading = std::move(task);
    // Called before the window is first shown: a short list is whole, and a long one shows its
    // first lines, at first paint, and the first-use question and the boxes of a short list's
    // read come before the window, unless the registry is slow to answer.
    static_cast<void>(m_toolkit.RunHandedWorkWithin(FirstPartWaitMilliseconds));
}

void EntryList::ShowPart(ListPart part) {
    std::exception_ptr failure = part.failure;
    try {
        const DrawingHeld drawing(m_form, lbxDatabases);
        const TextMeasuring measuring(m_form);
        // Each entry goes in beside its line, so that a failure leaves the two in step.
        for (std::size_t i = 0; i < part.entries.size(); ++i) {
            AddListLine(MakeListLine(part.entries[i].description, part.entries[i].path));
            m_entries.push_back(std::move(part.entries[i]));
            m_stamps.push_back(part.stamps[i]);
        }
    } catch (...) {
        // The lines added so far stay, as after a failed load, and the read ends here.
        failure = std::current_exception();
        part.last = true;
    }
    if (part.last) {
        m_reading.reset();
        m_filling = false;
        m_known = part.found && !failure;
        try {
            if (part.found) m_store.StoreFoundElsewhere();
        } catch (...) {
            // The next read on the window's key object loads the keys itself.
        }
    }
    for (const HeldBox& box : part.boxes) {
        m_toolkit.MsgBox(box.text, box.style, box.title);
        if (m_form.Unloaded()) return;
    }
    if (!part.last) return;
    AfterRead(part.found, failure);
    if (m_refreshAsked && !m_form.Unloaded()) StartRefresh();
}

void EntryList::ReadForRefresh(std::function<void(StoredList)> ready) {
    m_refreshReady = std::move(ready);
    if (Reading()) {
        m_refreshAsked = true;
        return;
    }
    StartRefresh();
}

void EntryList::StartRefresh() {
    m_refreshAsked = false;
    const KnownList known{m_entries, m_stamps};
    m_refreshing = true;
    auto task =
        StartReader(m_store.RefreshReader(m_known ? &known : nullptr), &EntryList::RefreshRead);
    if (m_refreshing) m_reading = std::move(task);
}

std::unique_ptr<IBackgroundTask> EntryList::StartReader(std::shared_ptr<ListReader> reader,
                                                        void (EntryList::*take)(ListPart)) {
    try {
        return m_toolkit.StartTask([this, reader, take] {
            auto part = std::make_shared<ListPart>(reader->Next());
            const bool more = !part->last;
            return TaskStep{[this, part, take] { (this->*take)(std::move(*part)); }, more};
        });
    } catch (...) {
        // No thread to be had: the list is read here, as it always was.
    }
    for (bool last = false; !last;) {
        ListPart part = reader->Next();
        last = part.last;
        (this->*take)(std::move(part));
    }
    return nullptr;
}

void EntryList::RefreshRead(ListPart part) {
    m_reading.reset();
    m_refreshing = false;
    // A copy: what it runs may ask for the next refresh.
    const std::function<void(StoredList)> ready = m_refreshReady;
    ready(StoredList{part.found, std::move(part.entries), std::move(part.stamps), part.failure});
    if (m_refreshAsked && !Reading() && !m_form.Unloaded()) StartRefresh();
}

void EntryList::StopReading() {
    m_reading.reset();
    m_filling = false;
    m_refreshing = false;
    m_refreshAsked = false;
}

void EntryList::Refresh(std::vector<EntryTexts> policy, StoredList stored) {
    // Our own change, or one undone meanwhile: nothing to show but what the read learnt (a
    // path may be stored as another type of value with the same text).
    if (SameEntries(policy, m_policy) && SameEntries(stored.entries, m_entries)) {
        m_policy = std::move(policy);
        m_entries = std::move(stored.entries);
        m_stamps = std::move(stored.stamps);
        m_known = stored.found && !stored.failure;
        return;
    }
    const int oldLine = m_form.ListIndex(lbxDatabases);
    int newLine = -1;
    if (const EntryTexts* selected = EntryAt(oldLine)) {
        if (IsPolicyLine(oldLine)) {
            newLine = PlaceOf(policy, *selected, oldLine);
        } else {
            const int place = PlaceOf(stored.entries, *selected, StoredIndex(oldLine));
            if (place >= 0) newLine = static_cast<int>(policy.size()) + place;
        }
    }
    try {
        Show(std::move(policy), std::move(stored), newLine);
    } catch (...) {
        // The lines added so far stay, as after a failed load.
    }
}

const EntryTexts* EntryList::EntryAt(int line) const {
    if (IsPolicyLine(line)) return &m_policy[static_cast<std::size_t>(line)];
    const int index = StoredIndex(line);
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return nullptr;
    return &m_entries[static_cast<std::size_t>(index)];
}

bool EntryList::IsPolicyLine(int line) const { return line >= 0 && line < PolicyCount(); }

int EntryList::StoredIndex(int line) const {
    if (line < 0 || IsPolicyLine(line)) return -1;
    return line - PolicyCount();
}

int EntryList::FirstLineStartingWith(std::string_view text) const {
    const ICaseRule& caseRule = m_toolkit.CaseRule();
    if (const int line = FirstStartingWith(m_policy, text, caseRule); line >= 0) return line;
    const int index = FirstStartingWith(m_entries, text, caseRule);
    return index >= 0 ? PolicyCount() + index : -1;
}

const EntryTexts* EntryList::Selected() const { return EntryAt(m_form.ListIndex(lbxDatabases)); }

// One update of the screen: the list is not drawn while its lines change, one device context
// measures the new ones, and the list is drawn once at the end. Only the lines that differ are
// replaced, unless filling the list again is cheaper (LineDiff.h). A failure leaves the lines
// changed so far.
void EntryList::Show(std::vector<EntryTexts> policy, StoredList stored, int selected) {
    const DrawingHeld drawing(m_form, lbxDatabases);
    const TextMeasuring measuring(m_form);
    m_known = false;

    // The lines as one sequence, old and new: the policy's first, the stored entries after.
    const std::size_t oldPolicy = m_policy.size(), newPolicy = policy.size();
    const std::size_t oldCount = oldPolicy + m_entries.size();
    const std::size_t newCount = newPolicy + stored.entries.size();
    const auto oldAt = [&](std::size_t i) -> const EntryTexts& {
        return i < oldPolicy ? m_policy[i] : m_entries[i - oldPolicy];
    };
    const auto newAt = [&](std::size_t i) -> const EntryTexts& {
        return i < newPolicy ? policy[i] : stored.entries[i - newPolicy];
    };
    // A list box that does not hold the old lines is filled again.
    LineDiff diff{0, 0, 0, true};
    if (static_cast<std::size_t>(m_form.ListCount(lbxDatabases)) == oldCount)
        diff = DiffLines(oldCount, newCount, [&](std::size_t i, std::size_t j) {
            return SameEntry(oldAt(i), newAt(j));
        });
    bool refill = diff.refill;
    if (!refill) {
        try {
            const int first = static_cast<int>(diff.first);
            for (std::size_t i = 0; i < diff.removed; ++i)
                m_form.ListRemoveItem(lbxDatabases, first);
            for (std::size_t i = 0; i < diff.added; ++i) {
                const EntryTexts& entry = newAt(diff.first + i);
                const std::string line = MakeListLine(entry.description, entry.path);
                InsertListLine(first + static_cast<int>(i), line);
            }
            m_policy = std::move(policy);
            m_entries = std::move(stored.entries);
        } catch (...) {
            refill = true;  // the lines no longer follow the entries: all of them go in again
        }
    }
    if (refill) {
        m_form.ListClear(lbxDatabases);
        m_policy.clear();
        m_entries.clear();
        m_stamps.clear();
        m_entries.reserve(stored.entries.size());
        // Each entry goes in beside its line, so that a failure leaves the two in step.
        const auto addAll = [this](std::vector<EntryTexts>& from, std::vector<EntryTexts>& into) {
            for (EntryTexts& entry : from) {
                AddListLine(MakeListLine(entry.description, entry.path));
                into.push_back(std::move(entry));
            }
        };
        addAll(policy, m_policy);
        addAll(stored.entries, m_entries);
    }
    m_stamps = std::move(stored.stamps);
    m_known = stored.found && !stored.failure;
    m_form.SetListIndex(lbxDatabases, selected);
}

// Measured as the list draws it: the window's text width can differ from where the glyphs
// land (under Wine by several per cent), leaving blank or cutting the line's end.
int EntryList::PixelWidth(const std::string& line) const {
    return m_form.ListLineWidth(lbxDatabases, line);
}

void EntryList::AddListLine(const std::string& line) {
    Widen(line);
    m_form.ListAddItem(lbxDatabases, line);
}

void EntryList::InsertListLine(int index, const std::string& line) {
    Widen(line);
    m_form.ListInsertItem(lbxDatabases, index, line);
}

void EntryList::Widen(const std::string& line) {
    const int pixels = PixelWidth(line);
    // The list is asked for its range only when the line is the widest of the run so far.
    if (pixels > maxLineWidth) {
        maxLineWidth = pixels;
        m_widestLine = line;
        const auto extent = m_form.SendToControl(lbxDatabases, Lb::GetHorizontalExtent, 0, 0);
        if (pixels > extent)
            m_form.SendToControl(lbxDatabases, Lb::SetHorizontalExtent, static_cast<std::uintptr_t>(pixels), 0);
    }
}

// The range was in the old density's pixels, so it is set, not only widened. The widest line
// of the run still counts when it has left the list; at the new density another line may be
// the widest.
void EntryList::RemeasureLines() {
    const TextMeasuring measuring(m_form);
    std::int32_t widest = m_widestLine.empty() ? 0 : PixelWidth(m_widestLine);
    const int count = m_form.ListCount(lbxDatabases);
    for (int i = 0; i < count; ++i) {
        std::string line = m_form.ListItem(lbxDatabases, i);
        if (const int pixels = PixelWidth(line); pixels > widest) {
            widest = pixels;
            m_widestLine = std::move(line);
        }
    }
    maxLineWidth = widest;
    m_form.SendToControl(lbxDatabases, Lb::SetHorizontalExtent, static_cast<std::uintptr_t>(widest), 0);
}
