// Hubs of circles and arcs through one point: the members a circle of a
// hub is still tried with hold every member whose pair with it is not left
// out, a pair left out is one the intersection finds touching at the hub
// alone, inside both arcs, and for nested circles or arcs touching at one
// point the members tried are only a handful.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/CCircleHubs.h"
#include "engine/elements/FuzzValues.h"
#include "host/geometry/AcGeContext.h"
#include "host/geometry/AcGeCurveCurveInt2d.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

class CCircleHubsTest : public EngineTest {
};

// Circles through (or next to) one point, the first one the circle whose
// crossings found the hub.
struct Pencil {
    AcGePoint2d hub;
    struct Member {
        double angle;   // of the centre, seen from the hub
        double radius;
        double offset;  // how much farther the centre lies than the radius
        // For an arc: how far it reaches before and after the hub, in
        // radians about its centre; a whole circle when both are 0.
        double before = 0.0;
        double after = 0.0;
    };
    std::vector<Member> members;
};

struct Circles {
    std::vector<std::unique_ptr<CKrvElement>> owned;
    std::vector<const CKrvElement*> elements;
    std::vector<AcGePoint2d> hubs;
    void Add(const AcGePoint2d& hub, const Pencil::Member& member)
    {
        const double distance = member.radius + member.offset;
        const AcGePoint2d centre = hub + AcGeVector2d(std::cos(member.angle), std::sin(member.angle)) * distance;
        if (member.before > 0.0 || member.after > 0.0) {
            const AcGeVector2d toHub = hub - centre;
            const double at = std::atan2(toHub.y, toHub.x);
            owned.push_back(MakeArc(centre.x, centre.y, member.radius, at - member.before, at + member.after));
        } else {
            owned.push_back(MakeCircle(centre.x, centre.y, member.radius));
        }
        elements.push_back(owned.back().get());
        hubs.push_back(hub);
    }
};

// The pencils' circles in one pass, each pencil noted through its first
// circle, whose crossing with every other is taken at the hub point.
struct Noted {
    Circles circles;
    std::vector<std::size_t> founders;
    std::unique_ptr<CCircleHubs> hubs;
};

Noted Note(const std::vector<Pencil>& pencils)
{
    Noted noted;
    std::vector<std::vector<CCircleCrossing>> crossings;
    for (const Pencil& pencil : pencils) {
        noted.founders.push_back(noted.circles.elements.size());
        crossings.emplace_back();
        for (std::size_t k = 0; k < pencil.members.size(); ++k) {
            if (k > 0)
                crossings.back().push_back(CCircleCrossing{noted.circles.elements.size(), pencil.hub});
            noted.circles.Add(pencil.hub, pencil.members[k]);
        }
    }
    noted.hubs = std::make_unique<CCircleHubs>(noted.circles.elements);
    for (std::size_t i = 0; i < pencils.size(); ++i)
        noted.hubs->Note(noted.founders[i], crossings[i]);
    return noted;
}

// Circles of radius 1 to n about (k, 0): each touches the next from inside
// at the origin.
Pencil Nested(int n)
{
    Pencil pencil;
    pencil.hub = AcGePoint2d(0, 0);
    for (int k = 1; k <= n; ++k)
        pencil.members.push_back({0.0, double(k), 0.0});
    return pencil;
}

// Far from the origin, centres on a slanted line through the hub, on both
// sides of it, of radii at random: every centre rounded off the line.
Pencil Aslant(std::mt19937& random)
{
    std::uniform_real_distribution<double> radius(1.0, 100.0);
    Pencil pencil;
    pencil.hub = AcGePoint2d(12345.67, -9876.54);
    for (int k = 0; k < 150; ++k)
        pencil.members.push_back({k % 3 == 0 ? 0.3 + kPi : 0.3, radius(random), 0.0});
    return pencil;
}

// Centres at directions a little apart, about the size of the cone, radii
// nearly equal, tiny or huge, circles passing a little off the hub: the
// pairs that must still be tried lie on both sides of every bound.
Pencil Ragged(std::mt19937& random)
{
    const double aparts[] = {0.0, 1e-16, 1e-14, 1e-12, 1e-11, 3e-11, 1e-10, 3e-10, 1e-9,
                             3e-9, 1e-8, 1e-7, 1e-6, 1e-4, 0.01, 0.5, kPi - 1e-9, kPi};
    const double radii[] = {1e-5, 1e-3, 0.5, 1.0, 1.0 + 1e-12, 1.0 + 1e-9, 1.0 + 1e-6, 1.001, 1.01,
                            2.0, 10.0, 300.0, 3000.0, 2e4, 1e6};
    const double offsets[] = {0.0, 0.0, 0.0, 1e-13, 3e-12, 1e-11, 5e-11, 1e-9};
    std::uniform_int_distribution<std::size_t> turn(0, std::size(aparts) - 1);
    std::uniform_int_distribution<std::size_t> radius(0, std::size(radii) - 1);
    std::uniform_int_distribution<std::size_t> offset(0, std::size(offsets) - 1);
    std::uniform_real_distribution<double> scale(0.5, 2.0);
    Pencil pencil;
    pencil.hub = AcGePoint2d(5.0, -3.0);
    for (int k = 0; k < 200; ++k) {
        const double r = radii[radius(random)] * (k % 2 == 0 ? 1.0 : scale(random));
        pencil.members.push_back({1.1 + aparts[turn(random)], r, offsets[offset(random)]});
    }
    // Pairs of nested circles whose centres turn apart by about the
    // largest angle that still touches at the hub: 2 h |q_a - q_b|.
    for (double reach : {0.1, 0.3, 1.0, 3.0, 10.0}) {
        const double a = 2.0 + scale(random);
        const double b = a * scale(random);
        const double apart = 2.0 * reach * 0.05 * g_fuzz.m_ElementalFuzz * std::fabs(0.5 / a - 0.5 / b);
        pencil.members.push_back({2.0, a, 0.0});
        pencil.members.push_back({2.0 + apart, b, 0.0});
    }
    return pencil;
}

// The pencil's members as arcs, each reaching before and after the hub by
// one of the spans in turn (radians about its centre).
Pencil AsArcs(Pencil pencil, const std::vector<std::pair<double, double>>& spans)
{
    for (std::size_t k = 0; k < pencil.members.size(); ++k) {
        pencil.members[k].before = spans[k % spans.size()].first;
        pencil.members[k].after = spans[k % spans.size()].second;
    }
    return pencil;
}

// Arcs reaching a quarter turn before the hub and, in turn, a length along
// them after it: the first five end within twice the tolerance (0.01) and
// m_ElementalFuzz of the hub, the rest beyond; then half circles with the
// hub in the middle, and arcs of nearly a whole turn, ending far behind it.
constexpr std::size_t kEndsNearHub = 5;
constexpr std::size_t kEndsInTurn = 13;

Pencil EndingNearAndFar(Pencil pencil)
{
    const double lengths[] = {1e-8, 1e-4, 0.005, 0.01, 0.0199, 0.0201, 0.021, 0.03, 0.1, 1.0};
    for (std::size_t k = 0; k < pencil.members.size(); ++k) {
        Pencil::Member& member = pencil.members[k];
        const std::size_t turn = k % kEndsInTurn;
        member.before = turn < std::size(lengths) || turn == std::size(lengths) ? 0.5 * kPi : 3.0;
        member.after = turn < std::size(lengths) ? lengths[turn] / member.radius : member.before;
    }
    return pencil;
}

// Centres all round the hub: every pair crosses again away from it.
Pencil Crossing(int n)
{
    Pencil pencil;
    pencil.hub = AcGePoint2d(1.0, 2.0);
    for (int k = 0; k < n; ++k)
        pencil.members.push_back({kPi * k / n, 1.0 + 0.1 * k, 0.0});
    return pencil;
}

// Every member pair that MeetOnlyAtHub keeps is among the members tried.
void ExpectTriedHoldKept(const Noted& noted, const std::string& name, std::size_t& kept)
{
    const CCircleHubs& hubs = *noted.hubs;
    std::vector<std::size_t> members;
    for (std::size_t a = 0; a < noted.circles.elements.size(); ++a) {
        ASSERT_TRUE(hubs.InHub(a)) << name << ": circle " << a;
        hubs.MembersToTry(a, members);
        const std::set<std::size_t> found(members.begin(), members.end());
        for (std::size_t b : hubs.Members(hubs.HubOf(a))) {
            if (b == a || hubs.MeetOnlyAtHub(a, b))
                continue;
            ++kept;
            EXPECT_EQ(found.count(b), 1u) << name << ": the pair of circles " << a << " and " << b << " is not tried";
        }
    }
}

// A pair left out gives, as the split meets it, one point or more and all
// of them within a twentieth of m_ElementalFuzz of the hub on both circles,
// and inside both (not within the parameter tolerance of an arc's end,
// where the split would take the pair to meet at the end).
void ExpectLeftOutTouchAtHub(const Noted& noted, const std::string& name, std::size_t& leftOut)
{
    const CCircleHubs& hubs = *noted.hubs;
    const double reach = 0.05 * g_fuzz.m_ElementalFuzz;
    for (std::size_t a = 0; a < noted.circles.elements.size(); ++a) {
        for (std::size_t b : hubs.Members(hubs.HubOf(a))) {
            if (b == a || !hubs.MeetOnlyAtHub(a, b))
                continue;
            ++leftOut;
            const AcGeCurve2d& first = *noted.circles.elements[a]->m_Curve;
            const AcGeCurve2d& second = *noted.circles.elements[b]->m_Curve;
            const AcGeCurveCurveInt2d crossing(first, second, AcGeContext::gTol);
            const AcGePoint2d& hub = noted.circles.hubs[a];
            EXPECT_GE(crossing.numIntPoints(), 1) << name << ": circles " << a << " and " << b;
            for (int k = 0; k < crossing.numIntPoints(); ++k) {
                double onFirst = 0.0;
                double onSecond = 0.0;
                crossing.getIntParams(k, onFirst, onSecond);
                EXPECT_LE(first.evalPoint(onFirst).distanceTo(hub), reach) << name << ": circles " << a << " and " << b;
                EXPECT_LE(second.evalPoint(onSecond).distanceTo(hub), reach)
                    << name << ": circles " << a << " and " << b;
                EXPECT_TRUE(noted.circles.elements[a]->IsParamInside(onFirst) &&
                            noted.circles.elements[b]->IsParamInside(onSecond))
                    << name << ": circles " << a << " and " << b;
            }
        }
    }
}

TEST_F(CCircleHubsTest, PairsLeftOutTouchAtTheHubAndTheRestAreTried)
{
    std::mt19937 random(11);
    struct Row {
        const char* name;
        std::vector<Pencil> pencils;
        // Member pairs, each way round, that MeetOnlyAtHub keeps, and that
        // it leaves out at the least.
        std::size_t leastKept;
        std::size_t mostKept;
        std::size_t leastLeftOut;
    };
    // Of 130 nested arcs ending near and far from the hub, those ending
    // near it.
    const std::size_t loose = 130 / kEndsInTurn * kEndsNearHub;
    Row rows[] = {
        {"nested circles", {Nested(200)}, 0, 0, 200 * 199},
        {"a slanted pencil far from the origin", {Aslant(random)}, 0, 0, 150 * 149},
        {"a ragged pencil", {Ragged(random)}, 1000, 40000, 1000},
        {"a pencil crossing pairwise", {Crossing(60)}, 60 * 59, 60 * 59, 0},
        {"two pencils", {Ragged(random), Nested(40)}, 1000, 40000, 1000 + 40 * 39},
        {"nested half circles", {AsArcs(Nested(200), {{0.5 * kPi, 0.5 * kPi}})}, 0, 0, 200 * 199},
        // An arc whose end comes within twice the tolerance of the hub is
        // tried with every other member, each way round; the other pairs
        // touch at the hub alone.
        {"nested arcs ending near and far from the hub", {EndingNearAndFar(Nested(130))},
         2 * loose * 129 - loose * (loose - 1), 2 * loose * 129 - loose * (loose - 1), (130 - loose) * (129 - loose)},
        {"a ragged pencil of arcs", {EndingNearAndFar(Ragged(random))}, 1000, 210 * 209, 1000},
        {"arcs and circles of a slanted pencil", {AsArcs(Aslant(random), {{0.0, 0.0}, {0.4, 0.7}, {2.0, 0.01}})},
         0, 2 * 50 * 149, 100 * 99},
    };
    for (Row& row : rows) {
        const Noted noted = Note(row.pencils);
        ASSERT_EQ(noted.hubs->HubCount(), row.pencils.size()) << row.name;
        std::size_t kept = 0;
        std::size_t leftOut = 0;
        ExpectTriedHoldKept(noted, row.name, kept);
        ExpectLeftOutTouchAtHub(noted, row.name, leftOut);
        EXPECT_GE(kept, row.leastKept) << row.name;
        EXPECT_LE(kept, row.mostKept) << row.name;
        EXPECT_GE(leftOut, row.leastLeftOut) << row.name;
    }
}

TEST_F(CCircleHubsTest, NestedCirclesTryOnlyAFewMembers)
{
    std::mt19937 random(5);
    struct Row {
        const char* name;
        Pencil pencil;
        std::size_t most;
    };
    Row rows[] = {
        {"nested circles", Nested(400), 3},
        {"a slanted pencil far from the origin", Aslant(random), 3},
        {"nested half circles", AsArcs(Nested(400), {{0.5 * kPi, 0.5 * kPi}}), 3},
    };
    for (Row& row : rows) {
        const Noted pencil = Note({row.pencil});
        std::vector<std::size_t> members;
        for (std::size_t a = 0; a < pencil.circles.elements.size(); ++a) {
            pencil.hubs->MembersToTry(a, members);
            EXPECT_LE(members.size(), row.most) << row.name << ", circle " << a;
        }
    }
}

// Fewer circles than a hub takes, or crossings spread along the circle,
// found no hub.
TEST_F(CCircleHubsTest, AHubNeedsEnoughCrossingsAtOnePoint)
{
    Noted few = Note({Nested(static_cast<int>(CCircleHubs::kLeastCircles) - 1)});
    EXPECT_EQ(few.hubs->HubCount(), 0u);
    Noted enough = Note({Nested(static_cast<int>(CCircleHubs::kLeastCircles))});
    EXPECT_EQ(enough.hubs->HubCount(), 1u);
    // The founder's crossings a hundredth of m_ElementalFuzz apart along it.
    Circles circles;
    std::vector<CCircleCrossing> crossings;
    circles.Add(AcGePoint2d(0, 0), {0.0, 1.0, 0.0});
    for (int k = 1; k < 40; ++k) {
        const double angle = kPi + 0.01 * g_fuzz.m_ElementalFuzz * k;
        crossings.push_back(CCircleCrossing{circles.elements.size(), AcGePoint2d(1 + std::cos(angle), std::sin(angle))});
        circles.Add(AcGePoint2d(0, 0), {0.0, 1.0 + k, 0.0});
    }
    CCircleHubs spread(circles.elements);
    spread.Note(0, crossings);
    EXPECT_EQ(spread.HubCount(), 0u);
}

}  // namespace
