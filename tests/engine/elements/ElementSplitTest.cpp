// The split at T-junctions and intersections, and the splitting of single
// elements at parameters.
#include <cmath>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/elements/ElementSplit.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/SegmentIndex.h"
#include "host/database/AcDbArc.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

class ElementSplitTest : public EngineTest {
};

using Lines = std::vector<std::string>;

// Takes plain function pointers because a unique_ptr cannot be moved out of an initializer_list,
// so the lambdas passed in must not capture anything. The status of the split is dropped, and
// callers judge by the list alone.
ElementList Split(std::initializer_list<std::unique_ptr<CKrvElement> (*)()> makers)
{
    ElementList list;
    for (auto make : makers)
        list.push_back(make());
    SplitAtIntersections(list);
    return list;
}

TEST_F(ElementSplitTest, ElementsMeetOnlyAtEndPointsAfterTheSplit)
{
    struct Row {
        const char* name;
        ElementList list;
        // Sorted as text, as DescribeAll returns them: '-' comes before the digits, so "line
        // (-1,0)" stands before "line (0,-1)".
        Lines expected;
    };
    // m_MainFuzz 0.01 throughout.
    Row rows[] = {
        {"crossing lines become four",
         Split({[] { return MakeLine(-1, 0, 1, 0); }, [] { return MakeLine(0, -1, 0, 1); }}),
         {"line (-1,0)-(0,0)", "line (0,-1)-(0,0)", "line (0,0)-(0,1)", "line (0,0)-(1,0)"}},
        {"T with a gap of half the tolerance: the stem is not extended",
         Split({[] { return MakeLine(0, 0, 10, 0); }, [] { return MakeLine(5, 0.005, 5, 5); }}),
         {"line (0,0)-(5,0)", "line (5,0)-(10,0)", "line (5,0.005)-(5,5)"}},
        {"lines touching end to end stay as they are",
         Split({[] { return MakeLine(0, 0, 1, 0); }, [] { return MakeLine(1, 0, 2, 1); }}),
         {"line (0,0)-(1,0)", "line (1,0)-(2,1)"}},
        {"a point element cuts the line and stays",
         Split({[] { return MakeLine(0, 0, 4, 0); }, [] { return MakePoint(1, 0.004); }}),
         {"line (0,0)-(1,0)", "line (1,0)-(4,0)", "point (1,0.004)"}},
        {"circle through a line: two arcs, three lines",
         Split({[] { return MakeCircle(0, 0, 1); }, [] { return MakeLine(-3, 0, 3, 0); }}),
         {"arc (-1,0)-(1,0)", "arc (1,0)-(-1,0)", "line (-1,0)-(1,0)", "line (-3,0)-(-1,0)", "line (1,0)-(3,0)"}},
        {"circle cut once stays whole",
         Split({[] { return MakeCircle(0, 0, 1); }, [] { return MakeLine(1, 0, 3, 0); }}),
         {"circle c(0,0) r1", "line (1,0)-(3,0)"}},
        {"circle passing near a line: only the line is cut",
         Split({[] { return MakeCircle(0, 0, 1); }, [] { return MakeLine(-3, 1.005, 3, 1.005); }}),
         {"circle c(0,0) r1", "line (-3,1.005)-(0,1.005)", "line (0,1.005)-(3,1.005)"}},
    };
    for (Row& row : rows)
        EXPECT_EQ(row.expected, DescribeAll(row.list)) << row.name;
}

// Closed pairs with an ellipse are ruled out before the host curves are
// met only when they stay clear of each other: crossings and near misses
// within the tolerance still cut them.
TEST_F(ElementSplitTest, EllipseIsCutWhereClosedCurvesCrossOrComeWithinTheTolerance)
{
    const auto ellipse = [] {
        return CKrvElement::FromCurve2d(std::make_unique<AcGeEllipArc2d>(AcGePoint2d(0, 0), AcGeVector2d::kXAxis,
                                                                         AcGeVector2d::kYAxis, 2.0, 1.0),
                                        kKindEllipse);
    };
    const auto circlesOff = [&ellipse](double gap) {
        ElementList list;
        list.push_back(ellipse());
        list.push_back(MakeCircle(0, 1.3 + gap, 0.3));
        list.push_back(MakeCircle(0, -1.3 - gap, 0.3));
        SplitAtIntersections(list);
        return list;
    };
    struct Row {
        const char* name;
        ElementList list;
        Lines expected;
    };
    ElementList crossing;
    crossing.push_back(ellipse());
    crossing.push_back(MakeCircle(0, 0, 1.5));
    crossing.push_back(MakeCircle(0, 0, 0.9));
    SplitAtIntersections(crossing);
    // m_MainFuzz 0.01 throughout.
    Row rows[] = {
        {"circles half the tolerance off the ellipse's vertices cut it there", circlesOff(0.005),
         {"circle c(0,-1.305) r0.3", "circle c(0,1.305) r0.3", "curve (0,-1)-(2,0)", "curve (0,1)-(0,-1)",
          "curve (2,0)-(0,1)"}},
        {"circles one and a half tolerances off leave it whole", circlesOff(0.015),
         {"circle c(0,-1.315) r0.3", "circle c(0,1.315) r0.3", "curve (2,0)-(2,0)"}},
        {"a circle across the ellipse cuts both four times, one inside cuts none",
         std::move(crossing),
         {"arc (-1.29099,-0.763763)-(1.29099,-0.763763)", "arc (-1.29099,0.763763)-(-1.29099,-0.763763)",
          "arc (1.29099,-0.763763)-(1.29099,0.763763)", "arc (1.29099,0.763763)-(-1.29099,0.763763)",
          "circle c(0,0) r0.9", "curve (-1.29099,-0.763763)-(1.29099,-0.763763)",
          "curve (-1.29099,0.763763)-(-1.29099,-0.763763)", "curve (1.29099,-0.763763)-(2,0)",
          "curve (1.29099,0.763763)-(-1.29099,0.763763)", "curve (2,0)-(1.29099,0.763763)"}},
    };
    for (Row& row : rows)
        EXPECT_EQ(row.expected, DescribeAll(row.list)) << row.name;
}

// Small curves are cut into few chords (ten for a circle, seven for this
// arc), a large step for their size, whose middles lie well inside them:
// at the top, where a chord's middle is, the curve passes within the
// tolerance of a line, a point or a crossing its chords stay farther than
// the tolerance from.  They are still met.
TEST_F(ElementSplitTest, CurveWithinTheToleranceIsMetWhereItsChordsStayFarther)
{
    struct Row {
        const char* name;
        ElementList list;
        Lines expected;
    };
    // m_MainFuzz 0.01: the tops are 0.07 up, the middles of the chords
    // below them about 0.068.
    const auto arc = [] { return MakeArc(0, 0, 0.07, kPi / 2 - 2.3, kPi / 2 + 2.3); };
    Row rows[] = {
        {"a line 0.009 above a small circle is cut over it",
         Split({[] { return MakeCircle(0, 0, 0.07); }, [] { return MakeLine(-1, 0.079, 1, 0.079); }}),
         {"circle c(0,0) r0.07", "line (-1,0.079)-(0,0.079)", "line (0,0.079)-(1,0.079)"}},
        {"a line 0.011 above it is left whole",
         Split({[] { return MakeCircle(0, 0, 0.07); }, [] { return MakeLine(-1, 0.081, 1, 0.081); }}),
         {"circle c(0,0) r0.07", "line (-1,0.081)-(1,0.081)"}},
        {"a line ending 0.009 above a small arc cuts it at its top",
         Split({arc, [] { return MakeLine(0, 0.079, 1, 0.079); }}),
         {"arc (0,0.07)-(-0.052199,-0.046639)", "arc (0.052199,-0.046639)-(0,0.07)",
          "line (0,0.079)-(1,0.079)"}},
        {"a line ending 0.011 above it leaves it whole", Split({arc, [] { return MakeLine(0, 0.081, 1, 0.081); }}),
         {"arc (0.052199,-0.046639)-(-0.052199,-0.046639)", "line (0,0.081)-(1,0.081)"}},
        {"a point element 0.009 above the arc cuts it there", Split({arc, [] { return MakePoint(0, 0.079); }}),
         {"arc (0,0.07)-(-0.052199,-0.046639)", "arc (0.052199,-0.046639)-(0,0.07)", "point (0,0.079)"}},
        {"two lines crossing 0.009 above the arc cut it there",
         Split({arc, [] { return MakeLine(-1, 0.029, 1, 0.129); }, [] { return MakeLine(-1, 0.129, 1, 0.029); }}),
         {"arc (0,0.07)-(-0.052199,-0.046639)", "arc (0.052199,-0.046639)-(0,0.07)", "line (-1,0.029)-(0,0.079)",
          "line (-1,0.129)-(0,0.079)", "line (0,0.079)-(1,0.029)", "line (0,0.079)-(1,0.129)"}},
    };
    for (Row& row : rows)
        EXPECT_EQ(row.expected, DescribeAll(row.list)) << row.name;
}

TEST_F(ElementSplitTest, CollinearOverlapGivesThreeDistinctPieces)
{
    // The stretch from 4 to 6 lies on both lines. The first is cut at 4 and the second at 6, so
    // that stretch comes out twice among the four pieces and neither copy is dropped.
    ElementList list = Split({[] { return MakeLine(0, 0, 6, 0); }, [] { return MakeLine(4, 0, 10, 0); }});
    EXPECT_EQ((Lines{"line (0,0)-(4,0)", "line (4,0)-(6,0)", "line (4,0)-(6,0)", "line (6,0)-(10,0)"}),
              DescribeAll(list));
}

TEST_F(ElementSplitTest, ThirdLineNearACrossingIsCutThereToo)
{
    // The third line is y = x + 0.004. It meets the axes at (-0.004,0) and (0,0.004), and its foot
    // from the crossing at (0,0) is (-0.002,0.002), which is 0.004 / sqrt(2) away and so within
    // m_MainFuzz.
    ElementList list = Split({[] { return MakeLine(-5, 0, 5, 0); }, [] { return MakeLine(0, -5, 0, 5); },
                              [] { return MakeLine(-5, -4.996, 5, 5.004); }});
    // The third line's closest point to the crossing, 0.0028 away.
    bool cutAtCrossing = false;
    for (const auto& element : list) {
        std::deque<AcGePoint2d> ends;
        element->EndPoints(ends);
        // The line's own axis crossings are also 0.0028 from the foot, so the limit of 1e-6 does
        // not mistake them for it.
        for (const AcGePoint2d& end : ends)
            cutAtCrossing |= end.distanceTo(AcGePoint2d(-0.002, 0.002)) < 1e-6;
    }
    EXPECT_TRUE(cutAtCrossing);
}

TEST_F(ElementSplitTest, ArcsMeetingEndToEndAreKeptWhole)
{
    const AcDbArc first(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi / 2);
    const AcDbArc second(AcGePoint3d(0, 0, 0), 1.0, kPi / 2, kPi);
    ElementList list;
    list.push_back(CKrvElement::FromEntity(&first));
    list.push_back(CKrvElement::FromEntity(&second));
    // Taken before the split, so that an element replaced by a new piece can be told by its
    // number.
    const std::set<std::int32_t> numbers = {list.front()->m_ElementNo, list.back()->m_ElementNo};
    EXPECT_EQ(100, SplitAtIntersections(list));
    ASSERT_EQ(2u, list.size());
    for (const auto& element : list) {
        EXPECT_EQ(1u, numbers.count(element->m_ElementNo));
        EXPECT_NE(nullptr, element->SourceEntity());
        EXPECT_TRUE(element->m_SplitParams.empty());
    }
}

TEST_F(ElementSplitTest, HostArcIsCutThroughItsHostCurve)
{
    // The vertical line also meets the full circle at (0,-1), but this arc covers just the upper
    // half, so the line is cut once, at (0,1).
    const AcDbArc host(AcGePoint3d(0, 0, 0), 1.0, 0.0, kPi);
    ElementList list;
    list.push_back(CKrvElement::FromEntity(&host));
    list.push_back(MakeLine(0, -2, 0, 2));
    EXPECT_EQ(100, SplitAtIntersections(list));
    EXPECT_EQ((Lines{"arc (0,1)-(-1,0)", "arc (1,0)-(0,1)", "line (0,-2)-(0,1)", "line (0,1)-(0,2)"}),
              DescribeAll(list));
    // A piece no longer stands for a whole host entity, so it carries no source, unlike an arc
    // left uncut.
    for (const auto& element : list)
        EXPECT_EQ(nullptr, element->SourceEntity());
}

// Twenty half circles of radius k about (k, 0), all touching at the
// origin, are met as one hub; besides them a short arc of a circle that
// touches the one of radius 10 there too, a little larger or smaller, ends
// 0.002 to 0.004 from that circle's arc (or a whole circle in its place),
// and that arc is cut at its points nearest the ends, as a pair met by
// itself would cut it.  The same with the roles of the two arcs swapped.
TEST_F(ElementSplitTest, ArcEndsNearAMemberOfAHubOfArcsCutIt)
{
    struct Row {
        const char* name;
        double radius;        // of the arc whose ends come near the other
        double from, to;      // its span in degrees
        double otherRadius;         // of the one cut near those ends
        double otherFrom, otherTo;  // its span, both 0 for a whole circle
    };
    // The pass meets a pair from the one of smaller box, and either may be
    // the one with the ends.
    const Row rows[] = {
        {"a larger short arc ends near the half circle", 10.004, 120, 240, 10.0, 90, 270},
        {"a smaller short arc ends near the half circle", 9.996, 120, 240, 10.0, 90, 270},
        {"a smaller short arc ends near a whole circle", 9.996, 120, 240, 10.0, 0, 0},
        {"the half circle ends near a larger arc", 10.0, 90, 270, 10.004, 90, 270},
        // The half circle's ends lie just beyond a smaller half circle's.
        {"the half circle ends near a smaller longer arc", 10.0, 90, 270, 9.996, 60, 300},
        // 0.008 apart where farthest: one end near the longer arc, the
        // other and both of the longer arc's too far from the other arc.
        {"an arc of a larger box ends near a longer arc", 10.008, 120, 350, 10.0, 60, 300},
    };
    for (const Row& row : rows) {
        ElementList list;
        for (int k = 1; k <= 20; ++k) {
            if (k != 10)
                list.push_back(MakeArc(k, 0, k, kPi / 2, 3 * kPi / 2));
        }
        const double r = row.radius;
        const double R = row.otherRadius;
        list.push_back(MakeArc(r, 0, r, row.from * kPi / 180, row.to * kPi / 180));
        list.push_back(row.otherFrom == row.otherTo
                           ? MakeCircle(R, 0, R)
                           : MakeArc(R, 0, R, row.otherFrom * kPi / 180, row.otherTo * kPi / 180));
        SplitAtIntersections(list);
        // Where an end's nearest point on the other's circle lies on it.
        std::vector<AcGePoint2d> expected;
        for (double degrees : {row.from, row.to}) {
            const AcGePoint2d end(r + r * std::cos(degrees * kPi / 180), r * std::sin(degrees * kPi / 180));
            const AcGePoint2d centre(R, 0);
            const AcGeVector2d toEnd = end - centre;
            const double angle = std::atan2(toEnd.y, toEnd.x) * 180 / kPi;
            if (row.otherFrom != row.otherTo && !(row.otherFrom < angle + 360 && angle + 360 < row.otherTo) &&
                !(row.otherFrom < angle && angle < row.otherTo))
                continue;
            expected.push_back(centre + toEnd.normal() * R);
            // Within the tolerance, not at it.
            ASSERT_LT(end.distanceTo(expected.back()), 0.005) << row.name;
            ASSERT_GT(end.distanceTo(expected.back()), 0.001) << row.name;
        }
        for (const AcGePoint2d& cut : expected) {
            bool found = false;
            for (const auto& element : list) {
                const auto* arc = static_cast<const AcGeCircArc2d*>(element->m_Curve.get());
                if ((element->m_Kind != kKindArc && element->m_Kind != kKindCircle) ||
                    std::fabs(arc->radius() - R) > 1e-9 || arc->center().distanceTo(AcGePoint2d(R, 0)) > 1e-9)
                    continue;
                std::deque<AcGePoint2d> ends;
                element->EndPoints(ends);
                for (const AcGePoint2d& end : ends)
                    found |= end.distanceTo(cut) < 1e-6;
            }
            EXPECT_TRUE(found) << row.name << ": no cut at (" << cut.x << ", " << cut.y << ")";
        }
    }
}

TEST_F(ElementSplitTest, CircleCutAtBothZeroAndFullTurnHasNoEmptyPiece)
{
    auto circle = MakeCircle(0, 0, 1);
    // On a circle 0 and 2 pi are the same point, so three parameters mean two cuts and two pieces,
    // each pi long at radius 1.
    std::list<double> params = {0.0, kPi, 2 * kPi};
    ElementList pieces;
    EXPECT_EQ(100, circle->SplitAtParams(params, pieces));
    ASSERT_EQ(2u, pieces.size());
    for (const auto& piece : pieces)
        EXPECT_NEAR(kPi, piece->m_Length, 1e-9);
    // A single cut does not divide a closed curve, so the status is 700.
    std::list<double> one = {1.0};
    EXPECT_EQ(700, circle->SplitAtParams(one, pieces));
    // A piece whose sagitta is at most m_SubFuzz becomes a line.
    std::list<double> flat = {0.0, 0.01, kPi};
    // Between 0 and 0.01 the sagitta is 1 - cos(0.005), about 1.25e-5 and below m_SubFuzz at
    // 0.001, so a line replaces that arc. The last piece runs from pi through the full turn back
    // to the first parameter.
    ElementList flatPieces;
    EXPECT_EQ(100, circle->SplitAtParams(flat, flatPieces));
    EXPECT_EQ((Lines{"arc (-1,0)-(1,0)", "arc (0.99995,0.01)-(-1,0)", "line (1,0)-(0.99995,0.01)"}),
              DescribeAll(flatPieces));
}

TEST_F(ElementSplitTest, OnlyPointElementsIsNothingToDo)
{
    ElementList list;
    list.push_back(MakePoint(0, 0));
    list.push_back(MakePoint(1, 1));
    EXPECT_EQ(700, SplitAtIntersections(list));
    EXPECT_EQ((Lines{"point (0,0)", "point (1,1)"}), DescribeAll(list));
}

TEST_F(ElementSplitTest, BandsOfLikeSizedBoxes)
{
    SetTolerances(1e-3, 0.05);
    ElementList list;
    // The tallest line goes in first, yet the first position is expected to be the line of height
    // 1, so positions do not follow the list order.
    list.push_back(MakeLine(0, 0, 1, 1.3));
    list.push_back(MakeLine(0, 0, 1, 1));
    list.push_back(MakeLine(0, 0, 1, 1.1));
    SegmentTreeList trees;
    std::deque<ElementPos> positions;
    EXPECT_EQ(100, BuildSegmentIndex(list, trees, positions));
    ASSERT_EQ(2u, trees.size());
    EXPECT_EQ(2u, trees.front().size());
    EXPECT_EQ(1u, trees.back().size());
    EXPECT_NEAR(1.0, (*positions.front())->m_BoxMax.y, 1e-12);
    ElementList empty;
    EXPECT_EQ(700, BuildSegmentIndex(empty, trees, positions));
    EXPECT_EQ(1, CountWarnings(L"Error 35-76"));
}

TEST_F(ElementSplitTest, MergeCloseParamsKeepsTheEnds)
{
    struct Row {
        std::list<double> in;
        double tolerance;
        std::list<double> out;
    };
    // The first row comes in unsorted. In order it is 0, 0.5, 0.50001, 1, and 0.50001 goes because
    // it lies 1e-5 behind its neighbour.
    const Row rows[] = {
        {{0.5, 0, 1, 0.50001}, 1e-3, {0, 0.5, 1}},
        // The one crowding the last goes, the last stays.
        {{0, 0.9999, 1}, 1e-3, {0, 1}},
        // Unless it is the first.
        {{0, 1e-4}, 1e-3, {0}},
    };
    for (const Row& row : rows) {
        std::list<double> params = row.in;
        MergeCloseParams(params, row.tolerance);
        // Exact comparison works because the survivors keep their values and are not averaged.
        EXPECT_EQ(row.out, params);
    }
}

TEST_F(ElementSplitTest, NearCrossingsMergeIntoTheFirstRecord)
{
    auto a = MakeLine(0, 0, 1, 0);
    auto b = MakeLine(0, 0, 0, 1);
    auto c = MakeLine(0, 0, 1, 1);
    std::vector<CIntersectionRecord> records(3);
    records[0].m_Point.set(1, 1);
    records[0].m_Elements = {a.get(), b.get()};
    // The distance of 4e-6 is below m_ElementalFuzz, which is 1e-5 here.
    records[1].m_Point.set(1 + 4e-6, 1);
    // b is in both records and counts once after the merge, which leaves a, b and c.
    records[1].m_Elements = {b.get(), c.get()};
    records[2].m_Point.set(2, 2);
    records[2].m_Elements = {a.get(), c.get()};
    EXPECT_EQ(100, MergeNearPoints(records));
    EXPECT_EQ(3u, records[0].m_Elements.size());
    // The first point stays exactly where it was and does not move to the mean, 1 + 2e-6.
    EXPECT_EQ(1.0, records[0].m_Point.x);
    // The absorbed record stays in the vector, emptied and marked, so the indices of later records
    // hold.
    EXPECT_TRUE(records[1].m_Emptied);
    EXPECT_TRUE(records[1].m_Elements.empty());
    EXPECT_EQ(2u, records[2].m_Elements.size());
}

}  // namespace
