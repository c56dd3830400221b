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
#include <utility>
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
        return m_HubOf[a] != 0 && m_HubOf[a] == m_HubOf[b] && CrossOnlyAt(m_Hubs[m_HubOf[a] - 1].m_Point, a, b);
    }
    bool InHub(std::size_t reference) const { return m_HubOf[reference] != 0; }

    // Hubs in the order they were found; a hub keeps its members once found.
    std::size_t HubCount() const { return m_Hubs.size(); }
    // The hub's position, for a reference in one.
    std::size_t HubOf(std::size_t reference) const { return m_HubOf[reference] - 1; }
    const std::vector<std::size_t>& Members(std::size_t hub) const { return m_Hubs[hub].m_Members; }
    // Leaves in members those of the reference's hub whose pair with it may
    // still be needed: every member for which MeetOnlyAtHub is false is
    // among them, with a few for which it is true.  Such a pair is nearly
    // parallel or has an end near the hub, so the search looks only at the
    // members whose direction lies within a small angle of the reference's,
    // the angle growing as the nearer ends of the two come closer to the
    // hub; a star's line meets a handful of its hub's members, not all.
    void MembersToTry(std::size_t reference, std::vector<std::size_t>& members) const;

private:
    struct CLine {
        bool m_IsLine = false;
        AcGePoint2d m_Start;
        AcGePoint2d m_End;
        AcGeVector2d m_Along;
        double m_AlongSqrd = 0.0;
        // Once in a hub: the direction in [0, pi), how far the line may
        // pass from the hub point, and how far its nearer end lies beyond
        // that at the least.  Each errs on the safe side of the rounding.
        double m_Direction = 0.0;
        double m_Offset = 0.0;
        double m_Reach = 0.0;
    };
    // The members of a hub whose ends lie from 2^k to 2^(k+1) beyond the
    // hub, by direction.
    struct CBand {
        double m_Least = 0.0;
        double m_MostOffset = 0.0;
        std::vector<std::pair<double, std::size_t>> m_ByDirection;
    };
    struct CHub {
        AcGePoint2d m_Point;
        std::vector<std::size_t> m_Members;
        // Members with an end at the hub or of no length: every pair with
        // one of them is tried.
        std::vector<std::size_t> m_Near;
        std::vector<CBand> m_Bands;
        // The rounding allowed for in the offsets and end distances.
        double m_Margin = 0.0;
    };

    bool CrossOnlyAt(const AcGePoint2d& hub, std::size_t a, std::size_t b) const;
    void Arrange(CHub& hub);
    void AddBand(const CBand& band, const CLine& line, double margin, std::vector<std::size_t>& members) const;

    std::vector<CLine> m_Lines;
    // 0 for none, else the hub's position in m_Hubs plus 1.
    std::vector<std::size_t> m_HubOf;
    std::vector<CHub> m_Hubs;
};
