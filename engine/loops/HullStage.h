#pragma once
// The last preparation of one element set before its node graph is built:
// closed elements set apart, repeated ones dropped, redundant curves
// removed, and the gaps between nearly meeting end points closed through
// convex hulls and bridges.  It lives beside the hulls it drives, since the
// element room below cannot reach them.
#include <cstdint>
#include <vector>

#include "engine/elements/CKrvElement.h"

struct CEndPointEntry {
    AcGePoint2d m_Point;
    std::uint8_t m_Marked = 0;
    ElementPos m_Element;
};

int SeparateClosedElements(ElementList& elements, ElementList& closed);
int RemoveDuplicateClosedElements(ElementList& closed);
// The number of elements removed.  Those that stand for a part of a curve
// go to `repeats` when it is given, else they are erased.
int RemoveRedundantElements(ElementList& elements, double tolerance, ElementList* repeats = nullptr);
int SnapEndPoints(std::vector<CEndPointEntry>& entries);
// 700 for an empty list.
int RunHullStage(ElementList& elements);
