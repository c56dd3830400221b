#pragma once
// The planar graph the loop tracer walks: nodes are the end points of the
// cleaned elements, merged within m_ElementalFuzz, and each element is an
// edge with one entry at each of its two end nodes.  The graph refers to the
// elements and never owns or changes them; the element list must outlive
// the graph and every path traced on it.
//
// Between operations every node has at least two entries and none is a
// self-loop: each removal prunes the dead ends it leaves, and only near the
// nodes it touched, so that a walk-and-remove pass over a large drawing
// stays proportional to what it removes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/elements/CKrvElement.h"
#include "engine/loops/CKrvBoundaryNode.h"
#include "engine/loops/CNodeTurnOrder.h"
#include "engine/loops/CTracePath.h"

using NodeSet = std::set<CKrvBoundaryNode, IterSetNodeComp>;
using NodeMap = std::map<int, NodeSet>;

enum TurnMode : int {
    // Leftmost turn everywhere: the outer outline of a component, clockwise.
    TurnOutline = 1,
    // Rightmost turn everywhere: the face clockwise of the start edge.
    TurnFace = 2,
};

class CBoundaryNodeGraph {
public:
    CBoundaryNodeGraph() = default;
    // Copies are independent: entries name nodes by number.  A copy keeps
    // no change log: the walker that reads the log walks the original.
    CBoundaryNodeGraph(const CBoundaryNodeGraph& other);
    CBoundaryNodeGraph& operator=(const CBoundaryNodeGraph& other);

    bool IsEmpty() const { return m_Nodes.empty(); }
    std::size_t NodeCount() const { return m_Nodes.size(); }
    const NodeMap& Nodes() const { return m_Nodes; }
    // Elements whose two ends fell into one node: open curves that close
    // within the tolerance.  They are regions of their own, not edges.
    const std::vector<CKrvElement*>& SelfClosedElements() const { return m_SelfClosed; }

    // Build step: the entry goes into the set of its home node.
    void AddEntry(const CKrvBoundaryNode& entry);
    // AddEntry for many at once; in node order, each goes in at the end.
    void AddEntries(std::vector<CKrvBoundaryNode>& entries);
    void AddSelfClosed(CKrvElement* element) { m_SelfClosed.push_back(element); }

    int Clear();
    int RemoveSelfLoops();
    int RemoveDeadEnd(int node, std::set<int>& eraseSet);
    int PruneDeadEnds();
    bool RemoveFirstComponent();
    int RemoveClosingEdge(const CKrvBoundaryNode& closing);
    int RemovePathEdges(const CTracePath& path);

    // The home point of the first entry of the lowest-numbered node; the
    // origin for an empty graph.
    AcGePoint2d FirstHomePoint() const;

    // While the log is on, every node that gains or loses an entry, or goes,
    // is recorded: a walker that keeps its earlier walk learns from it which
    // of its steps would still be taken the same way.
    void LogChanges(bool on);
    // The nodes recorded since the last call, possibly repeated; the log
    // starts afresh.
    void TakeChangedNodes(std::vector<int>& nodes);

    // One walk by the turn rule; closedLate comes back 1 when the walk ran
    // into a cycle away from its start, closing is then that cycle's entry.
    int TracePath(CTracePath& path, int mode, std::uint8_t& closedLate, CKrvBoundaryNode& closing) const;
    int StartPath(int mode, CKrvBoundaryNode& entry0, CKrvBoundaryNode& entry1, bool& found) const;
    int PickNextEdge(const CKrvBoundaryNode& current, int mode, CKrvBoundaryNode& next) const;

private:
    // Erases the element's entry at the node, if both are there; returns
    // whether it did.
    bool EraseEntry(int node, const CKrvElement* element);
    void PruneAt(const std::set<int>& nodes);
    void EraseNodes(const std::set<int>& eraseSet);
    void NoteChanged(int node);
    static const CKrvBoundaryNode* EntryOf(const NodeSet& set, const CKrvElement* element);
    static std::function<bool(const CKrvElement*)> PresentAt(const NodeSet& set);
    // The kept turn order of a node of many edges, read at its first
    // visit; null for a node of few.
    CNodeTurnOrder* TurnOrderOf(int node, const NodeSet& set) const;

    NodeMap m_Nodes;
    std::vector<CKrvElement*> m_SelfClosed;
    bool m_LogChanges = false;
    std::vector<int> m_Changed;
    // Only the walks read these; any entry added or a copy taken drops them.
    mutable std::map<int, std::unique_ptr<CNodeTurnOrder>> m_TurnOrders;
};

int BuildNodeGraph(const ElementList& elements, CBoundaryNodeGraph& graph);
int BuildNodeGraph(const std::vector<CKrvElement*>& elements, CBoundaryNodeGraph& graph);
