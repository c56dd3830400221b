#pragma once
// Element services under the spatial steps: straight segments of an element,
// the nearest point of an element to a point, and the proximity groups the
// clean-up runs on one at a time.
#include <deque>
#include <list>
#include <set>
#include <utility>
#include <vector>

#include <boost/optional.hpp>

#include "engine/elements/CKrvElement.h"
#include "engine/elements/SegmentIndex.h"

struct CNearestPoint {
    AcGePoint2d m_Point;
    // Only splines give the parameter of their nearest point.
    boost::optional<double> m_Param;
};

// A proximity group: element positions ordered by element number.
using ElementGroup = std::set<ElementPos, ElementNumberLess>;
using ElementGroupList = std::list<ElementGroup>;
using GroupBoxList = std::vector<std::pair<AcGePoint2d, AcGePoint2d>>;

int DiscretiseElement(ElementPos position, std::deque<CSegmentRecord>& segments, std::size_t reference,
                      int minArcPieces, int minCirclePieces);
CNearestPoint NearestParamOnElement(const CKrvElement& element, const AcGePoint2d& point);
int ProcessEndPointTree(ElementList& list, ElementGroupList& groups, GroupBoxList& boxes);
