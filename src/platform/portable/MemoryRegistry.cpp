#include "platform/portable/MemoryRegistry.h"

#include <algorithm>
#include <cstring>

#include "platform/IgnoringCase.h"

namespace {

constexpr long ERROR_BAD_PATHNAME = 161;
constexpr long ERROR_KEY_DELETED = 1018;
constexpr std::uint32_t KEY_CREATE_LINK = 0x0020;
constexpr std::uint32_t DELETE_RIGHT = 0x10000;
constexpr std::uint32_t WRITE_DAC = 0x40000;
constexpr std::uint32_t WRITE_OWNER = 0x80000;
constexpr std::uint32_t WriteRights = Reg::KeySetValue | Reg::KeyCreateSubKey |
                                      KEY_CREATE_LINK | DELETE_RIGHT | WRITE_DAC | WRITE_OWNER;

// A path's key names; empty names (doubled or trailing "\") are skipped, as Windows does.
// A leading "\" is refused.
std::optional<std::vector<std::string>> SplitPath(const std::string& path) {
    if (!path.empty() && path.front() == '\\') return std::nullopt;
    std::vector<std::string> names;
    std::string part;
    for (char c : path) {
        if (c != '\\') {
            part += c;
        } else if (!part.empty()) {
            names.push_back(part);
            part.clear();
        }
    }
    if (!part.empty()) names.push_back(part);
    return names;
}

bool IsString(std::uint32_t type) {
    return type == Reg::Sz || type == Reg::ExpandSz || type == Reg::MultiSz;
}

}  // namespace

struct MemoryRegistry::Node {
    std::string name;
    RegKey root = 0;  // set on the predefined roots only
    Node* parent = nullptr;
    bool deleted = false;
    std::uint64_t written = 0;  // the clock's time at the last change of values or sub-keys
    std::vector<std::shared_ptr<Node>> children;                 // creation order
    std::vector<std::pair<std::string, StoredValue>> values;    // creation order

    std::shared_ptr<Node> Child(const std::string& childName) const {
        for (const auto& c : children)
            if (EqualsIgnoringCase(c->name, childName)) return c;
        return nullptr;
    }
    std::shared_ptr<Node> AddChild(const std::string& childName) {
        auto child = std::make_shared<Node>();
        child->name = childName;
        child->parent = this;
        children.push_back(child);
        return child;
    }
    // A value written again keeps its place and the spelling of its name.
    void Store(const std::string& valueName, std::uint32_t type, const std::uint8_t* data,
               std::uint32_t size) {
        StoredValue stored{type, {}};
        if (data) stored.data.assign(data, data + size);
        if (IsString(type) && size > 0 && stored.data.back() != 0) stored.data.push_back(0);
        if (StoredValue* existing = FindValue(valueName)) *existing = std::move(stored);
        else values.emplace_back(valueName, std::move(stored));
    }
    StoredValue* FindValue(const std::string& valueName) {
        for (auto& [n, v] : values)
            if (EqualsIgnoringCase(n, valueName)) return &v;
        return nullptr;
    }
    // The predefined root above this key and the names below it.
    std::pair<RegKey, std::vector<std::string>> Path() const {
        std::vector<std::string> names;
        const Node* n = this;
        for (; n->parent; n = n->parent) names.insert(names.begin(), n->name);
        return {n->root, names};
    }
};

MemoryRegistry::MemoryRegistry() {
    for (RegKey root : {Reg::ClassesRoot, Reg::CurrentUser, Reg::LocalMachine,
                        Reg::Users}) {
        auto node = std::make_shared<Node>();
        node->root = root;
        m_roots[root] = Handle{node, Reg::KeyAllAccess};
    }
}

MemoryRegistry::~MemoryRegistry() = default;

std::optional<long> MemoryRegistry::Injected(RegOp op) {
    std::optional<long> code;
    for (auto it = m_faults.begin(); it != m_faults.end();) {
        if (it->op == op && --it->remaining == 0) {
            code = it->code;
            it = m_faults.erase(it);
        } else {
            ++it;
        }
    }
    return code;
}

long MemoryRegistry::Resolve(RegKey key, std::uint32_t neededAccess, Handle*& handle) {
    auto& table = m_roots.count(key) ? m_roots : m_handles;
    const auto it = table.find(key);
    if (it == table.end()) return Reg::InvalidHandle;
    handle = &it->second;
    if (handle->node->deleted) return ERROR_KEY_DELETED;
    if ((handle->access & neededAccess) != neededAccess) return Reg::AccessDenied;
    return Reg::Success;
}

long MemoryRegistry::Descend(std::shared_ptr<Node> from, const std::string& path,
                             std::shared_ptr<Node>& found) {
    const auto names = SplitPath(path);
    if (!names) return ERROR_BAD_PATHNAME;
    for (const auto& n : *names)
        if (!(from = from->Child(n))) return Reg::FileNotFound;
    found = std::move(from);
    return Reg::Success;
}

MemoryRegistry::Node* MemoryRegistry::Find(RegKey root, const std::string& path) const {
    const auto it = m_roots.find(root);
    std::shared_ptr<Node> node;
    if (it == m_roots.end() || Descend(it->second.node, path, node) != Reg::Success)
        return nullptr;
    return node.get();
}

bool MemoryRegistry::Denied(const Node& node) const {
    const auto [root, path] = node.Path();
    return Denied(root, path);
}

bool MemoryRegistry::Denied(RegKey root, const std::vector<std::string>& path) const {
    return std::any_of(m_denials.begin(), m_denials.end(), [&](const Denial& d) {
        return d.root == root && d.path.size() <= path.size() &&
               std::equal(d.path.begin(), d.path.end(), path.begin(), EqualsIgnoringCase);
    });
}

RegKey MemoryRegistry::NewHandle(std::shared_ptr<Node> node, std::uint32_t access) {
    const RegKey h = m_nextHandle;
    m_nextHandle += 4;  // never reused, so a closed handle stays invalid
    m_handles[h] = Handle{std::move(node), access};
    return h;
}

long MemoryRegistry::OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t samDesired,
                               RegKey& result) {
    if (auto code = Injected(RegOp::Open)) return *code;
    Handle* parent = nullptr;
    if (long rc = Resolve(key, 0, parent)) return rc;
    std::shared_ptr<Node> node;
    if (long rc = Descend(parent->node, subKey, node)) return rc;
    if ((samDesired & WriteRights) && Denied(*node)) return Reg::AccessDenied;
    result = NewHandle(node, samDesired);
    return Reg::Success;
}

long MemoryRegistry::CreateKeyEx(RegKey key, const std::string& subKey, const std::string&,
                                 std::uint32_t, std::uint32_t samDesired, RegKey& result,
                                 std::uint32_t& disposition) {
    if (auto code = Injected(RegOp::Create)) return *code;
    Handle* parent = nullptr;
    if (long rc = Resolve(key, 0, parent)) return rc;
    const auto names = SplitPath(subKey);
    if (!names) return ERROR_BAD_PATHNAME;
    std::shared_ptr<Node> node = parent->node;
    bool created = false;
    // Each missing key is created in turn, so the ones above a refused key stay created.
    for (const auto& n : *names) {
        if (auto child = node->Child(n)) {
            node = child;
            continue;
        }
        auto [root, path] = node->Path();
        path.push_back(n);
        if (Denied(root, path)) return Reg::AccessDenied;
        node->written = m_clock;
        node = node->AddChild(n);
        node->written = m_clock;
        created = true;
    }
    if ((samDesired & WriteRights) && Denied(*node)) return Reg::AccessDenied;
    result = NewHandle(node, samDesired);
    disposition = created ? Reg::CreatedNewKey : Reg::OpenedExistingKey;
    return Reg::Success;
}

long MemoryRegistry::CloseKey(RegKey key) {
    if (auto code = Injected(RegOp::Close)) return *code;
    if (m_roots.count(key)) return Reg::Success;
    return m_handles.erase(key) ? Reg::Success : Reg::InvalidHandle;
}

long MemoryRegistry::QueryInfoKey(RegKey key, RegKeyInfo& info) {
    if (auto code = Injected(RegOp::QueryInfo)) return *code;
    Handle* h = nullptr;
    if (long rc = Resolve(key, 0, h)) return rc;
    const Node& node = *h->node;
    info = RegKeyInfo{};
    info.subKeys = static_cast<std::uint32_t>(node.children.size());
    info.values = static_cast<std::uint32_t>(node.values.size());
    for (const auto& c : node.children)
        info.maxSubKeyLen = std::max<std::uint32_t>(info.maxSubKeyLen, c->name.size());
    for (const auto& [n, v] : node.values) {
        info.maxValueNameLen = std::max<std::uint32_t>(info.maxValueNameLen, n.size());
        info.maxValueLen = std::max<std::uint32_t>(info.maxValueLen, v.data.size());
    }
    info.lastWriteTime = node.written;
    return Reg::Success;
}

long MemoryRegistry::EnumValue(RegKey key, std::uint32_t index, char* name,
                               std::uint32_t& nameLen, std::uint32_t& type, std::uint8_t* data,
                               std::uint32_t& dataLen) {
    if (auto code = Injected(RegOp::EnumValue)) return *code;
    Handle* h = nullptr;
    if (long rc = Resolve(key, Reg::KeyQueryValue, h)) return rc;
    const auto& values = h->node->values;
    if (index >= values.size()) return Reg::NoMoreItems;
    const auto& [valueName, value] = values[index];
    const auto size = static_cast<std::uint32_t>(value.data.size());

    // The data is checked before the name; a name that does not fit leaves its length as it
    // was and the buffer holding as much of the name as fits.
    long rc = Reg::Success;
    if (data) {
        if (dataLen < size) rc = Reg::MoreData;
        else std::copy(value.data.begin(), value.data.end(), data);
    }
    if (name && rc == Reg::Success) {
        if (nameLen <= valueName.size()) {
            rc = Reg::MoreData;
            if (nameLen > 0) {
                std::memcpy(name, valueName.data(), nameLen - 1);
                name[nameLen - 1] = '\0';
            }
        } else {
            std::memcpy(name, valueName.c_str(), valueName.size() + 1);
            nameLen = static_cast<std::uint32_t>(valueName.size());
        }
    }
    type = value.type;
    dataLen = size;
    return rc;
}

long MemoryRegistry::EnumKeyEx(RegKey key, std::uint32_t index, char* name,
                               std::uint32_t& nameLen, std::uint64_t* lastWriteTime) {
    if (auto code = Injected(RegOp::EnumKey)) return *code;
    Handle* h = nullptr;
    if (long rc = Resolve(key, Reg::KeyEnumerateSubKeys, h)) return rc;
    const auto& children = h->node->children;
    if (index >= children.size()) return Reg::NoMoreItems;
    const std::string& childName = children[index]->name;
    if (nameLen <= childName.size()) return Reg::MoreData;
    std::memcpy(name, childName.c_str(), childName.size() + 1);
    nameLen = static_cast<std::uint32_t>(childName.size());
    if (lastWriteTime) *lastWriteTime = children[index]->written;
    return Reg::Success;
}

long MemoryRegistry::SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                                const std::uint8_t* data, std::uint32_t size) {
    if (auto code = Injected(RegOp::SetValue)) return *code;
    Handle* h = nullptr;
    if (long rc = Resolve(key, Reg::KeySetValue, h)) return rc;
    if (Denied(*h->node)) return Reg::AccessDenied;
    h->node->Store(valueName, type, data, size);
    h->node->written = m_clock;
    return Reg::Success;
}

long MemoryRegistry::DeleteKey(RegKey key, const std::string& subKey) {
    if (auto code = Injected(RegOp::DeleteKey)) return *code;
    Handle* h = nullptr;
    if (long rc = Resolve(key, 0, h)) return rc;
    std::shared_ptr<Node> node;
    if (long rc = Descend(h->node, subKey, node)) return rc;
    if (!node->parent || !node->children.empty() || Denied(*node))
        return Reg::AccessDenied;
    Node* parent = node->parent;
    parent->written = m_clock;
    node->deleted = true;
    node->parent = nullptr;
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    return Reg::Success;
}

long MemoryRegistry::DeleteValue(RegKey key, const std::string& valueName) {
    if (auto code = Injected(RegOp::DeleteValue)) return *code;
    Handle* h = nullptr;
    if (long rc = Resolve(key, Reg::KeySetValue, h)) return rc;
    if (Denied(*h->node)) return Reg::AccessDenied;
    auto& values = h->node->values;
    const auto it = std::find_if(values.begin(), values.end(),
                                 [&](const auto& v) {
                                     return EqualsIgnoringCase(v.first, valueName);
                                 });
    if (it == values.end()) return Reg::FileNotFound;
    values.erase(it);
    h->node->written = m_clock;
    return Reg::Success;
}

long MemoryRegistry::QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* type,
                                  std::uint8_t* data, std::uint32_t* size) {
    if (auto code = Injected(RegOp::QueryValue)) return *code;
    Handle* h = nullptr;
    if (long rc = Resolve(key, Reg::KeyQueryValue, h)) return rc;
    if (data && !size) return Reg::InvalidParameter;
    const StoredValue* value = h->node->FindValue(valueName);
    if (!value) return Reg::FileNotFound;
    const auto needed = static_cast<std::uint32_t>(value->data.size());
    long rc = Reg::Success;
    if (data) {
        if (*size < needed) rc = Reg::MoreData;
        else std::copy(value->data.begin(), value->data.end(), data);
    }
    if (type) *type = value->type;
    if (size) *size = needed;
    return rc;
}

void MemoryRegistry::FailCall(RegOp op, int nth, long code) {
    m_faults.push_back(Fault{op, nth, code});
}

void MemoryRegistry::DenyWriteBelow(RegKey root, const std::string& path) {
    m_denials.push_back(Denial{root, SplitPath(path).value_or(std::vector<std::string>{})});
}

void MemoryRegistry::PutValue(RegKey root, const std::string& path, const std::string& name,
                              std::uint32_t type, const std::vector<std::uint8_t>& data) {
    std::shared_ptr<Node> node = m_roots.at(root).node;
    for (const auto& n : SplitPath(path).value_or(std::vector<std::string>{})) {
        auto child = node->Child(n);
        if (!child) {
            node->written = m_clock;
            child = node->AddChild(n);
        }
        node = child;
    }
    node->Store(name, type, data.data(), static_cast<std::uint32_t>(data.size()));
    node->written = m_clock;
}

void MemoryRegistry::PutValue(RegKey root, const std::string& path, const std::string& name,
                              std::uint32_t type, const std::string& data) {
    PutValue(root, path, name, type, std::vector<std::uint8_t>(data.begin(), data.end()));
}

bool MemoryRegistry::KeyExists(RegKey root, const std::string& path) const {
    return Find(root, path) != nullptr;
}

std::vector<std::string> MemoryRegistry::SubKeys(RegKey root, const std::string& path) const {
    std::vector<std::string> names;
    if (const Node* node = Find(root, path))
        for (const auto& c : node->children) names.push_back(c->name);
    return names;
}

std::vector<std::string> MemoryRegistry::ValueNames(RegKey root, const std::string& path) const {
    std::vector<std::string> names;
    if (const Node* node = Find(root, path))
        for (const auto& [n, v] : node->values) names.push_back(n);
    return names;
}

std::optional<StoredValue> MemoryRegistry::Value(RegKey root, const std::string& path,
                                                 const std::string& name) const {
    Node* node = Find(root, path);
    if (!node) return std::nullopt;
    if (const StoredValue* v = node->FindValue(name)) return *v;
    return std::nullopt;
}

int MemoryRegistry::OpenHandles() const { return static_cast<int>(m_handles.size()); }

std::uint64_t MemoryRegistry::Now() { return m_clock; }
