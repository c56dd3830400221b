#include "engine/loops/CResumableWalk.h"

#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "engine/loops/HashedClear.h"

CResumableWalk::CResumableWalk(CBoundaryNodeGraph& graph, int mode)
    : m_Graph(graph), m_Mode(mode), m_Probe(graph, mode)
{
    m_Graph.LogChanges(true);
}

CResumableWalk::~CResumableWalk()
{
    m_Graph.LogChanges(false);
}

int CResumableWalk::Trace(CTracePath& path, std::uint8_t& closedLate, CKrvBoundaryNode& closing, bool* outside)
{
    path.Clear();
    closedLate = 0;
    if (outside != nullptr)
        *outside = false;
    Position present = 0;
    bool goesOutside = false;
    try {
        DropChangedSteps();
        if (m_Walk.Empty() && !Start()) {
            path.Swap(m_Walk);
            Forget();
            return kKrvDone;
        }
        goesOutside = outside != nullptr && m_Probe.Begin(m_Walk);
        CKrvBoundaryNode current = m_Walk.ByPosition().rbegin()->second;
        for (Position p = static_cast<Position>(m_Walk.Size()); !goesOutside; ++p) {
            CKrvBoundaryNode next;
            if (m_Graph.PickNextEdge(current, m_Mode, next) != kKrvDone)
                break;
            if (!Append(p, next, present)) {
                if (present > 0) {
                    closing = *m_Walk.At(present);
                    closedLate = 1;
                }
                break;
            }
            goesOutside = outside != nullptr && m_Probe.Step(next);
            current = next;
            PollAbort();
        }
    } catch (const krv_exception&) {
        Forget();
        path.Clear();
        throw;
    }
    if (goesOutside) {
        closing = *m_Walk.At(1);
        *outside = true;
        Forget();
        return kKrvDone;
    }
    if (closedLate == 0) {
        // The walk closed on its start; whatever the caller removes now
        // touches the start node, and nothing of the walk would be kept.
        path.Swap(m_Walk);
        Forget();
        return kKrvDone;
    }
    // The lead-in stays with the walker; the caller gets the cycle alone,
    // at the positions it had on the walk.
    const auto& entries = m_Walk.ByPosition();
    Position ignored = 0;
    auto from = m_Walk.LowerBound(present);
    if (from != entries.end() && from->first != present)
        from = entries.end();
    for (auto it = from; it != entries.end(); ++it)
        path.Insert(it->first, it->second, ignored);
    return kKrvDone;
}

void CResumableWalk::Forget()
{
    m_Walk.Clear();
    ClearHashed(m_FirstStep);
    m_StartNode = -1;
}

void CResumableWalk::DropChangedSteps()
{
    m_Graph.TakeChangedNodes(m_Changed);
    if (m_Walk.Empty())
        return;
    // Passes only remove, so the start node stays the lowest while it is
    // there; a graph that gained a lower node starts afresh all the same.
    if (m_Graph.IsEmpty() || m_Graph.FirstNode() != m_StartNode) {
        Forget();
        return;
    }
    Position keep = static_cast<Position>(m_Walk.Size());
    for (int node : m_Changed) {
        const auto first = m_FirstStep.find(node);
        if (first != m_FirstStep.end() && first->second < keep)
            keep = first->second;
    }
    // The first two steps are chosen together at the start node.
    if (keep < 2)
        Forget();
    else
        EraseFrom(keep);
}

void CResumableWalk::EraseFrom(Position position)
{
    const auto& entries = m_Walk.ByPosition();
    for (auto it = m_Walk.LowerBound(position); it != entries.end(); ++it) {
        const auto first = m_FirstStep.find(ChoiceNode(it->first, it->second));
        if (first != m_FirstStep.end() && first->second == it->first)
            m_FirstStep.erase(first);
    }
    m_Walk.EraseFrom(position);
}

bool CResumableWalk::Start()
{
    CKrvBoundaryNode entry0;
    CKrvBoundaryNode entry1;
    bool found = false;
    m_Graph.StartPath(m_Mode, entry0, entry1, found);
    if (!found)
        return false;
    m_StartNode = m_Graph.FirstNode();
    Position present = 0;
    Append(0, entry0, present);
    return Append(1, entry1, present);
}

bool CResumableWalk::Append(Position position, const CKrvBoundaryNode& entry, Position& present)
{
    if (!m_Walk.Insert(position, entry, present))
        return false;
    m_FirstStep.emplace(ChoiceNode(position, entry), position);
    return true;
}

int CResumableWalk::ChoiceNode(Position position, const CKrvBoundaryNode& entry) const
{
    return position == 0 ? m_StartNode : entry.m_HomeNode;
}
