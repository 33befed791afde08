// The rights each operation asks for: too many would fail for users who may only read or
// only write, too few would fail the operation.
#include "RegistryFixture.h"

namespace {

// Starts from a small tree with one key below another, so that deleting has to go down a level,
// and with creating switched off, so that plain loads open the key.
class CRegistryAccessTest : public RegistryFixture {
protected:
    void SetUp() override {
        Put("SOFTWARE\\T\\Sub\\Inner", "v", Reg::Sz, "x");
        Put("SOFTWARE\\T", "v", Reg::Sz, "x");
        reg.SetAccess(Reg::KeyReadWrite);
        reg.SetAutoCreate(false);
        Load("SOFTWARE\\T");
        // Forgets the calls made while preparing, so that only those of the operation are
        // compared.
        registry.calls.clear();
    }
};

TEST_F(CRegistryAccessTest, EachOperationAsksForItsOwnRights) {
    const std::string key = "SOFTWARE\\T";
    struct Case {
        const char* what;
        std::function<void()> run;
        // Calls in the order expected, each with its key and rights. SetValue first opens for
        // writing with 0x20006 and then loads the key again with the Access mask 0x2001F.
        std::vector<RecordingRegistry::Call> opens;  // and creates
    } cases[] = {
        {"load with the Access mask", [&] { reg.SetAccess(Reg::KeyRead); reg.SetKey(key); },
         {{RegOp::Open, key, 0x20019}}},
        {"SetRoot", [&] { reg.SetRoot(Reg::LocalMachine); }, {{RegOp::Open, key, 0x2001F}}},
        {"SetRoot creating", [&] { reg.SetAutoCreate(true); reg.SetRoot(Reg::LocalMachine); },
         {{RegOp::Create, key, 0x3F, "1"}}},
        {"SetValue", [&] { (void)reg.SetValue("v", "y"); },
         {{RegOp::Open, key, 0x20006}, {RegOp::Open, key, 0x2001F}}},
        {"Create", [&] { (void)reg.Create("New"); }, {{RegOp::Create, key + "\\New", 0x3F, "1"}}},
        {"DeleteValue", [&] { (void)reg.DeleteValue("v"); },
         {{RegOp::Open, key, 0x2001F}, {RegOp::Open, key, 0x2001F}}},
        {"DeleteKey", [&] { reg.DeleteKey("Sub"); },
         {{RegOp::Open, key + "\\Sub", 0x3F}, {RegOp::Open, key + "\\Sub\\Inner", 0x3F},
          {RegOp::Open, key + "\\Sub", 0x3F}, {RegOp::Open, key, 0x3F}}},
    };
    for (const auto& c : cases) {
        // Run again by hand for each case, because the cases change the mask, switch creating on
        // or delete parts of the tree.
        SetUp();
        c.run();
        EXPECT_EQ(registry.CallsOf({RegOp::Open, RegOp::Create}), c.opens) << c.what;
    }
}

}  // namespace
