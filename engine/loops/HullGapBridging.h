#pragma once
// Gap bridging between the hulls of one element set: elements that cross a
// hull's outline are cut there, and hulls that do not touch but come closer
// than m_MainFuzz + m_ElementalFuzz are joined by a bridge line between
// their facing vertices.
#include <list>
#include <map>
#include <vector>

#include "engine/elements/CKrvElement.h"

class CKrvConvexHull;

// Parameters at which each element is to be cut.
using ElementSplitMap = std::map<ElementPos, std::list<double>, ElementNumberLess>;

// 700 for an empty hull list.  Hulls absorbed into another take no part:
// their outline lies inside the hull that absorbed them.
int BridgeHullGaps(std::vector<CKrvConvexHull*>& hulls, ElementList& elements, ElementList& bridges,
                   ElementSplitMap& splitMap);
