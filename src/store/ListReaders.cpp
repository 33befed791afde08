// The store's readers for a thread of their own (ListReader.h).
#include <memory>
#include <utility>

#include "platform/MessageBox.h"
#include "registry/CRegistry.h"
#include "store/EntryStore.h"
#include "store/ListRead.h"
#include "store/ListReader.h"

namespace {

// The key object's boxes, kept instead of shown: the reader's thread waits for nobody.
class HeldBoxes : public IMessageBox {
public:
    int MsgBox(const std::string& text, unsigned style, const std::string& title) override {
        m_boxes.push_back({text, style, title});
        return Mb::IdOk;
    }
    std::vector<HeldBox> Take() { return std::exchange(m_boxes, {}); }

private:
    std::vector<HeldBox> m_boxes;
};

// The first part is a window's worth, to be on the screen soon; the later ones are larger, so
// that the screen is updated a few times a second, each part measured and shown by the window's
// thread in a few milliseconds.
constexpr int FirstPartEntries = 64;
constexpr int PartEntries = 512;

// The read of ReadStoredList in parts, its boxes held.
class FillReader : public ListReader {
public:
    FillReader(IRegistry& registry, IEnvironment& environment)
        : m_reg(registry, m_boxes, environment), m_read(m_reg, ListReading::WithMessages) {}

    ListPart Next() override {
        ListPart part;
        try {
            if (!m_begun) {
                m_begun = true;
                m_found = m_read.Begin();
            }
            const int most = m_parts++ == 0 ? FirstPartEntries : PartEntries;
            EntryTexts entry;
            EntryStamp stamp;
            for (int i = 0; i < most && m_read.ReadNext(entry, stamp); ++i) {
                part.entries.push_back(std::move(entry));
                part.stamps.push_back(stamp);
            }
            part.last = m_read.Left() <= 0;
        } catch (...) {
            part.failure = std::current_exception();
            part.last = true;
        }
        part.found = m_found;
        part.boxes = m_boxes.Take();
        return part;
    }

private:
    HeldBoxes m_boxes;
    CRegistry m_reg;
    StepwiseListRead m_read;
    bool m_begun = false;
    bool m_found = false;
    int m_parts = 0;
};

// The quiet read for a refresh, at the cost of what changed since a list read before, in one
// part: a fresh key object finds a store removed elsewhere missing.
class RefreshReader : public ListReader {
public:
    RefreshReader(IRegistry& registry, IEnvironment& environment, const KnownList* known)
        : m_reg(registry, m_boxes, environment), m_hasKnown(known != nullptr) {
        if (known) {
            m_entries = known->entries;
            m_stamps = known->stamps;
        }
    }

    ListPart Next() override {
        ListPart part;
        part.last = true;
        try {
            const KnownList known{m_entries, m_stamps};
            StoredList list = m_hasKnown ? ReadChangedList(m_reg, ListReading::Silently, known)
                                         : ReadStoredList(m_reg, ListReading::Silently);
            part.entries = std::move(list.entries);
            part.stamps = std::move(list.stamps);
            part.found = list.found;
            part.failure = list.failure;
        } catch (...) {
            part.failure = std::current_exception();
        }
        return part;
    }

private:
    HeldBoxes m_boxes;  // a quiet read asks for none
    CRegistry m_reg;
    const bool m_hasKnown;
    std::vector<EntryTexts> m_entries;
    std::vector<EntryStamp> m_stamps;
};

}  // namespace

std::unique_ptr<ListReader> EntryStore::FillReader() {
    return std::make_unique<::FillReader>(m_platformRegistry, m_environment);
}

std::unique_ptr<ListReader> EntryStore::RefreshReader(const KnownList* known) {
    return std::make_unique<::RefreshReader>(m_platformRegistry, m_environment, known);
}
