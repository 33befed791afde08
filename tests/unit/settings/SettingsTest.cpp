// Settings beside the entry list: each read gives the stored flag or text, or the default when
// the value is missing, not of its type or not readable; writes store the type they are asked
// for; a change the registry refuses or fails raises the settings' own error, naming the
// setting, and leaves the setting as it was.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/AppError.h"
#include "platform/portable/MemoryRegistry.h"
#include "settings/Settings.h"

namespace {

using namespace std::string_literals;

// Exercises Settings over one options key in an in-memory registry. Put plants raw values and
// Stored fetches them, both going round Settings, so reads and writes are each checked against the
// registry and not only against each other. Faults come from FailCall, which fails the nth call of
// an operation, and from DenyWriteBelow, which refuses changes but leaves reads working. Refusal
// turns the error a change raises into its text.
const std::string OptionsPath = "Software\\Torvane\\Quorlin\\Options";

class SettingsTest : public testing::Test {
protected:
    void Put(const std::string& name, std::uint32_t type, const std::string& data) {
        reg.PutValue(Reg::CurrentUser, OptionsPath, name, type, data);
    }
    std::optional<StoredValue> Stored(const std::string& name) const {
        return reg.Value(Reg::CurrentUser, OptionsPath, name);
    }
    // The error a change raises, which must be the settings' own.
    std::string Refusal(const std::function<void()>& change) {
        try {
            change();
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), SettingsError::NotSaved);
            EXPECT_EQ(e.Source(), "Settings");
            return e.Description();
        }
        // Reached only when the change returned without raising. The empty text returned next then
        // fails the caller's comparison as well.
        ADD_FAILURE() << "the change was not refused";
        return "";
    }

    MemoryRegistry reg;
    // Must stay below reg: members are built in the order they are declared, and this one is given
    // reg.
    Settings settings{reg, Reg::CurrentUser, OptionsPath};
};

TEST_F(SettingsTest, AReadGivesTheStoredValueOfItsTypeAndElseTheDefault) {
    // Empty, so value_or below yields whichever fallback was passed: such a row expects ReadFlag
    // to hand the caller's default back.
    const std::optional<bool> byDefault;
    // The s suffix keeps the NULs inside the data; a plain literal would end at the first one. A
    // Dword is stored low byte first, so the bytes 00 00 00 80 are 0x80000000, which is not 0 and
    // reads as true.
    const struct {
        const char* what;
        std::uint32_t type;
        std::string data;
        std::optional<bool> flag;         // none: the default
        std::optional<std::string> text;  // none: the default
    } cases[] = {
        {"0", Reg::Dword, "\0\0\0\0"s, false, {}},
        {"1", Reg::Dword, "\1\0\0\0"s, true, {}},
        {"any other number", Reg::Dword, "\0\0\0\x80"s, true, {}},
        {"a number of three bytes", Reg::Dword, "\1\0\0"s, byDefault, {}},
        {"a number as text", Reg::Sz, "1"s + '\0', byDefault, "1"},
        {"a text", Reg::Sz, "C:\\logs"s + '\0', byDefault, "C:\\logs"},
        {"a text without its terminator", Reg::Sz, "C:\\logs", byDefault, "C:\\logs"},
        {"an empty text", Reg::Sz, ""s + '\0', byDefault, ""},
        {"an expandable text, not expanded", Reg::ExpandSz, "%TEMP%\\logs"s + '\0', byDefault,
         "%TEMP%\\logs"},
        {"a text with a NUL inside", Reg::Sz, "C:\\a\0b"s + '\0', byDefault, {}},
        {"several texts", Reg::MultiSz, "C:\\a"s + '\0' + '\0', byDefault, {}},
        {"bytes", Reg::Binary, "\1\0\0\0"s, byDefault, {}},
        {"a big-endian number", Reg::DwordBigEndian, "\0\0\0\1"s, byDefault, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("Value", c.type, c.data);
        // Both fallbacks are needed: with one alone, a default could pass for a stored flag. The
        // row "0" must give false even when the fallback is true.
        for (const bool fallback : {false, true})
            EXPECT_EQ(settings.ReadFlag("Value", fallback), c.flag.value_or(fallback));
        EXPECT_EQ(settings.ReadText("Value", "default"), c.text.value_or("default"));
    }
    EXPECT_EQ(reg.OpenHandles(), 0);
}

TEST_F(SettingsTest, AMissingOrUnreadableSettingReadsAsTheDefault) {
    EXPECT_TRUE(settings.ReadFlag("KeepLog", true)) << "no key";
    EXPECT_EQ(settings.ReadText("LogFolder", "C:\\logs"), "C:\\logs");
    // Makes the key without KeepLog, so the next read gets past the opening and misses only the
    // value.
    Put("Other", Reg::Dword, "\0\0\0\0"s);
    EXPECT_TRUE(settings.ReadFlag("KeepLog", true)) << "no value";
    // Stored as 0 while the reads below pass true, so the result tells the default from the stored
    // flag.
    Put("KeepLog", Reg::Dword, "\0\0\0\0"s);
    reg.FailCall(RegOp::Open, 1, Reg::AccessDenied);
    EXPECT_TRUE(settings.ReadFlag("KeepLog", true)) << "a key that cannot be opened";
    // The second query fails, not the first: a read that has already had one good answer must
    // still fall back.
    reg.FailCall(RegOp::QueryValue, 2, 1016);
    EXPECT_TRUE(settings.ReadFlag("KeepLog", true)) << "data that cannot be read";
    // The fault served one call only, so the same read now reaches the stored 0.
    EXPECT_FALSE(settings.ReadFlag("KeepLog", true));
    EXPECT_EQ(reg.OpenHandles(), 0);
}

TEST_F(SettingsTest, WritesStoreTheTypeAskedForAndReadBack) {
    settings.WriteFlag("KeepLog", true);
    EXPECT_EQ(Stored("KeepLog")->type, Reg::Dword) << "the key is made by the first write";
    EXPECT_EQ(Stored("KeepLog")->data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_TRUE(settings.ReadFlag("KeepLog", false));
    settings.WriteFlag("KeepLog", false);
    EXPECT_EQ(Stored("KeepLog")->data, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // Each read back passes the opposite of what was written, so a default cannot look like a
    // success.
    EXPECT_FALSE(settings.ReadFlag("KeepLog", true));

    const std::string folder = "%TEMP%\\logs";
    // The range runs one past size() to take in the NUL that c_str() guarantees: 11 characters
    // give 12 bytes.
    const std::vector<std::uint8_t> withTerminator(folder.c_str(), folder.c_str() + folder.size() + 1);
    settings.WriteText("LogFolder", folder);
    EXPECT_EQ(Stored("LogFolder")->type, Reg::Sz) << "a \"%\" alone does not make it expandable";
    EXPECT_EQ(Stored("LogFolder")->data, withTerminator);
    EXPECT_EQ(settings.ReadText("LogFolder", ""), folder);
    // The same text again, so only the type may change; the read after it still gives "%TEMP%"
    // unexpanded.
    settings.WriteText("LogFolder", folder, TextKind::Expandable);
    EXPECT_EQ(Stored("LogFolder")->type, Reg::ExpandSz);
    EXPECT_EQ(Stored("LogFolder")->data, withTerminator);
    EXPECT_EQ(settings.ReadText("LogFolder", ""), folder);
    settings.WriteText("LogFolder", "");
    EXPECT_EQ(settings.ReadText("LogFolder", "C:\\logs"), "") << "an empty text is a text";

    settings.Remove("LogFolder");
    EXPECT_FALSE(Stored("LogFolder"));
    EXPECT_EQ(settings.ReadText("LogFolder", "C:\\logs"), "C:\\logs");
    settings.Remove("LogFolder");  // not there: removed already
    Settings nowhere(reg, Reg::CurrentUser, "Software\\Torvane\\Nowhere");
    // Removing from a key that does not exist must neither raise nor create the key.
    nowhere.Remove("KeepLog");
    EXPECT_FALSE(reg.KeyExists(Reg::CurrentUser, "Software\\Torvane\\Nowhere"));
    EXPECT_EQ(reg.OpenHandles(), 0);
}

TEST_F(SettingsTest, AChangeThatIsRefusedOrFailsSaysWhichSettingWasNotSaved) {
    settings.WriteFlag("KeepLog", true);
    settings.WriteText("LogFolder", "C:\\logs");
    const std::string notSaved = "The setting \"KeepLog\" could not be saved.";

    // Both settings are stored before the refusal, so there is something for the refused changes
    // to leave alone.
    reg.DenyWriteBelow(Reg::CurrentUser, OptionsPath);
    EXPECT_EQ(Refusal([&] { settings.WriteFlag("KeepLog", false); }), notSaved);
    EXPECT_EQ(Refusal([&] { settings.Remove("KeepLog"); }), notSaved);
    EXPECT_EQ(Refusal([&] { settings.WriteText("LogFolder", "D:\\"); }),
              "The setting \"LogFolder\" could not be saved.");
    EXPECT_TRUE(settings.ReadFlag("KeepLog", false)) << "a refused change leaves the setting";
    EXPECT_EQ(settings.ReadText("LogFolder", ""), "C:\\logs");

    MemoryRegistry failing;
    Settings elsewhere(failing, Reg::CurrentUser, OptionsPath);
    // This registry starts empty, so the first write has to create the key and fails there. The
    // next write gets past that and fails on the value itself.
    failing.FailCall(RegOp::Create, 1, 1016);
    EXPECT_EQ(Refusal([&] { elsewhere.WriteFlag("KeepLog", true); }), notSaved);
    failing.FailCall(RegOp::SetValue, 1, 1016);
    EXPECT_EQ(Refusal([&] { elsewhere.WriteFlag("KeepLog", true); }), notSaved);
    // Depends on the write before it, which created the key before failing. Without the key,
    // Remove would return quietly, as it does for "Nowhere", and never reach the failing delete.
    failing.FailCall(RegOp::DeleteValue, 1, 1016);
    EXPECT_EQ(Refusal([&] { elsewhere.Remove("KeepLog"); }), notSaved);
    EXPECT_EQ(reg.OpenHandles() + failing.OpenHandles(), 0);
}

}  // namespace
