/*
 * Checks that a list line built from a description and a path splits back into the two, and that a
 * line lacking the wanted part raises an AppError.
 */
#include <gtest/gtest.h>

#include "app/ListLine.h"
#include "platform/AppError.h"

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
        // The last case builds "Orders (old) (C:\x.mdb)": the description ends before the first "
        // (", and the path runs from just after it up to, but without, the final character.
        const std::string line = MakeListLine(c.description, c.path);
        EXPECT_EQ(SplitListLine(line, false), c.wantDescription) << line;
        EXPECT_EQ(SplitListLine(line, true), c.wantPath) << line;
    }
    // Pins the text itself, since the round trips would still pass if joining and splitting
    // changed their format together.
    EXPECT_EQ(MakeListLine("Orders", "C:\\db\\orders.mdb"), "Orders (C:\\db\\orders.mdb)");
}

TEST(ListLine, ALineWithNoRoomForThePartRaisesInvalidCall) {
    struct Case { const char* line; bool wantPath; } cases[] = {
        {"(old) Orders (C:\\x.mdb)", false},  // the "(" is the first character
        {"no parenthesis", false},
        {"", false},
        {"", true},
        {"ends in (", true},
    };
    for (const auto& c : cases) {
        try {
            SplitListLine(c.line, c.wantPath);
            ADD_FAILURE() << "split \"" << c.line << "\"";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), 5) << c.line;
        }
    }
    // The path of such a line is still found.
    EXPECT_EQ(SplitListLine("(old) Orders (C:\\x.mdb)", true), "old) Orders (C:\\x.mdb");
}
