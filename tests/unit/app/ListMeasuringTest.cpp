// A list load measures all its lines within one text measuring scope (on Windows one device
// context with the font chosen, not one per line), and closes it before any box is shown.
#include <gtest/gtest.h>

#include "platform/portable/MemoryRegistry.h"
#include "app/MainControls.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;

class ListMeasuring : public testing::Test, protected MainWindowRig {
protected:
    MemoryRegistry memory;
    frmMain window{toolkit, memory, environment, shell, files, dialogs, TestApp()};

    HeadlessForm& Form() { return static_cast<HeadlessForm&>(window.Form()); }
    // The scopes open while each box is up.
    std::vector<int> depthsUnderBoxes;
    // For the next box.
    void RecordDepthUnderBoxes() {
        toolkit.Boxes().WhileShowing([this] { depthsUnderBoxes.push_back(Form().TextMeasuringDepth()); });
    }
};

TEST_F(ListMeasuring, EveryLineOfALoadIsMeasuredInOneScope) {
    SeedStore(memory, {{"Orders", "C:\\db\\orders.mdb"}, {"Tools", "C:\\t.exe"}, {"", "C:\\x.mdb"}});
    window.Run();
    window.LoadDatabaseList();
    EXPECT_EQ(Form().ListCount(lbxDatabases), 3);
    EXPECT_EQ(Form().TextsMeasuredOutsideScope(), 0);
    EXPECT_EQ(Form().TextMeasuringDepth(), 0);
}

TEST_F(ListMeasuring, TheScopeIsClosedBeforeTheFirstUseQuestionAndAnErrorReport) {
    RecordDepthUnderBoxes();
    toolkit.Boxes().Answer(Mb::IdYes);
    window.Run();
    ASSERT_EQ(toolkit.Boxes().Shown().size(), 1u);

    RegKey key = 0;
    ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, "SOFTWARE\\Torvane\\AppInfo", Reg::KeyAllAccess, key), 0);
    ASSERT_EQ(memory.SetValueEx(key, "mdbCount", Reg::Sz, reinterpret_cast<const std::uint8_t*>("abc"), 3), 0);
    ASSERT_EQ(memory.CloseKey(key), 0);
    RecordDepthUnderBoxes();
    window.LoadDatabaseList();
    ASSERT_EQ(toolkit.Boxes().Shown().size(), 2u);
    EXPECT_EQ(toolkit.Boxes().Shown()[1].text, "Error #: (13)\r\nType mismatch");
    EXPECT_EQ(depthsUnderBoxes, (std::vector<int>{0, 0}));
}

}  // namespace
