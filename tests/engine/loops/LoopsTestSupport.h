#pragma once
// What the loop tests share: the region search of a boundary run over
// elements made by hand, and readable descriptions of loops and paths.
#include <string>
#include <vector>

#include "engine/elements/CKrvElement.h"
#include "engine/loops/CBoundaryNodeGraph.h"
#include "engine/loops/CKrvClosedLoop.h"
#include "engine/loops/FindRegions.h"
#include "tests/engine/elements/EngineTestSupport.h"

struct CTracedRegions {
    ElementGroupList m_ElementSets;
    LoopList m_Regions;
    LoopList m_Outlines;
    CRegionReport m_Report;
};

// FindRegions over the elements of both lists, with island detection on or
// off and the tolerances the test set.  Afterwards elements holds the
// graph's elements (circles as two half arcs) and closed the elements that
// are regions by themselves (ellipses, closed splines, circles and closed
// arcs are not among them).
void TraceRegions(ElementList& elements, ElementList& closed, CTracedRegions& traced, bool islandDetection = true);

std::unique_ptr<CKrvElement> MakeEllipse(double cx, double cy, double a, double b);
// The four sides of an axis-aligned rectangle, counter-clockwise.
void AddRectangle(ElementList& list, double x1, double y1, double x2, double y2);
// A square of side s centred at (cx, cy).
void AddCentredSquare(ElementList& list, double cx, double cy, double s);

// The face pass alone: builds the graph of the elements and appends one
// loop per face traced, with no pass over the list.
void TraceFaceLoops(ElementList& elements, LoopList& faces);

// The nodes visited by a path as "(x,y)" rounded to 1e-6, in walking order.
std::vector<std::string> PathNodes(const CTracePath& path);
std::vector<double> SortedAreas(LoopList& loops);
