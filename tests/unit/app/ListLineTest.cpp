#include <gtest/gtest.h>

#include "app/ListLine.h"

TEST(ListLine, SplitGivesBackDescriptionAndPath) {
    struct Case { const char* description; const char* path; const char* wantDescription; const char* wantPath; } cases[] = {
        {"Orders", "C:\\db\\orders.mdb", "Orders", "C:\\db\\orders.mdb"},
        {"", "C:\\x.mdb", "", "C:\\x.mdb"},
        {"A", "C:\\a(1)\\x.mdb", "A", "C:\\a(1)\\x.mdb"},
        {"A", "", "A", ""},
        // The line format admits no "(" in a description: it is cut at the first one.
        {"Orders (old)", "C:\\x.mdb", "Orders", "old) (C:\\x.mdb"},
    };
    for (const auto& c : cases) {
        const std::string line = MakeListLine(c.description, c.path);
        EXPECT_EQ(SplitListLine(line, false), c.wantDescription) << line;
        EXPECT_EQ(SplitListLine(line, true), c.wantPath) << line;
    }
    EXPECT_EQ(MakeListLine("Orders", "C:\\db\\orders.mdb"), "Orders (C:\\db\\orders.mdb)");
}

TEST(ListLine, SplitOfNoLineIsEmpty) {
    EXPECT_EQ(SplitListLine("", true), "");
    EXPECT_EQ(SplitListLine("", false), "");
}
