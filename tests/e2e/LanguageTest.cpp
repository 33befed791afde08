// The program in its user's language: a German user (Wine takes the language from LANG, so
// this scenario runs in a driver started with LANG=de_DE.UTF-8) and a user of the
// pseudo-language (Wine knows no qps-ploc, so QUORLIN_UI_LANGUAGE stands in for it). Every
// window's captions and a question come from that language's table, the list shows what is
// stored, and pictures of the main window, collapsed and expanded, and of the About box are
// kept at 96 and 144 DPI.
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditPanelDriver.h"
#include "MainWindow.h"
#include "QuorlinProcess.h"
#include "RunningTest.h"
#include "ScreenDensity.h"
#include "UnicodeText.h"
#include "WindowDriver.h"

namespace {

struct Shown {
    const char* name;
    LANGID language;
    const char* chosenBy;  // QUORLIN_UI_LANGUAGE's value; null where LANG chooses
    std::vector<std::string> mainCaptions;
    std::string modifyShown, modifyHidden, about;
    std::string deleteQuestion, confirmTitle;
    std::string aboutCaption;
    std::vector<std::string> aboutCaptions;
};

const Shown German{
    "german", 0x0407, nullptr,
    {"Verfügbare Datenbanken", "Beschreibung (Pfad)", "&Beenden", "Aus&führen",
     "Datenbank hinzufügen/ändern:", "Dateiname:", "Beschreibung:", "&Deinstallieren",
     "&Löschen", "&Speichern", "&Hinzufügen"},
    "Ä&ndern >>", "<< Ä&ndern", "&Info",
    "Möchten Sie die Datei\r\n'C:\\db\\Bestellungen.mdb'\r\nwirklich aus Quorlin löschen?",
    "Bitte bestätigen",
    "Info über Quorlin",
    {"OK", "&Systeminformationen...", "Version 2.0.7",
     "Ein Quorlin-Hilfsprogramm, mit dem Benutzer mehrere Datenbanken (und andere Anwendungen) "
     "von einem Bildschirm aus starten können."},
};

const Shown Pseudo{
    "pseudo", 0x0501, "0501",
    {"[Åvàîlàblé Ďàţàbàšéš !!!!!!!]", "[Ďéšçřîpţîöñ (Pàţĥ) !!!!!!!]", "[É&xîţ !]",
     "[&Rûñ !]", "[Åďď/Möďîfý Ďàţàbàšé: !!!!!!!]", "[Fîléñàmé: !!!]", "[Ďéšçřîpţîöñ: !!!!]",
     "[&Uñîñšţàll !!!]", "[&Déléţé !!]", "[&Sàvé !]", "[&Aďď !]"},
    "[&Möďîfý >> !!!]", "[<< &Möďîfý !!!]", "[&Aböûţ !]",
    "[Åřé ýöû šûřé ýöû ŵàñţ ţö ďéléţé ţĥé fîlé\r\n'C:\\db\\Bestellungen.mdb'\r\nfřöm ţĥé Qûöřlîñ? "
    "!!!!!!!!!!!!!!!!!!!!!!!!!]",
    "[Pléàšé çöñfîřm !!!!!]",
    "[Åböûţ Quorlin !!!]",
    {"[ÖK !]", "[&Sýšţém Îñfö... !!!!!]", "[Véřšîöñ 2.0.7 !!!!!!]",
     "[Å Qûöřlîñ ûţîlîţý ţĥàţ àllöŵš ţĥé ûšéřš ţö šţàřţ mûlţîplé ďàţàbàšéš (àñď "
     "öţĥéř àpplîçàţîöñš)  fřöm öñé šçřééñ. !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!]"},
};

struct Case {
    const Shown* shown;
    DWORD dpi;
};

// The direct child whose text, in any script, is that.
HWND ChildWithText(HWND parent, const std::string& text) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (UnicodeText::Text(child) == text) return child;
    return nullptr;
}

class LanguageTest : public RunningTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        RunningTest::SetUp();
        if (const char* chosen = GetParam().shown->chosenBy)
            SetEnvironmentVariableA("QUORLIN_UI_LANGUAGE", chosen);
        density.emplace(GetParam().dpi);
    }
    void TearDown() override {
        RunningTest::TearDown();
        density.reset();
        SetEnvironmentVariableA("QUORLIN_UI_LANGUAGE", nullptr);
    }
    void SaveScreenshot(HWND window, const std::string& what) {
        if (const char* artifacts = std::getenv("QUORLIN_ARTIFACTS")) {
            const std::string path = std::string("Z:") + artifacts + "/" + what + "-" +
                                     GetParam().shown->name + "-" +
                                     std::to_string(GetParam().dpi) + "dpi.bmp";
            EXPECT_TRUE(WindowDriver::SaveScreenshot(window, path)) << path;
        }
    }
    std::optional<ScreenDensity> density;
};

TEST_P(LanguageTest, EveryWindowSpeaksTheUsersLanguage) {
    const Shown& shown = *GetParam().shown;
    if (!shown.chosenBy)
        ASSERT_EQ(GetUserDefaultUILanguage(), shown.language)
            << "Wine takes this language from LANG only where the Linux locale exists "
               "(scripts/bootstrap makes it)";
    Start({{"Bestellungen", "C:\\db\\Bestellungen.mdb"}});
    if (HasFatalFailure()) return;

    for (const std::string& caption : shown.mainCaptions)
        EXPECT_NE(ChildWithText(mainWindow, caption), nullptr) << caption;
    // The window's title is the program's name, and the entries are shown as they are stored.
    EXPECT_EQ(UnicodeText::Text(mainWindow), "Quorlin");
    EXPECT_EQ(UnicodeText::ListLines(MainWindow::List(mainWindow)),
              std::vector<std::string>{"Bestellungen (C:\\db\\Bestellungen.mdb)"});
    HWND modify = ChildWithText(mainWindow, shown.modifyShown);
    ASSERT_NE(modify, nullptr) << shown.modifyShown;
    SaveScreenshot(mainWindow, "main-collapsed");

    // The key sequence, then Modify: the panel and the other Modify caption.
    ASSERT_TRUE(EditPanel::Open(mainWindow, modify)) << "the panel did not open";
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return UnicodeText::Text(modify) == shown.modifyHidden; }))
        << UnicodeText::Text(modify);
    MainWindow::ClickLine(mainWindow, 0);
    SaveScreenshot(mainWindow, "main-expanded");

    // A question in the language, with the stored path in it as it is.
    HWND remove = ChildWithText(mainWindow, shown.mainCaptions[8]);
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(WindowDriver::WaitUntil([&] { return IsWindowEnabled(remove) != FALSE; }));
    WindowDriver::Click(remove);
    HWND box = quorlin->WaitForMessageBox();
    ASSERT_NE(box, nullptr) << quorlin->DescribeWindows();
    const MessageBoxView question = UnicodeText::ReadMessageBox(box);
    EXPECT_EQ(question.text, shown.deleteQuestion);
    EXPECT_EQ(question.title, shown.confirmTitle);
    ASSERT_TRUE(quorlin->Answer(box, IDNO));

    HWND aboutButton = ChildWithText(mainWindow, shown.about);
    ASSERT_NE(aboutButton, nullptr) << shown.about;
    WindowDriver::Click(aboutButton);
    HWND about = quorlin->WaitForWindow("QuorlinAbout");
    ASSERT_NE(about, nullptr) << quorlin->DescribeWindows();
    EXPECT_EQ(UnicodeText::Text(about), shown.aboutCaption);
    for (const std::string& caption : shown.aboutCaptions)
        EXPECT_NE(ChildWithText(about, caption), nullptr) << caption;
    SaveScreenshot(about, "about");
    WindowDriver::Click(ChildWithText(about, shown.aboutCaptions[0]));
    EXPECT_TRUE(WindowDriver::WaitUntil([&] { return !IsWindow(about); }));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest,
                         testing::Values(Case{&German, 96}, Case{&German, 144},
                                         Case{&Pseudo, 96}, Case{&Pseudo, 144}),
                         [](const auto& info) {
                             std::string name = info.param.shown->name;
                             name[0] = char(name[0] - 'a' + 'A');
                             return name + std::to_string(info.param.dpi);
                         });

}  // namespace
