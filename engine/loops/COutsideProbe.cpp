#include "engine/loops/COutsideProbe.h"

#include <algorithm>
#include <limits>

#include "core/KrvException.h"
#include "engine/loops/HashedClear.h"

namespace {

// Most faces close within a few steps; the outside walk starts only when a
// walk has gone further than that.
constexpr std::size_t kOutsideWalkDelay = 16;

std::uint64_t WayKey(const CKrvBoundaryNode& entry)
{
    return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(entry.m_Element)) << 1) |
           static_cast<std::uint64_t>(entry.m_FarEnd & 1);
}

}  // namespace

COutsideProbe::COutsideProbe(const CBoundaryNodeGraph& graph, int mode) : m_Graph(graph), m_Mode(mode)
{
    if (m_Mode != TurnFace)
        return;
    for (int node = graph.FirstNode(); node >= 0 && node < graph.NodeLimit(); ++node) {
        for (const CKrvBoundaryNode& entry : graph.Entries(node)) {
            // Each element once: at the node of its start point.
            if (entry.HomeEnd() != 0)
                continue;
            const CKrvElement* element = entry.m_Element;
            // A line's box is that of its ends.
            if (element->m_Kind == kKindLine)
                continue;
            const double ends = std::min(element->EndPoint(0).x, element->EndPoint(1).x);
            if (element->m_BoxMin.x < ends)
                m_Bulges.push_back(CBulge{element->m_BoxMin.x, node, element});
        }
    }
    std::sort(m_Bulges.begin(), m_Bulges.end(),
              [](const CBulge& a, const CBulge& b) { return a.m_MinX > b.m_MinX; });
}

bool COutsideProbe::Begin(const CTracePath& walk)
{
    m_Active = false;
    m_Steps = 0;
    m_OutsideWalking = false;
    ClearHashed(m_OutsideSeen);
    const CKrvBoundaryNode* first = walk.At(1);
    if (m_Mode != TurnFace || first == nullptr || !NothingLeftOfStart())
        return false;
    m_First = *first;
    m_Back = CKrvBoundaryNode{first->m_FarNode, first->m_HomeNode, first->m_Element,
                              static_cast<std::int16_t>(1 - first->m_FarEnd)};
    m_Outside = m_Back;
    m_Active = true;
    // A lead-in kept from the walk before may hold the way back already.
    return walk.Contains(m_Back);
}

bool COutsideProbe::Step(const CKrvBoundaryNode& next)
{
    if (!m_Active)
        return false;
    if (SameWay(next, m_Back))
        return true;
    if (++m_Steps <= kOutsideWalkDelay)
        return false;
    if (!m_OutsideWalking) {
        m_OutsideWalking = true;
        m_OutsideSeen.insert(WayKey(m_Outside));
    }
    CKrvBoundaryNode outside;
    if (m_Graph.PickNextEdge(m_Outside, m_Mode, outside) != kKrvDone) {
        m_Active = false;
        return false;
    }
    if (SameWay(outside, m_First))
        return true;
    // The outside walk came round without the start edge: the start edge
    // is no bridge, or the walk is one the turn rule cannot settle; either
    // way the walk itself decides.
    if (!m_OutsideSeen.insert(WayKey(outside)).second) {
        m_Active = false;
        return false;
    }
    m_Outside = outside;
    return false;
}

bool COutsideProbe::NothingLeftOfStart()
{
    if (m_Bulges.empty())
        return true;
    const CNodeEntries start = m_Graph.Entries(m_Graph.FirstNode());
    double x = std::numeric_limits<double>::infinity();
    for (const CKrvBoundaryNode& entry : start)
        x = std::min(x, entry.HomePoint().x);
    while (!m_Bulges.empty() && !HasEntry(m_Bulges.back().m_Node, m_Bulges.back().m_Element))
        m_Bulges.pop_back();
    return m_Bulges.empty() || m_Bulges.back().m_MinX >= x;
}

bool COutsideProbe::HasEntry(int node, const CKrvElement* element) const
{
    return m_Graph.FindEntry(node, element) != nullptr;
}

bool COutsideProbe::SameWay(const CKrvBoundaryNode& a, const CKrvBoundaryNode& b)
{
    return a.m_Element == b.m_Element && a.m_FarEnd == b.m_FarEnd;
}
