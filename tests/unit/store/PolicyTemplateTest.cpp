// The administrative template as it is shipped (policy/): every reference in it resolves in
// every language's texts, each language has every text and control of the English one, and the
// list it writes is the key and the kind of value that the program reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/portable/MemoryRegistry.h"
#include "store/PolicyList.h"
#include "support/RegistryData.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The first group of every match of `pattern` in `text`.
std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::set<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

// The value of attribute `name` in the first element `tag` of `text`; empty when absent.
std::string Attribute(const std::string& text, const std::string& tag, const std::string& name) {
    std::smatch element;
    if (!std::regex_search(text, element, std::regex("<" + tag + "\\b[^>]*>"))) return {};
    const std::string opening = element[0];
    std::smatch value;
    if (!std::regex_search(opening, value, std::regex("\\s" + name + "=\"([^\"]*)\""))) return {};
    return value[1];
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The texts of each language, by the name of its folder (en-US, de-DE, ...).
std::map<std::string, std::string> LanguageTexts() {
    std::map<std::string, std::string> texts;
    for (const auto& folder : std::filesystem::directory_iterator(QUORLIN_POLICY_DIR))
        if (std::filesystem::exists(folder.path() / "quorlin.adml"))
            texts[folder.path().filename().string()] = ReadFile((folder.path() / "quorlin.adml").string());
    return texts;
}

class PolicyTemplate : public testing::Test {
protected:
    const std::string admx = ReadFile(QUORLIN_POLICY_DIR "/quorlin.admx");
    const std::map<std::string, std::string> languages = LanguageTexts();
};

TEST_F(PolicyTemplate, EveryReferenceResolves) {
    ASSERT_TRUE(languages.count("en-US"));
    ASSERT_TRUE(languages.count("de-DE"));
    const std::set<std::string> usedStrings = Matches(admx, "\\$\\(string\\.([^)]+)\\)");
    const std::set<std::string> usedPresentations = Matches(admx, "\\$\\(presentation\\.([^)]+)\\)");
    ASSERT_FALSE(usedStrings.empty());
    ASSERT_FALSE(usedPresentations.empty());
    // The presentation's controls name the policy's elements.
    const std::set<std::string> elements = Matches(admx, "<(?:list|text|boolean|enum|decimal)\\b[^>]*\\sid=\"([^\"]+)\"");
    for (const auto& [language, adml] : languages) {
        SCOPED_TRACE(language);
        const std::set<std::string> strings = Matches(adml, "<string id=\"([^\"]+)\"");
        const std::set<std::string> presentations = Matches(adml, "<presentation id=\"([^\"]+)\"");
        for (const std::string& id : usedStrings) EXPECT_TRUE(strings.count(id)) << "string " << id;
        for (const std::string& id : usedPresentations) EXPECT_TRUE(presentations.count(id)) << "presentation " << id;
        for (const std::string& id : Matches(adml, "refId=\"([^\"]+)\"")) EXPECT_TRUE(elements.count(id)) << "element " << id;
    }

    // The policy names its category and the systems it is for, both in the template.
    const std::set<std::string> categories = Matches(admx, "<category name=\"([^\"]+)\"");
    for (const std::string& ref : Matches(admx, "<parentCategory ref=\"([^\"]+)\"")) EXPECT_TRUE(categories.count(ref)) << ref;
    const std::set<std::string> supported = Matches(admx, "<definition name=\"([^\"]+)\"");
    for (const std::string& ref : Matches(admx, "<supportedOn ref=\"([^\"]+)\"")) EXPECT_TRUE(supported.count(ref)) << ref;
}

// A language has a text for each of the English ones (an id it lacks would show the id itself
// in the editor, one it adds would be a text nobody reads) and the same controls.
TEST_F(PolicyTemplate, EveryLanguageHasTheEnglishTextsAndControls) {
    const auto shape = [](const std::string& adml) {
        return std::vector<std::set<std::string>>{
            Matches(adml, "<string id=\"([^\"]+)\""), Matches(adml, "<presentation id=\"([^\"]+)\""),
            Matches(adml, "<(\\w+ refId=\"[^\"]+\")"), Matches(adml, "<(displayName|description)>")};
    };
    const auto english = shape(languages.at("en-US"));
    for (const auto& [language, adml] : languages) {
        EXPECT_EQ(shape(adml), english) << language;
        EXPECT_TRUE(Matches(adml, "(<string id=\"[^\"]+\">\\s*</string>)").empty()) << language << ": an empty text";
    }
}

// What the template's list writes (name = description, data = command line, of the kind its
// expandable setting gives) is what the program shows.
TEST_F(PolicyTemplate, TheListWritesTheKeyAndTheValuesTheProgramReads) {
    const std::string key = Attribute(admx, "list", "key");
    EXPECT_EQ(Upper(key), Upper(PolicyKeyPath)) << "key names compare without regard to case";
    EXPECT_EQ(Attribute(admx, "list", "explicitValue"), "true") << "the row's name is the description";
    EXPECT_EQ(Attribute(admx, "list", "valuePrefix"), "");
    EXPECT_EQ(Attribute(admx, "list", "additive"), "") << "the policy replaces what it set before";
    const std::uint32_t kind = Attribute(admx, "list", "expandable") == "true" ? Reg::ExpandSz : Reg::Sz;
    EXPECT_EQ(Upper(Attribute(admx, "policy", "key")) + "\\", Upper(key).substr(0, Upper(key).rfind('\\') + 1));
    EXPECT_EQ(Attribute(admx, "policy", "class"), "Machine") << "HKEY_LOCAL_MACHINE";

    MemoryRegistry reg;
    const std::string line = std::string("\"C:\\Apps\\payroll.exe\" /site north") + '\0';
    PutValue(reg, key, "Payroll", kind, line);
    const std::vector<EntryTexts> entries = ReadPolicyEntries(reg);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].description, "Payroll");
    EXPECT_EQ(entries[0].path, "\"C:\\Apps\\payroll.exe\" /site north");
}

}  // namespace
