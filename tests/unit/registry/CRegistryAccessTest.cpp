// The rights each operation asks for: too many would fail for users who may only read or
// only write, too few would fail the operation.
#include "RegistryFixture.h"

using Open = SpyRegistry::Open;

void PrintTo(const Open& o, std::ostream* os) {
    *os << o.call << " " << o.path << " 0x" << std::hex << o.access << " class \"" << o.keyClass << "\"";
}

namespace {

class CRegistryAccessTest : public RegistryFixture {
protected:
    void SetUp() override {
        Put("SOFTWARE\\T\\Sub\\Inner", "v", Reg::Sz, "x");
        Put("SOFTWARE\\T", "v", Reg::Sz, "x");
        reg.SetAccess(Reg::KeyReadWrite);
        reg.SetAutoCreate(false);
        Load("SOFTWARE\\T");
        registry.opens.clear();
    }
};

TEST_F(CRegistryAccessTest, EachOperationAsksForItsOwnRights) {
    const std::string key = "SOFTWARE\\T";
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<Open> opens;
    } cases[] = {
        {"load with the Access mask", [&] { reg.SetAccess(Reg::KeyRead); reg.SetKey(key); },
         {{"open", key, 0x20019, ""}}},
        {"SetRoot", [&] { reg.SetRoot(Reg::LocalMachine); }, {{"open", key, 0x2001F, ""}}},
        {"SetRoot creating", [&] { reg.SetAutoCreate(true); reg.SetRoot(Reg::LocalMachine); },
         {{"create", key, 0x3F, "1"}}},
        {"SetValue", [&] { (void)reg.SetValue("v", "y"); },
         {{"open", key, 0x20006, ""}, {"open", key, 0x2001F, ""}}},
        {"Create", [&] { (void)reg.Create("New"); }, {{"create", key + "\\New", 0x3F, "1"}}},
        {"DeleteValue", [&] { (void)reg.DeleteValue("v"); },
         {{"open", key, 0x2001F, ""}, {"open", key, 0x2001F, ""}}},
        {"DeleteKey", [&] { reg.DeleteKey("Sub"); },
         {{"open", key + "\\Sub", 0x3F, ""}, {"open", key + "\\Sub\\Inner", 0x3F, ""},
          {"open", key + "\\Sub", 0x3F, ""}, {"open", key, 0x3F, ""}}},
    };
    for (const auto& c : cases) {
        SetUp();
        c.run();
        EXPECT_EQ(registry.opens, c.opens) << c.what;
    }
}

}  // namespace
