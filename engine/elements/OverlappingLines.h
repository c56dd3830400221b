#pragma once
#include "engine/elements/CKrvElement.h"

// Lines that lie on one line and overlap each other, each by more than
// m_ElementalFuzz, become the one line they cover between them.  Where k
// such lines overlap the same stretch, the split would cut each at the
// ends of the others and meet every pair: k squared pieces and pairs for
// what is one line.  The ends inside the stretch bound nothing (a curve
// ending there still meets the line, and the split cuts it there); lines
// that only touch end to end, and pieces that stand for another curve,
// stay as they are.  Returns how many lines went.
int MergeOverlappingLines(ElementList& list);
