#include <gtest/gtest.h>

#include "platform/portable/MemoryRegistry.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

// An entry without a description: reading the list shows the registry object's own
// "Name not Found in Current Key" box while that object is still working below it.
class CloseUnderBoxTest : public testing::Test, protected MainWindowRig {
protected:
    MemoryRegistry memory;

    void SetUp() override {
        SeedStore(memory, {{"Orders", "C:\\db\\orders.mdb"}});
        RegKey key = 0;
        ASSERT_EQ(memory.OpenKeyEx(Reg::LocalMachine, "SOFTWARE\\Torvane\\FilePaths\\mdb0",
                                   Reg::KeyAllAccess, key),
                  0);
        ASSERT_EQ(memory.DeleteValue(key, "Desc"), 0);
        ASSERT_EQ(memory.CloseKey(key), 0);
    }
};

// A close from outside (the close box, the icon's Exit, another program) while the box is up
// waits until the handler under the box has returned; one or several requests close it once.
TEST_F(CloseUnderBoxTest, TheWindowClosesOnceTheHandlerUnderTheBoxHasReturned) {
    for (int requests : {1, 3}) {
        SCOPED_TRACE(requests);
        toolkit.Boxes().Clear();
        shell.icon.notifications.clear();
        frmMain window(toolkit, memory, environment, shell, files, dialogs, TestApp());
        auto& form = static_cast<HeadlessForm&>(window.Form());
        bool unloadedUnderBox = true;
        int queryUnloadsUnderBox = -1;
        toolkit.Boxes().WhileShowing([&] {
            for (int i = 0; i < requests; ++i) form.Unload();
            unloadedUnderBox = form.Unloaded();
            queryUnloadsUnderBox = form.QueryUnloadCount();
        });
        window.Run();

        ASSERT_FALSE(toolkit.Boxes().Shown().empty());
        EXPECT_EQ(toolkit.Boxes().Shown()[0].text, "Name not Found in Current Key");
        EXPECT_FALSE(unloadedUnderBox);
        EXPECT_EQ(queryUnloadsUnderBox, 0);
        EXPECT_TRUE(form.Unloaded());
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(form.QueryUnloadCount(), 1);
        ASSERT_EQ(shell.icon.notifications.size(), 2u);
        EXPECT_EQ(shell.icon.notifications[1].message, Nim::Delete);
    }
}

// With nothing up, a close is carried out at once, as before.
TEST_F(CloseUnderBoxTest, WithoutABoxTheCloseIsImmediate) {
    frmMain window(toolkit, memory, environment, shell, files, dialogs, TestApp());
    window.Run();
    auto& form = static_cast<HeadlessForm&>(window.Form());
    ASSERT_FALSE(form.Unloaded());
    form.Unload();
    EXPECT_TRUE(form.Unloaded());
    EXPECT_EQ(form.QueryUnloadCount(), 1);
}

}  // namespace
