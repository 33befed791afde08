// Several processes that link the store change the one list of the machine at the same
// moment, through the real registry, as administrators in several sessions (or a script and
// the program) may: nothing is lost or mixed, the count always matches the keys, and a
// process that dies holding the store's lock does not stop the next.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/portable/ScriptedMessageBox.h"
#include "platform/win32/OwnedHandle.h"
#include "platform/win32/Win32MachineLock.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32Registry.h"
#include "store/EntryStore.h"
#include "support/RegistryData.h"
#include "support/TestApp.h"
#include "support/TestTime.h"

namespace {

const std::string kStore = "SOFTWARE\\Torvane";
const std::string kFilePaths = kStore + "\\FilePaths";

// Room for a worker's changes: a change takes milliseconds; the rest is for a slow machine.
DWORD RoomFor(int changes) {
    return TestTime::Scaled(TestTime::ForItems(static_cast<unsigned>(changes), 20000, 500));
}

std::string WorkerPath() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of('\\') + 1) + "store_worker.exe";
}

void DeleteTree(IRegistry& store, const std::string& path) {
    if (!KeyExists(store, path)) return;
    for (const std::string& sub : SubKeyNames(store, path)) DeleteTree(store, path + "\\" + sub);
    const std::size_t cut = path.find_last_of('\\');
    RegKey parent = 0;
    if (store.OpenKeyEx(Reg::LocalMachine, path.substr(0, cut), Reg::KeyAllAccess, parent) != 0)
        return;
    (void)store.DeleteKey(parent, path.substr(cut + 1));  // gone already: nothing to do
    (void)store.CloseKey(parent);
}

// The path a worker gives its entry, from the entry's description "TAG <i>".
std::string PathFor(const std::string& description) {
    const std::size_t blank = description.find(' ');
    return "C:\\" + description.substr(0, blank) + "\\" + description.substr(blank + 1) + ".mdb";
}

class Worker {
public:
    explicit Worker(const std::string& arguments) {
        std::string commandLine = "\"" + WorkerPath() + "\" " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started = {};
        if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &started)) {
            CloseHandle(started.hThread);
            m_process = OwnedHandle(started.hProcess);
        }
    }
    // Never leaves a worker running.
    ~Worker() { Kill(); }
    Worker(Worker&&) = default;

    bool Started() const { return static_cast<bool>(m_process); }
    // The exit code within the time; a worker still running is killed, and fails.
    DWORD ExitCode(DWORD milliseconds) {
        if (!m_process) return 255;
        if (WaitForSingleObject(m_process.Get(), milliseconds) != WAIT_OBJECT_0) {
            Kill();
            return 254;
        }
        DWORD code = 255;
        (void)GetExitCodeProcess(m_process.Get(), &code);
        return code;
    }
    void Kill() {
        if (!m_process) return;
        if (WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT) {
            (void)TerminateProcess(m_process.Get(), 99);
            (void)WaitForSingleObject(m_process.Get(), INFINITE);
        }
    }

private:
    OwnedHandle m_process;
};

class ConcurrentStoreTest : public testing::Test {
protected:
    void SetUp() override {
        DeleteTree(registry, kStore);
        store.InitialiseStore(TestApp());
    }
    void TearDown() override { DeleteTree(registry, kStore); }

    // Starts every worker, then lets them all go at once and runs `meanwhile`; their exit codes.
    std::vector<DWORD> RunTogether(const std::vector<std::string>& arguments, int changesEach,
                                   const std::function<void()>& meanwhile = [] {}) {
        const std::string go = "Local\\Torvane.Quorlin.ConcurrentTest.Go." +
                               std::to_string(GetCurrentProcessId());
        const OwnedHandle event(CreateEventA(nullptr, TRUE, FALSE, go.c_str()));
        std::vector<Worker> workers;
        for (const std::string& a : arguments) {
            workers.emplace_back(a + " --go=" + go);
            EXPECT_TRUE(workers.back().Started()) << a;
        }
        SetEvent(event.Get());
        meanwhile();
        std::vector<DWORD> codes;
        for (Worker& w : workers) codes.push_back(w.ExitCode(RoomFor(changesEach * workers.size())));
        return codes;
    }

    // Checks that the count names exactly the entry keys, that every entry is whole (its path
    // and description from the same add) and there once; returns the descriptions.
    std::set<std::string> CheckStore() {
        const int count = std::stoi(ReadText(registry, kStore + "\\AppInfo", "mdbCount").value_or("-1"));
        EXPECT_EQ(SubKeyNames(registry, kFilePaths).size(), static_cast<std::size_t>(count));
        std::set<std::string> descriptions, paths;
        for (const auto& [description, path] : StoredEntries(registry)) {
            EXPECT_EQ(path, PathFor(description)) << "a pair mixed from two adds";
            EXPECT_TRUE(descriptions.insert(description).second) << description << " twice";
            paths.insert(path);
        }
        EXPECT_EQ(paths.size(), descriptions.size());
        return descriptions;
    }

    Win32Registry registry;
    ScriptedMessageBox boxes;
    Win32Environment environment;
    EntryStore store{registry, boxes, environment};
};

TEST_F(ConcurrentStoreTest, ProcessesAddingAtOnceLoseNothing) {
    constexpr int kAdds = 50;
    const std::vector<std::string> tags = {"a", "b", "c", "d"};
    std::vector<std::string> arguments;
    for (const std::string& tag : tags) arguments.push_back("add " + tag + " " + std::to_string(kAdds));

    EXPECT_EQ(RunTogether(arguments, kAdds), std::vector<DWORD>(tags.size(), 0));

    std::set<std::string> expected;
    for (const std::string& tag : tags)
        for (int i = 0; i < kAdds; ++i) expected.insert(tag + " " + std::to_string(i));
    EXPECT_EQ(CheckStore(), expected);
}

TEST_F(ConcurrentStoreTest, ProcessesAddingAndDeletingAtOnceKeepTheCountEqualToTheKeys) {
    // Enough entries first that every delete of entry 0 finds one.
    constexpr int kSeeded = 30, kAdds = 20, kProcesses = 3;
    for (int i = 0; i < kSeeded; ++i)
        store.AddEntry(PathFor("s " + std::to_string(i)), "s " + std::to_string(i));
    std::vector<std::string> named;
    for (int p = 0; p < kProcesses; ++p) named.push_back("mixed m" + std::to_string(p) + " " + std::to_string(kAdds));

    EXPECT_EQ(RunTogether(named, kAdds * 3 / 2), std::vector<DWORD>(kProcesses, 0));

    const int deletes = kProcesses * (kAdds / 2);
    EXPECT_EQ(CheckStore().size(), static_cast<std::size_t>(kSeeded + kProcesses * kAdds - deletes));
}

// Runs quorlin-admin.exe with that command line and waits for it; its exit code.
DWORD RunTool(const std::string& arguments, DWORD milliseconds) {
    std::string commandLine = "\"" QUORLIN_ADMIN_EXE "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        return 255;
    CloseHandle(started.hThread);
    const OwnedHandle process(started.hProcess);
    if (WaitForSingleObject(process.Get(), milliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process.Get(), 255);
        (void)WaitForSingleObject(process.Get(), INFINITE);
    }
    DWORD code = 255;
    GetExitCodeProcess(process.Get(), &code);
    return code;
}

// The tool's import and adds among the workers' adds: nothing is lost or mixed, and the
// import's records stand together, in the file's order, as it writes them under one holding of
// the lock.
TEST_F(ConcurrentStoreTest, TheToolAmongTheWorkersLosesNothingAndImportsInOnePiece) {
    constexpr int kAdds = 30, kRecords = 20, kToolAdds = 5;
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string file = std::string(folder) + "quorlin-concurrent-import.json";
    {
        std::ofstream json(file, std::ios::binary);
        json << "[";
        for (int i = 0; i < kRecords; ++i)
            json << (i ? "," : "") << "{\"description\": \"t " << i << "\", \"path\": \"C:\\\\t\\\\"
                 << i << ".mdb\"}";
        json << "]";
    }
    std::vector<DWORD> toolCodes;
    const std::vector<DWORD> codes =
        RunTogether({"add a " + std::to_string(kAdds), "add b " + std::to_string(kAdds)}, kAdds, [&] {
            toolCodes.push_back(RunTool("import \"" + file + "\" --append", RoomFor(kRecords)));
            for (int i = 0; i < kToolAdds; ++i) {
                const std::string d = "u " + std::to_string(i);
                toolCodes.push_back(RunTool("add \"" + d + "\" \"" + PathFor(d) + "\"", RoomFor(1)));
            }
        });
    DeleteFileA(file.c_str());
    EXPECT_EQ(codes, std::vector<DWORD>(2, 0));
    EXPECT_EQ(toolCodes, std::vector<DWORD>(1 + kToolAdds, 0));

    std::set<std::string> expected;
    for (int i = 0; i < kAdds; ++i) expected.insert({"a " + std::to_string(i), "b " + std::to_string(i)});
    for (int i = 0; i < kRecords; ++i) expected.insert("t " + std::to_string(i));
    for (int i = 0; i < kToolAdds; ++i) expected.insert("u " + std::to_string(i));
    EXPECT_EQ(CheckStore(), expected);
    const auto entries = StoredEntries(registry);
    std::size_t first = 0;
    while (first < entries.size() && entries[first].first != "t 0") ++first;
    ASSERT_LE(first + kRecords, entries.size());
    for (int i = 0; i < kRecords; ++i)
        EXPECT_EQ(entries[first + i].first, "t " + std::to_string(i)) << "the import was split";
}

TEST_F(ConcurrentStoreTest, AProcessKilledHoldingTheLockDoesNotStopTheNext) {
    const std::string readyName = "Local\\Torvane.Quorlin.ConcurrentTest.Held." +
                                  std::to_string(GetCurrentProcessId());
    const OwnedHandle ready(CreateEventA(nullptr, TRUE, FALSE, readyName.c_str()));
    Worker holder("hold " + readyName);
    ASSERT_TRUE(holder.Started());
    ASSERT_EQ(WaitForSingleObject(ready.Get(), RoomFor(1)), WAIT_OBJECT_0) << "the lock was never held";
    {
        Win32MachineLock lock(StoreLockName);
        EXPECT_FALSE(lock.Take(0)) << "the holder keeps nobody out";
    }
    holder.Kill();

    // The lock the dead holder left is this process's at once, and truly held: another
    // thread cannot take it meanwhile.
    {
        Win32MachineLock lock(StoreLockName);
        ASSERT_TRUE(lock.Take(0)) << "the abandoned lock was not taken over";
        bool otherTook = true;
        std::thread([&] {
            Win32MachineLock other(StoreLockName);
            otherTook = other.Take(0);
        }).join();
        EXPECT_FALSE(otherTook) << "the taken-over lock keeps nobody out";
    }

    Worker next("add k 3");
    EXPECT_EQ(next.ExitCode(RoomFor(3)), 0u);
    EXPECT_EQ(CheckStore(), (std::set<std::string>{"k 0", "k 1", "k 2"}));
}

}  // namespace
