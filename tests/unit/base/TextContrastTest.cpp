// The contrast rule for text: the ratio of the accessibility guidelines, and a text colour kept
// only where it reaches 4.5:1 on the background it is drawn on.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ControlColour.h"

namespace {

constexpr std::int32_t Black = 0x000000, White = 0xFFFFFF;
constexpr std::int32_t Olive = 0x004040;      // RGB(64, 64, 0), the About box's title
constexpr std::int32_t LightFace = 0xC8D0D4;  // RGB(212, 208, 200), a classic light face
constexpr std::int32_t DarkFace = 0x282020;   // RGB(32, 32, 40)
constexpr std::int32_t SystemText = 0xF0F0F0;

TEST(TextContrast, RatioOfTheGuidelines) {
    const struct {
        std::int32_t a, b;
        double ratio;
    } cases[] = {
        {Black, White, 21.0},
        {White, Black, 21.0},  // either way round
        {Olive, Olive, 1.0},
        {0x767676, White, 4.54},  // the lightest grey readable on white
        {0x777777, White, 4.48},
        {0x0000FF, White, 4.00},  // pure red: the channels weigh differently
        {0xFF0000, White, 8.59},  // pure blue
        {Olive, LightFace, 6.99},
        {Olive, DarkFace, 1.50},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " on " << c.b;
}

TEST(TextContrast, AColourTooFaintOnItsBackgroundGivesWayToTheSystemsText) {
    const struct {
        std::int32_t colour, background, drawn;
    } cases[] = {
        // The layout's colours on the layout's background stay.
        {Olive, LightFace, Olive},
        {Black, LightFace, Black},
        {Black, White, Black},
        // On a dark face they cannot be read.
        {Olive, DarkFace, SystemText},
        {Black, DarkFace, SystemText},
        {Black, Black, SystemText},
        // 4.5:1 is enough, a little less is not.
        {0x767676, White, 0x767676},
        {0x777777, White, SystemText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadableTextColour(c.colour, c.background, SystemText), c.drawn)
            << std::hex << c.colour << " on " << c.background;
}

}  // namespace
