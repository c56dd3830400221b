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
//
// Nodes are numbered 0 to n - 1 when the graph is built, and the graph only
// loses entries and nodes afterwards; so the entries of all nodes sit in one
// array in node order, each node in a slot of its own that keeps its
// entries in element order at its front.  A walk, a copy and the pruning
// then read contiguous memory instead of a tree node per entry.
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

// The entries of one node, in element order (IterSetNodeComp), one per
// element; valid until the graph next changes.  A slot may still hold
// entries taken out (home node -1), which the walk over it steps past.
class CNodeEntries {
public:
    class const_iterator {
    public:
        const_iterator(const CKrvBoundaryNode* at, const CKrvBoundaryNode* end) : m_At(at), m_End(end) { Skip(); }
        const CKrvBoundaryNode& operator*() const { return *m_At; }
        const CKrvBoundaryNode* operator->() const { return m_At; }
        const_iterator& operator++()
        {
            ++m_At;
            Skip();
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_At == other.m_At; }
        bool operator!=(const const_iterator& other) const { return m_At != other.m_At; }

    private:
        void Skip()
        {
            while (m_At != m_End && m_At->m_HomeNode < 0)
                ++m_At;
        }
        const CKrvBoundaryNode* m_At;
        const CKrvBoundaryNode* m_End;
    };

    CNodeEntries() = default;
    CNodeEntries(const CKrvBoundaryNode* first, const CKrvBoundaryNode* last, std::size_t live)
        : m_Begin(first), m_End(last), m_Live(live)
    {
    }
    const_iterator begin() const { return const_iterator(m_Begin, m_End); }
    const_iterator end() const { return const_iterator(m_End, m_End); }
    std::size_t size() const { return m_Live; }
    bool empty() const { return m_Live == 0; }

private:
    const CKrvBoundaryNode* m_Begin = nullptr;
    const CKrvBoundaryNode* m_End = nullptr;
    std::size_t m_Live = 0;
};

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

    bool IsEmpty() const { return m_NodeCount == 0; }
    // The nodes there, an emptied one awaiting its erasure included.
    std::size_t NodeCount() const { return m_NodeCount; }
    // The lowest-numbered node there; -1 for an empty graph.
    int FirstNode() const { return m_NodeCount == 0 ? -1 : m_First; }
    // One past the highest node number the graph was built with: nodes
    // there are numbered below it.
    int NodeLimit() const { return static_cast<int>(m_Count.size()); }
    bool HasNode(int node) const
    {
        return node >= 0 && node < NodeLimit() && m_Count[static_cast<std::size_t>(node)] >= 0;
    }
    // The node's entries; none for a node that is not there.
    CNodeEntries Entries(int node) const;
    // The element's entry at the node, or null.
    const CKrvBoundaryNode* FindEntry(int node, const CKrvElement* element) const;
    // Elements whose two ends fell into one node: open curves that close
    // within the tolerance.  They are regions of their own, not edges.
    const std::vector<CKrvElement*>& SelfClosedElements() const { return m_SelfClosed; }

    // Build step: each entry goes to its home node, after the entries the
    // graph has; of two entries of one element at one node the first
    // stays.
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

    // Off, every node is keyed and sorted at every visit, as the turn rule
    // reads, and no order is kept: the kept orders must choose as the rule
    // does, and the tests compare the two.  A copy takes the setting.
    void KeepTurnOrders(bool keep)
    {
        m_KeepTurnOrders = keep;
        m_TurnOrders.clear();
    }

    // One walk by the turn rule; closedLate comes back 1 when the walk ran
    // into a cycle away from its start, closing is then that cycle's entry.
    int TracePath(CTracePath& path, int mode, std::uint8_t& closedLate, CKrvBoundaryNode& closing) const;
    int StartPath(int mode, CKrvBoundaryNode& entry0, CKrvBoundaryNode& entry1, bool& found) const;
    int PickNextEdge(const CKrvBoundaryNode& current, int mode, CKrvBoundaryNode& next) const;

private:
    // Erases the element's entry at the node, if both are there; returns
    // whether it did.
    bool EraseEntry(int node, const CKrvElement* element);
    // The entry at index within its node's slot goes.  It stays in the
    // slot, marked, until the marked ones outnumber the rest and the slot
    // closes up: a node of many edges loses them one by one in constant
    // time each.
    void EraseAt(int node, std::size_t index);
    // Empties the node's slot; the node stays.
    void EmptyNode(int node);
    void EraseNode(int node);
    void PruneAt(const std::set<int>& nodes);
    void EraseNodes(const std::set<int>& eraseSet);
    void NoteChanged(int node);
    // Whether the element still has its entry at the node.
    std::function<bool(const CKrvElement*)> PresentAt(int node) const;
    // The kept turn order of a node of many edges, read at its first
    // visit; null for a node of few.
    CNodeTurnOrder* TurnOrderOf(int node) const;

    // How an entry's element leaves its home node: the turn rules compare
    // these at every step, so they are read from the curves once, at the
    // build.
    struct CEntryTurn {
        AcGeVector2d m_Direction;
        double m_Curvature = 0.0;
    };
    // The key of the entry at index in m_Entries, measured from reference.
    CEdgeTurnKey TurnKeyAt(std::size_t index, const AcGeVector2d& reference) const;
    // How the element of current leaves the node current arrives at,
    // backwards along the arrival.
    CEntryTurn ArrivalTurn(const CKrvBoundaryNode& current) const;
    std::size_t IndexOf(const CKrvBoundaryNode& entry) const
    {
        return static_cast<std::size_t>(&entry - m_Entries.data());
    }

    // Node k's slot starts at m_Start[k] in m_Entries and holds m_Count[k]
    // entries in its first m_Used[k] places; a count of -1 marks a node
    // that is not there.  m_Turns runs beside m_Entries.
    std::vector<CKrvBoundaryNode> m_Entries;
    std::vector<CEntryTurn> m_Turns;
    std::vector<std::size_t> m_Start;
    std::vector<int> m_Count;
    std::vector<int> m_Used;
    std::size_t m_NodeCount = 0;
    int m_First = 0;
    std::vector<CKrvElement*> m_SelfClosed;
    bool m_LogChanges = false;
    std::vector<int> m_Changed;
    bool m_KeepTurnOrders = true;
    // Only the walks read these; any entry added or a copy taken drops them.
    mutable std::map<int, std::unique_ptr<CNodeTurnOrder>> m_TurnOrders;
};

int BuildNodeGraph(const ElementList& elements, CBoundaryNodeGraph& graph);
int BuildNodeGraph(const std::vector<CKrvElement*>& elements, CBoundaryNodeGraph& graph);
