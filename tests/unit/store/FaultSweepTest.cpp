// Every store operation, failed at each registry call it makes in turn (the first, the second,
// ... up to the last), with a refusal (5) and with a failure of the registry itself (1016).
// After each failure the store must be as before, as after, or in the partial state the
// operation documents; no entry but the deleted one may be lost or changed, every entry key must
// hold one entry's path and description, the user must have been shown an error that tells the
// state truly, no box may have come up while the store's lock was held, and the list a new
// registry object reads must be the one the registry holds. Deletes on a list holding an entry
// that cannot be moved as it is (left so by another tool) must change nothing at all. The table
// of outcomes is printed in the test log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "platform/AppError.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "store/EntryStore.h"
#include "support/LockFreeBoxes.h"
#include "support/RegistryData.h"
#include "support/TestApp.h"

namespace {

using Entry = std::pair<std::string, std::string>;  // description, path
using Entries = std::vector<Entry>;

const std::string StoreKey = "SOFTWARE\\Torvane";
const std::string AppInfoKey = StoreKey + "\\AppInfo";
const std::string FilePathsKey = StoreKey + "\\FilePaths";

const char* OpName(RegOp op) {
    switch (op) {
    case RegOp::Open: return "Open";
    case RegOp::Create: return "Create";
    case RegOp::Close: return "Close";
    case RegOp::QueryInfo: return "QueryInfo";
    case RegOp::EnumValue: return "EnumValue";
    case RegOp::EnumKey: return "EnumKey";
    case RegOp::SetValue: return "SetValue";
    case RegOp::DeleteKey: return "DeleteKey";
    case RegOp::DeleteValue: return "DeleteValue";
    case RegOp::QueryValue: return "QueryValue";
    }
    return "?";
}

// Passes every call to the stand-in and notes which call it was.
class CallLog : public IRegistry {
public:
    explicit CallLog(MemoryRegistry& inner) : m_inner(inner) {}
    std::vector<RegOp> calls;

    long OpenKeyEx(RegKey key, const std::string& subKey, std::uint32_t sam, RegKey& result) override {
        calls.push_back(RegOp::Open);
        return m_inner.OpenKeyEx(key, subKey, sam, result);
    }
    long CreateKeyEx(RegKey key, const std::string& subKey, const std::string& keyClass,
                     std::uint32_t options, std::uint32_t sam, RegKey& result,
                     std::uint32_t& disposition) override {
        calls.push_back(RegOp::Create);
        return m_inner.CreateKeyEx(key, subKey, keyClass, options, sam, result, disposition);
    }
    long CloseKey(RegKey key) override {
        calls.push_back(RegOp::Close);
        return m_inner.CloseKey(key);
    }
    long QueryInfoKey(RegKey key, RegKeyInfo& info) override {
        calls.push_back(RegOp::QueryInfo);
        return m_inner.QueryInfoKey(key, info);
    }
    long EnumValue(RegKey key, std::uint32_t index, char* name, std::uint32_t& nameLen,
                   std::uint32_t& type, std::uint8_t* data, std::uint32_t& dataLen) override {
        calls.push_back(RegOp::EnumValue);
        return m_inner.EnumValue(key, index, name, nameLen, type, data, dataLen);
    }
    long EnumKeyEx(RegKey key, std::uint32_t index, char* name, std::uint32_t& nameLen,
                   std::uint64_t* lastWriteTime) override {
        calls.push_back(RegOp::EnumKey);
        return m_inner.EnumKeyEx(key, index, name, nameLen, lastWriteTime);
    }
    long SetValueEx(RegKey key, const std::string& valueName, std::uint32_t type,
                    const std::uint8_t* data, std::uint32_t size) override {
        calls.push_back(RegOp::SetValue);
        return m_inner.SetValueEx(key, valueName, type, data, size);
    }
    long DeleteKey(RegKey key, const std::string& subKey) override {
        calls.push_back(RegOp::DeleteKey);
        return m_inner.DeleteKey(key, subKey);
    }
    long DeleteValue(RegKey key, const std::string& valueName) override {
        calls.push_back(RegOp::DeleteValue);
        return m_inner.DeleteValue(key, valueName);
    }
    long QueryValueEx(RegKey key, const std::string& valueName, std::uint32_t* type,
                      std::uint8_t* data, std::uint32_t* size) override {
        calls.push_back(RegOp::QueryValue);
        return m_inner.QueryValueEx(key, valueName, type, data, size);
    }
    std::uint64_t Now() override { return m_inner.Now(); }

private:
    MemoryRegistry& m_inner;
};

// Every key below SOFTWARE\Torvane with its values, read past the registry calls so that no
// injected failure can reach it.
using Tree = std::map<std::string, std::map<std::string, std::pair<std::uint32_t, std::vector<std::uint8_t>>>>;

void Dump(const MemoryRegistry& memory, const std::string& path, Tree& tree) {
    auto& values = tree[path];
    for (const auto& name : memory.ValueNames(Reg::LocalMachine, path)) {
        const auto v = memory.Value(Reg::LocalMachine, path, name);
        values[name] = {v->type, v->data};
    }
    for (const auto& sub : memory.SubKeys(Reg::LocalMachine, path)) Dump(memory, path + "\\" + sub, tree);
}

Tree Snapshot(const MemoryRegistry& memory) {
    Tree tree;
    if (memory.KeyExists(Reg::LocalMachine, StoreKey)) Dump(memory, StoreKey, tree);
    return tree;
}

// The tree without the entry keys past the count, which no reader of the list looks at and the
// next AddEntry writes over.
Tree WithoutStaleKeys(Tree tree, int count) {
    for (auto it = tree.begin(); it != tree.end();) {
        const std::string prefix = FilePathsKey + "\\mdb";
        const bool stale = it->first.rfind(prefix, 0) == 0 &&
                           std::stoi(it->first.substr(prefix.size())) >= count;
        it = stale ? tree.erase(it) : std::next(it);
    }
    return tree;
}

std::optional<std::string> Text(const MemoryRegistry& memory, const std::string& path,
                                const std::string& name) {
    const auto v = memory.Value(Reg::LocalMachine, path, name);
    if (!v) return std::nullopt;
    std::string text(v->data.begin(), v->data.end());
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// The store as another tool sees it.
struct StoreView {
    bool exists = false;
    std::optional<int> count;                       // mdbCount, when it is a number
    std::map<int, std::optional<Entry>> keys;       // every mdb<i> key: its pair, if it has both
    Entries Listed() const {
        Entries listed;
        for (int i = 0; count && i < *count; ++i) {
            const auto it = keys.find(i);
            listed.push_back(it != keys.end() && it->second ? *it->second : Entry{"<missing>", "<missing>"});
        }
        return listed;
    }
};

StoreView View(const MemoryRegistry& memory) {
    StoreView view;
    view.exists = memory.KeyExists(Reg::LocalMachine, StoreKey);
    if (const auto text = Text(memory, AppInfoKey, "mdbCount")) {
        try {
            view.count = std::stoi(*text);
        } catch (const std::exception&) {
        }
    }
    for (const auto& sub : memory.SubKeys(Reg::LocalMachine, FilePathsKey)) {
        const int i = std::stoi(sub.substr(3));
        const auto d = Text(memory, FilePathsKey + "\\" + sub, "Desc");
        const auto p = Text(memory, FilePathsKey + "\\" + sub, "Name");
        view.keys[i] = d && p ? std::optional<Entry>(Entry{*d, *p}) : std::nullopt;
    }
    return view;
}

const Entries Seeded = {{"Orders", "C:\\db\\orders.mdb"},
                        {"Notes (old)", "%WINDIR%\\notepad.exe"},
                        {"Payroll", "\"C:\\Office\\MSAccess.exe\" C:\\p.mdb /wrkgrp C:\\Secure.mdw"},
                        {"", "C:\\a(1)\\x.mdb"}};
const Entry Added = {"New", "C:\\new\\n.mdb"};
const Entry Changed = {"Changed", "C:\\changed.mdb"};

// One operation of the sweep: how the registry looks before it, what it does, and the entry
// lists it may leave (besides the list before it).
struct Operation {
    std::string name;
    bool seeded;  // the store holds Seeded before; otherwise it is missing
    std::function<void(EntryStore&)> run;
    // The lists after the operation and in its documented partial states.
    std::vector<Entries> allowed;
    // The entry of the list before that the operation removes or replaces.
    std::optional<Entry> removed;
    // What another tool did to the seeded store before the program read it.
    std::function<void(MemoryRegistry&)> spoil = {};
};

// The panel tells the user when a checked change finds its entry changed elsewhere.
constexpr std::int32_t ToldChangedElsewhere = 1;
void TellIfChangedElsewhere(bool stored) {
    if (!stored) throw AppError(ToldChangedElsewhere, "EditPanel", "The list was changed elsewhere");
}

// Entry 2 as another tool may leave it: a description of another type, or no key at all.
void DescriptionANumber(MemoryRegistry& m) { PutDword(m, FilePathsKey + "\\mdb2", "Desc", 7); }
void KeyMissing(MemoryRegistry& m) {
    RegKey key = 0;
    ASSERT_EQ(m.OpenKeyEx(Reg::LocalMachine, FilePathsKey, Reg::KeyAllAccess, key), 0);
    ASSERT_EQ(m.DeleteKey(key, "mdb2"), 0);
    ASSERT_EQ(m.CloseKey(key), 0);
}

Entries Without(int index) {
    Entries e = Seeded;
    e.erase(e.begin() + index);
    return e;
}

// The partial states of a deletion: the first m later entries moved down, the rest in place,
// so one entry shows twice.
std::vector<Entries> DeleteStates(int index) {
    std::vector<Entries> states{Without(index)};
    for (std::size_t m = 1; index + m < Seeded.size(); ++m) {
        Entries e = Seeded;
        for (std::size_t t = 0; t < m; ++t) e[index + t] = Seeded[index + t + 1];
        states.push_back(e);
    }
    return states;
}

std::vector<Operation> Operations() {
    Entries withAdded = Seeded;
    withAdded.push_back(Added);
    Entries withChanged = Seeded;
    withChanged[2] = Changed;
    return {
        {"InitialiseStore", false, [](EntryStore& r) { r.InitialiseStore(TestApp()); }, {{}}, {}},
        {"AddEntry", true, [](EntryStore& r) { r.AddEntry(Added.second, Added.first); }, {withAdded}, {}},
        {"ChangeEntry", true, [](EntryStore& r) { r.ChangeEntry(2, Changed.second, Changed.first); },
         {withChanged}, Seeded[2]},
        {"DeleteEntry first", true, [](EntryStore& r) { r.DeleteEntry(0); }, DeleteStates(0), Seeded[0]},
        {"DeleteEntry middle", true, [](EntryStore& r) { r.DeleteEntry(1); }, DeleteStates(1), Seeded[1]},
        // As the edit panel deletes: checked against the line shown, telling what it moved.
        {"DeleteEntry shown", true,
         [](EntryStore& r) {
             MovedEntries moved;
             TellIfChangedElsewhere(r.DeleteEntry(1, EntryTexts{Seeded[1].first, Seeded[1].second}, moved));
         },
         DeleteStates(1), Seeded[1]},
        {"DeleteEntry last", true, [](EntryStore& r) { r.DeleteEntry(3); }, DeleteStates(3), Seeded[3]},
        // An entry below the deleted one cannot be moved as it is: nothing may change.
        {"Delete, mdb2 a number", true, [](EntryStore& r) { r.DeleteEntry(0); }, {}, {},
         DescriptionANumber},
        {"Delete, mdb2 missing", true, [](EntryStore& r) { r.DeleteEntry(0); }, {}, {}, KeyMissing},
        {"Delete shown, mdb2 a number", true,
         [](EntryStore& r) {
             MovedEntries moved;
             TellIfChangedElsewhere(r.DeleteEntry(1, EntryTexts{Seeded[1].first, Seeded[1].second}, moved));
         },
         {}, {}, DescriptionANumber},
        {"UninstallStore", true, [](EntryStore& r) { r.UninstallStore(); }, {}, {}},
    };
}

// A machine with the program's store (or without it), and the program's registry object after
// the list was loaded, as the main window holds it when a command runs.
struct Machine {
    MemoryRegistry memory;
    CallLog log{memory};
    ScriptedMessageBox boxes;
    FixedEnvironment environment;
    EntryStore store{log, boxes, environment};
    Entries readAtStart;  // as the program read the list

    explicit Machine(const Operation& op) {
        ExpectNoBoxUnderTheStoreLock(boxes);
        MakeKey(memory, "SOFTWARE");
        if (op.seeded) {
            EntryStore setup(memory, boxes, environment);
            (void)setup.ReadAllEntries([](auto&, auto&) {});
            setup.InitialiseStore(TestApp());
            for (const auto& [description, path] : Seeded) setup.AddEntry(path, description);
            if (op.spoil) op.spoil(memory);
        }
        const bool found = store.ReadAllEntries([&](const std::string& d, const std::string& p) {
            readAtStart.emplace_back(d, p);
        });
        EXPECT_EQ(found, op.seeded);
        EXPECT_TRUE(boxes.Shown().empty());
        log.calls.clear();
    }
};

struct Result {
    std::string outcome;  // for the table
    std::vector<std::string> faults;
};

Result RunCase(const Operation& op, const Tree& afterTree, std::size_t k, RegOp failing, int nth,
               long code) {
    Machine m(op);
    const Tree beforeTree = Snapshot(m.memory);
    const StoreView beforeView = View(m.memory);
    const Entries beforeList = beforeView.Listed();
    m.memory.FailCall(failing, nth, code);

    Result result;
    auto fault = [&](const std::string& what) { result.faults.push_back(what); };
    bool raised = false;
    std::int32_t number = 0;
    try {
        op.run(m.store);
    } catch (const AppError& e) {
        raised = true;
        number = e.Number();
    } catch (const std::exception& e) {
        fault(std::string("escaped: ") + e.what());
    }
    if (m.log.calls.size() < k) fault("the failing call was never made");
    const bool errorShown = raised || !m.boxes.Shown().empty();

    const Tree tree = Snapshot(m.memory);
    const StoreView view = View(m.memory);
    const Entries listed = view.Listed();
    std::string state;
    if (tree == afterTree) state = "after";
    else if (view.count && WithoutStaleKeys(tree, *view.count) == WithoutStaleKeys(afterTree, *view.count))
        state = "after";
    else if (tree == beforeTree) state = "before";
    else if (!view.exists) state = "gone";
    else if (listed == beforeList && view.count) state = "list as before";
    else state = "partial";

    // Every entry key holds one entry's pair; keys past the count may also be empty.
    Entries known = beforeList;
    known.push_back(Added);
    known.push_back(Changed);
    for (const auto& [i, pair] : view.keys) {
        const bool listedKey = view.count && i < *view.count;
        if (pair ? std::find(known.begin(), known.end(), *pair) == known.end() : listedKey)
            fault("mdb" + std::to_string(i) + " holds no entry's pair");
        if (!listedKey) state += ", stale key past the count";
    }
    if (view.count)
        for (int i = 0; i < *view.count; ++i)
            if (!view.keys.count(i) && beforeView.keys.count(i))
                fault("the count names the missing key mdb" + std::to_string(i));

    // The list: before, after, or a documented partial state.
    if (op.name == "UninstallStore") {
        if (view.exists && state != "before") {
            state = "partly removed";
            // Uninstall again completes it.
            ScriptedMessageBox quiet;
            EntryStore r(m.memory, quiet, m.environment);
            try {
                r.UninstallStore();
            } catch (const AppError& e) {
                fault("uninstall again: " + e.Description());
            }
            if (m.memory.KeyExists(Reg::LocalMachine, StoreKey)) fault("uninstall again left the store");
        }
    } else if (view.exists || op.seeded) {
        const bool allowed = listed == beforeList ||
                             std::find(op.allowed.begin(), op.allowed.end(), listed) != op.allowed.end();
        if (!view.count) fault("no count");
        else if (!allowed) fault("a list neither before, after nor a documented partial state");
        for (const auto& e : beforeList)
            if (e != op.removed && std::find(listed.begin(), listed.end(), e) == listed.end())
                fault("lost " + e.first);
        if (listed != beforeList && op.allowed.size() > 1 &&
            std::find(op.allowed.begin() + 1, op.allowed.end(), listed) != op.allowed.end())
            state = "partial: an entry shows twice";
    }
    // The report tells the state the list is in.
    const bool deletedInPart = state.rfind("partial: an entry shows twice", 0) == 0;
    if (deletedInPart != (number == StoreError::DeletedInPart))
        fault(deletedInPart ? "a Delete stopped part-way is not reported as one"
                            : "reported as a Delete stopped part-way, though it was not one");
    if (number == StoreError::NotRead && tree != beforeTree) fault("said not changed, though it was");

    // A failure the user can see, unless the operation got through.
    const bool done = state.rfind("after", 0) == 0 || (op.name == "UninstallStore" && state == "gone");
    if (!done && !errorShown) fault("no error shown");
    // The registry object raises a reload's failure after a write that went through; the store's
    // own errors say that nothing or not everything was changed.
    if (done && (number == StoreError::NotSaved || number == StoreError::NotRead ||
                 number == ToldChangedElsewhere))
        fault("reported as not done, though it was");
    if (done && errorShown) state += ", error shown";
    else if (errorShown) state += ", error";

    // What the next start shows: the same list, without a message.
    if (state.rfind("partly removed", 0) != 0) {
        ScriptedMessageBox fresh;
        EntryStore r(m.memory, fresh, m.environment);
        Entries read;
        try {
            const bool found = r.ReadAllEntries([&](const std::string& d, const std::string& p) {
                read.emplace_back(d, p);
            });
            if (found != view.exists) fault("the next start finds the store " + std::string(found ? "present" : "missing"));
            // A list left as it was reads as it read before, quirks of what another tool left
            // included.
            if (found && read != (tree == beforeTree ? m.readAtStart : listed))
                fault("the next start reads another list");
        } catch (const AppError& e) {
            fault("the next start raises " + std::to_string(e.Number()) + " " + e.Description());
        }
        if (!fresh.Shown().empty()) fault("the next start shows \"" + fresh.Shown()[0].text + "\"");
    }
    if (m.memory.OpenHandles() > 0 && failing != RegOp::Close) fault("a key handle left open");
    result.outcome = result.faults.empty() ? state : "FAULT " + state;
    return result;
}

TEST(FaultSweep, EveryOperationFailedAtEachRegistryCallLeavesAConsistentStore) {
    const long codes[] = {Reg::AccessDenied, 1016 /* the registry's own I/O failure */};
    std::ostringstream table;
    table << std::left << std::setw(30) << "operation" << std::setw(5) << "k" << std::setw(12) << "call";
    for (long code : codes) table << std::setw(50) << ("fails with " + std::to_string(code));
    table << "\n";
    int cases = 0;
    for (const Operation& op : Operations()) {
        // The calls the operation makes when nothing fails, and the registry afterwards.
        Machine clean(op);
        if (op.spoil) {
            // Refused before it writes anything: there is no state after it.
            try {
                op.run(clean.store);
                ADD_FAILURE() << op.name << " went through";
            } catch (const AppError& e) {
                EXPECT_EQ(e.Number(), StoreError::NotRead) << op.name;
            }
        } else {
            op.run(clean.store);
        }
        const std::vector<RegOp> calls = clean.log.calls;
        const Tree afterTree = op.spoil ? Tree{} : Snapshot(clean.memory);
        EXPECT_TRUE(clean.boxes.Shown().empty()) << op.name;

        std::map<RegOp, int> seen;
        for (std::size_t k = 1; k <= calls.size(); ++k) {
            const RegOp failing = calls[k - 1];
            const int nth = ++seen[failing];
            table << std::setw(30) << op.name << std::setw(5) << k << std::setw(12) << OpName(failing);
            for (long code : codes) {
                const Result r = RunCase(op, afterTree, k, failing, nth, code);
                ++cases;
                table << std::setw(50) << r.outcome;
                for (const auto& f : r.faults)
                    ADD_FAILURE() << op.name << ", call " << k << " (" << OpName(failing) << " #" << nth
                                  << ") failing with " << code << ": " << f;
            }
            table << "\n";
        }
    }
    std::cout << table.str() << cases << " cases\n";
}

}  // namespace
