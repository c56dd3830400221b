#include "controls/ColourPickerLayout.h"

#include <algorithm>

#include "controls/ColourPickerTable.h"

namespace {

constexpr int kLastCell = kColourPickerCount - 1;

PickerRect Offset(PickerRect rect, int dx, int dy)
{
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
    return rect;
}

// The target of a step before missing rows are passed over.
int StepTarget(int hot, int step)
{
    switch (hot) {
    case kPickerNoCell:
        return step > 0 ? kPickerAutomaticCell : kPickerMoreColorsCell;
    case kPickerAutomaticCell:
        return step > 0 ? 0 : kPickerMoreColorsCell;
    case kPickerMoreColorsCell:
        return step > 0 ? kPickerAutomaticCell : kLastCell;
    default: {
        const int target = hot + step;
        if (target < 0)
            return kPickerAutomaticCell;
        if (target > kLastCell)
            return kPickerMoreColorsCell;
        return target;
    }
    }
}

}

PickerLayout LayoutPicker(PickerRows rows, int textWidth, int textHeight, int edgeX, int edgeY)
{
    PickerLayout layout;
    layout.rows = rows;
    int rowWidth = 0;
    int rowHeight = 0;
    if (rows.automatic || rows.moreColors) {
        rowWidth = textWidth + 10;
        rowHeight = textHeight + 10;
    }
    const int gridWidth = kPickerColumns * kPickerCellSize;
    const int width = std::max(gridWidth, rowWidth);

    layout.automatic = {0, 0, width, rows.automatic ? rowHeight : 0};
    const int gridLeft = (width - gridWidth) / 2;
    layout.grid = {gridLeft, layout.automatic.bottom, gridLeft + gridWidth,
                   layout.automatic.bottom + kPickerRows * kPickerCellSize};
    layout.moreColors = {0, layout.grid.bottom, width, layout.grid.bottom + (rows.moreColors ? rowHeight : 0)};

    layout.windowWidth = width + 2 * edgeX;
    layout.windowHeight = layout.moreColors.bottom + 2 * edgeY;
    layout.automatic = Offset(layout.automatic, edgeX, edgeY);
    layout.grid = Offset(layout.grid, edgeX, edgeY);
    layout.moreColors = Offset(layout.moreColors, edgeX, edgeY);
    return layout;
}

int HitTestPicker(const PickerLayout& layout, int x, int y)
{
    if (layout.moreColors.Contains(x, y))
        return kPickerMoreColorsCell;
    if (layout.automatic.Contains(x, y))
        return kPickerAutomaticCell;
    if (!layout.grid.Contains(x, y))
        return kPickerNoCell;
    const int row = (y - layout.grid.top) / kPickerCellSize;
    const int column = (x - layout.grid.left) / kPickerCellSize;
    const int cell = column + kPickerColumns * row;
    return cell < kColourPickerCount ? cell : kPickerNoCell;
}

PickerRect PickerCellRect(const PickerLayout& layout, int cell)
{
    const int left = layout.grid.left + kPickerCellSize * (cell % kPickerColumns);
    const int top = layout.grid.top + kPickerCellSize * (cell / kPickerColumns);
    return {left, top, left + kPickerCellSize, top + kPickerCellSize};
}

int NextPickerCell(int hot, int step, PickerRows rows)
{
    const int target = StepTarget(hot, step);
    if (target == kPickerAutomaticCell && !rows.automatic)
        return step > 0 ? 0 : (rows.moreColors ? kPickerMoreColorsCell : kLastCell);
    if (target == kPickerMoreColorsCell && !rows.moreColors)
        return step > 0 ? (rows.automatic ? kPickerAutomaticCell : 0) : kLastCell;
    return target;
}

int StartPickerCell(std::uint32_t colour, PickerRows rows)
{
    if (colour == kPickerAutomaticColour && rows.automatic)
        return kPickerAutomaticCell;
    const int cell = FindColourPickerCell(colour);
    if (cell >= 0)
        return cell;
    return rows.moreColors ? kPickerMoreColorsCell : kPickerNoCell;
}

int ClampPickerCell(int cell)
{
    return cell > kLastCell ? kPickerMoreColorsCell : cell;
}

PickerRect PlacePicker(PickerRect window, const PickerRect& workArea, int buttonTop)
{
    if (window.right > workArea.right)
        window = Offset(window, workArea.right - window.right, 0);
    if (window.left < workArea.left)
        window = Offset(window, workArea.left - window.left, 0);
    if (window.bottom > workArea.bottom)
        window = Offset(window, 0, buttonTop - window.bottom);
    return window;
}

std::uint32_t PickerStartCellFill(std::uint32_t menu, std::uint32_t highlight)
{
    std::uint32_t fill = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t m = (menu >> shift) & 0xFF;
        const std::uint32_t h = (highlight >> shift) & 0xFF;
        fill |= ((m * 207 + h * 48) / 256) << shift;
    }
    return fill;
}
