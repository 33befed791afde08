// The registry calls a load makes: every call is a round trip to the registry's server, and a
// list of many entries loads one key per entry.
#include "unit/registry/RegistryFixture.h"

namespace {

const std::string Entry = "SOFTWARE\\Torvane\\FilePaths\\mdb0";

class LoadCalls : public testing::Test {
protected:
    void SetUp() override {
        registry.PutValue(Reg::LocalMachine, Entry, "Name", Reg::Sz, "C:\\db\\orders.mdb");
        registry.PutValue(Reg::LocalMachine, Entry, "Desc", Reg::Sz, "Orders");
        registry.PutValue(Reg::LocalMachine, Entry, "Size", Reg::Dword, Dword(42));
        reg.SetAutoCreate(false);
    }
    void ExpectLoaded() {
        EXPECT_TRUE(reg.LastLoadSucceeded());
        EXPECT_EQ(reg.ValueCount(), 4);
        EXPECT_EQ(reg.GetValue("Name"), "C:\\db\\orders.mdb");
        EXPECT_EQ(reg.GetValue("Desc"), "Orders");
        EXPECT_EQ(reg.GetValue("Size"), "42");
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(registry.OpenHandles(), 0);
    }

    RecordingRegistry registry;
    ScriptedMessageBox boxes;
    FixedEnvironment environment{{}};
    CRegistry reg{registry, boxes, environment};
};

TEST_F(LoadCalls, OneReadPerValueAndNoneAfterTheLast) {
    reg.SetKey(Entry);
    ExpectLoaded();
    EXPECT_EQ(registry.Count(RegOp::Open), 1);
    EXPECT_EQ(registry.Count(RegOp::QueryInfo), 1);
    EXPECT_EQ(registry.Count(RegOp::EnumValue), 3);
    EXPECT_EQ(registry.Count(RegOp::Close), 1);
}

// The key's reported maxima can be too small: the key changed after it reported them, or a
// text takes more bytes in the program's code page than the size reported. That value is
// read again, and the load goes on.
TEST_F(LoadCalls, AValueThatDoesNotFitIsReadAgain) {
    for (int nth = 1; nth <= 3; ++nth) {
        SCOPED_TRACE(nth);
        registry.FailCall(RegOp::EnumValue, nth, Reg::MoreData);
        reg.SetKey(Entry);
        ExpectLoaded();
    }
}

// Without the key's count the enumeration runs until the registry reports the end.
TEST_F(LoadCalls, WithoutTheKeysFiguresTheEnumerationEndsAt259) {
    registry.PutValue(Reg::LocalMachine, "SOFTWARE\\Unnamed", "", Reg::Sz, "one");
    registry.FailCall(RegOp::QueryInfo, 1, Reg::InvalidParameter);
    reg.SetKey("SOFTWARE\\Unnamed");
    EXPECT_EQ(reg.ValueCount(), 2);
    EXPECT_EQ(reg.GetValue("<DEFAULT>"), "one");
}

}  // namespace
