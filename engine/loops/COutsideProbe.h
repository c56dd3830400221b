#pragma once
// Tells early that a face walk goes round the outside of its component.
//
// Every face walk starts at the graph's lowest node and leaves it along its
// uppermost edge, so it traces the face below that edge.  When the edge is a
// bridge, that face is the one outside the component: the walk comes back
// along the same edge the other way and, after a walk round the whole
// outside, is discarded as clockwise.  On a drawing of many random lines the
// main component sheds one bridge after another, and each costs a walk round
// its whole outside.
//
// The probe watches the walk for the start edge taken the other way, and in
// step with it walks the outside from the start edge's far side towards the
// start edge itself: whichever reaches it first shows a bridge, so the
// answer costs about the shorter side of the bridge.
//
// A bridge means the outside only while nothing reaches round to the left
// of the start node: a curve bulging left of it could close a bounded face
// there, whose boundary may run along a bridge both ways and is then a
// region.  The probe stays silent while such a curve is in the graph.
//
// Where two edges leave a node in one direction (a line drawn twice), two
// ways into the node share their way out, and a whole walk can end caught
// between the two instead of coming back to its start; the pass then takes
// one of the pair out first and the bridge after.  Stopped early, the walk
// takes the bridge out first and the pair goes later: the regions are the
// same, but for the empty ones between the two edges, which the small loop
// pass removes, and for which of the two bounds a region.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/loops/CBoundaryNodeGraph.h"
#include "engine/loops/CTracePath.h"

class COutsideProbe {
public:
    // The graph must change only by removals while the probe lives.
    COutsideProbe(const CBoundaryNodeGraph& graph, int mode);

    // A walk whose first two steps (and possibly a kept lead-in) are in
    // walk; true when that already shows the outside.
    bool Begin(const CTracePath& walk);
    // The walk's next step; true once the walk is known to go round the
    // outside of its component.
    bool Step(const CKrvBoundaryNode& next);

private:
    struct CBulge {
        double m_MinX;
        int m_Node;
        const CKrvElement* m_Element;
    };

    bool NothingLeftOfStart();
    bool HasEntry(int node, const CKrvElement* element) const;
    static bool SameWay(const CKrvBoundaryNode& a, const CKrvBoundaryNode& b);

    const CBoundaryNodeGraph& m_Graph;
    int m_Mode;
    bool m_Active = false;
    CKrvBoundaryNode m_First;
    CKrvBoundaryNode m_Back;
    CKrvBoundaryNode m_Outside;
    std::size_t m_Steps = 0;
    bool m_OutsideWalking = false;
    std::unordered_set<std::uint64_t> m_OutsideSeen;
    // Curves reaching left of their own ends, leftmost last; those gone from
    // the graph are dropped as they come up.
    std::vector<CBulge> m_Bulges;
};
