#include "engine/loops/CBoundaryNodeGraph.h"

#include <algorithm>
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
#include "engine/loops/CNodeTurnOrder.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// One end of one element while the nodes are numbered.
struct CEndRecord {
    int m_Node = -1;
    CKrvElement* m_Element = nullptr;
    std::int16_t m_End = 0;
};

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
    if (keyed.size() > 16) {
        std::stable_sort(keyed.begin(), keyed.end(), less);
        return;
    }
    // An insertion sort for the few edges of most nodes.
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        const CKeyedEntry moving = keyed[i];
        std::size_t j = i;
        for (; j > 0 && less(moving, keyed[j - 1]); --j)
            keyed[j] = keyed[j - 1];
        keyed[j] = moving;
    }
}

// Point items in x order, equal x in y order, else in their own order: node
// 0 is then the lowest of the leftmost end points, and numbers grow with x.
void SortEndPoints(std::vector<CGridItem>& items)
{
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

void NumberNodes(std::vector<CGridItem>& items, std::vector<CEndRecord>& records)
{
    SortEndPoints(items);
    // The numbers are given in the items' order, beside them; each record
    // (the payload of exactly one item) takes its item's number at the end.
    const std::vector<std::size_t> recordOf = IndexPayloads(items);
    std::vector<int> nodeOf(items.size(), -1);
    {
        CPointGrid grid(items, g_gridMargin);
        std::vector<CGridItem*> near;
        int node = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (nodeOf[i] != -1)
                continue;
            grid.QueryNear(i, g_fuzz.m_ElementalFuzz, near);
            // Not transitive: a point already numbered keeps its number even
            // when it lies within the tolerance of this one.
            for (const CGridItem* item : near) {
                int& found = nodeOf[grid.PlaceOf(item)];
                if (found == -1)
                    found = node;
            }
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
        if (element->m_Kind == kKindPoint || element->EndPoints(points) != kKrvDone || points.size() < 2) {
            WriteDebugText((boost::format("\n--- Element Type: %d") % element->m_Kind).str());
            continue;
        }
        records.push_back(CEndRecord{-1, element, 0});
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
            if (AcGePoint2d(a.x, a.y).distanceTo(AcGePoint2d(b.x, b.y)) <= g_fuzz.m_ElementalFuzz)
                graph.AddSelfClosed(start.m_Element);
            else
                WriteDebugText("\nCriticalNode Error1!");
            continue;
        }
        entries.push_back(CKrvBoundaryNode{start.m_Node, end.m_Node, start.m_Element, 1});
        entries.push_back(CKrvBoundaryNode{end.m_Node, start.m_Node, start.m_Element, 0});
    }
    graph.AddEntries(entries);
    graph.RemoveSelfLoops();
    graph.PruneDeadEnds();
    return kKrvDone;
}

CBoundaryNodeGraph::CBoundaryNodeGraph(const CBoundaryNodeGraph& other)
    : m_Nodes(other.m_Nodes), m_SelfClosed(other.m_SelfClosed)
{
}

CBoundaryNodeGraph& CBoundaryNodeGraph::operator=(const CBoundaryNodeGraph& other)
{
    if (this != &other) {
        for (const auto& node : m_Nodes)
            NoteChanged(node.first);
        m_Nodes = other.m_Nodes;
        m_SelfClosed = other.m_SelfClosed;
        m_TurnOrders.clear();
        for (const auto& node : m_Nodes)
            NoteChanged(node.first);
    }
    return *this;
}

void CBoundaryNodeGraph::AddEntry(const CKrvBoundaryNode& entry)
{
    m_TurnOrders.clear();
    m_Nodes[entry.m_HomeNode].insert(entry);
    NoteChanged(entry.m_HomeNode);
}

void CBoundaryNodeGraph::AddEntries(std::vector<CKrvBoundaryNode>& entries)
{
    m_TurnOrders.clear();
    // In node order, then in the sets' element order (number, then
    // address), the keys read once.  Stable: of two entries of one element
    // at one node (which the sets hold once) the first goes in, as one by
    // one.
    struct CEntryKey {
        int m_Node;
        std::int32_t m_Number;
        const CKrvElement* m_Element;
        std::size_t m_Index;
    };
    std::vector<CEntryKey> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        keys.push_back(CEntryKey{entries[i].m_HomeNode, entries[i].m_Element->m_ElementNo, entries[i].m_Element, i});
    std::sort(keys.begin(), keys.end(), [](const CEntryKey& a, const CEntryKey& b) {
        if (a.m_Node != b.m_Node)
            return a.m_Node < b.m_Node;
        if (a.m_Number != b.m_Number)
            return a.m_Number < b.m_Number;
        if (a.m_Element != b.m_Element)
            return std::less<const CKrvElement*>()(a.m_Element, b.m_Element);
        return a.m_Index < b.m_Index;
    });
    auto node = m_Nodes.end();
    for (const CEntryKey& key : keys) {
        const CKrvBoundaryNode& entry = entries[key.m_Index];
        if (node == m_Nodes.end() || node->first != entry.m_HomeNode) {
            node = m_Nodes.lower_bound(entry.m_HomeNode);
            if (node == m_Nodes.end() || node->first != entry.m_HomeNode)
                node = m_Nodes.emplace_hint(node, entry.m_HomeNode, NodeSet());
        }
        node->second.insert(node->second.end(), entry);
        NoteChanged(entry.m_HomeNode);
    }
}

void CBoundaryNodeGraph::NoteChanged(int node)
{
    if (m_LogChanges)
        m_Changed.push_back(node);
}

void CBoundaryNodeGraph::LogChanges(bool on)
{
    m_LogChanges = on;
    m_Changed.clear();
}

void CBoundaryNodeGraph::TakeChangedNodes(std::vector<int>& nodes)
{
    nodes.clear();
    nodes.swap(m_Changed);
}

int CBoundaryNodeGraph::Clear()
{
    for (const auto& node : m_Nodes)
        NoteChanged(node.first);
    m_Nodes.clear();
    m_SelfClosed.clear();
    m_TurnOrders.clear();
    return kKrvDone;
}

int CBoundaryNodeGraph::RemoveSelfLoops()
{
    try {
        for (auto& node : m_Nodes) {
            for (auto it = node.second.begin(); it != node.second.end();) {
                if (it->m_FarNode != node.first) {
                    ++it;
                    continue;
                }
                it = node.second.erase(it);
                NoteChanged(node.first);
            }
            PollAbort();
        }
    } catch (const krv_exception&) {
        Clear();
        throw;
    }
    return kKrvDone;
}

int CBoundaryNodeGraph::RemoveDeadEnd(int node, std::set<int>& eraseSet)
{
    for (;;) {
        const auto home = m_Nodes.find(node);
        if (home == m_Nodes.end())
            return kKrvDone;
        if (home->second.empty()) {
            eraseSet.insert(node);
            return kKrvDone;
        }
        if (home->second.size() > 1)
            return kKrvDone;
        const CKrvBoundaryNode entry = *home->second.begin();
        home->second.clear();
        NoteChanged(node);
        eraseSet.insert(node);
        if (entry.m_FarNode == node)
            return kKrvDone;
        const auto far = m_Nodes.find(entry.m_FarNode);
        if (far == m_Nodes.end()) {
            CEngineWarnings::Show(L"Internal Error #116-1");
            return kKrvDone;
        }
        const auto twin = far->second.find(entry);
        if (twin == far->second.end()) {
            WriteDebugText((boost::format("\nNode size: <%d>") % far->second.size()).str());
            CEngineWarnings::Show(L"Internal Error #115-1");
            return kKrvDone;
        }
        far->second.erase(twin);
        NoteChanged(entry.m_FarNode);
        node = entry.m_FarNode;
    }
}

int CBoundaryNodeGraph::PruneDeadEnds()
{
    std::set<int> eraseSet;
    try {
        for (const auto& node : m_Nodes) {
            RemoveDeadEnd(node.first, eraseSet);
            PollAbort();
        }
    } catch (const krv_exception&) {
        Clear();
        throw;
    }
    EraseNodes(eraseSet);
    return kKrvDone;
}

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
        m_Nodes.erase(node);
        NoteChanged(node);
    }
}

bool CBoundaryNodeGraph::RemoveFirstComponent()
{
    if (m_Nodes.empty())
        return false;
    const std::size_t before = m_Nodes.size();
    // A node goes when it is first taken; taken again through another of
    // its edges, it is no longer there.  So every edge adds one number and
    // no set of visited nodes is needed.
    std::vector<int> pending{m_Nodes.begin()->first};
    while (!pending.empty() && !m_Nodes.empty()) {
        const int number = pending.back();
        pending.pop_back();
        const auto node = m_Nodes.find(number);
        if (node == m_Nodes.end())
            continue;
        for (const CKrvBoundaryNode& entry : node->second)
            pending.push_back(entry.m_FarNode);
        m_Nodes.erase(node);
        NoteChanged(number);
    }
    return m_Nodes.size() != before;
}

bool CBoundaryNodeGraph::EraseEntry(int node, const CKrvElement* element)
{
    const auto home = m_Nodes.find(node);
    if (home == m_Nodes.end())
        return false;
    CKrvBoundaryNode probe;
    probe.m_Element = const_cast<CKrvElement*>(element);
    if (home->second.erase(probe) == 0)
        return false;
    NoteChanged(node);
    return true;
}

int CBoundaryNodeGraph::RemoveClosingEdge(const CKrvBoundaryNode& closing)
{
    if (m_Nodes.empty() || closing.m_Element == nullptr)
        return kKrvDone;
    EraseEntry(closing.m_FarNode, closing.m_Element);
    if (!EraseEntry(closing.m_HomeNode, closing.m_Element))
        CEngineWarnings::Show(L"Internal Error #131-3");
    PruneAt({closing.m_HomeNode, closing.m_FarNode});
    return kKrvDone;
}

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
            const auto node = m_Nodes.find(number);
            if (node != m_Nodes.end()) {
                touched.insert(number);
                for (const CKrvBoundaryNode& entry : node->second) {
                    if (entry.m_FarNode == number)
                        continue;
                    if (m_Nodes.count(entry.m_FarNode) == 0)
                        CEngineWarnings::Show(L"Internal Error #334");
                    else if (!EraseEntry(entry.m_FarNode, entry.m_Element))
                        CEngineWarnings::Show(L"Internal Error #335");
                    touched.insert(entry.m_FarNode);
                }
                node->second.clear();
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
    if (m_Nodes.empty() || m_Nodes.begin()->second.empty())
        return AcGePoint2d(0.0, 0.0);
    return m_Nodes.begin()->second.begin()->HomePoint();
}

const CKrvBoundaryNode* CBoundaryNodeGraph::EntryOf(const NodeSet& set, const CKrvElement* element)
{
    CKrvBoundaryNode probe;
    probe.m_Element = const_cast<CKrvElement*>(element);
    const auto found = set.find(probe);
    return found == set.end() ? nullptr : &*found;
}

std::function<bool(const CKrvElement*)> CBoundaryNodeGraph::PresentAt(const NodeSet& set)
{
    return [&set](const CKrvElement* element) { return EntryOf(set, element) != nullptr; };
}

CNodeTurnOrder* CBoundaryNodeGraph::TurnOrderOf(int node, const NodeSet& set) const
{
    if (set.size() < CNodeTurnOrder::kLeastEdges)
        return nullptr;
    auto found = m_TurnOrders.find(node);
    if (found == m_TurnOrders.end()) {
        std::vector<std::pair<const CKrvElement*, AcGeVector2d>> edges;
        edges.reserve(set.size());
        for (const CKrvBoundaryNode& entry : set)
            edges.emplace_back(entry.m_Element, entry.Direction(entry.HomeEnd()));
        found = m_TurnOrders.emplace(node, std::make_unique<CNodeTurnOrder>(edges)).first;
    }
    return found->second.get();
}

int CBoundaryNodeGraph::StartPath(int mode, CKrvBoundaryNode& entry0, CKrvBoundaryNode& entry1, bool& found) const
{
    found = false;
    if (m_Nodes.empty()) {
        CEngineWarnings::Show(L"Internal Error #107");
        return kKrvDone;
    }
    const NodeSet& start = m_Nodes.begin()->second;
    if (start.empty()) {
        CEngineWarnings::Show(L"Internal Error #119-1");
        return kKrvDone;
    }
    // From (-1, 0) the edges of the leftmost node run from about pi/2
    // (straight down) over pi (right) to about 3 pi/2 (straight up).
    const AcGeVector2d reference(-1.0, 0.0);
    const CKrvBoundaryNode* chosen = nullptr;
    const CKrvBoundaryNode* uppermost = nullptr;
    const CKrvElement* least = nullptr;
    const CKrvElement* secondGreatest = nullptr;
    const CKrvElement* greatest = nullptr;
    CNodeTurnOrder* order = TurnOrderOf(m_Nodes.begin()->first, start);
    if (order != nullptr && order->StartTurns(reference, PresentAt(start), least, secondGreatest, greatest)) {
        if (mode == TurnOutline)
            chosen = EntryOf(start, least);
        else if (mode == TurnFace)
            chosen = EntryOf(start, secondGreatest);
        uppermost = EntryOf(start, greatest);
    } else {
        KeyedEntries keyed;
        for (const CKrvBoundaryNode& entry : start)
            keyed.push_back(CKeyedEntry{entry.TurnKey(reference), &entry});
        SortByTurn(keyed);
        if (mode == TurnOutline)
            chosen = keyed.front().m_Entry;
        else if (mode == TurnFace && keyed.size() >= 2)
            chosen = keyed[keyed.size() - 2].m_Entry;
        uppermost = keyed.back().m_Entry;
    }
    if (chosen == nullptr)
        return kKrvDone;
    // The walk starts as if it had just arrived along the chosen edge and
    // were leaving along the uppermost one.
    const auto far = m_Nodes.find(chosen->m_FarNode);
    if (far == m_Nodes.end()) {
        CEngineWarnings::Show(L"Internal Error #131-1");
        return kKrvDone;
    }
    const auto twin = far->second.find(*chosen);
    if (twin == far->second.end()) {
        CEngineWarnings::Show(L"Internal Error #138-1");
        return kKrvDone;
    }
    entry0 = *twin;
    entry1 = *uppermost;
    found = true;
    return kKrvDone;
}

int CBoundaryNodeGraph::PickNextEdge(const CKrvBoundaryNode& current, int mode, CKrvBoundaryNode& next) const
{
    const auto node = m_Nodes.find(current.m_FarNode);
    if (node == m_Nodes.end()) {
        WriteDebugText((boost::format("\nErr TrueNode: %i") % current.m_FarNode).str());
        CEngineWarnings::Show(L"Internal Error #108");
        return kKrvEmptyInput;
    }
    const AcGeVector2d back = current.Direction(current.m_FarEnd);
    if (mode == TurnFace) {
        CNodeTurnOrder* order = TurnOrderOf(node->first, node->second);
        if (order != nullptr) {
            if (const CKrvElement* turn = order->FaceTurn(back, current.m_Element, PresentAt(node->second))) {
                next = *EntryOf(node->second, turn);
                return kKrvDone;
            }
        }
    }
    const double backCurvature = current.Curvature(current.m_FarEnd);
    KeyedEntries keyed;
    for (const CKrvBoundaryNode& entry : node->second) {
        CEdgeTurnKey key{-1.0, 0.0};
        if (entry.m_Element != current.m_Element) {
            key = entry.TurnKey(back);
            // An edge tangent to the arrival lies just counter-clockwise of
            // it when it bends more counter-clockwise, else just clockwise
            // of it, which is a full turn away.
            if (key.m_Angle < kTangentTieAngle || key.m_Angle > kTwoPi - kTangentTieAngle)
                key.m_Angle = key.m_Curvature >= backCurvature ? 0.0 : kTwoPi;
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
    if (!path.Insert(1, current, present))
        return kKrvDone;
    try {
        for (CTracePath::Position p = 2;; ++p) {
            CKrvBoundaryNode next;
            if (PickNextEdge(current, mode, next) != kKrvDone)
                break;
            if (!path.Insert(p, next, present)) {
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
