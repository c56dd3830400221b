#pragma once
// The passes over the lists of traced loops: dropping loops too small to
// matter, finding which regions lie inside which, reducing the outlines to
// the outermost ones, and discarding graph components that lie inside an
// outline already found.
#include <deque>
#include <vector>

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
// Removes, while there are any, the components whose first node lies inside
// one of the contours.
void DropComponentsInside(CBoundaryNodeGraph& graph, const std::vector<PointMap>& contours);
// Even-odd test against the ring the points form, closed back to the first.
bool PointInPointMap(const PointMap& points, const AcGePoint2d& point);
