#pragma once
// Clean-up steps S-1 to S-7 of an element list, run in a fixed order by
// SimplifyElementList.  (S-2 does not exist; S-8 onwards belong to the
// closed-element and hull stage.)  New elements are appended at the end of
// the list; only FlattenNearlyStraightArcs replaces an element in place.
#include <cstdint>
#include <set>
#include <utility>

#include "engine/elements/CKrvElement.h"

// End tags of FindCoincidentPoints.
enum CoincidentEndTag : short {
    kStartPointTag = 1,
    kEndPointTag = 2,
    kPointElementTag = 4,
};

struct CoincidentEntryLess {
    bool operator()(const std::pair<ElementPos, short>& a, const std::pair<ElementPos, short>& b) const
    {
        if (a.first != b.first)
            return ElementNumberLess()(a.first, b.first);
        return a.second < b.second;
    }
};
using CoincidentPointSet = std::set<std::pair<ElementPos, short>, CoincidentEntryLess>;

int SimplifyElementList(ElementList& list);
int RemoveInvalidElements(ElementList& list);
int CollapseTinyElements(ElementList& list);
int RemoveCoincidentPoints(ElementList& list);
int FindCoincidentPoints(ElementList& list, double radius, CoincidentPointSet& result);
int FlattenNearlyStraightArcs(ElementList& list);
// Drops every line, arc, circle or elliptical arc that repeats another one
// within m_ElementalFuzz (a line the same ends, either way round; an arc
// those and its midpoint; an elliptical arc its ends and the points at
// every eighth of its range; a circle or closed ellipse its centre and
// its points, wherever it starts, so an ellipse may repeat a circle): a
// curve drawn again over itself bounds nothing new.  Returns how many
// went.
int RemoveRepeatedElements(ElementList& list);
int SplitElementsAtLeftmost(ElementList& list);
int MoveElementsOfKind(ElementList& source, std::int16_t kind, ElementList& target);
int DestroyElementList(ElementList& list);
