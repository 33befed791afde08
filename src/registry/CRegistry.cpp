#include "registry/CRegistry.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/AppError.h"
#include "platform/OwnedRegKey.h"
#include "platform/RegValue.h"
#include "registry/ValueEncoding.h"

namespace {

// Query and set values, create and enumerate sub-keys, notify, create link.
constexpr std::uint32_t CreateRights = 0x3F;
const char* const DefaultName = "<DEFAULT>";

AppError UnableToOpenKey() {
    return AppError(RegistryError::UnableToOpenKey, "GetKeyInfo", "Unable to open Key");
}

}  // namespace

CRegistry::CRegistry(IRegistry& registry, IMessageBox& messageBox, IEnvironment& environment)
    : m_registry(registry), m_messageBox(messageBox), m_environment(environment),
      m_hKey(registry) {}

long CRegistry::Track(long status) {
    if (status != Reg::Success) m_lastStatus = status;
    return status;
}

void CRegistry::ShowMessage(const std::string& text, const std::string& title) const {
    if (m_holdingMessages)
        m_heldMessages.push_back({text, title});
    else
        m_messageBox.MsgBox(text, Mb::OkOnly, title);
}

void CRegistry::ShowHeldMessages() {
    m_holdingMessages = false;
    for (const HeldMessage& message : std::exchange(m_heldMessages, {}))
        ShowMessage(message.text, message.title);
}

void CRegistry::CloseKey() { m_hKey.Close(); }

std::int16_t CRegistry::CreateKey() {
    CloseKey();  // Create calls this directly: never lose a handle still held
    RegKey h = 0;
    std::uint32_t disposition = 0;
    const long rc = Track(m_registry.CreateKeyEx(m_root, m_key, "1", Reg::OptionNonVolatile,
                                                 CreateRights, h, disposition));
    if (rc == Reg::Success) {
        m_hKey.Reset(h);
        return static_cast<std::int16_t>(disposition);
    }
    ShowMessage(rc == Reg::BadKey ? "Cannot Open Parent Key" : "Unknown error");
    return 0;
}

bool CRegistry::OpenKey(std::uint32_t rights) {
    CloseKey();
    if (m_key.empty() || m_root == 0) return false;
    if (m_autoCreate) {
        const std::int16_t d = CreateKey();  // asks for its own rights
        return d == Reg::CreatedNewKey || d == Reg::OpenedExistingKey;
    }
    return Track(m_hKey.Open(m_root, m_key, rights)) == Reg::Success;
}

void CRegistry::GetKeyInfo() {
    m_loaded = false;
    CloseKey();
    if (m_autoCreate) {
        if (CreateKey() == 0) throw UnableToOpenKey();
    } else {
        if (Track(m_hKey.Open(m_root, m_key, m_access)) != Reg::Success) throw UnableToOpenKey();
    }
    // From here a failure leaves the key open, the values read so far cached and ValueCount
    // as it was.
    std::uint64_t written = 0;
    try {
        RegKeyInfo info;
        const bool counted = m_registry.QueryInfoKey(m_hKey.Get(), info) == Reg::Success;
        if (!counted) info = RegKeyInfo{};
        written = info.lastWriteTime;
        while (m_Values.Count() > 0) m_Values.Remove(1);
        ValueBuffers buffers(info.maxValueNameLen, info.maxValueLen);
        for (std::uint32_t i = 0;;) {
            // With the count known, the call that would report the end is not made.
            const long r = counted && i == info.values ? Reg::NoMoreItems : LoadValue(i, buffers);
            ++i;
            if (r != Reg::Success) {
                // The end of the enumeration is counted too.
                if (i > static_cast<std::uint32_t>(std::numeric_limits<std::int16_t>::max()))
                    throw RuntimeError::Make(RuntimeError::Overflow);
                m_valueCount = static_cast<std::int16_t>(i);
                break;
            }
        }
    } catch (const AppError&) {
        throw UnableToOpenKey();
    }
    CloseKey();
    m_loaded = true;
    m_lastWriteTime = written;
}

std::optional<RegKeyInfo> CRegistry::KeyInformation(const std::string& path) {
    OwnedRegKey key(m_registry);
    RegKeyInfo info;
    if (key.Open(m_root, path, m_access) != Reg::Success ||
        m_registry.QueryInfoKey(key.Get(), info) != Reg::Success)
        return std::nullopt;
    return info;
}

std::optional<std::vector<CRegistry::SubKeyTime>> CRegistry::SubKeyTimes(const std::string& path) {
    OwnedRegKey key(m_registry);
    if (key.Open(m_root, path, m_access) != Reg::Success) return std::nullopt;
    RegKeyInfo before;
    if (m_registry.QueryInfoKey(key.Get(), before) != Reg::Success) return std::nullopt;
    std::vector<SubKeyTime> keys;
    keys.reserve(before.subKeys);
    std::string name(before.maxSubKeyLen + 1, '\0');
    for (std::uint32_t i = 0; i < before.subKeys; ++i) {
        std::uint32_t nameLen = before.maxSubKeyLen + 1;
        std::uint64_t written = 0;
        if (m_registry.EnumKeyEx(key.Get(), i, name.data(), nameLen, &written) != Reg::Success)
            return std::nullopt;
        keys.push_back({name.substr(0, nameLen), written});
    }
    // Keys that came or went meanwhile moved the others' places, and change the key's time.
    RegKeyInfo after;
    if (m_registry.QueryInfoKey(key.Get(), after) != Reg::Success ||
        after.subKeys != before.subKeys || after.lastWriteTime != before.lastWriteTime)
        return std::nullopt;
    return keys;
}

CRegistry::ValueBuffers::ValueBuffers(std::uint32_t maxName, std::uint32_t maxData)
    : maxName(maxName), maxData(maxData), name(maxName + 1, '\0'),
      data(std::max<std::size_t>(maxData + 1, sizeof(std::int32_t)) + 1, 0) {}

long CRegistry::LoadValue(std::uint32_t i, ValueBuffers& buffers) {
    // One read with room for the longest name and data the key reported. Where that is not
    // enough (the key changed, or its text takes more bytes in this code page than the
    // reported size), or the read fails, the value is read again the long way.
    std::fill(buffers.data.begin(), buffers.data.end(), 0);
    std::uint32_t nameLen = buffers.maxName + 1, type = Reg::None, size = buffers.maxData + 1;
    const long r = m_registry.EnumValue(m_hKey.Get(), i, buffers.name.data(), nameLen, type,
                                        buffers.data.data(), size);
    if (r != Reg::Success) return LoadValueByParts(i, buffers.maxName, buffers.maxData);
    AddValue(r, type, buffers.name, nameLen, buffers.data, size);
    return r;
}

long CRegistry::LoadValueByParts(std::uint32_t i, std::uint32_t maxName, std::uint32_t maxData) {
    const std::uint32_t nameCap = maxName + 1;
    std::uint32_t dataCap = maxData + 1;
    std::string name(nameCap, '\0');
    RegBytes probe(dataCap + 1, 0);

    // With no room for the name the call only reports the value's type and data size.
    std::uint32_t type = Reg::None, noName = 0;
    if (m_registry.EnumValue(m_hKey.Get(), i, name.data(), noName, type, probe.data(), dataCap) ==
        Reg::NoMoreItems)
        return Reg::NoMoreItems;

    // Then the value itself, into room for exactly the size reported.
    std::uint32_t nameLen = nameCap, readType = type;
    RegBytes data(std::max<std::size_t>({dataCap, maxData + 1, sizeof(std::int32_t)}) + 1, 0);
    const long r =
        m_registry.EnumValue(m_hKey.Get(), i, name.data(), nameLen, readType, data.data(), dataCap);
    AddValue(r, type, name, nameLen, data, dataCap);
    return r;
}

void CRegistry::AddValue(long r, std::uint32_t type, std::string name, std::uint32_t nameLen,
                         const RegBytes& buffer, std::uint32_t size) {
    // The first n bytes of the buffer, zero beyond what it holds (a failed read may report
    // more than it had room for).
    auto first = [&](std::size_t n) {
        RegBytes b(n, 0);
        std::copy_n(buffer.begin(), std::min(n, buffer.size()), b.begin());
        return b;
    };
    const std::uint8_t* data = buffer.data();
    RegData value;
    switch (type) {
    case Reg::Dword: {
        std::int32_t n = 0;
        std::memcpy(&n, data, sizeof n);
        value = n;
        break;
    }
    case Reg::Binary:
        value = first(std::size_t{size} + 1);
        break;
    case Reg::MultiSz:
        // every character, with the NULs that separate and end the texts
        value = TextOfValue(type, reinterpret_cast<const char*>(data),
                            std::min<std::size_t>(size, buffer.size()));
        break;
    case Reg::Sz:
    case Reg::ExpandSz: {
        if (r == Reg::Success && nameLen == 0) {
            name = DefaultName;
            nameLen = static_cast<std::uint32_t>(name.size());
        }
        value = TextOfValue(type, reinterpret_cast<const char*>(data),
                            std::min<std::size_t>(size, buffer.size()));
        break;
    }
    default:
        // Another type: its bytes, of which the record keeps the first 512, with one element
        // more that the record drops.
        value = first(std::size_t{std::min<std::uint32_t>(size, 512)} + 1);
        break;
    }
    const std::string valueName = name.substr(0, std::min<std::size_t>(nameLen, name.size()));
    // A type number beyond 16 bits does not fit a record: such a value is counted only.
    if (type <= static_cast<std::uint32_t>(std::numeric_limits<std::int16_t>::max()))
        m_Values.Add(valueName, valueName, static_cast<std::int32_t>(type), value);
}

void CRegistry::SetKey(const std::string& path) {
    m_key = path;
    try {
        GetKeyInfo();
    } catch (const AppError&) {
        // The cache keeps describing the key loaded before.
    }
}

void CRegistry::SetRoot(RegKey root) {
    m_root = root;
    (void)OpenKey(Reg::KeyReadWrite);
}

void CRegistry::SetValueCount(std::int16_t) {
    throw AppError(RegistryError::LetNotAvailable, "CRegistry.Let ValueCount",
                   "The Let Property is not available");
}

std::string CRegistry::GetName(int position) const { return m_Values.Item(position).Name; }

std::string CRegistry::GetValue(const ValueRequest& request) const {
    try {
        const clsRegKeyData& rec = m_Values.Item(request);
        switch (rec.DataType()) {
        case Reg::Sz:
        case Reg::ExpandSz:
        case Reg::MultiSz: return rec.StringValue();
        case Reg::Dword: return std::to_string(rec.LongValue());
        default: return {};
        }
    } catch (const AppError& e) {
        ShowMessage(e.Description(), e.Source());
        return {};
    }
}

bool CRegistry::SetValue(const ValueRequest& valueName, const RegData& value,
                         std::int16_t regType) {
    const auto* position = std::get_if<int>(&valueName);
    const std::string name = position ? GetName(*position) : std::get<std::string>(valueName);
    m_lastStatus = 0;
    const std::optional<EncodedValue> encoded = EncodeValue(value, regType);
    bool result = false;
    if (encoded && OpenKey(Reg::KeyWrite)) {
        result = true;
        const auto* data = reinterpret_cast<const std::uint8_t*>(encoded->data.c_str());
        if (Track(m_registry.SetValueEx(m_hKey.Get(), name, encoded->type, data,
                                        static_cast<std::uint32_t>(encoded->data.size()))) !=
            Reg::Success) {
            ShowMessage("Darn!!  Couldn't write new value.");
            result = false;
        }
    }
    CloseKey();
    GetKeyInfo();
    return result;
}

bool CRegistry::Create(const std::string& subKey) {
    return CreateWithValue(subKey, std::nullopt, "");
}

bool CRegistry::Create(const std::string& subKey, const std::string& valueName,
                       const std::string& value) {
    return CreateWithValue(subKey, valueName, value);
}

bool CRegistry::CreateWithValue(const std::string& subKey,
                                const std::optional<std::string>& valueName,
                                const std::string& value) {
    m_lastStatus = 0;
    bool created = false;
    try {
        // A plain assignment: the cache still describes the key loaded before.
        if (m_key != subKey) m_key += "\\" + subKey;
        if (CreateKey() == 0) {
            CloseKey();
            return false;
        }
        created = true;
        if (valueName && !SetValue(*valueName, value)) ShowMessage("Could not set value");
        CloseKey();
        return true;
    } catch (const AppError&) {
        return created;
    }
}

void CRegistry::DeleteKey(const std::string& subKey) { (void)DeleteKeyTree(m_key, subKey); }

long CRegistry::DeleteKeyTree(const std::string& parent, const std::string& sub) {
    const std::string path = parent + "\\" + sub;
    OwnedRegKey key(m_registry);
    if (key.Open(m_root, path, CreateRights) != Reg::Success) return -1;
    long status = -1;
    std::string lastTried;
    // Index 0 every time: each pass removes the sub-key it found.
    for (;;) {
        char name[255] = {};
        std::uint32_t nameLen = sizeof name;
        const long r = m_registry.EnumKeyEx(key.Get(), 0, name, nameLen, nullptr);
        if (r == Reg::NoMoreItems) {
            // The key's own handle is closed before its parent is opened to delete it.
            status = key.Open(m_root, parent, CreateRights);
            if (status == Reg::Success) status = m_registry.DeleteKey(key.Get(), sub);
            break;
        }
        if (r != Reg::Success) {
            status = r;
            break;
        }
        const std::string child(name, std::min<std::size_t>(nameLen, sizeof name));
        // A sub-key that could not be deleted comes back at index 0: stop with its failure
        // rather than trying it for ever.
        if (child == lastTried) break;
        lastTried = child;
        status = DeleteKeyTree(path, child);
    }
    return status;
}

bool CRegistry::DeleteValue(const std::string& valueName) {
    m_lastStatus = 0;
    bool result = false;
    try {
        (void)OpenKey(Reg::KeyReadWrite);
        result = m_hKey && Track(m_registry.DeleteValue(m_hKey.Get(), valueName)) == Reg::Success;
        CloseKey();
        GetKeyInfo();
    } catch (const AppError&) {
        return false;
    }
    return result;
}

void CRegistry::GetMultiStrValue(const ValueRequest& request, std::vector<std::string>& texts) const {
    const clsRegKeyData* rec = nullptr;
    try {
        rec = &m_Values.Item(request);
    } catch (const AppError&) {
        return;
    }
    if (rec->DataType() != Reg::MultiSz)
        throw AppError(RegistryError::NotMultiString, "CRegistry",
                       "The value you tried to retrive was nit a MultiSrting type");
    try {
        const std::int16_t count = rec->GetMultiStringCount();
        if (count < 1) return;  // an array of no texts cannot be made: texts stays as it was
        texts.assign(static_cast<std::size_t>(count), std::string());
        rec->GetDataMultiStr(texts);
    } catch (const AppError&) {
        // Ends quietly, with the texts stored so far.
    }
}

std::int32_t CRegistry::GetLongValue(const ValueRequest& request) const {
    const clsRegKeyData& rec = m_Values.Item(request);
    return rec.DataType() == Reg::Dword || rec.DataType() == Reg::DwordBigEndian
               ? rec.GetDataLong()
               : 0;
}

std::optional<std::string> CRegistry::GetTextValue(const ValueRequest& request) const {
    const clsRegKeyData& rec = m_Values.Item(request);
    switch (rec.DataType()) {
    case Reg::Sz:
    case Reg::ExpandSz:
    case Reg::MultiSz: return rec.GetDataStr();
    default: return std::nullopt;
    }
}

std::string CRegistry::GetExpandedValue(const ValueRequest& request) const {
    try {
        const std::string t = m_Values.Item(request).GetDataStr();
        const std::uint32_t n = m_environment.ExpandVariables(t, nullptr, 0);
        std::string buffer(n + 1, '\0');
        (void)m_environment.ExpandVariables(t, buffer.data(), n + 1);
        return buffer.substr(0, buffer.find('\0'));
    } catch (const AppError&) {
        return {};
    }
}

std::int16_t CRegistry::GetValueType(const ValueRequest& request) const {
    try {
        return m_Values.Item(request).DataType();
    } catch (const AppError& e) {
        ShowMessage(e.Description(), e.Source());
        return 0;
    }
}
