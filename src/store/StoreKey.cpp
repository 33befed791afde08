#include "store/StoreKey.h"

#include <optional>

#include "platform/AppError.h"
#include "platform/Registry.h"
#include "registry/CRegistry.h"
#include "store/StoreError.h"

namespace {

// A value of the current key as the cache holds it, to be put back if a change fails.
struct KeptValue {
    std::string name;
    bool present = false;
    std::optional<std::string> text;  // none for a value that is not text
};

KeptValue Keep(const CRegistry& reg, const std::string& name) {
    KeptValue kept{name, false, std::nullopt};
    try {
        kept.text = reg.GetTextValue(name);
        kept.present = true;
    } catch (const AppError&) {
        // Not in the key: putting it back means removing it again.
    }
    return kept;
}

// Best effort: the change has already failed, and that failure is the one reported.
void PutBack(CRegistry& reg, const KeptValue& kept) {
    try {
        if (!kept.present)
            static_cast<void>(reg.DeleteValue(kept.name));
        else if (kept.text)
            static_cast<void>(reg.SetValue(kept.name, *kept.text));
    } catch (const AppError&) {
    }
}

// A refusal for want of rights says what the user needs.
std::string WithRightsSentence(std::string description, bool deniedRights) {
    if (deniedRights)
        description += " Changing the list needs administrator rights on this computer.";
    return description;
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
    const bool loaded = m_reg.LastLoadSucceeded();
    const KeptValue oldPath = Keep(m_reg, "Name");
    const KeptValue oldDescription = Keep(m_reg, "Desc");
    bool pathRefused = false;
    try {
        if (!m_reg.SetValue("Name", path))
            pathRefused = true;
        else if (m_reg.SetValue("Desc", description))
            return;
    } catch (const AppError&) {
        // A write that raised may or may not have reached the key: put both values back.
        if (loaded) {
            PutBack(m_reg, oldPath);
            PutBack(m_reg, oldDescription);
        }
        throw;
    }
    const bool deniedRights = m_reg.LastStatus() == Reg::AccessDenied;
    if (loaded && !pathRefused) PutBack(m_reg, oldPath);
    RaiseNotSaved(deniedRights);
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

std::string StoreKey::Shown(const std::string& name) const { return m_reg.GetValue(name); }

std::string StoreKey::Quiet(const std::string& name) const {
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

void StoreKey::RaiseNotRead() {
    throw AppError(StoreError::NotRead, "EntryStore",
                   "The list could not be read from the registry, so it was not changed.");
}

void StoreKey::RaiseNotSaved(bool deniedRights) {
    throw AppError(StoreError::NotSaved, "EntryStore",
                   WithRightsSentence("The change could not be saved in the registry.", deniedRights));
}

void StoreKey::RaiseDeletedInPart(bool deniedRights) {
    throw AppError(StoreError::DeletedInPart, "EntryStore",
                   WithRightsSentence("The entry was deleted, but the list could not be saved in "
                                      "full: one entry now shows twice. Deleting one of the two "
                                      "finishes the change.",
                                      deniedRights));
}

void StoreKey::RaiseNotSavedForLastWrite() const {
    RaiseNotSaved(m_reg.LastStatus() == Reg::AccessDenied);
}
