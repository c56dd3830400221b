#pragma once
// The passes over the lists of traced loops: dropping loops too small to
// matter, finding which regions lie inside which, reducing the outlines to
// the outermost ones, and discarding graph components that lie inside an
// outline already found.
#include <deque>
#include <vector>

#include "engine/loops/CEnclosureIndex.h"
#include "engine/loops/CKrvClosedLoop.h"
#include "host/geometry/AcGePoint2d.h"

class CBoundaryNodeGraph;

int RemoveSmallLoops(LoopList& loops, double threshold);
// 700 for an empty list.
int FindIslands(LoopList& loops);
int ResetIslands(LoopList& loops);
// With island detection off: after ResetIslands, every loop found inside
// another goes.
int RemoveIslandLoops(LoopList& loops);
// 700 for an empty list.
int SelectOuterLoops(LoopList& loops, std::deque<LoopRef>& outer);
int DropEnclosedComponents(CBoundaryNodeGraph& graph, const LoopList& loops);
// The same against the loops of an index of their boxes (AddToEnclosures); a
// pass that calls it after every walk keeps the index beside its loop list.
using LoopEnclosures = CEnclosureIndex<const CKrvClosedLoop*>;
int DropEnclosedComponents(CBoundaryNodeGraph& graph, const LoopEnclosures& loops);
// Registers a loop with a usable ring; the loop must stay where it is.
void AddToEnclosures(const CKrvClosedLoop& loop, LoopEnclosures& index);
// Removes, while there are any, the components whose first node lies inside
// one of the contours; index holds the contours' boxes under their
// positions (AddContour).
using ContourEnclosures = CEnclosureIndex<std::size_t>;
void DropComponentsInside(CBoundaryNodeGraph& graph, const std::vector<PointMap>& contours,
                          const ContourEnclosures& index);
// Appends the contour and registers its box under its position.
void AddContour(PointMap contour, std::vector<PointMap>& contours, ContourEnclosures& index);
// Even-odd test against the ring the points form, closed back to the first.
bool PointInPointMap(const PointMap& points, const AcGePoint2d& point);
