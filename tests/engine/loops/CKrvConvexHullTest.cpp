#include "engine/loops/CKrvConvexHull.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elements/FuzzValues.h"
#include "engine/loops/HullGapBridging.h"
#include "host/geometry/AcGeContext.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class ConvexHullTest : public EngineTest {
protected:
    void TearDown() override
    {
        ClearThreadHulls();
        EngineTest::TearDown();
    }
};

HullPointGroup Group(const std::vector<AcGePoint2d>& points)
{
    HullPointGroup group;
    for (const AcGePoint2d& p : points)
        group.push_back(CHullPointRecord{p, std::make_shared<CHullSlot>()});
    return group;
}

CKrvConvexHull* BuildHull(HullPointGroup& group)
{
    return CKrvConvexHull::Build(std::make_unique<CKrvConvexHull>(), group);
}

// A bridge as its two end points, the lower first: which hull a bridge
// starts from depends on which was worked off first.
std::vector<std::string> BridgeTexts(const ElementList& bridges)
{
    std::vector<std::string> texts;
    for (const auto& bridge : bridges) {
        const AcGePoint3d s = bridge->EndPoint(0);
        const AcGePoint3d e = bridge->EndPoint(1);
        auto a = std::make_pair(std::round(s.x * 1e6) / 1e6, std::round(s.y * 1e6) / 1e6);
        auto b = std::make_pair(std::round(e.x * 1e6) / 1e6, std::round(e.y * 1e6) / 1e6);
        if (b < a)
            std::swap(a, b);
        std::ostringstream out;
        out << "(" << a.first << "," << a.second << ")-(" << b.first << "," << b.second << ")";
        texts.push_back(out.str());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace

TEST_F(ConvexHullTest, FlatGroupGivesAChainInOrderOfDistance)
{
    HullPointGroup group = Group({{0.004, 0.0}, {0.0, 0.0}, {0.002, 0.00001}});
    CKrvConvexHull* hull = BuildHull(group);
    EXPECT_EQ(hull->m_Shape, kHullFlat);
    ASSERT_EQ(hull->m_Chain.size(), 3u);
    EXPECT_EQ(hull->m_Chain[0].x, 0.0);
    EXPECT_EQ(hull->m_Chain[1].x, 0.002);
    EXPECT_EQ(hull->m_Chain[2].x, 0.004);
    ElementList edges;
    EmitHullEdges(*hull, edges);
    EXPECT_EQ(edges.size(), 2u);
}

TEST_F(ConvexHullTest, ArealGroupGivesItsOutline)
{
    struct Case {
        const char* name;
        std::vector<AcGePoint2d> points;
        std::size_t ringPoints;
    };
    // A point pushed below the top side by d turns the outline clockwise by
    // 2 atan(d): 0.01 rad stays a vertex, 0.1 rad does not.
    const std::vector<Case> cases = {
        {"square corners", {{0, 0}, {0.004, 0}, {0.004, 0.004}, {0, 0.004}}, 5},
        {"corners and a point inside", {{0, 0}, {0.004, 0}, {0.002, 0.002}, {0.004, 0.004}, {0, 0.004}}, 5},
        {"turn of 0.01 rad", {{-1, -1}, {1, -1}, {1, 1}, {0, 1 - std::tan(0.005)}, {-1, 1}}, 6},
        {"turn of 0.1 rad", {{-1, -1}, {1, -1}, {1, 1}, {0, 1 - std::tan(0.05)}, {-1, 1}}, 5},
    };
    for (const Case& c : cases) {
        HullPointGroup group = Group(c.points);
        CKrvConvexHull* hull = BuildHull(group);
        EXPECT_EQ(hull->m_Shape, kHullAreal) << c.name;
        EXPECT_EQ(hull->m_Polygon.outer().size(), c.ringPoints) << c.name;
        EXPECT_GT(boost::geometry::area(hull->m_Polygon), 0.0) << c.name;
        std::size_t interior = 0;
        for (const CHullPointRecord& record : group)
            interior += record.m_Slot->m_State == CHullSlot::Interior ? 1 : 0;
        EXPECT_EQ(interior, c.points.size() + 1 - c.ringPoints) << c.name;
        ElementList edges;
        EmitHullEdges(*hull, edges);
        EXPECT_EQ(edges.size(), c.ringPoints - 1) << c.name;
    }
}

TEST_F(ConvexHullTest, HullSharingAPointAbsorbsTheFirst)
{
    HullPointGroup first = Group({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CKrvConvexHull* a = BuildHull(first);
    HullPointGroup second = Group({{0.5, 0.5}, {2, 0.5}, {2, 2}, {0.5, 2}});
    second.push_back(first[2]);
    CKrvConvexHull* b = BuildHull(second);
    EXPECT_EQ(a->m_Merged, 1);
    EXPECT_EQ(a->m_MergedInto->second.get(), b);
    EXPECT_NEAR(boost::geometry::area(b->m_Polygon), 3.0, 1e-12);
    ElementList edges;
    EmitHullEdges(*a, edges);
    EXPECT_TRUE(edges.empty());
    UnregisterHull(a);
    EXPECT_EQ(g_hullRegistry.size(), 1u);
}

TEST_F(ConvexHullTest, ElementsCrossingAnOutlineAreCut)
{
    HullPointGroup group = Group({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    std::vector<CKrvConvexHull*> hulls{BuildHull(group)};
    ElementList elements;
    elements.push_back(MakePoint(5, 5));
    elements.push_back(MakeLine(-2, 0, 2, 0));
    elements.push_back(MakeCircle(9, 9, 1));
    ElementList bridges;
    ElementSplitMap splitMap;
    EXPECT_EQ(BridgeHullGaps(hulls, elements, bridges, splitMap), kKrvDone);
    ASSERT_EQ(splitMap.size(), 1u);
    EXPECT_EQ(splitMap.begin()->second.size(), 2u);
    EXPECT_EQ(hulls.front()->m_Polygon.outer().size(), 7u);
    EXPECT_EQ(DescribeAll(elements),
              (std::vector<std::string>{"circle c(9,9) r1", "line (-2,0)-(2,0)", "point (5,5)"}));
    EXPECT_TRUE(bridges.empty());

    std::vector<CKrvConvexHull*> none;
    EXPECT_EQ(BridgeHullGaps(none, elements, bridges, splitMap), kKrvFailed);
}

// A fan of lines from the centre of a square hull to its sides, like a
// star, touches the outline once each, and an arc whose ends lie inside
// crosses the top side twice where its chord stays clear of it: each is
// cut there and the outline takes every point, however many lines there
// are, while edges an element stays away from give it nothing.
TEST_F(ConvexHullTest, AFanOfLinesAndABulgingArcAreCutWhereTheyMeetTheOutline)
{
    const double pi = 3.14159265358979323846;
    HullPointGroup group = Group({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    std::vector<CKrvConvexHull*> hulls{BuildHull(group)};
    const std::size_t corners = hulls.front()->m_Polygon.outer().size();
    const int lines = 24;
    ElementList elements;
    for (int k = 0; k < lines; ++k) {
        const double a = 2 * pi * k / lines + 0.1;
        const double reach = 1 / std::fmax(std::fabs(std::cos(a)), std::fabs(std::sin(a)));
        elements.push_back(MakeLine(0, 0, reach * std::cos(a), reach * std::sin(a)));
    }
    // Centre (0, 0.5), radius 0.7, from a quarter to three quarters of a
    // half turn: its ends at y = 0.995, its top at 1.2.
    elements.push_back(MakeArc(0, 0.5, 0.7, pi / 4, 3 * pi / 4));
    ElementList bridges;
    ElementSplitMap splitMap;
    EXPECT_EQ(BridgeHullGaps(hulls, elements, bridges, splitMap), kKrvDone);
    ASSERT_EQ(splitMap.size(), static_cast<std::size_t>(lines + 1));
    for (const auto& entry : splitMap)
        EXPECT_EQ(entry.second.size(), (*entry.first)->m_Kind == kKindArc ? 2u : 1u) << Describe(**entry.first);
    const auto& outline = hulls.front()->m_Polygon.outer();
    EXPECT_EQ(outline.size(), corners + lines + 2);
    for (const HullPoint& p : outline)
        EXPECT_NEAR(std::fmax(std::fabs(p.x()), std::fabs(p.y())), 1.0, 1e-9) << p.x() << ", " << p.y();
    const double x = std::sqrt(0.7 * 0.7 - 0.5 * 0.5);
    for (double side : {-x, x}) {
        EXPECT_EQ(std::count_if(outline.begin(), outline.end(),
                                [side](const HullPoint& p) {
                                    return std::fabs(p.x() - side) < 1e-9 && std::fabs(p.y() - 1) < 1e-9;
                                }),
                  1)
            << side;
    }
}

// A line is cut wherever the crossing routine finds it within its tolerance
// of the outline, also where it only grazes a corner or ends short of a
// side, or runs along a side (met at the sides' ends); an edge is passed
// over only when both its ends lie beyond a margin of the line on one side.
TEST_F(ConvexHullTest, ALineIsCutWhereItComesWithinTheToleranceOfTheOutline)
{
    const double t = AcGeContext::gTol.equalPoint();
    const double graze = 0.5 * t * std::sqrt(2.0);
    struct Case {
        const char* name;
        AcGePoint2d from;
        AcGePoint2d to;
        std::vector<double> params;
    };
    const std::vector<Case> cases = {
        {"through a side", {0, 0}, {2, 0.5}, {0.5}},
        // Both sides at the corner meet it.
        {"grazing a corner from outside by half the tolerance", {0, 2 + graze}, {2 + graze, 0}, {0.5, 0.5}},
        {"passing a corner by a hundred tolerances", {0, 2 + 200 * graze}, {2 + 200 * graze, 0}, {}},
        {"along a side", {-2, 1}, {2, 1}, {0.25, 0.75}},
        {"ending half the tolerance short of a side", {0, 0.3}, {1 - 0.5 * t, 0.3}, {1}},
        {"lying beyond a side", {1 + 100 * t, -2}, {1 + 100 * t, 2}, {}},
    };
    for (const Case& c : cases) {
        HullPointGroup group = Group({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        CKrvConvexHull* hull = BuildHull(group);
        const auto element = MakeLine(c.from.x, c.from.y, c.to.x, c.to.y);
        std::list<double> params;
        IntersectHullWithCurve(*hull, *element, params);
        std::vector<double> found(params.begin(), params.end());
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found.size(), c.params.size()) << c.name;
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], c.params[i], 1e-6) << c.name;
    }
}

// Four bars joined corner to corner, each hull taking a point of the one
// before: the last union closes a ring round the square [1,2] x [1,2].  A
// line from inside that hole into the top bar crosses only the inner ring,
// and is cut there as it would be at the outer one.
TEST_F(ConvexHullTest, MergedHullIsCutAtItsInnerRing)
{
    HullPointGroup bottom = Group({{0, 0}, {3, 0}, {3, 1}, {0, 1}});
    CKrvConvexHull* a = BuildHull(bottom);
    HullPointGroup right = Group({{2, 0.5}, {2, 3}, {3, 3}});
    right.push_back(bottom[1]);
    CKrvConvexHull* b = BuildHull(right);
    HullPointGroup top = Group({{0, 2}, {3, 2}, {0, 3}});
    top.push_back(right[2]);
    CKrvConvexHull* c = BuildHull(top);
    HullPointGroup left = Group({{1, 0.5}, {1, 2.5}});
    left.push_back(bottom[0]);
    left.push_back(top[2]);
    CKrvConvexHull* d = BuildHull(left);
    EXPECT_EQ(a->m_Merged + b->m_Merged + c->m_Merged, 3);
    EXPECT_EQ(d->m_Merged, 0);
    ASSERT_EQ(d->m_Polygon.inners().size(), 1u);
    const std::size_t innerPoints = d->m_Polygon.inners().front().size();
    const std::size_t outerPoints = d->m_Polygon.outer().size();

    std::vector<CKrvConvexHull*> hulls{a, b, c, d};
    ElementList elements;
    elements.push_back(MakeLine(1.5, 1.5, 1.5, 2.5));
    ElementList bridges;
    ElementSplitMap splitMap;
    BridgeHullGaps(hulls, elements, bridges, splitMap);
    ASSERT_EQ(splitMap.size(), 1u);
    EXPECT_EQ(splitMap.begin()->second.size(), 1u);
    const auto& inner = d->m_Polygon.inners().front();
    ASSERT_EQ(inner.size(), innerPoints + 1);
    const auto atCut = [](const HullPoint& p) { return std::fabs(p.x() - 1.5) < 1e-9 && std::fabs(p.y() - 2) < 1e-9; };
    EXPECT_EQ(std::count_if(inner.begin(), inner.end(), atCut), 1);
    EXPECT_EQ(d->m_Polygon.outer().size(), outerPoints);
    // The hull's edges run round the hole as well, through the cut.
    ElementList edges;
    EmitHullEdges(*d, edges);
    EXPECT_EQ(edges.size(), outerPoints - 1 + innerPoints);
}

TEST_F(ConvexHullTest, BridgesBetweenNearHulls)
{
    const double mf = g_fuzz.m_MainFuzz;
    const double ef = g_fuzz.m_ElementalFuzz;
    struct Case {
        const char* name;
        std::vector<std::vector<AcGePoint2d>> groups;
        std::vector<std::string> bridges;
    };
    const std::vector<Case> cases = {
        {"gap of half the main tolerance",
         {{{0, 0}, {0, 0.002}, {0, 0.004}}, {{0.5 * mf, 0}, {0.5 * mf, -0.002}, {0.5 * mf, -0.004}}},
         {"(0,0)-(0.005,0)"}},
        {"gap of exactly main plus elemental tolerance",
         {{{0, 0}, {0, 0.002}, {0, 0.004}}, {{mf + ef, 0}, {mf + ef, -0.002}, {mf + ef, -0.004}}},
         {}},
        // Two bridges leave (0,0) towards +X: the shorter stays, and so does
        // the one between the two far chains.
        {"bridges leaving one place in one direction",
         {{{0, 0}, {0, 0.002}, {0, 0.004}},
          {{0.005, 0}, {0.005, -0.002}, {0.005, -0.004}},
          {{0.009, 0}, {0.011, 0}, {0.013, 0}}},
         {"(0,0)-(0.005,0)", "(0.005,0)-(0.009,0)"}},
    };
    for (const Case& c : cases) {
        std::vector<HullPointGroup> groups;
        std::vector<CKrvConvexHull*> hulls;
        for (const auto& points : c.groups) {
            groups.push_back(Group(points));
            hulls.push_back(BuildHull(groups.back()));
        }
        ElementList elements;
        ElementList bridges;
        ElementSplitMap splitMap;
        BridgeHullGaps(hulls, elements, bridges, splitMap);
        EXPECT_EQ(BridgeTexts(bridges), c.bridges) << c.name;
        ClearThreadHulls();
    }
}

TEST_F(ConvexHullTest, HullOfOnePointIsBridgedWithoutALine)
{
    // Both ends of the group already belong to other hulls: the chain keeps
    // its middle point only.
    HullPointGroup left = Group({{-0.004, 0}, {-0.004, 0.002}, {-0.004, 0.004}});
    CKrvConvexHull* a = BuildHull(left);
    HullPointGroup middle = Group({{0.002, 0}});
    middle.insert(middle.begin(), left[0]);
    HullPointGroup right = Group({{0.004, 0}, {0.004, -0.002}});
    CKrvConvexHull* c = BuildHull(right);
    middle.push_back(right[0]);
    CKrvConvexHull* b = BuildHull(middle);
    ASSERT_EQ(b->m_Chain.size(), 1u);
    std::vector<CKrvConvexHull*> hulls{a, b, c};
    ElementList elements;
    ElementList bridges;
    ElementSplitMap splitMap;
    EXPECT_NO_THROW(BridgeHullGaps(hulls, elements, bridges, splitMap));
    EXPECT_FALSE(bridges.empty());
}

// A chain whose both ends belong to a square hull keeps only its middle
// point, which lies on the square's side.  As a point it touches the side,
// so no bridge joins the two; taken for a line of one point it would touch
// nothing and be bridged to a corner.
TEST_F(ConvexHullTest, HullOfOnePointTouchesTheOutlineItLiesOn)
{
    HullPointGroup square = Group({{0, 0}, {0.004, 0}, {0.004, 0.004}, {0, 0.004}});
    CKrvConvexHull* q = BuildHull(square);
    HullPointGroup onSide = Group({{0.002, 0}});
    onSide.insert(onSide.begin(), square[0]);
    onSide.push_back(square[1]);
    CKrvConvexHull* p = BuildHull(onSide);
    ASSERT_EQ(p->m_Chain.size(), 1u);
    EXPECT_TRUE(HullsTouch(*q, *p));
    EXPECT_TRUE(HullsTouch(*p, *q));

    std::deque<AcGePoint2d> facing;
    EXPECT_EQ(FacingHullPoints(*p, *q, facing), kKrvDone);
    ASSERT_EQ(facing.size(), 2u);
    EXPECT_NEAR(facing[0].distanceTo(facing[1]), 0.002, 1e-12);

    std::vector<CKrvConvexHull*> hulls{q, p};
    ElementList elements;
    ElementList bridges;
    ElementSplitMap splitMap;
    BridgeHullGaps(hulls, elements, bridges, splitMap);
    EXPECT_TRUE(bridges.empty());
}
