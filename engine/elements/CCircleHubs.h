#pragma once
// Points that many circles pass through (circles touching at one point,
// nested one in the next or on either side of it).  Two distinct circles
// through a point H meet there and at most once more: at H mirrored in the
// line of their centres.  When their centres lie in one direction from H,
// or in opposite ones, the mirror point is H itself and the circles touch
// there; tried pair by pair, such a pencil costs n^2 intersections, each
// giving a cut near H on both circles and a crossing record that merges
// into one.  Once one circle's pairs have shown such a point, each circle
// crossing it there is a member of its hub, with its split parameter at
// the point already recorded; a later pair of members is left out when
// the intersection is sure to find the circles tangent (their gap at
// tangency well inside its tolerance) at a point within a twentieth of
// m_ElementalFuzz of the hub: the pair would add a parameter there on each
// circle (which the split merges with the one it has) and a record that
// merges into the hub's.  Members whose centres lie at different
// directions from H cross a second time away from it: those pairs are the
// drawing's own crossings and are always tried.
// Arcs through H (half circles nested in one another, say) join the hub on
// their circles as whole circles do: two arcs that touch only at H give
// what their circles give there, as long as H lies well inside both, so an
// arc whose end comes near H is tried with every member.  An arc's ends
// give one thing more: a curve that passes within the tolerance of an end
// is cut at its point nearest it, wherever the end lies.  The hub does not
// bound that; the split tries every pair where an end of one member comes
// near the other besides the members this leaves.
#include <cstddef>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "host/geometry/AcGePoint2d.h"

class CKrvElement;

// A crossing of the circle under test with a circle of the same pass.
struct CCircleCrossing {
    std::size_t m_Other = 0;
    AcGePoint2d m_Point;
};

class CCircleHubs {
public:
    // Circles through one point before it counts as a hub: fewer cost
    // little pair by pair.
    static constexpr std::size_t kLeastCircles = 16;

    // One entry per reference of the pass; null entries (and any element
    // that is neither a full circle nor an arc of one) never join a hub.
    explicit CCircleHubs(const std::vector<const CKrvElement*>& elements);

    // The crossings that the circle of this reference found with circles
    // of higher rank; when enough of them fall on one point, a hub begins.
    void Note(std::size_t reference, const std::vector<CCircleCrossing>& crossings);
    // True when the pair is two members of one hub whose only meeting, as
    // the intersection of reference a with b finds it, is a tangent point
    // at the hub inside both (see above); what the arcs' ends give is the
    // caller's.
    bool MeetOnlyAtHub(std::size_t a, std::size_t b) const
    {
        return m_HubOf[a] != 0 && m_HubOf[a] == m_HubOf[b] && TouchOnlyAt(m_Hubs[m_HubOf[a] - 1], a, b);
    }
    bool InHub(std::size_t reference) const { return m_HubOf[reference] != 0; }

    // Hubs in the order they were found; a hub keeps its members once found.
    std::size_t HubCount() const { return m_Hubs.size(); }
    // The hub's position, for a reference in one.
    std::size_t HubOf(std::size_t reference) const { return m_HubOf[reference] - 1; }
    const std::vector<std::size_t>& Members(std::size_t hub) const { return m_Hubs[hub].m_Members; }
    // Leaves in members those of the reference's hub whose pair with it may
    // still be needed: every member for which MeetOnlyAtHub is false is
    // among them, with a few for which it is true.  A pair that touches
    // only at the hub has its centres' directions from the hub closer than
    // a small multiple of the difference of their curvatures, so the
    // members are placed by direction and curvature and the search takes
    // those outside that double cone about the reference's place; nested
    // circles all touching at one point meet a handful, not all.
    void MembersToTry(std::size_t reference, std::vector<std::size_t>& members) const;

private:
    using Place = boost::geometry::model::d2::point_xy<double>;
    using PlaceValue = std::pair<Place, std::size_t>;
    using PlaceTree = boost::geometry::index::rtree<PlaceValue, boost::geometry::index::quadratic<16, 4>>;

    struct CCircle {
        // A full circle or an arc of one, and whether it has ends (an arc
        // whose element is not closed).
        bool m_OnCircle = false;
        bool m_HasEnds = false;
        AcGePoint2d m_Centre;
        double m_Radius = 0.0;
        AcGePoint2d m_Ends[2];
        // The size the intersection reads off the curve's box.
        double m_Scale = 0.0;
        // The intersection's tolerance for this circle at the least (it
        // grows with the size of the curves met).
        double m_Tolerance = 0.0;
        // Once in a hub: how far the circle may pass from the hub point,
        // its rounding included; whether it is tried with every member;
        // its curvature coordinate and its place (see Arrange).
        double m_Offset = 0.0;
        bool m_Loose = true;
        double m_Curvature = 0.0;
        Place m_Place;
    };
    struct CHub {
        AcGePoint2d m_Point;
        std::vector<std::size_t> m_Members;
        // Members too small, too large or too far off the hub point for
        // the bounds: every pair with one of them is tried.
        std::vector<std::size_t> m_Loose;
        PlaceTree m_Places;
        // The rounding allowed for in the places.
        double m_Margin = 0.0;
    };

    bool TouchOnlyAt(const CHub& hub, std::size_t a, std::size_t b) const;
    // True when the member has no ends or both keep clear of the hub.
    static bool EndsClear(const CCircle& circle, const AcGePoint2d& hub);
    void Arrange(CHub& hub);

    std::vector<CCircle> m_Circles;
    // 0 for none, else the hub's position in m_Hubs plus 1.
    std::vector<std::size_t> m_HubOf;
    std::vector<CHub> m_Hubs;
};
