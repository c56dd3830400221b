#pragma once
#include "controls/ListTypes.h"

// Where the title tip goes for a cell whose text rectangle is given and
// whose whole text measures measuredWidth in the tip's font: false while the
// text fits, so that no tip is needed.  The tip starts 4 pixels left of the
// text and draws it 4 pixels in, at the very place the cell draws it, and is
// as tall as the text rectangle.
inline bool PlaceTitleTip(const ListRect& text, int measuredWidth, ListRect& tip)
{
    if (text.right - text.left - 1 >= measuredWidth)
        return false;
    tip.left = text.left - 4;
    tip.top = text.top;
    tip.right = tip.left + measuredWidth + 11;
    tip.bottom = text.bottom;
    return true;
}
