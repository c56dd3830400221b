#include "tests/engine/loops/LoopsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/loops/LoopListPasses.h"
#include "host/geometry/AcGeEllipArc2d.h"

namespace {

std::string PointText(const AcGePoint3d& p)
{
    std::ostringstream out;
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
        SplitFullCircle(**it, elements);
        it = elements.erase(it);
    }
}

void TraceOutlines(CBoundaryNodeGraph copy, LoopList& outlines)
{
    while (!copy.IsEmpty()) {
        CTracePath path;
        std::uint8_t closedLate = 0;
        CKrvBoundaryNode closing;
        copy.TracePath(path, TurnOutline, closedLate, closing);
        if (path.Empty())
            break;
        copy.RemovePathEdges(path);
        if (path.Size() > 1) {
            outlines.emplace_back(path);
            if (outlines.back().SignedArea() < 0.0)
                outlines.pop_back();
        }
        DropEnclosedComponents(copy, outlines);
    }
}

void TraceFaces(CBoundaryNodeGraph& graph, LoopList& regions)
{
    while (!graph.IsEmpty()) {
        CTracePath path;
        std::uint8_t closedLate = 0;
        CKrvBoundaryNode closing;
        graph.TracePath(path, TurnFace, closedLate, closing);
        if (path.Size() < 2)
            break;
        if (closedLate == 0) {
            closing = *path.At(1);
            regions.emplace_back(path);
            if (regions.back().SignedArea() < 0.0)
                regions.pop_back();
        }
        graph.RemoveClosingEdge(closing);
    }
}

}  // namespace

void TraceRegions(ElementList& elements, ElementList& closed, CTracedRegions& traced, bool islandDetection)
{
    SplitCircles(elements);
    CBoundaryNodeGraph graph;
    BuildNodeGraph(elements, graph);
    for (auto& element : closed)
        traced.m_Regions.emplace_back(element.get());
    for (CKrvElement* element : graph.SelfClosedElements())
        traced.m_Regions.emplace_back(element);
    TraceOutlines(graph, traced.m_Outlines);
    TraceFaces(graph, traced.m_Regions);
    RemoveSmallLoops(traced.m_Regions, 1e-5);
    FindIslands(traced.m_Regions);
    if (islandDetection) {
        for (CKrvClosedLoop& region : traced.m_Regions)
            region.BuildIslandBoundaries();
    } else {
        ResetIslands(traced.m_Regions);
        RemoveIslandLoops(traced.m_Regions);
    }
}

void TraceFaceLoops(ElementList& elements, LoopList& faces)
{
    SplitCircles(elements);
    CBoundaryNodeGraph graph;
    BuildNodeGraph(elements, graph);
    TraceFaces(graph, faces);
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
