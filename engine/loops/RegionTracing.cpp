#include "engine/loops/RegionTracing.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/Warnings.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/EngineThreads.h"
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

// Faces walked and waiting for their loops.  A loop's measures (its ring,
// areas, outer boundary, label point) read only its own walk and the
// elements, and nothing in the walk reads the loops, so a batch of faces is
// measured side by side.  The loops then join the list in walking order,
// with the serials they would have taken one by one, and the warnings of
// the walks and of the measures are shown in the order a single thread
// raises them.
class CFaceLoops {
public:
    explicit CFaceLoops(LoopList& regions) : m_Regions(regions)
    {
        m_Faces.emplace_back();
        KeepWalkWarnings();
    }
    CFaceLoops(const CFaceLoops&) = delete;
    CFaceLoops& operator=(const CFaceLoops&) = delete;
    ~CFaceLoops() { CEngineWarnings::KeepOnThisThread(nullptr); }

    // Takes over a walk of two or more steps.
    void Add(CTracePath& path)
    {
        m_Faces.back().m_Path.Swap(path);
        m_Faces.emplace_back();
        KeepWalkWarnings();
        if (m_Faces.size() > kBatch)
            Flush();
    }

    // Measures what is waiting and shows its warnings.
    void Flush()
    {
        CEngineWarnings::KeepOnThisThread(nullptr);
        const std::size_t count = m_Faces.size() - 1;
        LoopList batch;
        std::vector<CKrvClosedLoop*> loops;
        loops.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            batch.emplace_back(m_Faces[i].m_Path, ++g_loopSerialCounter, CKrvClosedLoop::MeasureLater());
            loops.push_back(&batch.back());
        }
        ParallelChunks(count, kChunk, [&](std::size_t begin, std::size_t end) {
            struct CKeepWarnings {
                ~CKeepWarnings() { CEngineWarnings::KeepOnThisThread(nullptr); }
            } keeping;
            for (std::size_t i = begin; i < end && !IsAbortRequested(); ++i) {
                CFace& face = m_Faces[i];
                CEngineWarnings::KeepOnThisThread(&face.m_Warnings);
                try {
                    loops[i]->MeasureWalk();
                    face.m_Measured = true;
                } catch (...) {
                    face.m_Failure = std::current_exception();
                    break;
                }
            }
        });
        auto loop = batch.begin();
        for (std::size_t i = 0; i < count; ++i) {
            CFace& face = m_Faces[i];
            CEngineWarnings::Replay(face.m_WalkWarnings);
            if (!face.m_Measured && !face.m_Failure) {
                // Left when the abort flag was seen: measured here, where the
                // poll stops the pass as it would have one by one.
                PollAbort();
                loops[i]->MeasureWalk();
            }
            CEngineWarnings::Replay(face.m_Warnings);
            if (face.m_Failure)
                std::rethrow_exception(face.m_Failure);
            // A walk that runs clockwise is the outside of what it walked
            // around.
            loop = loops[i]->SignedArea() < 0.0 ? batch.erase(loop) : std::next(loop);
            PollAbort();
        }
        m_Regions.splice(m_Regions.end(), batch);
        CFace open;
        std::swap(open.m_WalkWarnings, m_Faces.back().m_WalkWarnings);
        m_Faces.clear();
        m_Faces.push_back(std::move(open));
        KeepWalkWarnings();
    }

    // A debugging user's warning goes straight to the box, so what was
    // raised before it is shown first.
    void FlushForDebugWarning()
    {
        if (g_debugTrace)
            Flush();
    }

    // Measures the last faces; the warnings after them are shown too.
    void Finish()
    {
        Flush();
        CEngineWarnings::KeepOnThisThread(nullptr);
        CEngineWarnings::Replay(m_Faces.back().m_WalkWarnings);
    }

    // The pass ends early: what the walks raised is still shown.
    void Abandon()
    {
        CEngineWarnings::KeepOnThisThread(nullptr);
        for (CFace& face : m_Faces)
            CEngineWarnings::Replay(face.m_WalkWarnings);
        m_Faces.clear();
    }

private:
    // Faces measured at a time, and faces a thread takes at the least.
    static constexpr std::size_t kBatch = 8192;
    static constexpr std::size_t kChunk = 256;

    struct CFace {
        CTracePath m_Path;
        // Raised by the walks since the face before, then by its measures.
        CEngineWarnings::Kept m_WalkWarnings;
        CEngineWarnings::Kept m_Warnings;
        std::exception_ptr m_Failure;
        bool m_Measured = false;
    };

    // The deque keeps its elements in place as it grows, so the list kept
    // stays valid.
    void KeepWalkWarnings() { CEngineWarnings::KeepOnThisThread(&m_Faces.back().m_WalkWarnings); }

    LoopList& m_Regions;
    std::deque<CFace> m_Faces;
};

void TraceFaces(CBoundaryNodeGraph& graph, CResumableWalk& walk, CFaceLoops& faces, std::size_t& shortPaths)
{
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
                faces.Add(path);
            } else {
                faces.FlushForDebugWarning();
                ReportShortPath("555-1", graph.NodeCount(), shortPaths);
            }
        } else if (path.Size() < 2) {
            faces.FlushForDebugWarning();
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
    CFaceLoops faces(regions);
    try {
        TraceFaces(graph, walk, faces, shortPaths);
        faces.Finish();
    } catch (...) {
        faces.Abandon();
        throw;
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
