// A count that another tool stored as a negative number: the list shows nothing, and an Add
// refuses to build on it instead of writing past the entries that are there.
#include <gtest/gtest.h>

#include "platform/AppError.h"
#include "platform/portable/FixedEnvironment.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/ScriptedMessageBox.h"
#include "store/EntryStore.h"
#include "support/RegistryData.h"

namespace {

const std::string AppInfoKey = "SOFTWARE\\Torvane\\AppInfo";
const std::string FilePathsKey = "SOFTWARE\\Torvane\\FilePaths";

TEST(NegativeCountTest, AddWritesNothingAndSaysTheListCouldNotBeRead) {
    MemoryRegistry memory;
    ScriptedMessageBox boxes;
    FixedEnvironment environment;
    EntryStore store{memory, boxes, environment};
    PutText(memory, FilePathsKey + "\\mdb0", "Name", "C:\\a.mdb");
    PutText(memory, FilePathsKey + "\\mdb0", "Desc", "A");
    PutText(memory, AppInfoKey, "mdbCount", "-1");

    int delivered = 0;
    EXPECT_TRUE(store.ReadAllEntries([&](const std::string&, const std::string&) { ++delivered; }));
    EXPECT_EQ(delivered, 0);

    try {
        store.AddEntry("C:\\new.mdb", "New");
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.Number(), StoreError::NotRead);
        EXPECT_EQ(e.Description(), "The list could not be read from the registry, so it was not changed.");
    }
    EXPECT_EQ(ReadText(memory, AppInfoKey, "mdbCount"), "-1");
    EXPECT_FALSE(KeyExists(memory, FilePathsKey + "\\mdb-1"));
    EXPECT_EQ(ReadText(memory, FilePathsKey + "\\mdb0", "Name"), "C:\\a.mdb");
}

}  // namespace
