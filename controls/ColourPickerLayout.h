#pragma once
// The geometry and the keyboard rules of the colour button's picker, apart
// from its window: where the rows and the grid lie, which cell a point or an
// arrow key leads to, and where the window goes on the monitor.
#include <cstdint>

// Cell numbers: 0 to 39 the colour cells in table order; these three are
// the others.
constexpr int kPickerNoCell = -1;
constexpr int kPickerMoreColorsCell = -2;
constexpr int kPickerAutomaticCell = -3;

constexpr int kPickerColumns = 8;
constexpr int kPickerRows = 5;
constexpr int kPickerCellSize = 18;
// The colour meaning "automatic" (CLR_DEFAULT).
constexpr std::uint32_t kPickerAutomaticColour = 0xFF000000u;

struct PickerRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PickerRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// Which of the two text rows the picker has: a row without a text is left
// out, of the layout and of the keyboard's way.
struct PickerRows {
    bool automatic = true;
    bool moreColors = true;
};

struct PickerLayout {
    PickerRows rows;
    // In client coordinates, the window's edge included.
    PickerRect automatic;
    PickerRect grid;
    PickerRect moreColors;
    int windowWidth = 0;
    int windowHeight = 0;
};

// textWidth/textHeight: the larger extent of the two row texts in the
// picker's font (0 when neither exists); edgeX/edgeY: the system's edge.
PickerLayout LayoutPicker(PickerRows rows, int textWidth, int textHeight, int edgeX, int edgeY);

// The cell under a point of the client area, or -1.
int HitTestPicker(const PickerLayout& layout, int x, int y);

// The square of a colour cell, in client coordinates.
PickerRect PickerCellRect(const PickerLayout& layout, int cell);

// Where an arrow key leads from the hot cell: step -1/+1 for left/right,
// -8/+8 for up/down.
int NextPickerCell(int hot, int step, PickerRows rows);

// The cell framed as the current colour when the picker opens.
int StartPickerCell(std::uint32_t colour, PickerRows rows);

// A cell number as the picker takes it: one beyond the grid means the
// "More Colors..." row.
int ClampPickerCell(int cell);

// The window at its first place (under the button) moved into the work
// area: back from the right and left edges, and above the button when it
// would reach below the work area.
PickerRect PlacePicker(PickerRect window, const PickerRect& workArea, int buttonTop);

// The fill of the start cell: 207/256 of the menu colour and 48/256 of the
// highlight colour, per channel.
std::uint32_t PickerStartCellFill(std::uint32_t menu, std::uint32_t highlight);
