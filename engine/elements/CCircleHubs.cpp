#include "engine/elements/CCircleHubs.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <limits>

#include <boost/iterator/function_output_iterator.hpp>

#include "engine/elements/CKrvElement.h"
#include "engine/elements/DensestRun.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/geometry/AcGeBoundBlock2d.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeContext.h"

namespace bgi = boost::geometry::index;

namespace {

// As for hubs of lines: how far apart the founding circle's crossings may
// lie and still be one hub, and how far from the hub a member pair's
// tangent point may lie to be left out, in m_ElementalFuzz.
constexpr double kHubSpread = 1e-3;
constexpr double kHubReach = 0.05;
constexpr double kPi = 3.14159265358979323846;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// How far an arc's ends keep from the hub for a member pair to be left
// out: the tangent point lies within half the reach of the hub, and a
// crossing counts only farther than about half m_ElementalFuzz along the
// arc from an end (its parameter tolerance); twice the tolerance on top
// keeps the pair's end tests to the ends' own neighbours.
double EndClearance()
{
    return 2.0 * (g_fuzz.m_MainFuzz + g_fuzz.m_ElementalFuzz);
}


}  // namespace

CCircleHubs::CCircleHubs(const std::vector<const CKrvElement*>& elements)
    : m_Circles(elements.size()), m_HubOf(elements.size(), 0)
{
    std::deque<AcGePoint2d> ends;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const CKrvElement* element = elements[i];
        if (element == nullptr || (element->m_Kind != kKindCircle && element->m_Kind != kKindArc) ||
            !element->m_Curve || element->m_Curve->type() != AcGe::kCircArc2d)
            continue;
        const auto& circle = static_cast<const AcGeCircArc2d&>(*element->m_Curve);
        if (element->m_Kind == kKindCircle && !circle.isClosed())
            continue;
        CCircle& entry = m_Circles[i];
        entry.m_OnCircle = true;
        entry.m_Centre = circle.center();
        entry.m_Radius = circle.radius();
        // The pair's own test of an open end, with the ends it takes.
        entry.m_HasEnds = !element->IsClosed();
        if (!entry.m_HasEnds)
            continue;
        element->EndPoints(ends);
        if (ends.size() != 2) {
            entry.m_OnCircle = false;
            continue;
        }
        entry.m_Ends[0] = ends[0];
        entry.m_Ends[1] = ends[1];
        const AcGeBoundBlock2d box = circle.boundBlock();
        const AcGePoint2d low = box.minPoint();
        const AcGePoint2d high = box.maxPoint();
        entry.m_Scale = std::max({std::fabs(low.x), std::fabs(low.y), std::fabs(high.x), std::fabs(high.y)}) +
                        low.distanceTo(high);
    }
}

void CCircleHubs::Note(std::size_t reference, const std::vector<CCircleCrossing>& crossings)
{
    if (crossings.size() + 1 < kLeastCircles || !m_Circles[reference].m_OnCircle || m_HubOf[reference] != 0)
        return;
    const CCircle& circle = m_Circles[reference];
    const double spread = kHubSpread * g_fuzz.m_ElementalFuzz / circle.m_Radius;
    if (!(spread < 1.0))
        return;
    // The crossings by their angle about the centre, once more a turn on
    // so that a run may pass the cut of atan2; the longest run that spreads
    // over no more than kHubSpread of arc is the candidate hub.
    std::vector<std::pair<double, std::size_t>> order;
    order.reserve(2 * crossings.size());
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        const AcGeVector2d to = crossings[i].m_Point - circle.m_Centre;
        order.emplace_back(std::atan2(to.y, to.x), i);
    }
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < crossings.size(); ++i)
        order.emplace_back(order[i].first + 2.0 * kPi, order[i].second);
    const std::pair<std::size_t, std::size_t> run = DensestRun(order, spread);
    const std::size_t bestFirst = run.first;
    const std::size_t bestCount = std::min(run.second, crossings.size());
    if (bestCount + 1 < kLeastCircles)
        return;
    CHub hub;
    hub.m_Point = crossings[order[bestFirst].second].m_Point;
    hub.m_Members.push_back(reference);
    m_HubOf[reference] = m_Hubs.size() + 1;
    for (std::size_t k = bestFirst; k < bestFirst + bestCount; ++k) {
        const std::size_t other = crossings[order[k].second].m_Other;
        if (m_HubOf[other] == 0 && m_Circles[other].m_OnCircle) {
            m_HubOf[other] = m_Hubs.size() + 1;
            hub.m_Members.push_back(other);
        }
    }
    Arrange(hub);
    m_Hubs.push_back(std::move(hub));
}

// Bounds for members a, b whose centres lie d_a, d_b from the hub H, at
// directions theta_a, theta_b apart (modulo pi), with curvature
// coordinates q = 1 / (2 d), taking the circles through H (their offsets
// from it are allowed for separately):
// - the line of centres passes h = d_a d_b |sin(theta)| / |c_a - c_b| from
//   H, and |c_a - c_b| >= |d_a - d_b| = |q_a - q_b| / (2 q_a q_b), so
//   h <= |theta| / (2 |q_a - q_b|); the intersection's tangent point, where
//   that line meets the reference circle near H, lies about h from H;
// - the gap at tangency, |c_a - c_b| - |d_a - d_b| (or d_a + d_b -
//   |c_a - c_b| for opposite sides), is at most theta^2 / (4 |q_a - q_b|).
// So a pair with |theta| <= s |q_a - q_b| touches within s / 2 of H with a
// gap below s^2 q / 4 for the largest q; s is the slope, a quarter of the
// reach at the most and small enough for the gap to stay far inside the
// intersection's tolerance.  In the plane of x = theta / s and y = q such
// pairs lie within the double cone |x_a - x_b| <= |y_a - y_b|; turned by
// 45 degrees, u = x + y and v = x - y, everything outside it lies in the
// quadrant above or below the reference's (u, v), which a tree of the
// places answers.  Directions are measured from the middle of the widest
// gap between them, so that a pencil's members do not straddle the turn
// where 0 and pi meet (a pair on either side of it looks far apart, which
// only tries it).
void CCircleHubs::Arrange(CHub& hub)
{
    const double tolerance = AcGeContext::gTol.equalPoint();
    const double reach = kHubReach * g_fuzz.m_ElementalFuzz;
    const AcGePoint2d& at = hub.m_Point;
    struct CPlaced {
        double m_Direction;
        std::size_t m_Member;
    };
    std::vector<CPlaced> placed;
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t member : hub.m_Members) {
        CCircle& circle = m_Circles[member];
        const double radius = circle.m_Radius;
        const AcGeVector2d toCentre = circle.m_Centre - at;
        const double distance = toCentre.length();
        // The intersection works to its tolerance or to 64 roundings of
        // the curves' size, whichever is more: a circle's box reaches
        // |centre| + r and has a diagonal of 2.83 r; an arc's may be far
        // smaller, and is the box the intersection reads.
        const double size = circle.m_HasEnds
                                ? circle.m_Scale
                                : std::max(std::fabs(circle.m_Centre.x), std::fabs(circle.m_Centre.y)) + 3.83 * radius;
        circle.m_Tolerance = std::max(tolerance, 63.0 * kEpsilon * size);
        // The offset from the centre rounds to within a rounding of its
        // own length, whatever the coordinates.
        circle.m_Offset = std::fabs(distance - radius) + 4.0 * kEpsilon * (radius + distance);
        circle.m_Loose = !(std::isfinite(distance) && std::isfinite(circle.m_Offset) && distance > 0.0 &&
                           radius >= 64.0 * std::max(reach, tolerance) && circle.m_Offset <= circle.m_Tolerance / 4.0 &&
                           circle.m_Tolerance <= reach / 8.0 && EndsClear(circle, at));
        if (circle.m_Loose) {
            hub.m_Loose.push_back(member);
            continue;
        }
        circle.m_Curvature = 0.5 / distance;
        placed.push_back(CPlaced{HalfTurn(std::atan2(toCentre.y, toCentre.x)), member});
        least = std::min(least, radius);
    }
    if (placed.empty())
        return;
    std::sort(placed.begin(), placed.end(),
              [](const CPlaced& a, const CPlaced& b) { return a.m_Direction < b.m_Direction; });
    double widest = placed.front().m_Direction + kPi - placed.back().m_Direction;
    double base = placed.back().m_Direction + 0.5 * widest;
    for (std::size_t i = 1; i < placed.size(); ++i) {
        const double gap = placed[i].m_Direction - placed[i - 1].m_Direction;
        if (gap > widest) {
            widest = gap;
            base = placed[i - 1].m_Direction + 0.5 * gap;
        }
    }
    const double slope = std::min(reach / 4.0, std::sqrt(tolerance * least / 8.0));
    std::vector<PlaceValue> values;
    values.reserve(placed.size());
    double largest = 0.0;
    for (const CPlaced& entry : placed) {
        CCircle& circle = m_Circles[entry.m_Member];
        const double x = (HalfTurn(entry.m_Direction - base) - 0.5 * kPi) / slope;
        const double y = circle.m_Curvature;
        circle.m_Place = Place(x + y, x - y);
        largest = std::max(largest, std::fabs(x) + y);
        values.emplace_back(circle.m_Place, entry.m_Member);
    }
    // A direction is off by a few roundings of pi (the centre's offset from
    // the hub, atan2, the turns); on both members, and the rounding of the
    // places themselves.
    hub.m_Margin = 2.0 * 32.0 * kEpsilon / slope + 8.0 * kEpsilon * largest;
    hub.m_Places = PlaceTree(values.begin(), values.end());
}

void CCircleHubs::MembersToTry(std::size_t reference, std::vector<std::size_t>& members) const
{
    const CHub& hub = m_Hubs[m_HubOf[reference] - 1];
    const CCircle& circle = m_Circles[reference];
    if (circle.m_Loose) {
        members = hub.m_Members;
        return;
    }
    members = hub.m_Loose;
    // On top of the hub's margin: the rounding of the curvatures, and
    // curvatures so close that the centres may lie within twice the
    // tolerance (|d_a - d_b| >= |q_a - q_b| / (3 q_a^2) for the nearby
    // ones), where the intersection takes the pair for one circle.
    const double q = circle.m_Curvature;
    const double margin = hub.m_Margin + 8.0 * kEpsilon * q + 12.0 * 1.02 * circle.m_Tolerance * q * q;
    const double big = std::numeric_limits<double>::max();
    const Place& place = circle.m_Place;
    const auto add = boost::make_function_output_iterator([&](const PlaceValue& v) { members.push_back(v.second); });
    hub.m_Places.query(bgi::intersects(boost::geometry::model::box<Place>(
                           Place(place.x() - margin, place.y() - margin), Place(big, big))),
                       add);
    hub.m_Places.query(bgi::intersects(boost::geometry::model::box<Place>(
                           Place(-big, -big), Place(place.x() + margin, place.y() + margin))),
                       add);
}

bool CCircleHubs::EndsClear(const CCircle& circle, const AcGePoint2d& hub)
{
    if (!circle.m_HasEnds)
        return true;
    // H lies inside the arc (a crossing there counted), so an end this far
    // from it is as far along the arc at the least.
    const double clearance = EndClearance();
    return circle.m_Ends[0].distanceTo(hub) > clearance && circle.m_Ends[1].distanceTo(hub) > clearance;
}

bool CCircleHubs::TouchOnlyAt(const CHub& hub, std::size_t a, std::size_t b) const
{
    // Met for every pair the search meets: a few products, no root but one.
    const CCircle& p = m_Circles[a];
    const CCircle& q = m_Circles[b];
    if (p.m_Loose || q.m_Loose)
        return false;
    const AcGeVector2d between = q.m_Centre - p.m_Centre;
    const double distance = between.length();
    // The intersection's tolerance for the pair at the least, and at the
    // most (64 roundings where the least takes 63, and its boxes may come
    // out a little larger than the circles').
    const double tolerance = std::max(p.m_Tolerance, q.m_Tolerance);
    const double most = 1.02 * tolerance;
    // Centres this close could be taken for one circle.
    if (!(distance > 2.0 * most))
        return false;
    // The gaps at tangency as the intersection measures them, and what the
    // rounding of theirs and of these may make of them.
    const double rounding = 8.0 * kEpsilon * (distance + p.m_Radius + q.m_Radius);
    const double outer = distance - (p.m_Radius + q.m_Radius);
    const double inner = distance - std::fabs(p.m_Radius - q.m_Radius);
    double side = 1.0;
    if (std::fabs(outer) + rounding <= tolerance) {
        side = 1.0;
    } else if (std::fabs(outer) > most + rounding && std::fabs(inner) + rounding <= tolerance &&
               std::fabs(p.m_Radius - q.m_Radius) > rounding) {
        side = p.m_Radius >= q.m_Radius ? 1.0 : -1.0;
    } else {
        return false;
    }
    // The tangent point, on the reference circle along the line of centres;
    // the other circle's split parameter is at its own point nearest it.
    const AcGePoint2d touch = p.m_Centre + between * (side * p.m_Radius / distance);
    const double roundingAt =
        8.0 * kEpsilon * (std::fabs(p.m_Centre.x) + std::fabs(p.m_Centre.y) + p.m_Radius + std::fabs(hub.m_Point.x) +
                          std::fabs(hub.m_Point.y));
    const double reach = kHubReach * g_fuzz.m_ElementalFuzz;
    return 2.0 * touch.distanceTo(hub.m_Point) + q.m_Offset + roundingAt <= 0.5 * reach;
}
