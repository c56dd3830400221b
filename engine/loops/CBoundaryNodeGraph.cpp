/*
 * Turns a list of curve elements into a graph of merged end points and walks it to trace closed
 * loops. The build collects two end records per usable element, numbers the nodes from left to
 * right, adds an entry at both ends and prunes dead ends, so the graph is ready to walk when it
 * returns. A walk reads the graph without changing it: StartPath picks a pretended arrival at the
 * lowest node, then PickNextEdge turns at node after node until an entry repeats. The removal
 * methods then take the traced edges away and prune around them, and the next walk starts at the
 * lowest node left. Entries, their stored turns and the per-node slots share one indexing, so they
 * have to move together.
 */
#include "engine/loops/CBoundaryNodeGraph.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/CPointGrid.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "engine/loops/CNodeTurnOrder.h"

namespace {

// A counter-clockwise angle below kPi lies on the left side of the reference, the rest on the
// right. kTwoPi is the same direction as 0 but sorts last instead of first.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.28318530717958647692;

// One end of one element while the nodes are numbered.
struct CEndRecord {
    // -1 until NumberNodes has run.
    int m_Node = -1;
    CKrvElement* m_Element = nullptr;
    // 0 for the element's start, 1 for its end.
    std::int16_t m_End = 0;
};

// Points into the graph's entry array, so it is good for one turn decision and must not be kept
// across a change of the graph.
struct CKeyedEntry {
    CEdgeTurnKey m_Key;
    const CKrvBoundaryNode* m_Entry;
};

// The keys of one node's edges: most nodes join a handful, kept off the heap.
using KeyedEntries = boost::container::small_vector<CKeyedEntry, 8>;

void SortByTurn(KeyedEntries& keyed)
{
    // Stable: entries with equal keys keep the node set's element order.
    const auto less = [](const CKeyedEntry& a, const CKeyedEntry& b) { return TurnKeyLess(a.m_Key, b.m_Key); };
    // Both branches are stable and give the same order; the limit of 16 affects speed alone.
    if (keyed.size() > 16) {
        std::stable_sort(keyed.begin(), keyed.end(), less);
        return;
    }
    // An insertion sort for the few edges of most nodes.
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        const CKeyedEntry moving = keyed[i];
        std::size_t j = i;
        // Stops at an equal key instead of passing it, which is what keeps this branch stable.
        for (; j > 0 && less(moving, keyed[j - 1]); --j)
            keyed[j] = keyed[j - 1];
        keyed[j] = moving;
    }
}

// Point items in x order, equal x in y order, else in their own order: node
// 0 is then the lowest of the leftmost end points, and numbers grow with x.
void SortEndPoints(std::vector<CGridItem>& items)
{
    // Sorting these small keys leaves the items in place until their final order is known, so each
    // item is moved once. The index makes the order total: std::sort is not stable, yet coincident
    // points still come out the same way on every run.
    struct CPointKey {
        double m_X;
        double m_Y;
        std::size_t m_Index;
    };
    std::vector<CPointKey> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keys.push_back(CPointKey{items[i].m_Point.x, items[i].m_Point.y, i});
    std::sort(keys.begin(), keys.end(), [](const CPointKey& a, const CPointKey& b) {
        if (a.m_X != b.m_X)
            return a.m_X < b.m_X;
        if (a.m_Y != b.m_Y)
            return a.m_Y < b.m_Y;
        return a.m_Index < b.m_Index;
    });
    std::vector<CGridItem> sorted;
    sorted.reserve(items.size());
    for (const CPointKey& key : keys)
        sorted.push_back(std::move(items[key.m_Index]));
    items.swap(sorted);
}

// Gives every record the number of the node its end point falls into. The items are reordered here
// while the records stay where they are, so the caller can still pair records 2k and 2k + 1
// afterwards.
void NumberNodes(std::vector<CGridItem>& items, std::vector<CEndRecord>& records)
{
    SortEndPoints(items);
    // The numbers are given in the items' order, beside them; each record
    // (the payload of exactly one item) takes its item's number at the end.
    const std::vector<std::size_t> recordOf = IndexPayloads(items);
    // -1 marks an item that no node has taken yet.
    std::vector<int> nodeOf(items.size(), -1);
    {
        // Built after the sort, since the grid is asked by place in items; the items must not move
        // while it is in use.
        CPointGrid grid(items, g_gridMargin);
        std::vector<CGridItem*> near;
        int node = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // An earlier point has already drawn this one into its node, so it starts none of its
            // own.
            if (nodeOf[i] != -1)
                continue;
            // The result has to contain item i itself, because nothing else here gives it a
            // number. With a tolerance of 1 and points at x = 0, 0.8 and 1.6, the first takes the
            // second into node 0. The third is too far from the first and becomes node 1, although
            // it is just 0.8 from the second.
            grid.QueryNear(i, g_fuzz.m_ElementalFuzz, near);
            // Not transitive: a point already numbered keeps its number even
            // when it lies within the tolerance of this one.
            for (const CGridItem* item : near) {
                int& found = nodeOf[grid.PlaceOf(item)];
                if (found == -1)
                    found = node;
            }
            // Counts up once per point that starts a node, so the numbers run from 0 without gaps.
            ++node;
            PollAbort();
        }
    }
    for (std::size_t k = 0; k < items.size(); ++k)
        records[recordOf[k]].m_Node = nodeOf[k];
}

}  // namespace

int BuildNodeGraph(const ElementList& elements, CBoundaryNodeGraph& graph)
{
    std::vector<CKrvElement*> pointers;
    pointers.reserve(elements.size());
    for (const auto& element : elements)
        pointers.push_back(element.get());
    return BuildNodeGraph(pointers, graph);
}

// Rebuilds the graph from nothing, so entries, nodes and self-closed elements from an earlier
// build are dropped first. An empty list, or one without a usable element, leaves an empty graph
// and still returns kKrvDone.
int BuildNodeGraph(const std::vector<CKrvElement*>& elements, CBoundaryNodeGraph& graph)
{
    graph.Clear();
    if (elements.empty())
        return kKrvDone;
    // Records 2k and 2k + 1 are the start and the end of one element, so
    // each end finds its partner without a search.
    std::vector<CEndRecord> records;
    std::vector<CGridItem> items;
    records.reserve(2 * elements.size());
    items.reserve(2 * elements.size());
    std::deque<AcGePoint2d> points;
    for (CKrvElement* element : elements) {
        // Points, elements whose end points cannot be read and those with fewer than two points
        // are left out whole. Both records are added or neither, which keeps the pairing by 2k and
        // 2k + 1 intact.
        if (element->m_Kind == kKindPoint || element->EndPoints(points) != kKrvDone || points.size() < 2) {
            WriteDebugText((boost::format("\n--- Element Type: %d") % element->m_Kind).str());
            continue;
        }
        records.push_back(CEndRecord{-1, element, 0});
        // The payload is the index of the record just added; it is the link back to the record
        // once the items have been sorted.
        items.push_back(CGridItem{points.front(), records.size() - 1});
        records.push_back(CEndRecord{-1, element, 1});
        items.push_back(CGridItem{points.back(), records.size() - 1});
    }
    if (records.empty())
        return kKrvDone;
    NumberNodes(items, records);
    std::vector<CKrvBoundaryNode> entries;
    entries.reserve(records.size());
    for (std::size_t k = 0; k + 1 < records.size(); k += 2) {
        const CEndRecord& start = records[k];
        const CEndRecord& end = records[k + 1];
        if (start.m_Node == end.m_Node) {
            // Ends within the tolerance of each other close the curve: a
            // region of its own.  Ends that share a node only through a
            // point between them (up to twice the tolerance apart) close
            // nothing, and the element is left out like any other whose
            // ends fall into one node.
            const AcGePoint3d a = start.m_Element->EndPoint(0);
            const AcGePoint3d b = start.m_Element->EndPoint(1);
            // Measured in x and y alone, so a difference in z does not keep a curve from counting
            // as closed.
            if (AcGePoint2d(a.x, a.y).distanceTo(AcGePoint2d(b.x, b.y)) <= g_fuzz.m_ElementalFuzz)
                graph.AddSelfClosed(start.m_Element);
            else
                WriteDebugText("\nCriticalNode Error1!");
            continue;
        }
        // One entry per direction of travel. The last value is 1 in the entry at home at the
        // element's start and 0 in the one at home at its end.
        entries.push_back(CKrvBoundaryNode{start.m_Node, end.m_Node, start.m_Element, 1});
        entries.push_back(CKrvBoundaryNode{end.m_Node, start.m_Node, start.m_Element, 0});
    }
    graph.AddEntries(entries);
    // Assigning an empty vector gives the memory back before the pruning starts; clear() would
    // keep the capacity.
    entries = std::vector<CKrvBoundaryNode>();
    // Must come before the pruning: a self-loop counts as an entry of its node, so a node with one
    // real edge and one loop would have a count of 2 and pass for a node that can be walked
    // through.
    graph.RemoveSelfLoops();
    graph.PruneDeadEnds();
    return kKrvDone;
}

// Leaves out the change log and the kept turn orders. The orders are held by unique_ptr and cannot
// be copied member by member; the copy builds its own when a walk first needs them.
CBoundaryNodeGraph::CBoundaryNodeGraph(const CBoundaryNodeGraph& other)
    : m_Entries(other.m_Entries),
      m_Turns(other.m_Turns),
      m_Start(other.m_Start),
      m_Count(other.m_Count),
      m_Used(other.m_Used),
      m_NodeCount(other.m_NodeCount),
      m_First(other.m_First),
      m_SelfClosed(other.m_SelfClosed),
      m_KeepTurnOrders(other.m_KeepTurnOrders)
{
}

// The target keeps its own log setting and the changes already logged. Its old nodes are noted
// before the arrays are replaced and the new ones after, so a reader of the log hears of nodes
// that vanished as well as of nodes that appeared.
CBoundaryNodeGraph& CBoundaryNodeGraph::operator=(const CBoundaryNodeGraph& other)
{
    if (this != &other) {
        // FirstNode() is -1 for an empty graph, so the test node >= 0 ends this loop at once. The
        // other loops over the nodes rely on the same test.
        for (int node = FirstNode(); node >= 0 && node < NodeLimit(); ++node) {
            if (HasNode(node))
                NoteChanged(node);
        }
        m_Entries = other.m_Entries;
        m_Turns = other.m_Turns;
        m_Start = other.m_Start;
        m_Count = other.m_Count;
        m_Used = other.m_Used;
        m_NodeCount = other.m_NodeCount;
        m_First = other.m_First;
        m_SelfClosed = other.m_SelfClosed;
        m_KeepTurnOrders = other.m_KeepTurnOrders;
        // The kept orders describe the edges of the graph just replaced.
        m_TurnOrders.clear();
        for (int node = FirstNode(); node >= 0 && node < NodeLimit(); ++node) {
            if (HasNode(node))
                NoteChanged(node);
        }
    }
    return *this;
}

// A view into m_Entries, not a copy. It spans the used places, marked ones included, while its
// size is the live count, so size() and the pointer distance can differ.
CNodeEntries CBoundaryNodeGraph::Entries(int node) const
{
    if (!HasNode(node))
        return CNodeEntries();
    const std::size_t slot = static_cast<std::size_t>(node);
    const CKrvBoundaryNode* first = m_Entries.data() + m_Start[slot];
    return CNodeEntries(first, first + m_Used[slot], static_cast<std::size_t>(m_Count[slot]));
}

// Binary search over the used places of the slot, by element number.
const CKrvBoundaryNode* CBoundaryNodeGraph::FindEntry(int node, const CKrvElement* element) const
{
    if (!HasNode(node))
        return nullptr;
    // Entries taken out keep their element and so the order.
    const std::size_t slot = static_cast<std::size_t>(node);
    const CKrvBoundaryNode* first = m_Entries.data() + m_Start[slot];
    const CKrvBoundaryNode* last = first + m_Used[slot];
    const CKrvBoundaryNode* found =
        std::lower_bound(first, last, element, [](const CKrvBoundaryNode& entry, const CKrvElement* probe) {
            return ElementNumberLess()(entry.m_Element, probe);
        });
    // An element has at most one place in a slot, because AddEntries drops repeats. A match that
    // is marked as taken out therefore means that the element is gone from this node, and no
    // further search is needed.
    return found != last && found->m_Element == element && found->m_HomeNode >= 0 ? found : nullptr;
}

// Rebuilds all the arrays from the old live entries and the new ones: a counting sort by home
// node, a sort by element within each slot, removal of repeats, then one reading of each curve's
// direction and curvature. Every entry passed in must have a home node of 0 or more, as the number
// is used as an index.
void CBoundaryNodeGraph::AddEntries(std::vector<CKrvBoundaryNode>& entries)
{
    m_TurnOrders.clear();
    // The entries there go first, so that they stay where an added one
    // repeats an element at their node.
    std::vector<CKrvBoundaryNode> merged;
    // Number of entries the graph already had. Those at or past this index are new, and their
    // nodes alone are noted as changed.
    std::size_t kept = 0;
    if (!IsEmpty()) {
        merged.reserve(m_Entries.size() + entries.size());
        for (int node = FirstNode(); node >= 0 && node < NodeLimit(); ++node) {
            // The view steps past marked entries, so the rebuilt slots start without gaps.
            for (const CKrvBoundaryNode& entry : Entries(node))
                merged.push_back(entry);
        }
        kept = merged.size();
        merged.insert(merged.end(), entries.begin(), entries.end());
    }
    // For an empty graph the caller's entries are read directly, which saves a second copy of a
    // whole build.
    const std::vector<CKrvBoundaryNode>& all = IsEmpty() ? entries : merged;
    int limit = NodeLimit();
    for (const CKrvBoundaryNode& entry : all)
        limit = std::max(limit, entry.m_HomeNode + 1);
    const std::size_t nodes = static_cast<std::size_t>(limit);
    // -1 means no such node. Nodes already there get 0, so that an emptied node awaiting its
    // erasure survives the rebuild.
    std::vector<int> count(nodes, -1);
    for (int node = FirstNode(); node >= 0 && node < NodeLimit(); ++node) {
        if (HasNode(node))
            count[static_cast<std::size_t>(node)] = 0;
    }
    // The entries in node order (counted out, so that each node's entries
    // keep their order), then each node's in element order.
    std::vector<std::size_t> start(nodes + 1, 0);
    // Counted one place to the right, so that the running sum turns counts into slot starts.
    // Entries with home nodes 1, 0, 1 give 0, 1, 2 and then 0, 1, 3: node 0 has place 0, node 1
    // has places 1 and 2.
    for (const CKrvBoundaryNode& entry : all)
        ++start[static_cast<std::size_t>(entry.m_HomeNode) + 1];
    for (std::size_t k = 0; k < nodes; ++k)
        start[k + 1] += start[k];
    std::vector<CKrvBoundaryNode> placed(all.size());
    {
        // The next free place of each slot; start itself must stay unchanged for the steps below.
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const std::size_t node = static_cast<std::size_t>(all[i].m_HomeNode);
            placed[next[node]++] = all[i];
            if (i >= kept)
                NoteChanged(all[i].m_HomeNode);
        }
    }
    // Frees the merged copy. The reference all may be bound to it, so nothing after this point may
    // read all.
    merged = std::vector<CKrvBoundaryNode>();
    const auto less = [](const CKrvBoundaryNode& a, const CKrvBoundaryNode& b) {
        return ElementNumberLess()(a.m_Element, b.m_Element);
    };
    for (std::size_t node = 0; node < nodes; ++node) {
        CKrvBoundaryNode* first = placed.data() + start[node];
        CKrvBoundaryNode* last = placed.data() + start[node + 1];
        if (first == last)
            continue;
        // Stable: of two entries of one element the first stays.
        if (last - first > 16) {
            std::stable_sort(first, last, less);
        } else {
            for (CKrvBoundaryNode* it = first + 1; it != last; ++it) {
                const CKrvBoundaryNode moving = *it;
                CKrvBoundaryNode* to = it;
                for (; to != first && less(moving, *(to - 1)); --to)
                    *to = *(to - 1);
                *to = moving;
            }
        }
        // Closes the slot up over repeated elements. Places from end onwards keep stale entries,
        // which stay hidden because the used count ends before them.
        CKrvBoundaryNode* end = first + 1;
        for (CKrvBoundaryNode* it = first + 1; it != last; ++it) {
            if (it->m_Element != (end - 1)->m_Element)
                *end++ = *it;
        }
        count[node] = static_cast<int>(end - first);
    }
    // Same length as placed, so that one index serves both arrays; places behind dropped repeats
    // keep default turns that nobody looks up.
    std::vector<CEntryTurn> turns(placed.size());
    for (std::size_t node = 0; node < nodes; ++node) {
        // A count of -1 is read as 0 here, or the cast to an unsigned type would make it huge.
        for (std::size_t i = start[node]; i < start[node] + static_cast<std::size_t>(std::max(count[node], 0)); ++i) {
            const CKrvBoundaryNode& entry = placed[i];
            turns[i].m_Direction = entry.Direction(entry.HomeEnd());
            turns[i].m_Curvature = entry.Curvature(entry.HomeEnd());
        }
    }
    m_Entries.swap(placed);
    m_Turns.swap(turns);
    m_Start.swap(start);
    // Taken from count before the swap below hands count over to m_Count. A missing node has a
    // count of -1 but 0 used places.
    m_Used.assign(count.begin(), count.end());
    for (int& used : m_Used)
        used = std::max(used, 0);
    m_Count.swap(count);
    m_NodeCount = 0;
    m_First = limit;
    // Runs downwards, so the last node to set m_First is the lowest one there.
    for (int node = limit - 1; node >= 0; --node) {
        if (m_Count[static_cast<std::size_t>(node)] >= 0) {
            ++m_NodeCount;
            m_First = node;
        }
    }
}

// The index counts marked places too and must name a live entry. The opposite entry at the far
// node is left to the caller.
void CBoundaryNodeGraph::EraseAt(int node, std::size_t index)
{
    const std::size_t slot = static_cast<std::size_t>(node);
    CKrvBoundaryNode* first = m_Entries.data() + m_Start[slot];
    first[index].m_HomeNode = -1;
    --m_Count[slot];
    // A slot of 8 entries is left alone down to 4 live ones, since 4 marked are not more than 4
    // live. The fifth removal gives 5 against 3, and the slot closes up to 3 used places.
    if (m_Used[slot] - m_Count[slot] <= m_Count[slot])
        return;
    // The turns move with their entries, since IndexOf gives one index for both. Closing up shifts
    // entries, so pointers and views into this slot are no longer good afterwards.
    CEntryTurn* turns = m_Turns.data() + m_Start[slot];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_Used[slot]); ++i) {
        if (first[i].m_HomeNode < 0)
            continue;
        first[kept] = first[i];
        turns[kept] = turns[i];
        ++kept;
    }
    m_Used[slot] = static_cast<int>(kept);
}

// HasNode still holds afterwards, unlike after EraseNode. The entries at the far ends remain and
// must be taken out separately.
void CBoundaryNodeGraph::EmptyNode(int node)
{
    const std::size_t slot = static_cast<std::size_t>(node);
    m_Count[slot] = 0;
    m_Used[slot] = 0;
}

// Does nothing for a node already gone, so repeated calls do not lower the node count twice.
// Entries at other nodes that lead here are not touched.
void CBoundaryNodeGraph::EraseNode(int node)
{
    if (!HasNode(node))
        return;
    m_Count[static_cast<std::size_t>(node)] = -1;
    --m_NodeCount;
    // Moves forward past missing nodes, so finding the lowest node costs one pass over the numbers
    // in total. When the last node goes, m_First stops at the limit and FirstNode() answers -1
    // from the node count.
    while (m_First < NodeLimit() && m_Count[static_cast<std::size_t>(m_First)] < 0)
        ++m_First;
}

void CBoundaryNodeGraph::NoteChanged(int node)
{
    if (m_LogChanges)
        m_Changed.push_back(node);
}

// Switching in either direction discards what was recorded so far.
void CBoundaryNodeGraph::LogChanges(bool on)
{
    m_LogChanges = on;
    m_Changed.clear();
}

void CBoundaryNodeGraph::TakeChangedNodes(std::vector<int>& nodes)
{
    nodes.clear();
    // The caller's emptied vector becomes the new log, so its capacity is used again.
    nodes.swap(m_Changed);
}

// The nodes are noted while they still exist. The log itself and the two settings survive, so a
// reader learns that its nodes have gone.
int CBoundaryNodeGraph::Clear()
{
    for (int node = FirstNode(); node >= 0 && node < NodeLimit(); ++node) {
        if (HasNode(node))
            NoteChanged(node);
    }
    m_Entries.clear();
    m_Turns.clear();
    m_Start.clear();
    m_Count.clear();
    m_Used.clear();
    m_NodeCount = 0;
    m_First = 0;
    m_SelfClosed.clear();
    m_TurnOrders.clear();
    return kKrvDone;
}

// Takes self-loops out without pruning, so a node may be left with one entry or none until
// PruneDeadEnds runs.
int CBoundaryNodeGraph::RemoveSelfLoops()
{
    try {
        for (int node = FirstNode(); node >= 0 && node < NodeLimit(); ++node) {
            if (!HasNode(node))
                continue;
            // Each self-loop's place found anew: a removal may close up
            // the slot.
            for (;;) {
                const CNodeEntries entries = Entries(node);
                auto loop = entries.begin();
                while (loop != entries.end() && loop->m_FarNode != node)
                    ++loop;
                if (loop == entries.end())
                    break;
                // Taken from the address rather than by counting iterator steps, because the
                // iterator skips marked places while EraseAt counts them.
                EraseAt(node, static_cast<std::size_t>(&*loop - (m_Entries.data() + m_Start[static_cast<std::size_t>(node)])));
                NoteChanged(node);
            }
            PollAbort();
        }
    } catch (const krv_exception&) {
        Clear();
        throw;
    }
    return kKrvDone;
}

// Follows a chain of dead ends in a loop rather than by recursion, so a long chain cannot exhaust
// the stack. For a tail A-B-C with C on a cycle, A is emptied, B drops to one entry and is emptied
// too, C drops from 3 to 2 and the walk stops. Nodes are collected in eraseSet rather than erased,
// so HasNode keeps holding for them until the caller calls EraseNodes.
int CBoundaryNodeGraph::RemoveDeadEnd(int node, std::set<int>& eraseSet)
{
    for (;;) {
        if (!HasNode(node))
            return kKrvDone;
        const int count = m_Count[static_cast<std::size_t>(node)];
        // Reached when the far end of a lone edge has just lost that edge, or when a removal
        // emptied the node before.
        if (count == 0) {
            eraseSet.insert(node);
            return kKrvDone;
        }
        if (count > 1)
            return kKrvDone;
        // A copy, since the slot is emptied next while the far node and the element are still
        // needed.
        const CKrvBoundaryNode entry = *Entries(node).begin();
        EmptyNode(node);
        NoteChanged(node);
        eraseSet.insert(node);
        // The one entry was a self-loop, so there is no neighbour to follow.
        if (entry.m_FarNode == node)
            return kKrvDone;
        if (!HasNode(entry.m_FarNode)) {
            CEngineWarnings::Show(L"Internal Error #116-1");
            return kKrvDone;
        }
        if (!EraseEntry(entry.m_FarNode, entry.m_Element)) {
            WriteDebugText((boost::format("\nNode size: <%d>") % Entries(entry.m_FarNode).size()).str());
            CEngineWarnings::Show(L"Internal Error #115-1");
            return kKrvDone;
        }
        node = entry.m_FarNode;
    }
}

// One pass in number order is enough: a removal that turns a lower-numbered node into a dead end
// is followed there at once by RemoveDeadEnd.
int CBoundaryNodeGraph::PruneDeadEnds()
{
    std::set<int> eraseSet;
    try {
        for (int node = FirstNode(); node >= 0 && node < NodeLimit(); ++node) {
            if (!HasNode(node))
                continue;
            RemoveDeadEnd(node, eraseSet);
            PollAbort();
        }
    } catch (const krv_exception&) {
        Clear();
        throw;
    }
    EraseNodes(eraseSet);
    return kKrvDone;
}

// The same pruning limited to the given nodes and the chains that start at them. It does not poll
// for an abort, so callers need no clean-up around it.
void CBoundaryNodeGraph::PruneAt(const std::set<int>& nodes)
{
    std::set<int> eraseSet;
    for (int node : nodes)
        RemoveDeadEnd(node, eraseSet);
    EraseNodes(eraseSet);
}

void CBoundaryNodeGraph::EraseNodes(const std::set<int>& eraseSet)
{
    for (int node : eraseSet) {
        EraseNode(node);
        NoteChanged(node);
    }
}

// Removes all nodes that can be reached from the lowest one, by a depth-first walk with its own
// stack. Whole nodes go together with their neighbours, so no dead ends remain to prune. Returns
// false for an empty graph.
bool CBoundaryNodeGraph::RemoveFirstComponent()
{
    if (IsEmpty())
        return false;
    const std::size_t before = m_NodeCount;
    // A node goes when it is first taken; taken again through another of
    // its edges, it is no longer there.  So every edge adds one number and
    // no set of visited nodes is needed.
    std::vector<int> pending{FirstNode()};
    // Numbers still pending when the graph runs empty belong to nodes already taken.
    while (!pending.empty() && !IsEmpty()) {
        const int number = pending.back();
        pending.pop_back();
        if (!HasNode(number))
            continue;
        // Read before EraseNode, since Entries gives nothing for a node that is gone.
        for (const CKrvBoundaryNode& entry : Entries(number))
            pending.push_back(entry.m_FarNode);
        EraseNode(number);
        NoteChanged(number);
    }
    return m_NodeCount != before;
}

// Takes out one side of an edge. The caller has to erase the entry at the other node as well, or a
// walk could arrive where the element has no way back.
bool CBoundaryNodeGraph::EraseEntry(int node, const CKrvElement* element)
{
    const CKrvBoundaryNode* entry = FindEntry(node, element);
    if (entry == nullptr)
        return false;
    EraseAt(node, static_cast<std::size_t>(entry - (m_Entries.data() + m_Start[static_cast<std::size_t>(node)])));
    NoteChanged(node);
    return true;
}

// Removes one edge from both of its nodes and prunes from there. A missing entry at the far node
// passes silently, while one missing at the home node raises a warning.
int CBoundaryNodeGraph::RemoveClosingEdge(const CKrvBoundaryNode& closing)
{
    if (IsEmpty() || closing.m_Element == nullptr)
        return kKrvDone;
    EraseEntry(closing.m_FarNode, closing.m_Element);
    if (!EraseEntry(closing.m_HomeNode, closing.m_Element))
        CEngineWarnings::Show(L"Internal Error #131-3");
    PruneAt({closing.m_HomeNode, closing.m_FarNode});
    return kKrvDone;
}

// Empties every node that a step of the path leaves from, so edges branching off the path at those
// nodes go too, not just the ones walked.
int CBoundaryNodeGraph::RemovePathEdges(const CTracePath& path)
{
    if (path.Empty()) {
        CEngineWarnings::Show(L"Internal Error #338");
        return kKrvDone;
    }
    // Only the nodes that lost an edge can have become dead ends.
    std::set<int> touched;
    try {
        for (const auto& step : path.ByPosition()) {
            const int number = step.second.m_HomeNode;
            if (HasNode(number)) {
                touched.insert(number);
                for (const CKrvBoundaryNode& entry : Entries(number)) {
                    // Without this, the erasure below would change the very slot the loop is
                    // reading. For other entries it changes the far node's slot, and the view
                    // stays good.
                    if (entry.m_FarNode == number)
                        continue;
                    if (!HasNode(entry.m_FarNode))
                        CEngineWarnings::Show(L"Internal Error #334");
                    else if (!EraseEntry(entry.m_FarNode, entry.m_Element))
                        CEngineWarnings::Show(L"Internal Error #335");
                    touched.insert(entry.m_FarNode);
                }
                // Emptied after the loop has used its entries. A later step from the same node
                // then finds nothing to do, and PruneAt erases the node for its count of 0.
                EmptyNode(number);
                NoteChanged(number);
            }
            PollAbort();
        }
    } catch (const krv_exception&) {
        Clear();
        throw;
    }
    PruneAt(touched);
    return kKrvDone;
}

AcGePoint2d CBoundaryNodeGraph::FirstHomePoint() const
{
    const CNodeEntries first = Entries(FirstNode());
    if (first.empty())
        return AcGePoint2d(0.0, 0.0);
    return first.begin()->HomePoint();
}

// The returned function holds this graph by pointer and looks the element up at each call, so it
// sees later removals but must not outlive the graph.
std::function<bool(const CKrvElement*)> CBoundaryNodeGraph::PresentAt(int node) const
{
    return [this, node](const CKrvElement* element) { return FindEntry(node, element) != nullptr; };
}

// Decided by the live count, so a node that has lost enough edges falls back to plain sorting even
// if an order was kept for it. A kept order is not rebuilt after removals; callers pass PresentAt
// so that edges gone since are passed over.
CNodeTurnOrder* CBoundaryNodeGraph::TurnOrderOf(int node) const
{
    const CNodeEntries entries = Entries(node);
    if (!m_KeepTurnOrders || entries.size() < CNodeTurnOrder::kLeastEdges)
        return nullptr;
    auto found = m_TurnOrders.find(node);
    if (found == m_TurnOrders.end()) {
        std::vector<std::pair<const CKrvElement*, AcGeVector2d>> edges;
        edges.reserve(entries.size());
        // The order answers only past the angle within which the rule's
        // keys would let these curvatures reorder two edges.
        double bend = 0.0;
        for (const CKrvBoundaryNode& entry : entries) {
            edges.emplace_back(entry.m_Element, m_Turns[IndexOf(entry)].m_Direction);
            bend = std::max(bend, std::fabs(m_Turns[IndexOf(entry)].m_Curvature));
        }
        // The largest absolute curvature is used for both edges, which covers the most strongly
        // bent pair at this node with a single angle.
        const double clear = CNodeTurnOrder::kClearAngle + NearTangentBand(bend, bend);
        found = m_TurnOrders.emplace(node, std::make_unique<CNodeTurnOrder>(edges, clear)).first;
    }
    return found->second.get();
}

// Picks the two entries a walk begins with. All failures return kKrvDone, so the caller has to
// look at found. With edges at 0.6 pi, pi and 1.4 pi from the reference, an outline arrives along
// 0.6 pi, a face along pi, and both leave along 1.4 pi.
int CBoundaryNodeGraph::StartPath(int mode, CKrvBoundaryNode& entry0, CKrvBoundaryNode& entry1, bool& found) const
{
    found = false;
    if (IsEmpty()) {
        CEngineWarnings::Show(L"Internal Error #107");
        return kKrvDone;
    }
    const CNodeEntries start = Entries(FirstNode());
    if (start.empty()) {
        CEngineWarnings::Show(L"Internal Error #119-1");
        return kKrvDone;
    }
    // From (-1, 0) the edges of the leftmost node run from about pi/2
    // (straight down) over pi (right) to about 3 pi/2 (straight up).
    const AcGeVector2d reference(-1.0, 0.0);
    const int startNode = FirstNode();
    const CKrvBoundaryNode* chosen = nullptr;
    const CKrvBoundaryNode* uppermost = nullptr;
    const CKrvElement* least = nullptr;
    const CKrvElement* secondGreatest = nullptr;
    const CKrvElement* greatest = nullptr;
    CNodeTurnOrder* order = TurnOrderOf(startNode);
    // The kept order may decline to answer, for which the full sort below stands ready.
    if (order != nullptr && order->StartTurns(reference, PresentAt(startNode), least, secondGreatest, greatest)) {
        if (mode == TurnOutline)
            chosen = FindEntry(startNode, least);
        else if (mode == TurnFace)
            chosen = FindEntry(startNode, secondGreatest);
        uppermost = FindEntry(startNode, greatest);
    } else {
        KeyedEntries keyed;
        for (const CKrvBoundaryNode& entry : start)
            keyed.push_back(CKeyedEntry{TurnKeyAt(IndexOf(entry), reference), &entry});
        SortByTurn(keyed);
        if (mode == TurnOutline)
            chosen = keyed.front().m_Entry;
        else if (mode == TurnFace && keyed.size() >= 2)
            chosen = keyed[keyed.size() - 2].m_Entry;
        uppermost = keyed.back().m_Entry;
    }
    // An unknown mode or a lone edge in face mode ends here, with found still false.
    if (chosen == nullptr)
        return kKrvDone;
    // The walk starts as if it had just arrived along the chosen edge and
    // were leaving along the uppermost one.
    if (!HasNode(chosen->m_FarNode)) {
        CEngineWarnings::Show(L"Internal Error #131-1");
        return kKrvDone;
    }
    // The entry of the same element at its other end: it leads towards the start node, which makes
    // it the arrival.
    const CKrvBoundaryNode* twin = FindEntry(chosen->m_FarNode, chosen->m_Element);
    if (twin == nullptr) {
        CEngineWarnings::Show(L"Internal Error #138-1");
        return kKrvDone;
    }
    entry0 = *twin;
    entry1 = *uppermost;
    found = true;
    return kKrvDone;
}

CEdgeTurnKey CBoundaryNodeGraph::TurnKeyAt(std::size_t index, const AcGeVector2d& reference) const
{
    CEdgeTurnKey key;
    key.m_Angle = CounterClockwiseAngle(reference, m_Turns[index].m_Direction);
    key.m_Curvature = m_Turns[index].m_Curvature;
    return key;
}

CBoundaryNodeGraph::CEntryTurn CBoundaryNodeGraph::ArrivalTurn(const CKrvBoundaryNode& current) const
{
    // The twin at the node arrived at leaves it that way; an arrival
    // whose twin is gone reads its curve.
    if (const CKrvBoundaryNode* twin = FindEntry(current.m_FarNode, current.m_Element)) {
        // The stored turn belongs to the twin's home end, so it may stand in only if that is the
        // end current arrives at.
        if (twin->HomeEnd() == current.m_FarEnd)
            return m_Turns[IndexOf(*twin)];
    }
    CEntryTurn turn;
    turn.m_Direction = current.Direction(current.m_FarEnd);
    turn.m_Curvature = current.Curvature(current.m_FarEnd);
    return turn;
}

// Chooses the entry to leave by at the node current leads to, measuring angles counter-clockwise
// from the way back. Going north, back is south: an edge to the east has pi/2 and one to the west
// 3 pi/2, so a face turns east and an outline west. A missing node gives kKrvEmptyInput, which
// ends the walk in TracePath.
int CBoundaryNodeGraph::PickNextEdge(const CKrvBoundaryNode& current, int mode, CKrvBoundaryNode& next) const
{
    if (!HasNode(current.m_FarNode)) {
        WriteDebugText((boost::format("\nErr TrueNode: %i") % current.m_FarNode).str());
        CEngineWarnings::Show(L"Internal Error #108");
        return kKrvEmptyInput;
    }
    const CEntryTurn arrival = ArrivalTurn(current);
    const AcGeVector2d& back = arrival.m_Direction;
    if (CNodeTurnOrder* order = TurnOrderOf(current.m_FarNode)) {
        const CNodeTurnOrder::Present present = PresentAt(current.m_FarNode);
        const CKrvElement* turn = nullptr;
        if (mode == TurnFace)
            turn = order->FaceTurn(back, current.m_Element, present);
        else if (mode == TurnOutline)
            turn = order->OutlineTurn(back, current.m_Element, present);
        // Null means that the kept order gave no clear answer, or that the mode is neither of the
        // two; the full rule below then decides.
        if (turn != nullptr) {
            next = *FindEntry(current.m_FarNode, turn);
            return kKrvDone;
        }
    }
    const double backCurvature = arrival.m_Curvature;
    KeyedEntries keyed;
    for (const CKrvBoundaryNode& entry : Entries(current.m_FarNode)) {
        // The arrival's own entry keeps the angle -1, below the 0 given to tied edges.
        CEdgeTurnKey key{-1.0, 0.0};
        if (entry.m_Element != current.m_Element) {
            key = TurnKeyAt(IndexOf(entry), back);
            // An edge tangent to the arrival lies just counter-clockwise of
            // it when it bends more counter-clockwise, else just clockwise
            // of it, which is a full turn away; so does a nearly tangent
            // edge that lies on the other side a short way out.
            const double apart = key.m_Angle < kPi ? key.m_Angle : key.m_Angle - kTwoPi;
            if (std::fabs(apart) < kTangentTieAngle) {
                key.m_Angle = key.m_Curvature >= backCurvature ? 0.0 : kTwoPi;
            } else {
                const double lead = TurnLead(apart, backCurvature, key.m_Curvature);
                // The signs differ when the bending carries the edge across the arrival. With
                // apart at 0.01 and a negative lead, the key becomes a full turn and the edge
                // sorts last instead of near the front.
                if ((lead > 0.0) != (apart > 0.0))
                    key.m_Angle = lead > 0.0 ? 0.0 : kTwoPi;
            }
        }
        keyed.push_back(CKeyedEntry{key, &entry});
    }
    SortByTurn(keyed);
    // The arrival sorts first; a node always has another edge, but a lone
    // arrival still gives an entry, whose insert then ends the walk.
    const CKrvBoundaryNode* chosen = keyed.front().m_Entry;
    if (keyed.size() > 1)
        chosen = mode == TurnOutline ? keyed.back().m_Entry : keyed[1].m_Entry;
    next = *chosen;
    return kKrvDone;
}

// Walks until an entry comes up that the path already holds; as the graph has finitely many
// entries, this must happen. The return value is kKrvDone even when no start was found, with the
// path then empty. closing is written just when closedLate becomes 1.
int CBoundaryNodeGraph::TracePath(CTracePath& path, int mode, std::uint8_t& closedLate,
                                  CKrvBoundaryNode& closing) const
{
    path.Clear();
    closedLate = 0;
    CKrvBoundaryNode entry0;
    CKrvBoundaryNode current;
    bool found = false;
    StartPath(mode, entry0, current, found);
    if (!found)
        return kKrvDone;
    CTracePath::Position present = 0;
    path.Insert(0, entry0, present);
    // The first two entries are the pretended arrival and the first real departure. If they are
    // the same entry there is nothing to walk.
    if (!path.Insert(1, current, present))
        return kKrvDone;
    try {
        for (CTracePath::Position p = 2;; ++p) {
            CKrvBoundaryNode next;
            // The steps taken so far stay in the path, with closedLate still 0.
            if (PickNextEdge(current, mode, next) != kKrvDone)
                break;
            if (!path.Insert(p, next, present)) {
                // A repeat of position 0 means that the walk came back to its start. If the next
                // entry after positions 0 to 5 repeats position 2, the walk has closed late: that
                // entry is copied to closing first, then the steps before it are dropped and the
                // cycle from 2 to 5 remains.
                if (present > 0) {
                    closing = *path.At(present);
                    path.EraseBefore(present);
                    closedLate = 1;
                }
                break;
            }
            current = next;
            PollAbort();
        }
    } catch (const krv_exception&) {
        path.Clear();
        throw;
    }
    return kKrvDone;
}
