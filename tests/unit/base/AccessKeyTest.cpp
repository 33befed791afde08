// A caption's access key: what Alt with that key reaches.
#include <gtest/gtest.h>

#include "platform/AccessKey.h"

namespace {

TEST(AccessKey, TheCharacterAfterASingleAmpersandUpperCased) {
    const struct {
        const char* caption;
        char key;
    } cases[] = {
        {"&About", 'A'},    {"E&xit", 'X'},     {"<< &Modify", 'M'}, {"&System Info...", 'S'},
        {"OK", 0},          {"", 0},            {"&", 0},            {"Tom && Jerry", 0},
        {"&&Save &As", 'A'}, {"Save &1", '1'},  {"trailing &", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(AccessKeyOf(c.caption), c.key) << c.caption;
}

}  // namespace
