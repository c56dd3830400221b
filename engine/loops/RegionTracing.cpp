#include "engine/loops/RegionTracing.h"

#include <cstdint>
#include <deque>
#include <string>

#include "core/KrvException.h"
#include "core/Warnings.h"
#include "engine/elements/AbortPoll.h"
#include "engine/loops/CResumableWalk.h"
#include "engine/loops/LoopListPasses.h"

namespace {

// A walk that gave no loop: the graph was left in a state the walk cannot
// use.  Only a debugging user sees it; the walk goes on with the rest.
void ReportShortPath(const char* code, std::size_t nodes, std::size_t& shortPaths)
{
    ++shortPaths;
    ShowDebugWarning(L"\nCritical error " + std::wstring(code, code + std::char_traits<char>::length(code)) +
                     L". Bimap size: " + std::to_wstring(nodes));
}

// A closed walk becomes a loop of the list, unless it runs clockwise: then
// it is the outside of what it walked around.  Returns the loop kept.
const CKrvClosedLoop* KeepCounterClockwise(CTracePath& path, LoopList& loops)
{
    loops.emplace_back(path);
    if (loops.back().SignedArea() < 0.0) {
        loops.pop_back();
        return nullptr;
    }
    return &loops.back();
}

}

int TraceOutlinePass(CBoundaryNodeGraph& graph, LoopList& outlines)
{
    std::size_t shortPaths = 0;
    return TraceOutlinePass(graph, outlines, shortPaths);
}

int TraceOutlinePass(CBoundaryNodeGraph& graph, LoopList& outlines, std::size_t& shortPaths)
{
    // Asked after every walk: with one outline per component, a scan of all
    // outlines would make a drawing of many separate parts quadratic.
    LoopEnclosures enclosures;
    for (const CKrvClosedLoop& outline : outlines)
        AddToEnclosures(outline, enclosures);
    CResumableWalk walk(graph, TurnOutline);
    while (!graph.IsEmpty()) {
        CTracePath path;
        std::uint8_t closedLate = 0;
        CKrvBoundaryNode closing;
        walk.Trace(path, closedLate, closing);
        if (path.Empty()) {
            // A walk that found no edge removes none, so another would fare
            // no better.
            ReportShortPath("555-1", graph.NodeCount(), shortPaths);
            break;
        }
        graph.RemovePathEdges(path);
        if (path.Size() > 1) {
            if (const CKrvClosedLoop* outline = KeepCounterClockwise(path, outlines))
                AddToEnclosures(*outline, enclosures);
        } else {
            ReportShortPath("555-1", graph.NodeCount(), shortPaths);
        }
        DropEnclosedComponents(graph, enclosures);
        PollAbort();
    }
    return kKrvDone;
}

int SelectOuterOutlines(const LoopList& regions, LoopList& outlines)
{
    if (regions.empty())
        return kKrvDone;
    LoopList working(regions.begin(), regions.end());
    working.splice(working.end(), outlines);
    std::deque<LoopRef> outer;
    SelectOuterLoops(working, outer);
    for (const LoopRef& loop : outer)
        outlines.splice(outlines.end(), working, loop);
    return kKrvDone;
}

int TraceRegionPass(CBoundaryNodeGraph& graph, LoopList& regions)
{
    std::size_t shortPaths = 0;
    return TraceRegionPass(graph, regions, shortPaths);
}

int TraceRegionPass(CBoundaryNodeGraph& graph, LoopList& regions, std::size_t& shortPaths)
{
    CResumableWalk walk(graph, TurnFace);
    while (!graph.IsEmpty()) {
        CTracePath path;
        std::uint8_t closedLate = 0;
        CKrvBoundaryNode closing;
        bool outside = false;
        walk.Trace(path, closedLate, closing, &outside);
        if (outside) {
            // Round the outside of its component: clockwise, so it keeps
            // nothing, and its first edge goes as after the whole walk.
        } else if (closedLate == 0) {
            if (path.Size() > 1) {
                closing = *path.At(1);
                KeepCounterClockwise(path, regions);
            } else {
                ReportShortPath("555-1", graph.NodeCount(), shortPaths);
            }
        } else if (path.Size() < 2) {
            ReportShortPath("555-2", graph.NodeCount(), shortPaths);
        }
        // The walk's closing edge goes whatever became of the walk.  Without
        // one the graph cannot shrink, so the pass ends instead of walking
        // the same way again.
        if (closing.m_Element == nullptr)
            break;
        graph.RemoveClosingEdge(closing);
        PollAbort();
    }
    return kKrvDone;
}

int FinishRegions(LoopList& regions, bool islandDetection)
{
    std::size_t smallLoops = 0;
    std::size_t islandsDropped = 0;
    return FinishRegions(regions, islandDetection, smallLoops, islandsDropped);
}

int FinishRegions(LoopList& regions, bool islandDetection, std::size_t& smallLoops, std::size_t& islandsDropped)
{
    if (regions.empty())
        return kKrvFailed;
    const std::size_t traced = regions.size();
    RemoveSmallLoops(regions, 1e-5);
    smallLoops += traced - regions.size();
    if (regions.empty())
        return kKrvFailed;
    FindIslands(regions);
    if (islandDetection) {
        for (CKrvClosedLoop& region : regions)
            region.BuildIslandBoundaries();
    } else {
        ResetIslands(regions);
        const std::size_t kept = regions.size();
        RemoveIslandLoops(regions);
        islandsDropped += kept - regions.size();
    }
    return kKrvDone;
}
