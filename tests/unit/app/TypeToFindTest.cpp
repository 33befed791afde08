#include "app/TypeToFind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/MainControls.h"
#include "platform/portable/MemoryRegistry.h"
#include "platform/portable/TableCaseRule.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;

struct Typed {
    std::string character;
    std::uint32_t time;
};

TEST(TypeToFind, CharactersWithinASecondJoinAndALongerPauseStartAnew) {
    struct Case {
        const char* what;
        std::vector<Typed> typed;
        std::string text;
    } cases[] = {
        {"one letter", {{"o", 5000}}, "o"},
        {"letters close together", {{"o", 5000}, {"r", 5300}, {"d", 5900}}, "ord"},
        {"each within the second of the one before", {{"a", 0}, {"b", 1000}, {"c", 2000}}, "abc"},
        {"a pause of more than a second", {{"o", 5000}, {"n", 6001}}, "n"},
        {"across the clock's wrap", {{"o", 0xFFFFFF00u}, {"r", 0x100}}, "or"},
        {"a space within the text", {{"m", 0}, {"y", 100}, {" ", 200}, {"d", 300}}, "my d"},
        {"a space cannot begin it", {{" ", 0}, {"x", 100}}, "x"},
        {"a space after a pause starts nothing", {{"a", 0}, {" ", 5000}}, "a"},
        {"control characters are not text", {{"a", 0}, {"\r", 10}, {"\x1b", 20}, {"\b", 30}, {"\n", 40}}, "a"},
        {"characters of other scripts join like letters", {{"Б", 0}, {"о", 1}, {"東", 2}, {"😀", 3}}, "Бо東😀"},
        {"a pause between them starts anew", {{"É", 0}, {"é", 2000}}, "é"},
    };
    for (const Case& c : cases) {
        TypeToFind find;
        for (const Typed& t : c.typed) find.Type(t.character, t.time);
        EXPECT_EQ(find.Text(), c.text) << c.what;
    }
}

TEST(TypeToFind, OnlyTextCharactersAreTaken) {
    TypeToFind find;
    EXPECT_FALSE(find.Type(" ", 0));
    EXPECT_TRUE(find.Type("a", 0));
    EXPECT_TRUE(find.Type(" ", 10));
    EXPECT_FALSE(find.Type("\r", 20));
    EXPECT_FALSE(find.Type("\x7f", 30));
    EXPECT_FALSE(find.Type("", 40));
    EXPECT_TRUE(find.Type("ж", 50));
}

TEST(TypeToFind, TheFirstDescriptionStartingWithTheTextIgnoringCase) {
    const std::vector<EntryTexts> entries{
        {"Orders", "C:\\o.mdb"}, {"notes (old)", "C:\\n.txt"}, {"Order entry", "C:\\oe.mdb"},
        {"Notes", "C:\\m.txt"}, {"X", "C:\\orders.mdb"}};
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"o", 0}, {"ORDER ", 2}, {"order", 0}, {"n", 1}, {"Notes", 1}, {"notes (", 1},
        {"notes ", 1}, {"x", 4}, {"c:", -1},  // the path is not searched
        {"ordersx", -1}, {"q", -1},
    };
    const TableCaseRule caseRule;
    for (const Case& c : cases)
        EXPECT_EQ(FirstStartingWith(entries, c.text, caseRule), c.line) << c.text;
    EXPECT_EQ(FirstStartingWith({}, "a", caseRule), -1);
}

// Typed sequences against descriptions in several scripts: whole characters, the case pairs of
// each script, and nothing found inside a description or across a letter's accent.
TEST(TypeToFind, ATextInAnyScriptFindsTheFirstDescriptionStartingWithIt) {
    const std::vector<EntryTexts> entries{
        {"Ärger im Büro", "C:\\a.mdb"}, {"Émile Zola", "C:\\e.mdb"},
        {"Борис Годунов", "C:\\b.mdb"}, {"東京 office", "C:\\t.mdb"},
        {"Ωμέγα", "C:\\o.mdb"},         {"émigré", "C:\\m.mdb"},
        {"😀 smile", "C:\\s.mdb"},      {"Árvíztűrő", "C:\\h.mdb"}};
    struct Case {
        const char* typed;
        int line;
    } cases[] = {
        {"Ä", 0}, {"ä", 0}, {"ÄR", 0}, {"ärger IM b", 0}, {"a", -1},  // an accent makes a letter
        {"É", 1}, {"é", 1}, {"ÉM", 1}, {"émig", 5}, {"e", -1},
        {"Б", 2}, {"б", 2}, {"БОРИС г", 2}, {"борис годунов", 2},
        {"東", 3}, {"東京 O", 3}, {"京", -1},  // the start only
        {"ω", 4}, {"ΩΜΈ", 4},
        {"😀", 6}, {"😀 S", 6},
        {"á", 7}, {"ÁRVÍZTŰ", 7},
    };
    const TableCaseRule caseRule;
    for (const Case& c : cases)
        EXPECT_EQ(FirstStartingWith(entries, c.typed, caseRule), c.line) << c.typed;
}

// The main window with type-to-find on its list.
class TypeToFindWindowTest : public testing::Test, protected MainWindowRig {
protected:
    MemoryRegistry memory;
    std::unique_ptr<frmMain> window;

    void SetUp() override {
        SeedStore(memory, {{"Orders", "C:\\o.mdb"}, {"notes", "C:\\n.txt"}, {"Old orders", "C:\\x.mdb"},
                           {"4 Quarter", "C:\\q.mdb"}});
        window = MakeWindow(memory);
        window->Run();
    }
    HeadlessForm& Form() { return static_cast<HeadlessForm&>(window->Form()); }
    void Type(const std::string& control, const std::string& text, std::uint32_t time) {
        Form().TypeText(control, text, time);
    }
};

TEST_F(TypeToFindWindowTest, TypingOnTheListSelectsTheFirstMatchingLineAndEnterRunsIt) {
    Type(lbxDatabases, "ol", 1000);
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 2);
    Type(lbxDatabases, "N", 5000);
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 1);
    // Nothing matches: the selection stays.
    Type(lbxDatabases, "z", 9000);
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 1);

    Type(lbxDatabases, "o", 20000);
    Form().SetFocus(lbxDatabases);
    Form().PressKey(lbxDatabases, VirtualKey::Return);
    ASSERT_EQ(shell.opens.size(), 1u);
    EXPECT_EQ(shell.opens[0].file, "C:\\o.mdb");
}

TEST_F(TypeToFindWindowTest, OtherControlsGetTheirCharactersAndTheKeySequenceStillWorksOnTheList) {
    Type(txtDescription, "ol", 1000);
    EXPECT_EQ(Form().Text(txtDescription), "ol");
    EXPECT_EQ(Form().ListIndex(lbxDatabases), -1);

    // Ctrl+Shift+J, then 4 on the list: its keys reach the preview, its characters the search.
    Form().Events().KeyDown(VirtualKey::J, Shift::CtrlMask | Shift::ShiftMask);
    Form().TypeCharacter(lbxDatabases, "\n", 3000);
    Form().PressKey(lbxDatabases, VirtualKey::Four);
    Form().TypeCharacter(lbxDatabases, "4", 3001);
    EXPECT_TRUE(Form().Enabled(cmdModify));
    EXPECT_EQ(Form().ListIndex(lbxDatabases), 3);
}

TEST_F(TypeToFindWindowTest, ALineFoundWhileThePanelIsShownFillsItsFieldsAsAClickDoes) {
    Form().Events().KeyDown(VirtualKey::J, Shift::CtrlMask | Shift::ShiftMask);
    Form().Events().KeyDown(VirtualKey::Four, 0);
    Form().Events().Click(cmdModify);
    Type(lbxDatabases, "no", 1000);
    EXPECT_EQ(Form().Text(txtFilePath), "C:\\n.txt");
    EXPECT_EQ(Form().Text(txtDescription), "notes");
    EXPECT_TRUE(Form().Enabled(cmdSave));
}

}  // namespace
