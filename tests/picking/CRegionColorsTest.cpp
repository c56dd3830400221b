// The colours of newly picked regions.
#include "picking/CRegionColors.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(CRegionColorsTest, EveryComponentLiesBetween100And255AndTheEndsAreReached)
{
    CRegionColors colors(12345u);
    int lowest = 255;
    int highest = 0;
    for (int i = 0; i < 3000; ++i) {
        const AcCmColor color = colors.Next();
        for (int component : {int(color.red()), int(color.green()), int(color.blue())}) {
            ASSERT_GE(component, CRegionColors::kLowest);
            ASSERT_LE(component, CRegionColors::kHighest);
            lowest = std::min(lowest, component);
            highest = std::max(highest, component);
        }
    }
    EXPECT_EQ(lowest, 100);
    EXPECT_EQ(highest, 255);
}

// Each pick draws anew: two regions picked one after the other do not share
// their colour, and a component repeats only as often as chance has it.
TEST(CRegionColorsTest, ConsecutiveColoursAreDrawnIndependently)
{
    CRegionColors colors;
    AcCmColor previous = colors.Next();
    int sameRed = 0;
    for (int i = 0; i < 1000; ++i) {
        const AcCmColor next = colors.Next();
        EXPECT_NE(next, previous);
        sameRed += next.red() == previous.red() ? 1 : 0;
        previous = next;
    }
    // About one in 156 by chance.
    EXPECT_LT(sameRed, 30);
}

// Blue is drawn first, then green, then red: the same seed gives the same
// colours as the generator's own draws in that order.
TEST(CRegionColorsTest, BlueGreenRedInTheOrderOfTheDraws)
{
    CRegionColors colors(777u);
    boost::random::mt19937 generator(777u);
    boost::random::uniform_int_distribution<int> component(100, 255);
    for (int i = 0; i < 5; ++i) {
        const int blue = component(generator);
        const int green = component(generator);
        const int red = component(generator);
        const AcCmColor color = colors.Next();
        EXPECT_EQ(color.blue(), blue);
        EXPECT_EQ(color.green(), green);
        EXPECT_EQ(color.red(), red);
    }
}
