/*
 * Runs the region search on hand-made elements and turns loops and paths into values a test can
 * compare. TraceRegions goes through the whole FindRegions call, while TraceFaceLoops halves the
 * circles itself, builds the node graph and runs the face pass directly. Both work on the caller's
 * list in place. PathNodes rounds coordinates and SortedAreas drops the loop order, so expected
 * values can be written out plainly.
 */
#include "tests/engine/loops/LoopsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/elements/CToleranceSetup.h"
#include "engine/loops/LoopListPasses.h"
#include "engine/loops/RegionTracing.h"
#include "host/geometry/AcGeEllipArc2d.h"

namespace {

std::string PointText(const AcGePoint3d& p)
{
    std::ostringstream out;
    // Rounding -1e-9 gives -0.0, which would print as "-0"; the comparison swaps it for plain zero
    // so equal nodes give equal text.
    const auto round = [](double v) {
        const double r = std::round(v * 1e6) / 1e6;
        return r == 0.0 ? 0.0 : r;
    };
    out << "(" << round(p.x) << "," << round(p.y) << ")";
    return out.str();
}

void SplitCircles(ElementList& elements)
{
    for (auto it = elements.begin(); it != elements.end();) {
        if ((*it)->m_Kind != kKindCircle) {
            ++it;
            continue;
        }
        // The halves go into the list being walked, so the circle must stay in place until the
        // split has read it; erase then yields the next element to visit.
        SplitFullCircle(**it, elements);
        it = elements.erase(it);
    }
}

}  // namespace

void TraceRegions(ElementList& elements, ElementList& closed, CTracedRegions& traced, bool islandDetection)
{
    // The splice leaves closed empty, so the same list can be handed to FindRegions below to be
    // filled again.
    elements.splice(elements.end(), closed);
    CRegionOptions options;
    options.m_IslandDetection = islandDetection;
    traced.m_Report = FindRegions({elements, traced.m_ElementSets, closed, traced.m_Regions, traced.m_Outlines},
                                  CToleranceSetup(), options);
}

void TraceFaceLoops(ElementList& elements, LoopList& faces)
{
    SplitCircles(elements);
    CBoundaryNodeGraph graph;
    BuildNodeGraph(elements, graph);
    TraceRegionPass(graph, faces);
}

std::unique_ptr<CKrvElement> MakeEllipse(double cx, double cy, double a, double b)
{
    return CKrvElement::FromCurve2d(std::make_unique<AcGeEllipArc2d>(AcGePoint2d(cx, cy), AcGeVector2d(1.0, 0.0),
                                                                     AcGeVector2d(0.0, 1.0), a, b),
                                    kKindEllipse);
}

void AddRectangle(ElementList& list, double x1, double y1, double x2, double y2)
{
    list.push_back(MakeLine(x1, y1, x2, y1));
    list.push_back(MakeLine(x2, y1, x2, y2));
    list.push_back(MakeLine(x2, y2, x1, y2));
    list.push_back(MakeLine(x1, y2, x1, y1));
}

void AddCentredSquare(ElementList& list, double cx, double cy, double s)
{
    AddRectangle(list, cx - s / 2.0, cy - s / 2.0, cx + s / 2.0, cy + s / 2.0);
}

std::vector<std::string> PathNodes(const CTracePath& path)
{
    std::vector<std::string> nodes;
    for (const auto& step : path.ByPosition())
        nodes.push_back(PointText(step.second.m_Element->EndPoint(step.second.HomeEnd())));
    return nodes;
}

std::vector<double> SortedAreas(LoopList& loops)
{
    std::vector<double> areas;
    for (CKrvClosedLoop& loop : loops)
        areas.push_back(loop.GetArea());
    std::sort(areas.begin(), areas.end());
    return areas;
}
