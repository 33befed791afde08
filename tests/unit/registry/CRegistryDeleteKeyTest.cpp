// Deleting a key with everything below it, and stopping when part of it cannot go.
#include "unit/registry/RegistryFixture.h"

#include <functional>

namespace {

const std::string Torvane = "SOFTWARE\\Torvane";
// The tree to be deleted; its parent has to survive with its own value.
const std::string FilePaths = "SOFTWARE\\Torvane\\FilePaths";
const std::string Mdb0 = FilePaths + "\\mdb0";
// Lies two levels below mdb0, so the deletion has to descend through a key that holds no value
// itself.
const std::string Deeper = FilePaths + "\\mdb0\\deep\\deeper";
const std::string Mdb1 = FilePaths + "\\mdb1";

class DeleteKeyTest : public RegistryFixture {
protected:
    void SetUp() override {
        Put(Torvane, "kept", Reg::Sz, "1");
        Put(Mdb0, "Name", Reg::Sz, "C:\\db\\orders.mdb");
        Put(Deeper, "x", Reg::Dword, Dword(1));
        Put(Mdb1, "Name", Reg::Sz, "notepad.exe");
        Load(Torvane);
    }
};

// The loaded parent stays the current key afterwards, and its values can still be read.
TEST_F(DeleteKeyTest, RemovesTheWholeTreeAndNothingElse) {
    reg.DeleteKey("FilePaths");
    EXPECT_FALSE(registry.KeyExists(HKLM, FilePaths));
    EXPECT_TRUE(registry.KeyExists(HKLM, Torvane));
    EXPECT_EQ(reg.Key(), Torvane);
    EXPECT_EQ(reg.ValueCount(), 2);
    EXPECT_EQ(reg.GetValue("kept"), "1");
    EXPECT_EQ(registry.OpenHandles(), 0);

    reg.DeleteKey("FilePaths");  // gone already: nothing happens
    reg.DeleteKey("Missing");
    EXPECT_TRUE(boxes.Shown().empty());
}

// Whatever part of the tree cannot be deleted, the deletion ends and keeps that part.
TEST_F(RegistryFixture, DeleteKeyStopsAtAPartThatCannotBeDeleted) {
    // Parts deleted before the stop are not brought back: with mdb1 locked, mdb0 is gone already
    // while mdb1 and the parent stay. In the other cases the stop comes before the first deletion,
    // so nothing is lost.
    struct Case {
        const char* what;
        std::function<void(MemoryRegistry&)> arrange;
        std::vector<std::string> gone, kept;
    };
    // The failures are counted per kind of call. Going down to the deepest key takes four opens:
    // FilePaths, mdb0, deep and deeper. The fifth opens deep again to delete deeper from it, so
    // failing that one keeps the whole tree.
    const std::vector<Case> cases = {
        {"a sub-key the user may not change",
         [](MemoryRegistry& r) { r.DenyWriteBelow(HKLM, Mdb1); }, {Mdb0}, {Mdb1, FilePaths}},
        {"a deletion the registry refuses",
         [](MemoryRegistry& r) { r.FailCall(RegOp::DeleteKey, 1, Reg::AccessDenied); },
         {}, {Deeper, Mdb1}},
        {"a sub-key enumeration that fails",
         [](MemoryRegistry& r) { r.FailCall(RegOp::EnumKey, 2, 1234); }, {}, {Deeper, Mdb1}},
        {"a parent that cannot be opened again",
         [](MemoryRegistry& r) { r.FailCall(RegOp::Open, 5, Reg::AccessDenied); },
         {}, {Deeper, Mdb1}},
    };
    for (const auto& c : cases) {
        // Each case gets its own registry, since an arranged failure or a partly deleted tree
        // would spoil the next one.
        RecordingRegistry r;
        r.PutValue(HKLM, Mdb0, "Name", Reg::Sz, "a");
        r.PutValue(HKLM, Deeper, "x", Reg::Sz, "b");
        r.PutValue(HKLM, Mdb1, "Name", Reg::Sz, "c");
        CRegistry k(r, boxes, environment);
        k.SetAutoCreate(false);
        k.SetKey(Torvane);
        // Arranged after the key is loaded, so that the counted failures fall on calls made by the
        // deletion and not on the load.
        c.arrange(r);
        k.DeleteKey("FilePaths");
        for (const auto& path : c.gone) EXPECT_FALSE(r.KeyExists(HKLM, path)) << c.what << ": " << path;
        for (const auto& path : c.kept) EXPECT_TRUE(r.KeyExists(HKLM, path)) << c.what << ": " << path;
        // Keys opened on the way down must be closed even when the deletion breaks off halfway.
        EXPECT_EQ(r.OpenHandles(), 0) << c.what;
    }
}

}  // namespace
