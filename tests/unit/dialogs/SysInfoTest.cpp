// Reading the tool's registry values, and the order in which the tool is looked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/SysInfo.h"
#include "platform/AppError.h"
#include "platform/portable/MemoryFileSystem.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/RecordingShell.h"
#include "platform/portable/ScriptedMessageBox.h"

namespace {

// Both keys are looked up below the local machine root: PATH in the first holds a full program
// path, MSINFO in the second only a folder, to which MSINFO32.EXE is added.
const std::string InfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string LocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// Copies the characters as they are and adds no terminator, so each case decides how many NULs the
// stored data ends in.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct ValueCase {
    const char* name;
    std::uint32_t type;
    // Raw bytes of the value, any terminating NUL included.
    std::string data;
    bool found;
    std::string value;  // KeyVal afterwards; it holds "kept" on entry
};

TEST(GetKeyValueTest, ReadsStringsAndNumbersAndKeepsOtherTypes) {
    // Text with a NUL inside is built with an explicit length, because the constructor without one
    // stops at the first NUL. Numbers are read little-endian and unsigned: the bytes 01 02 03 04
    // make 0x04030201, which is 67305985. The last two cases sit on either side of the size limit,
    // which counts the terminator: 1,023 letters and a NUL still fit in 1,024 bytes, one letter
    // more does not.
    const ValueCase cases[] = {
        {"string", Reg::Sz, std::string("C:\\Tools\\info.exe\0", 18), true, "C:\\Tools\\info.exe"},
        // Only the last byte is dropped when it is a NUL; one before it stays in the text.
        {"two terminators", Reg::Sz, std::string("ab\0\0", 4), true, std::string("ab\0", 3)},
        {"empty string", Reg::Sz, std::string("\0", 1), true, ""},
        {"number", Reg::Dword, std::string("\x05\0\0\0", 4), true, "5"},
        {"number using all four bytes", Reg::Dword, std::string("\x01\x02\x03\x04", 4), true,
         "67305985"},
        {"largest number", Reg::Dword, std::string("\xFF\xFF\xFF\xFF", 4), true, "4294967295"},
        {"expandable string", Reg::ExpandSz, std::string("%SystemRoot%\\x.exe\0", 19), true,
         "kept"},
        {"binary", Reg::Binary, "\x01\x02", true, "kept"},
        {"1,024 bytes", Reg::Sz, std::string(1023, 'a') + '\0', true, std::string(1023, 'a')},
        {"1,025 bytes", Reg::Sz, std::string(1024, 'a') + '\0', false, ""},
    };
    for (const ValueCase& c : cases) {
        MemoryRegistry registry;
        registry.PutValue(Reg::LocalMachine, InfoKey, "PATH", c.type, Bytes(c.data));
        // The seed tells two outcomes apart: a value of another type is reported as found and
        // leaves the text alone, while a failed read empties it.
        std::string value = "kept";
        EXPECT_EQ(GetKeyValue(registry, Reg::LocalMachine, InfoKey, "PATH", value), c.found)
            << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(registry.OpenHandles(), 0) << c.name;
    }
}

TEST(GetKeyValueTest, AMissingKeyOrValueEmptiesTheText) {
    MemoryRegistry registry;
    // The first key exists but holds no PATH, and the second key does not exist at all, so the
    // loop covers both ways of missing.
    registry.PutValue(Reg::LocalMachine, InfoKey, "Other", Reg::Sz, "x");
    for (const std::string& key : {InfoKey, LocationKey}) {
        std::string value = "kept";
        EXPECT_FALSE(GetKeyValue(registry, Reg::LocalMachine, key, "PATH", value)) << key;
        EXPECT_EQ(value, "") << key;
    }
    EXPECT_EQ(registry.OpenHandles(), 0);
}

// A user who may not change the machine's keys can still read them.
TEST(GetKeyValueTest, AsksForReadRightsOnly) {
    MemoryRegistry registry;
    registry.PutValue(Reg::LocalMachine, InfoKey, "PATH", Reg::Sz, "C:\\info.exe");
    // Set only after the value is stored. From here on, an open that asked for more than reading
    // would be refused and the read below would return false.
    registry.DenyWriteBelow(Reg::LocalMachine, "SOFTWARE");
    std::string value;
    EXPECT_TRUE(GetKeyValue(registry, Reg::LocalMachine, InfoKey, "PATH", value));
    EXPECT_EQ(value, "C:\\info.exe");
}

// Dropping a final NUL needs a last byte to look at, so data of length zero raises an error
// whatever its type. This differs from a string holding just its NUL, which reads as empty text.
TEST(GetKeyValueTest, DataWithoutALastByteOrANumberTooWideRaisesAndClosesTheKey) {
    const struct {
        const char* name;
        std::uint32_t type;
        std::string data;
        std::int32_t number;
    } cases[] = {
        {"no data", Reg::Binary, "", RuntimeError::InvalidCall},
        {"no data, as a string", Reg::Sz, "", RuntimeError::InvalidCall},
        {"number of eight bytes", Reg::Dword, "\x01\x02\x03\x04\x05\x06\x07\x08", RuntimeError::Overflow},
    };
    for (const auto& c : cases) {
        MemoryRegistry registry;
        registry.PutValue(Reg::LocalMachine, InfoKey, "PATH", c.type, Bytes(c.data));
        std::string value;
        try {
            GetKeyValue(registry, Reg::LocalMachine, InfoKey, "PATH", value);
            // Records the failure without leaving the test, so the handle count below is still
            // checked for this case.
            ADD_FAILURE() << c.name << ": no error raised";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.name;
        }
        // The key has to be closed on the way out through the exception as well.
        EXPECT_EQ(registry.OpenHandles(), 0) << c.name;
    }
}

// One way the machine may be set up, and what System Info does on it.
struct Machine {
    const char* name;
    // No value at all and a value without data are different cases: nullopt stores nothing and the
    // search moves on, while an empty vector stores a value whose reading raises an error.
    std::optional<std::vector<std::uint8_t>> infoPath;  // REG_SZ unless infoType says otherwise
    std::uint32_t infoType = Reg::Sz;
    // The folder stored as MSINFO in the second key; nullopt leaves that key out.
    std::optional<std::string> location;
    std::vector<std::pair<std::string, unsigned>> files;  // path, attributes
    // Makes the shell raise an error when it is asked to start a program.
    bool startFails = false;
    // An attempt that fails is listed too, because the shell records the call before the error
    // comes.
    std::vector<std::string> started;  // the full paths of the programs started, in order
};

// Registry strings are stored with their terminator, and GetKeyValue drops it again.
std::vector<std::uint8_t> Text(const std::string& text) { return Bytes(text + '\0'); }

const std::string SystemTool = "C:\\windows\\system32\\msinfo32.exe";

TEST(StartSysInfoTest, LooksInTheRegistryThenTheSystemDirectory) {
    // The search moves on only when a place has no readable value. With 1,024 letters plus the NUL
    // the first value is 1,025 bytes, counts as missing, and the second key is tried. A value of
    // another type counts as found but yields no path, so the search ends in the message although
    // both other files exist. In the same way, a second value whose file is absent or hidden does
    // not lead on to the system directory.
    const Machine machines[] = {
        // The first value is started as it stands, without looking for the file first.
        {"first value", Text("C:\\Tools\\info.exe"), Reg::Sz, "C:\\MSInfo",
         {{"C:\\MSInfo\\MSINFO32.EXE", 0}, {SystemTool, 0}}, false, {"C:\\Tools\\info.exe"}},
        {"first value that cannot start", Text("C:\\Tools\\info.exe"), Reg::Sz, "C:\\MSInfo",
         {{"C:\\MSInfo\\MSINFO32.EXE", 0}, {SystemTool, 0}}, true, {"C:\\Tools\\info.exe"}},
        {"first value too long", Text(std::string(1024, 'a')), Reg::Sz, "C:\\MSInfo",
         {{"C:\\MSInfo\\MSINFO32.EXE", 0}}, false, {"C:\\MSInfo\\MSINFO32.EXE"}},
        {"first value of another type", Text("C:\\Tools\\info.exe"), Reg::ExpandSz, "C:\\MSInfo",
         {{"C:\\MSInfo\\MSINFO32.EXE", 0}, {SystemTool, 0}}, false, {}},
        {"first value without data", std::vector<std::uint8_t>{}, Reg::Sz, "C:\\MSInfo",
         {{"C:\\MSInfo\\MSINFO32.EXE", 0}, {SystemTool, 0}}, false, {}},
        // Found by the current directory only: not started.
        {"first value not a full path", Text("msinfo32.exe"), Reg::Sz, std::nullopt,
         {{"C:\\msinfo32.exe", 0}, {SystemTool, 0}}, false, {}},
        {"second value", std::nullopt, Reg::Sz, "C:\\MSInfo", {{"C:\\MSInfo\\MSINFO32.EXE", 0}},
         false, {"C:\\MSInfo\\MSINFO32.EXE"}},
        {"second value, no file there", std::nullopt, Reg::Sz, "C:\\MSInfo", {{SystemTool, 0}},
         false, {}},
        {"second value, hidden file", std::nullopt, Reg::Sz, "C:\\MSInfo",
         {{"C:\\MSInfo\\MSINFO32.EXE", FileAttribute::Hidden}}, false, {}},
        {"second value not a full path", std::nullopt, Reg::Sz, "MSInfo",
         {{"C:\\MSInfo\\MSINFO32.EXE", 0}}, false, {}},
        {"system directory", std::nullopt, Reg::Sz, std::nullopt, {{SystemTool, 0}}, false,
         {SystemTool}},
        {"nowhere", std::nullopt, Reg::Sz, std::nullopt, {}, false, {}},
    };
    for (const Machine& m : machines) {
        MemoryRegistry registry;
        // The relative name msinfo32.exe resolves against this directory, which is how the file in
        // the root is found in the case without a full path.
        MemoryFileSystem files{"C:\\"};
        RecordingShell shell;
        ScriptedMessageBox boxes;
        if (m.infoPath) registry.PutValue(Reg::LocalMachine, InfoKey, "PATH", m.infoType, *m.infoPath);
        if (m.location) registry.PutValue(Reg::LocalMachine, LocationKey, "MSINFO", Reg::Sz, Text(*m.location));
        for (const auto& [path, attributes] : m.files) files.AddFile(path, attributes);
        if (m.startFails) shell.startFailure = AppError(2, "Quorlin", "File not found.");

        StartSysInfo(registry, files, shell, boxes, "Quorlin");

        std::vector<std::string> started;
        for (const auto& s : shell.starts) {
            started.push_back(s.applicationName);
            // The path is quoted in the command line, so a folder name with a space in it stays
            // one argument.
            EXPECT_EQ(s.commandLine, "\"" + s.applicationName + "\"") << m.name;
            EXPECT_EQ(s.showCmd, 1) << m.name;
        }
        EXPECT_EQ(started, m.started) << m.name;
        // Both conditions are needed: a start that failed still appears in the started list, yet
        // the user has to see the message.
        const bool unavailable = m.started.empty() || m.startFails;
        // Stops the test here on a mismatch, because the lines below read the first box.
        ASSERT_EQ(boxes.Shown().size(), unavailable ? 1u : 0u) << m.name;
        if (unavailable) {
            EXPECT_EQ(boxes.Shown()[0].text, "System Information Is Unavailable At This Time");
            EXPECT_EQ(boxes.Shown()[0].style, Mb::OkOnly);
            EXPECT_EQ(boxes.Shown()[0].title, "Quorlin");
        }
        EXPECT_EQ(registry.OpenHandles(), 0) << m.name;
    }
}

// A failure that is not one of the program's own errors still ends in the message, never in
// silence: the tool's step throws something else.
TEST(StartSysInfoTest, EveryKindOfFailureEndsInTheMessage) {
    // Lets the recording shell note the call first and only then runs the failure, so the test can
    // prove that the start was reached. The return is there for the signature; each failure below
    // throws before it.
    struct ThrowingShell : RecordingShell {
        std::function<void()> fail;
        std::uint32_t StartProcess(const std::string& name, const std::string& line,
                                   int show) override {
            RecordingShell::StartProcess(name, line, show);
            fail();
            return 0;
        }
    };
    // The integer has no exception base class, so only a handler that catches everything can turn
    // it into the message.
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"out of memory", [] { throw std::bad_alloc(); }},
        {"logic error", [] { throw std::logic_error("broken"); }},
        {"not an exception type", [] { throw 42; }},
    };
    for (const auto& [name, fail] : failures) {
        MemoryRegistry registry;
        MemoryFileSystem files{"C:\\"};
        ThrowingShell shell;
        // Has to be set before the call, since calling an empty std::function would throw an error
        // of its own.
        shell.fail = fail;
        ScriptedMessageBox boxes;
        registry.PutValue(Reg::LocalMachine, InfoKey, "PATH", Reg::Sz, Text("C:\\Tools\\info.exe"));

        StartSysInfo(registry, files, shell, boxes, "Quorlin");

        EXPECT_EQ(shell.starts.size(), 1u) << name;
        ASSERT_EQ(boxes.Shown().size(), 1u) << name;
        EXPECT_EQ(boxes.Shown()[0].text, "System Information Is Unavailable At This Time") << name;
    }
}

}  // namespace
