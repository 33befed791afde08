// Expansion of environment variable references, on the stand-in and on the real call alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/EnvironmentBackend.h"

namespace {

struct Expansion {
    const char* text;
    const char* expanded;
};

TEST(EnvironmentContract, ExpandsKnownReferencesAndKeepsTheRest) {
    const auto env = MakeEnvironment({{"QUORLIN_CONTRACT_A", "alpha"}, {"QUORLIN_CONTRACT_B", "beta"}});
    const std::vector<Expansion> cases = {
        {"", ""},
        {"no references", "no references"},
        {"%QUORLIN_CONTRACT_A%\\db", "alpha\\db"},
        {"%quorlin_contract_a%", "alpha"},
        {"%QUORLIN_CONTRACT_A%%QUORLIN_CONTRACT_B%", "alphabeta"},
        {"%QUORLIN_CONTRACT_NONE%", "%QUORLIN_CONTRACT_NONE%"},
        // An unknown reference is kept whole and the text after it is read afresh.
        {"%QUORLIN_CONTRACT_NONE%QUORLIN_CONTRACT_A%", "%QUORLIN_CONTRACT_NONE%QUORLIN_CONTRACT_A%"},
        {"100% sure %", "100% sure %"},
        {"%%", "%%"},
    };
    for (const auto& c : cases) {
        const std::string want = c.expanded;
        const std::uint32_t needed = env->ExpandVariables(c.text, nullptr, 0);
        EXPECT_EQ(needed, want.size() + 1) << c.text;
        std::string buffer(needed, '\x7F');
        EXPECT_EQ(env->ExpandVariables(c.text, buffer.data(), needed), needed) << c.text;
        EXPECT_EQ(buffer.substr(0, buffer.find('\0')), want) << c.text;
    }
}

TEST(EnvironmentContract, TooSmallABufferOnlyGivesTheSizeNeeded) {
    const auto env = MakeEnvironment({{"QUORLIN_CONTRACT_A", "alpha"}});
    char buffer[4] = {};
    EXPECT_EQ(env->ExpandVariables("%QUORLIN_CONTRACT_A%!", buffer, sizeof buffer), 7u);
}

}  // namespace
