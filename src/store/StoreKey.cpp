#include "store/StoreKey.h"

#include <optional>

#include "platform/AppError.h"
#include "platform/Registry.h"
#include "platform/UiText.h"
#include "registry/CRegistry.h"
#include "store/EntryPair.h"
#include "store/StoreError.h"
#include "store/StoreLayout.h"

using StoreLayout::DescriptionValue;
using StoreLayout::PathValue;

namespace {

// A value of the current key as the cache holds it, to be put back if a change fails.
KeptValue Keep(const CRegistry& reg, const std::string& name) {
    KeptValue kept;
    try {
        kept.text = reg.GetTextValue(name);
        kept.present = true;
    } catch (const AppError&) {
        // Not in the key: putting it back means removing it again.
    }
    return kept;
}

// The current key, written through the key object: each write reloads its cache.
class CurrentEntryKey : public EntryPairKey {
public:
    explicit CurrentEntryKey(CRegistry& reg) : m_reg(reg) {}
    long WriteText(const std::string& name, const std::string& text, std::uint32_t type) override {
        return m_reg.SetValue(name, text, static_cast<std::int16_t>(type)) ? 0 : FailedStatus();
    }
    long DeleteValue(const std::string& name) override {
        return m_reg.DeleteValue(name) ? 0 : FailedStatus();
    }

private:
    // A write can fail before any registry call does (the key cannot be opened for it).
    long FailedStatus() const { return m_reg.LastStatus() != 0 ? m_reg.LastStatus() : -1; }
    CRegistry& m_reg;
};

// A refusal for want of rights says what the user needs.
std::string WithRightsSentence(unsigned description, bool deniedRights) {
    std::string text = UiText(description);
    if (deniedRights) text += " " + UiText(IDS_STORE_NEEDS_RIGHTS);
    return text;
}

}  // namespace

StoreKey::StoreKey(CRegistry& reg) : m_reg(reg) {
    m_reg.SetRoot(Reg::LocalMachine);
    m_reg.SetAutoCreate(false);
    m_reg.SetAccess(Reg::KeyRead);
}

StoreKey::Load StoreKey::Open(const std::string& path) {
    m_reg.SetKey(path);
    if (m_reg.LastLoadSucceeded()) return Load::Loaded;
    switch (m_reg.LastStatus()) {
    case Reg::FileNotFound: return Load::Missing;
    case Reg::AccessDenied: return Load::Refused;
    default: return Load::Failed;
    }
}

void StoreKey::OpenForChange(const std::string& path) {
    if (Open(path) != Load::Loaded) RaiseNotRead();
}

void StoreKey::Write(const std::string& name, const std::string& value) {
    if (!m_reg.SetValue(name, value)) RaiseNotSavedForLastWrite();
}

void StoreKey::Create(const std::string& name) {
    if (!m_reg.Create(name)) RaiseNotSavedForLastWrite();
}

void StoreKey::WriteEntry(const std::string& path, const std::string& description) {
    // A key that could not be loaded has no old pair to fall back on.
    std::optional<KeptValue> oldPath, oldDescription;
    if (m_reg.LastLoadSucceeded()) {
        oldPath = Keep(m_reg, PathValue);
        oldDescription = Keep(m_reg, DescriptionValue);
    }
    CurrentEntryKey key(m_reg);
    const EntryPair pair{path, 0, description, 0};
    if (const long rc = WriteEntryPair(key, pair, oldPath ? &*oldPath : nullptr,
                                       oldDescription ? &*oldDescription : nullptr))
        RaiseNotSaved(rc == Reg::AccessDenied);
}

void StoreKey::Remove(const std::string& name) { m_reg.DeleteKey(name); }

void StoreKey::AskForChangeRights() { m_reg.SetAccess(Reg::KeyReadWrite); }

std::string StoreKey::StoredText(const std::string& name) const {
    std::optional<std::string> text;
    try {
        text = m_reg.GetTextValue(name);
    } catch (const AppError&) {
    }
    if (!text) RaiseNotRead();
    return *text;
}

bool StoreKey::Has(const std::string& name) const { return Keep(m_reg, name).present; }

std::string StoreKey::ListTextOrMessage(const std::string& name) const {
    return m_reg.GetValue(name);
}

std::string StoreKey::ListTextOrEmpty(const std::string& name) const {
    std::optional<std::string> text;
    try {
        text = m_reg.GetTextValue(name);
    } catch (const AppError&) {
        return {};
    }
    if (text) return *text;
    return m_reg.GetValueType(name) == Reg::Dword ? std::to_string(m_reg.GetLongValue(name))
                                                   : std::string();
}

int StoreKey::ValueCount() const { return m_reg.ValueCount(); }

std::uint64_t StoreKey::LastWriteTime() const { return m_reg.LastWriteTime(); }

std::uint32_t StoreKey::Type(const std::string& name) const {
    return static_cast<std::uint32_t>(m_reg.GetValueType(name));
}

void StoreKey::RaiseNotRead() {
    throw AppError(StoreError::NotRead, "EntryStore", UiText(IDS_STORE_NOT_READ));
}

void StoreKey::RaiseNotSaved(bool deniedRights) {
    throw AppError(StoreError::NotSaved, "EntryStore",
                   WithRightsSentence(IDS_STORE_NOT_SAVED, deniedRights));
}

void StoreKey::RaiseDeletedInPart(bool deniedRights) {
    throw AppError(StoreError::DeletedInPart, "EntryStore",
                   WithRightsSentence(IDS_STORE_DELETED_IN_PART, deniedRights));
}

void StoreKey::RaiseNotSavedForLastWrite() const {
    RaiseNotSaved(m_reg.LastStatus() == Reg::AccessDenied);
}
