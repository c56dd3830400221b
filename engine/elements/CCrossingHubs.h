#pragma once
// Points that many lines cross (a star of lines, a pencil of hatch lines
// through one corner).  Every pair of those lines crosses at the one point,
// so trying them pair by pair costs n^2 intersections, n^2 split parameters
// nearly equal on each line and n^2 crossing records that merge into one.
// Once one line's pairs have shown such a point, each line crossing it
// there is a member of its hub, with its split parameter at the point
// already recorded; a later pair of members is left out when all it could
// give is that same point again: lines cross at most once, so when their
// crossing lies at the hub and no end of either comes near the other, the
// pair adds a parameter within a twentieth of m_ElementalFuzz of each
// one's parameter there (which the split merges with it) and a record
// that merges into the hub's.
#include <cstddef>
#include <vector>

#include "host/geometry/AcGePoint2d.h"
#include "host/geometry/AcGeVector2d.h"

class CKrvElement;

// A crossing of the line under test with a line of the same pass.
struct CLineCrossing {
    std::size_t m_Other = 0;
    AcGePoint2d m_Point;
};

class CCrossingHubs {
public:
    // Lines crossing at one point before it counts as a hub: fewer lines
    // cost little pair by pair.
    static constexpr std::size_t kLeastLines = 16;

    // One entry per reference of the pass; null entries (and any element
    // that is not a line) never join a hub.
    explicit CCrossingHubs(const std::vector<const CKrvElement*>& elements);

    // The crossings that the line of this reference found with lines of
    // higher rank; when enough of them fall on one point, a hub begins.
    void Note(std::size_t reference, const std::vector<CLineCrossing>& crossings);
    // True when the pair is two members of one hub whose only meeting is
    // the hub itself (see above).
    bool MeetOnlyAtHub(std::size_t a, std::size_t b) const
    {
        return m_HubOf[a] != 0 && m_HubOf[a] == m_HubOf[b] && CrossOnlyAt(m_Points[m_HubOf[a] - 1], a, b);
    }
    bool InHub(std::size_t reference) const { return m_HubOf[reference] != 0; }

private:
    struct CLine {
        bool m_IsLine = false;
        AcGePoint2d m_Start;
        AcGePoint2d m_End;
        AcGeVector2d m_Along;
        double m_AlongSqrd = 0.0;
    };

    bool CrossOnlyAt(const AcGePoint2d& hub, std::size_t a, std::size_t b) const;

    std::vector<CLine> m_Lines;
    // 0 for none, else the hub's position in m_Points plus 1.
    std::vector<std::size_t> m_HubOf;
    std::vector<AcGePoint2d> m_Points;
};
