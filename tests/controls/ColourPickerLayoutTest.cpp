#include "controls/ColourPickerLayout.h"

#include <gtest/gtest.h>

#include "controls/ColourPickerTable.h"

namespace {

constexpr int A = kPickerAutomaticCell;
constexpr int M = kPickerMoreColorsCell;
constexpr int N = kPickerNoCell;

constexpr PickerRows kBothRows{true, true};
constexpr PickerRows kNoAutomatic{false, true};
constexpr PickerRows kNoMoreColors{true, false};
constexpr PickerRows kNoRows{false, false};

struct StepCase {
    PickerRows rows;
    int from;
    int step;
    int to;
};

TEST(ColourPickerLayoutTest, ArrowKeysWalkTheGridAndTheRows)
{
    const StepCase cases[] = {
        // Nothing hot: forward starts at the top, backward at the bottom.
        {kBothRows, N, 1, A},
        {kBothRows, N, -1, M},
        {kBothRows, N, 8, A},
        {kBothRows, A, 1, 0},
        {kBothRows, A, -1, M},
        {kBothRows, M, 1, A},
        {kBothRows, M, -1, 39},
        {kBothRows, M, -8, 39},
        // Inside the grid, and out over its edges.
        {kBothRows, 16, 1, 17},
        {kBothRows, 16, -8, 8},
        {kBothRows, 0, -1, A},
        {kBothRows, 3, -8, A},
        {kBothRows, 39, 1, M},
        {kBothRows, 35, 8, M},
        {kBothRows, 31, 8, 39},
        {kBothRows, 7, 1, 8},
        // A row without text is passed over in the direction of the step.
        {kNoAutomatic, 3, -8, M},
        {kNoAutomatic, M, 1, 0},
        {kNoAutomatic, N, 1, 0},
        {kNoMoreColors, 39, 1, A},
        {kNoMoreColors, A, -1, 39},
        {kNoMoreColors, N, -1, 39},
        {kNoRows, 39, 1, 0},
        {kNoRows, 0, -1, 39},
        {kNoRows, N, 1, 0},
        {kNoRows, N, -1, 39},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(NextPickerCell(c.from, c.step, c.rows), c.to)
            << "from " << c.from << " step " << c.step << " rows " << c.rows.automatic << c.rows.moreColors;
}

TEST(ColourPickerLayoutTest, RightFromRedWithNothingHotGoesToAutomaticThenToBlack)
{
    // The start cell is only framed; the hot cell starts at none.
    EXPECT_EQ(StartPickerCell(0x0000FF, kBothRows), 16);
    const int first = NextPickerCell(N, 1, kBothRows);
    EXPECT_EQ(first, A);
    EXPECT_EQ(NextPickerCell(first, 1, kBothRows), 0);
}

TEST(ColourPickerLayoutTest, StartCellFollowsTheColourAndTheRows)
{
    struct Case {
        std::uint32_t colour;
        PickerRows rows;
        int cell;
    } const cases[] = {
        {kPickerAutomaticColour, kBothRows, A},
        {kPickerAutomaticColour, kNoAutomatic, M},
        {kPickerAutomaticColour, kNoRows, N},
        {0x000000, kBothRows, 0},
        {0xFFFFFF, kBothRows, 39},
        {0x123456, kBothRows, M},
        {0x123456, kNoMoreColors, N},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartPickerCell(c.colour, c.rows), c.cell) << std::hex << c.colour;
}

TEST(ColourPickerLayoutTest, LayoutCentresTheGridBetweenTheRows)
{
    // Rows wider than the grid: 150 + 10 across, 13 + 10 high.
    const PickerLayout wide = LayoutPicker(kBothRows, 150, 13, 2, 2);
    EXPECT_EQ(wide.automatic, (PickerRect{2, 2, 162, 25}));
    EXPECT_EQ(wide.grid, (PickerRect{10, 25, 154, 115}));
    EXPECT_EQ(wide.moreColors, (PickerRect{2, 115, 162, 138}));
    EXPECT_EQ(wide.windowWidth, 164);
    EXPECT_EQ(wide.windowHeight, 140);

    // Narrow rows: the grid decides the width.
    const PickerLayout narrow = LayoutPicker(kBothRows, 60, 13, 1, 1);
    EXPECT_EQ(narrow.grid, (PickerRect{1, 24, 145, 114}));
    EXPECT_EQ(narrow.windowWidth, 146);

    // Without rows there is only the grid.
    const PickerLayout bare = LayoutPicker(kNoRows, 0, 0, 2, 2);
    EXPECT_EQ(bare.automatic.Height(), 0);
    EXPECT_EQ(bare.moreColors.Height(), 0);
    EXPECT_EQ(bare.grid, (PickerRect{2, 2, 146, 92}));
    EXPECT_EQ(bare.windowHeight, 94);
}

TEST(ColourPickerLayoutTest, HitTestAtTheGridCornersAndTheRows)
{
    const PickerLayout layout = LayoutPicker(kBothRows, 150, 13, 2, 2);
    // Grid 10..154 x 25..115.
    struct Case {
        int x, y, cell;
    } const cases[] = {
        {10, 25, 0},    {153, 25, 7},   {10, 114, 32},  {153, 114, 39}, {27, 42, 0},   {28, 43, 9},
        {9, 25, N},     {154, 25, N},   {10, 115, M},   {5, 60, N},     {2, 2, A},     {161, 24, A},
        {2, 137, M},    {0, 0, N},      {163, 139, N},  {82, 60, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestPicker(layout, c.x, c.y), c.cell) << c.x << "," << c.y;
    EXPECT_EQ(PickerCellRect(layout, 39), (PickerRect{136, 97, 154, 115}));
}

TEST(ColourPickerLayoutTest, OneBeyondTheGridIsMoreColors)
{
    EXPECT_EQ(ClampPickerCell(39), 39);
    EXPECT_EQ(ClampPickerCell(40), M);
    EXPECT_EQ(ClampPickerCell(41), M);
    EXPECT_EQ(ClampPickerCell(A), A);
    EXPECT_EQ(ClampPickerCell(N), N);
}

TEST(ColourPickerLayoutTest, PlacementKeepsThePickerInTheWorkArea)
{
    const PickerRect work{0, 0, 1920, 1040};
    struct Case {
        PickerRect window;
        int buttonTop;
        PickerRect placed;
    } const cases[] = {
        // Room below: stays under the button.
        {{100, 200, 264, 340}, 178, {100, 200, 264, 340}},
        // Beyond the right edge: moved back.
        {{1850, 200, 2014, 340}, 178, {1756, 200, 1920, 340}},
        // Before the left edge (a button half off a monitor).
        {{-30, 200, 134, 340}, 178, {0, 200, 164, 340}},
        // No room below: above the button, its bottom at the button's top.
        {{100, 1000, 264, 1140}, 978, {100, 838, 264, 978}},
        // Bottom exactly at the edge still fits.
        {{100, 900, 264, 1040}, 878, {100, 900, 264, 1040}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacePicker(c.window, work, c.buttonTop), c.placed) << c.window.left << "," << c.window.top;
    // A work area that does not start at the origin (a second monitor).
    EXPECT_EQ(PlacePicker({1900, 500, 2064, 640}, {1920, 0, 3840, 1080}, 478), (PickerRect{1920, 500, 2084, 640}));
}

TEST(ColourPickerLayoutTest, TableAndStartCellFill)
{
    EXPECT_EQ(ColourPickerTable[16].colour, 0x0000FFu);
    EXPECT_STREQ(ColourPickerTable[16].name, L"Red");
    EXPECT_STREQ(ColourPickerTable[39].name, L"White");
    EXPECT_EQ(FindColourPickerCell(0x00FF00), 27);
    EXPECT_EQ(FindColourPickerCell(0x010203), -1);
    // Menu grey 240 and a blue highlight (red 0, green 120, blue 215).
    EXPECT_EQ(PickerStartCellFill(0xF0F0F0, 0xD77800), 0xEAD8C2u);
}

}
