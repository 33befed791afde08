// Every language's texts: English exactly as the windows have always shown them, the other
// tables complete with each text's places for values kept, the pseudo-language longer and
// bracketed, access keys unique in each window where English allows, and nothing stored that
// depends on the language.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/MainControls.h"
#include "app/MainLayout.h"
#include "dialogs/frmAbout.h"
#include "platform/AccessKey.h"
#include "platform/UiText.h"
#include "platform/portable/BuiltTextTables.h"
#include "platform/portable/MemoryRegistry.h"
#include "res/version.h"
#include "support/MainWindowRig.h"
#include "support/RegistryData.h"

namespace {

using namespace MainControl;

// Characters, not bytes, of UTF-8 text.
std::size_t Characters(const std::string& text) {
    std::size_t n = 0;
    for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// The places for values ("%1", "%2", ...) a text has, in order.
std::multiset<std::string> Places(const std::string& text) {
    std::multiset<std::string> places;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') places.insert(text.substr(i, 2));
    return places;
}

TEST(Languages, TheEnglishTextsAreTheOnesTheWindowsHaveAlwaysShown) {
    const std::map<unsigned, std::string> english = {
        {IDS_FRAME_DATABASES, "Available Databases"},
        {IDS_LIST_HEADING, "Description (Path)"},
        {IDS_EXIT, "E&xit"},
        {IDS_ABOUT, "&About"},
        {IDS_RUN, "&Run"},
        {IDS_MODIFY_SHOW, "&Modify >>"},
        {IDS_MODIFY_HIDE, "<< &Modify"},
        {IDS_FRAME_EDIT, "Add/Modify Database:"},
        {IDS_FILENAME, "Filename:"},
        {IDS_DESCRIPTION, "Description:"},
        {IDS_BROWSE_TIP, "Click to select a new database"},
        {IDS_BROWSE_NAME, "Browse"},
        {IDS_UNINSTALL, "&Uninstall"},
        {IDS_DELETE, "&Delete"},
        {IDS_SAVE, "&Save"},
        {IDS_ADD, "&Add"},
        {IDS_MENU_RESTORE, "&Restore"},
        {IDS_MENU_EXIT, "E&xit"},
        {IDS_LIST_LINE, "%1 (%2)"},
        {IDS_FIRST_USE_TITLE, "No entries found"},
        {IDS_FIRST_USE_TEXT,
         "The Quorlin was unable to find any entries in the registry.\r\n\r\n"
         "In order for you to use the Quorlin on this machine, \r\n"
         "the Quorlin must create new keys in the registry.\r\n\r\n"
         "Is it ok to continue with this operation?"},
        {IDS_CONFIRM_TITLE, "Please confirm"},
        {IDS_CONFIRM_ADD, "Are you sure you want to add the file\r\n'%1'\r\nto the Quorlin?"},
        {IDS_CONFIRM_SAVE, "Are you sure you want to change the information for the file\r\n'%1' ?"},
        {IDS_CONFIRM_DELETE, "Are you sure you want to delete the file\r\n'%1'\r\nfrom the Quorlin?"},
        {IDS_CONFIRM_UNINSTALL,
         "Are you sure you want to uninstall the application?\r\n\r\n"
         "The Quorlin will automatically delete all entries in the registry and quit."},
        {IDS_LIST_CHANGED, "The list was changed elsewhere and has been reloaded."},
        {IDS_SELECT_FIRST, "Select the entry to delete in the list first."},
        {IDS_POLICY_ENTRY, "This entry is set by Group Policy and can only be changed there."},
        {IDS_ERROR_REPORT, "Error #: (%1)\r\n%2"},
        {IDS_RUN_ERROR_REPORT, "Error %1\r\n%2"},
        {IDS_OPEN_FAILED, "The file could not be opened (error %1)."},
        {IDS_OPEN_NO_MEMORY, "Error: Out of Memory/Resources. Couldn't execute!"},
        {IDS_OPEN_FILE_NOT_FOUND, "Error: File not found.  Couldn't Execute!"},
        {IDS_OPEN_PATH_NOT_FOUND, "Error: Path not found. Couldn't Execute!"},
        {IDS_OPEN_BAD_FORMAT, "Error:  Bad File Format. Couldn't Execute!"},
        {IDS_STILL_READING, "The list is still being read. Try again in a moment."},
        {IDS_BROWSE_TITLE, "Please select a new file to include in the Quorlin"},
        {IDS_FILTER_ACCESS, "Access Databases (*.MDE, *.MDB, *.MDA)"},
        {IDS_FILTER_ALL, "All Files (*.*)"},
        {IDS_ABOUT_CAPTION, "About %1"},
        {IDS_ABOUT_VERSION, "Version %1.%2.%3"},
        {IDS_ABOUT_OK, "OK"},
        {IDS_ABOUT_SYSINFO, "&System Info..."},
        {IDS_SYSINFO_UNAVAILABLE, "System Information Is Unavailable At This Time"},
        {IDS_STORE_BUSY, "The list is being changed elsewhere. Try again in a moment."},
        {IDS_STORE_FULL, "The list is full: it cannot hold more than 32767 entries."},
        {IDS_STORE_NOT_READ, "The list could not be read from the registry, so it was not changed."},
        {IDS_STORE_NOT_SAVED, "The change could not be saved in the registry."},
        {IDS_STORE_DELETED_IN_PART,
         "The entry was deleted, but the list could not be saved in full: one entry now shows "
         "twice. Deleting one of the two finishes the change."},
        {IDS_STORE_NEEDS_RIGHTS, "Changing the list needs administrator rights on this computer."},
    };
    EXPECT_EQ(BuiltTexts().TableOf(Language::English), english);
}

// A table may leave a text out (it shows in English); German and the pseudo-language are
// complete, but for the list line, which the pseudo-language leaves in the English form.
// What an English user reads: the English table's texts, and the version information's
// description, which the other tables translate.
std::string InEnglish(unsigned id) {
    return id == IDS_ABOUT_DESCRIPTION ? QUORLIN_DESCRIPTION : BuiltTexts().Find(Language::English, id);
}

TEST(Languages, EveryTableKeepsEachTextsPlacesForValues) {
    const BuiltTextTables::Table& english = BuiltTexts().TableOf(Language::English);
    for (const LanguageId language : BuiltTexts().Languages()) {
        for (const auto& [id, text] : BuiltTexts().TableOf(language)) {
            ASSERT_FALSE(InEnglish(id).empty()) << std::hex << language << ": " << std::dec << id;
            EXPECT_EQ(Places(text), Places(InEnglish(id))) << std::hex << language << ": " << text;
        }
    }
    EXPECT_EQ(BuiltTexts().TableOf(Language::German).size(), english.size() + 1);
    EXPECT_EQ(BuiltTexts().TableOf(Language::Pseudo).size(), english.size());
    EXPECT_EQ(BuiltTexts().Find(Language::Pseudo, IDS_LIST_LINE), "");
    EXPECT_EQ(english.count(IDS_ABOUT_DESCRIPTION), 0u);
}

TEST(Languages, ThePseudoLanguageIsLongerAccentedAndBracketed) {
    for (const auto& [id, text] : BuiltTexts().TableOf(Language::Pseudo)) {
        const std::string english = InEnglish(id);
        EXPECT_GE(Characters(text) * 10, Characters(english) * 13) << text;
        EXPECT_EQ(text.front(), '[') << text;
        EXPECT_EQ(text.back(), ']') << text;
    }
    EXPECT_EQ(BuiltTexts().Find(Language::Pseudo, IDS_FRAME_DATABASES), "[Åvàîlàblé Ďàţàbàšéš !!!!!!!]");
}

// The captions of each window (the main window, its icon's menu, the About box), with the
// other caption Modify takes while the panel is shown.
std::map<std::string, std::vector<std::string>> CaptionsByWindow() {
    std::map<std::string, std::vector<std::string>> windows;
    for (const ControlSpec& c : MainLayout().controls) {
        const bool menu = c.kind == ControlKind::MenuItem;
        if (c.kind != ControlKind::Menu) windows[menu ? "menu" : "main"].push_back(c.caption);
    }
    windows["main"].push_back(UiText(IDS_MODIFY_HIDE));
    for (const ControlSpec& c : AboutLayout("").controls) windows["about"].push_back(c.caption);
    return windows;
}

TEST(Languages, EachWindowsAccessKeysAreUniqueWhereTheEnglishOnesAre) {
    std::map<std::string, std::vector<std::string>> english = CaptionsByWindow();
    for (const LanguageId language : BuiltTexts().Languages()) {
        const TextsInLanguage shown(BuiltTexts(), language);
        for (const auto& [window, captions] : CaptionsByWindow()) {
            const std::vector<std::string>& inEnglish = english[window];
            ASSERT_EQ(captions.size(), inEnglish.size());
            for (std::size_t i = 0; i < captions.size(); ++i) {
                const char key = AccessKeyOf(captions[i]);
                // A key the program can hear (it takes ASCII ones), where English has one.
                EXPECT_EQ(key != 0, AccessKeyOf(inEnglish[i]) != 0) << captions[i];
                EXPECT_TRUE(key == 0 || (key > ' ' && key < 0x7F)) << captions[i];
                for (std::size_t j = 0; j < i; ++j) {
                    const bool shared = key != 0 && key == AccessKeyOf(captions[j]);
                    const bool sharedInEnglish = AccessKeyOf(inEnglish[i]) != 0 &&
                                                 AccessKeyOf(inEnglish[i]) == AccessKeyOf(inEnglish[j]);
                    // The two Modify captions are never shown at once.
                    const bool modify = i + 1 == captions.size() && window == "main" &&
                                        inEnglish[j] == UiText(IDS_MODIFY_SHOW);
                    EXPECT_TRUE(!shared || sharedInEnglish || modify)
                        << std::hex << language << " " << window << ": " << captions[i] << " / " << captions[j];
                }
            }
        }
    }
}

class LanguageWindowTest : public testing::Test, protected MainWindowRig {
protected:
    // A first start on an empty machine (Yes), an Add and a Save of it, in that language:
    // what the registry holds then.
    std::string StoreAfterUse(LanguageId language) {
        const TextsInLanguage shown(BuiltTexts(), language);
        MemoryRegistry memory;
        toolkit.Boxes().Clear();
        toolkit.Boxes().Answer(Mb::IdYes);
        std::unique_ptr<frmMain> window = MakeWindow(memory);
        window->Run();
        auto& form = static_cast<HeadlessForm&>(window->Form());
        OnMainWindow::ShowPanel(form);
        form.SetText(txtFilePath, "C:\\db\\Bestellungen.mdb");
        form.SetText(txtDescription, "Bestellungen");
        toolkit.Boxes().Answer(Mb::IdYes);
        form.Events().Click(cmdAdd);
        OnMainWindow::Select(form, 0);
        form.SetText(txtDescription, "Bestellungen 2027");
        toolkit.Boxes().Answer(Mb::IdYes);
        form.Events().Click(cmdSave);
        return Dump(memory);
    }
};

TEST_F(LanguageWindowTest, NothingStoredDependsOnTheLanguage) {
    const std::string english = StoreAfterUse(Language::English);
    EXPECT_NE(english.find("Bestellungen 2027"), std::string::npos) << english;
    EXPECT_EQ(StoreAfterUse(Language::German), english);
    EXPECT_EQ(StoreAfterUse(Language::Pseudo), english);
}

TEST_F(LanguageWindowTest, TheWindowAndItsBoxesSpeakTheUsersLanguage) {
    const TextsInLanguage german(BuiltTexts(), Language::German);
    MemoryRegistry memory;
    SeedStore(memory, {{"Aufträge", "C:\\db\\a.mdb"}});
    std::unique_ptr<frmMain> window = MakeWindow(memory);
    window->Run();
    auto& form = static_cast<HeadlessForm&>(window->Form());
    EXPECT_EQ(form.Caption(cmdExit), "&Beenden");
    EXPECT_EQ(form.Caption(Frame1), "Verfügbare Datenbanken");
    // The entry is shown as it is stored.
    EXPECT_EQ(OnMainWindow::Lines(form), std::vector<std::string>{"Aufträge (C:\\db\\a.mdb)"});
    OnMainWindow::ShowPanel(form);
    EXPECT_EQ(form.Caption(cmdModify), "<< Ä&ndern");
    form.SetText(txtFilePath, "C:\\db\\%1.mdb");
    toolkit.Boxes().Answer(Mb::IdNo);
    form.Events().Click(cmdAdd);
    ASSERT_EQ(toolkit.Boxes().Shown().size(), 1u);
    EXPECT_EQ(toolkit.Boxes().Shown()[0].text,
              "Möchten Sie die Datei\r\n'C:\\db\\%1.mdb'\r\nwirklich zu Quorlin hinzufügen?");
    EXPECT_EQ(toolkit.Boxes().Shown()[0].title, "Bitte bestätigen");
}

}  // namespace
