#include "engine/loops/LoopMerge.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/EngineRunGuard.h"
#include "engine/loops/CBoundaryNodeGraph.h"
#include "engine/loops/RegionTracing.h"

namespace {

using ElementRefs = std::vector<CKrvElement*>;
// An element and the way a walk runs along it (the far end it arrives at).
using ElementSide = std::pair<std::int32_t, std::int16_t>;
// The ways along the elements of a merge that have the union on their
// right, as the clockwise walks of its loops run.
using InsideSides = std::set<ElementSide>;

bool NumberLess(const CKrvElement* a, const CKrvElement* b)
{
    return a->m_ElementNo < b->m_ElementNo;
}

bool SameNumber(const CKrvElement* a, const CKrvElement* b)
{
    return a->m_ElementNo == b->m_ElementNo;
}

// Numbers, not addresses, name an element here: the copies a merge makes
// keep the numbers of what they copy.
void KeepOnePerNumber(ElementRefs& elements)
{
    std::stable_sort(elements.begin(), elements.end(), NumberLess);
    elements.erase(std::unique(elements.begin(), elements.end(), SameNumber), elements.end());
}

void AddBoundaryElements(const CKrvClosedLoop& loop, ElementRefs& out)
{
    if (loop.m_SingleElement != nullptr) {
        out.push_back(loop.m_SingleElement);
        return;
    }
    for (const auto& step : loop.m_Path.ByPosition())
        out.push_back(step.second.m_Element);
}

// What a loop brings to a merge, each element once: its own boundary and the
// boundaries of its holes.  A line that the loop's walk runs along both
// sides is one element of it, not one shared with itself.  Only the
// outermost islands are holes; what lies inside them is not part of the
// loop, and a merge with one of them must not find it twice.  Elements that
// touching holes share are dropped, which leaves their common outline.
ElementRefs LoopElements(const CKrvClosedLoop& loop)
{
    ElementRefs elements;
    AddBoundaryElements(loop, elements);
    KeepOnePerNumber(elements);
    ElementRefs holes;
    for (const CKrvClosedLoop* island : loop.OutermostIslands()) {
        ElementRefs hole;
        AddBoundaryElements(*island, hole);
        KeepOnePerNumber(hole);
        holes.insert(holes.end(), hole.begin(), hole.end());
    }
    DropSharedElements(holes);
    elements.insert(elements.end(), holes.begin(), holes.end());
    KeepOnePerNumber(elements);
    return elements;
}

using Adjacency = std::map<int, std::set<int>>;

// Loops that share an element are neighbours; entries of one loop never
// pair, so a loop is never its own neighbour.
Adjacency SharedElementNeighbours(const std::multimap<std::int32_t, int>& elementLoops)
{
    Adjacency adjacency;
    for (auto first = elementLoops.begin(); first != elementLoops.end();) {
        auto other = std::next(first);
        for (; other != elementLoops.end() && other->first == first->first; ++other) {
            if (other->second != first->second) {
                adjacency[first->second].insert(other->second);
                adjacency[other->second].insert(first->second);
            }
            PollAbort();
        }
        first = other;
        PollAbort();
    }
    return adjacency;
}

// The connected components of the neighbour relation, lowest serial first.
std::deque<std::set<int>> Clusters(Adjacency adjacency)
{
    std::deque<std::set<int>> clusters;
    while (!adjacency.empty()) {
        std::set<int> cluster{adjacency.begin()->first};
        std::deque<int> queue(adjacency.begin()->second.begin(), adjacency.begin()->second.end());
        adjacency.erase(adjacency.begin());
        while (!queue.empty()) {
            const int serial = queue.front();
            queue.pop_front();
            cluster.insert(serial);
            const auto entry = adjacency.find(serial);
            if (entry == adjacency.end())
                continue;
            queue.insert(queue.end(), entry->second.begin(), entry->second.end());
            adjacency.erase(entry);
        }
        clusters.push_back(std::move(cluster));
        PollAbort();
    }
    return clusters;
}

// The remaining elements of a group, as new elements the group owns.  A
// circle enters the graph as two half arcs; every other element is copied
// under its own number.
ElementList CopyGroupElements(const ElementRefs& boundary)
{
    ElementList group;
    for (const CKrvElement* element : boundary) {
        if (element->m_Kind == kKindCircle) {
            SplitFullCircle(*element, group);
        } else {
            group.push_back(CKrvElement::CopyFrom(*element));
            group.back()->m_ElementNo = element->m_ElementNo;
        }
    }
    return group;
}

void AddSides(const CKrvClosedLoop& loop, bool reversed, InsideSides& sides)
{
    for (const auto& step : loop.m_Path.ByPosition()) {
        const std::int16_t farEnd = step.second.m_FarEnd;
        sides.emplace(step.second.ElementNo(), static_cast<std::int16_t>(reversed ? 1 - farEnd : farEnd));
    }
}

// A loop's walk has the loop on its right; the walk of one of its holes has
// the hole there, so the loop lies on the right of the way back.
InsideSides InsideSidesOf(const LoopSelection& loops)
{
    InsideSides sides;
    for (const LoopRef& loop : loops) {
        AddSides(*loop, false, sides);
        for (const CKrvClosedLoop* island : loop->OutermostIslands())
            AddSides(*island, true, sides);
    }
    return sides;
}

// Every face of a group lies wholly inside the union or wholly outside it,
// since the union's boundary is made of the group's elements; one step
// along a way with the union on the right tells.  A closed element of a
// group is always the outline of a hole.
bool LiesInUnion(const CKrvClosedLoop& face, const InsideSides& inside)
{
    for (const auto& step : face.m_Path.ByPosition())
        if (inside.count(ElementSide(step.second.ElementNo(), step.second.m_FarEnd)) != 0)
            return true;
    return false;
}

// Faces outside the union stay only as islands of a face of it.  Whatever
// still refers to a face that goes forgets it first, and the island flags
// are set again from the island lists that remain.
void DropFacesOutsideUnion(LoopList& faces, const InsideSides& inside)
{
    std::set<const CKrvClosedLoop*> inUnion;
    std::set<const CKrvClosedLoop*> holes;
    // The islands of the union's faces at every depth, each reached once
    // however the faces nest.
    std::vector<const CKrvClosedLoop*> reached;
    for (const CKrvClosedLoop& face : faces) {
        if (!LiesInUnion(face, inside))
            continue;
        inUnion.insert(&face);
        for (const LoopRef& island : face.m_Islands)
            reached.push_back(&*island);
    }
    while (!reached.empty()) {
        const CKrvClosedLoop* island = reached.back();
        reached.pop_back();
        if (holes.insert(island).second)
            for (const LoopRef& inner : island->m_Islands)
                reached.push_back(&*inner);
    }
    const auto goes = [&](const CKrvClosedLoop& face) { return inUnion.count(&face) == 0 && holes.count(&face) == 0; };
    for (CKrvClosedLoop& face : faces) {
        const std::size_t before = face.m_Islands.size();
        face.m_Islands.erase(std::remove_if(face.m_Islands.begin(), face.m_Islands.end(),
                                            [&](const LoopRef& island) { return goes(*island); }),
                             face.m_Islands.end());
        if (face.m_Islands.size() != before) {
            face.m_IslandCount = face.AllIslands().size();
            face.ResetCaches();
        }
    }
    for (auto face = faces.begin(); face != faces.end();) {
        if (goes(*face))
            face = faces.erase(face);
        else
            ++face;
    }
    for (CKrvClosedLoop& face : faces)
        face.m_IslandFlag = 0;
    for (CKrvClosedLoop& face : faces)
        for (const LoopRef& island : face.m_Islands)
            island->m_IslandFlag = 1;
}

// The faces of one group's elements, finished as a boundary run finishes
// its regions.
void TraceGroup(ElementList& group, const InsideSides& inside, bool islandDetection, LoopList& faces)
{
    CBoundaryNodeGraph graph;
    BuildNodeGraph(group, graph);
    // A closed element, or a curve whose ends meet within the tolerance, is
    // no edge of the graph; it is the outline of a hole, a face by itself.
    for (CKrvElement* element : graph.SelfClosedElements())
        faces.emplace_back(element);
    TraceRegionPass(graph, faces);
    FinishRegions(faces, islandDetection);
    DropFacesOutsideUnion(faces, inside);
}

}  // namespace

int DropSharedElements(std::vector<CKrvElement*>& elements)
{
    if (elements.size() < 2)
        return kKrvDone;
    std::stable_sort(elements.begin(), elements.end(), NumberLess);
    ElementRefs kept;
    for (auto first = elements.begin(); first != elements.end();) {
        auto other = std::next(first);
        while (other != elements.end() && SameNumber(*other, *first))
            ++other;
        if (std::distance(first, other) == 1)
            kept.push_back(*first);
        first = other;
    }
    elements.swap(kept);
    return kKrvDone;
}

int GroupLoopsForMerge(LoopSelection& selection, MergeGroups& groups)
{
    std::map<int, LoopRef> bySerial;
    std::multimap<std::int32_t, int> elementLoops;
    for (const LoopRef& loop : selection) {
        if (bySerial.emplace(loop->m_Serial, loop).second)
            for (const CKrvElement* element : LoopElements(*loop))
                elementLoops.emplace(element->m_ElementNo, loop->m_Serial);
        PollAbort();
    }
    const std::deque<std::set<int>> clusters = Clusters(SharedElementNeighbours(elementLoops));
    if (clusters.empty())
        return kKrvDone;
    MergeGroups built;
    std::set<int> grouped;
    for (const std::set<int>& cluster : clusters) {
        ElementRefs boundary;
        for (int serial : cluster) {
            const ElementRefs elements = LoopElements(*bySerial.at(serial));
            boundary.insert(boundary.end(), elements.begin(), elements.end());
            grouped.insert(serial);
            PollAbort();
        }
        // What two loops share lies inside the union; the rest bounds it.
        DropSharedElements(boundary);
        built.push_back(CopyGroupElements(boundary));
        PollAbort();
    }
    LoopSelection reduced;
    for (const LoopRef& loop : selection)
        if (grouped.count(loop->m_Serial) != 0)
            reduced.push_back(loop);
    selection.swap(reduced);
    for (ElementList& group : built)
        groups.push_back(std::move(group));
    return kKrvDone;
}

int MergeLoopGroups(LoopSelection& selection, ElementList& store, LoopList& results, bool islandDetection)
{
    LoopSelection grouped(selection);
    MergeGroups groups;
    GroupLoopsForMerge(grouped, groups);
    if (groups.empty())
        return kKrvDone;
    const InsideSides inside = InsideSidesOf(grouped);
    // The elements outlive the loops that refer to them, also when an abort
    // unwinds this frame.
    ElementList elements;
    LoopList found;
    for (ElementList& group : groups) {
        LoopList faces;
        TraceGroup(group, inside, islandDetection, faces);
        found.splice(found.end(), faces);
        elements.splice(elements.end(), group);
        PollAbort();
    }
    selection.swap(grouped);
    results.splice(results.end(), found);
    store.splice(store.end(), elements);
    return kKrvDone;
}

int RunMergeStep(LoopSelection& selection, ElementList& store, LoopList& results, bool islandDetection)
{
    return RunEngineStep([&] { return MergeLoopGroups(selection, store, results, islandDetection); });
}

std::deque<LoopRef> MergedRegions(LoopList& results)
{
    std::deque<LoopRef> regions;
    for (LoopRef loop = results.begin(); loop != results.end(); ++loop)
        if (!loop->IsIsland())
            regions.push_back(loop);
    return regions;
}
