// Segments of elements, nearest points and proximity groups.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "engine/elements/ElementDiscretisation.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "engine/elements/SegmentIndex.h"
#include "host/database/AcDbSpline.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

// A quadratic arch from (0, 0) over (1, 2) to (2, 0).
std::unique_ptr<AcDbSpline> ArchSpline()
{
    // Six knots, three equal ones at each end, make the curve start and end on the outer control
    // points. The middle one only pulls it: at parameter 0.5 the curve peaks at (1, 1). The spline
    // is not rational, so the weights are left empty.
    AcGePoint3dArray controls;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 0), AcGePoint3d(2, 0, 0)})
        controls.append(p);
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    return std::make_unique<AcDbSpline>(2, false, false, false, controls, knots, AcGeDoubleArray());
}

class ElementDiscretisationTest : public EngineTest {
};

TEST_F(ElementDiscretisationTest, QuarterArcChordsHugTheArcAndKeepItsEnds)
{
    SetTolerances(0.01, 1.0);
    ElementList list;
    list.push_back(MakeArc(0, 0, 10, 0, kPi / 2));
    std::deque<CSegmentRecord> segments;
    DiscretiseElement(list.begin(), segments, 3, 4, 8);
    ASSERT_EQ(16u, segments.size());
    // Here s is the arc length per segment, 15.71 / 16 = 0.98, taken as a chord, and d = 9.988 is
    // the distance of that chord from the centre. It would sag 0.012 inside the arc, so the inner
    // joints are put half of that outside, at 10.006. Both ends stay on the arc itself, which is
    // why the loop stops before the last m_To.
    const double s = 5 * kPi / 16;
    const double d = std::sqrt(100 - s * s / 4);
    EXPECT_NEAR(10, segments.front().m_From.x, 1e-12);
    EXPECT_NEAR(0, segments.front().m_From.y, 1e-12);
    EXPECT_NEAR(10, segments.back().m_To.y, 1e-12);
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        EXPECT_NEAR(10 + (10 - d) / 2, segments[i].m_To.distanceTo(AcGePoint2d(0, 0)), 1e-9);
        EXPECT_EQ(3u, segments[i].m_Reference);
    }
    // The box becomes the box of the segments.
    EXPECT_NEAR(10.0, list.front()->m_BoxMax.x, 1e-12);
}

TEST_F(ElementDiscretisationTest, SmallCircleTakesTheMinimumAndCloses)
{
    SetTolerances(0.01, 1.0);
    ElementList list;
    list.push_back(MakeCircle(0, 0, 1));
    std::deque<CSegmentRecord> segments;
    DiscretiseElement(list.begin(), segments, 0, 4, 8);
    // The circle is 6.28 long and gets the 8 segments passed as the last argument. The ends are
    // compared without tolerance: the last segment must finish on the very numbers the first began
    // with, so that the outline closes.
    ASSERT_EQ(8u, segments.size());
    EXPECT_EQ(segments.front().m_From.x, segments.back().m_To.x);
    EXPECT_EQ(segments.front().m_From.y, segments.back().m_To.y);
    list.push_back(MakePoint(1, 1));
    // A point yields no segments and raises one warning; the deque keeps the 8 it already held.
    DiscretiseElement(std::next(list.begin()), segments, 0, 4, 8);
    EXPECT_EQ(8u, segments.size());
    EXPECT_EQ(1, CountWarnings(L"Error 32-46"));
}

// The slack of an element bounds how far every point of its curve lies
// from the nearest of its segments, and is not far above the largest such
// distance; a spline's thinned chain is not bounded.
TEST_F(ElementDiscretisationTest, SegmentSlackBoundsEveryPointOfTheCurve)
{
    const auto host = ArchSpline();
    struct Row {
        const char* name;
        std::unique_ptr<CKrvElement> element;
        bool bounded;
    };
    // Not const, since the loop moves each element into its list. The circle of radius 0.07 turns
    // 36 degrees per chord, so curve and chord lie far apart for its size.
    Row rows[] = {
        {"line", MakeLine(-3, 1, 4, 2.5), true},
        {"small circle of ten chords", MakeCircle(5, -2, 0.07), true},
        {"clockwise arc", CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(AcGePoint2d(1, 1), 3.0, 0.3, 2.0,
                                                                                   AcGeVector2d::kXAxis, true),
                                                   kKindArc),
         true},
        {"arc of seven chords", MakeArc(0, 0, 0.07, kPi / 2 - 2.3, kPi / 2 + 2.3), true},
        {"ellipse", CKrvElement::FromCurve2d(std::make_unique<AcGeEllipArc2d>(AcGePoint2d(0, 0), AcGeVector2d::kXAxis,
                                                                            AcGeVector2d::kYAxis, 2.0, 1.0),
                                             kKindEllipse),
         true},
        {"elliptical arc",
         CKrvElement::FromCurve2d(std::make_unique<AcGeEllipArc2d>(AcGePoint2d(1, 2), AcGeVector2d(0.6, 0.8),
                                                                   AcGeVector2d(-0.8, 0.6), 1.5, 0.4, 0.5, 4.0),
                                  kKindEllipse),
         true},
        {"spline", CKrvElement::FromEntity(host.get()), false},
    };
    // Passed in as the answer for an element without a known bound. The spline must give back
    // exactly this value, the others must stay below it.
    const double unknown = 1.0;
    for (Row& row : rows) {
        ElementList list;
        list.push_back(std::move(row.element));
        const CKrvElement& element = *list.front();
        std::deque<CSegmentRecord> records;
        DiscretiseElement(list.begin(), records, 0, 6, 10);
        std::vector<SegmentValue> segments;
        for (const CSegmentRecord& record : records)
            segments.emplace_back(ToGeoSegment(record), 0);
        ASSERT_FALSE(segments.empty()) << row.name;
        const double slack = SegmentSlack(element, segments, unknown);
        if (!row.bounded) {
            EXPECT_EQ(unknown, slack) << row.name;
            continue;
        }
        ASSERT_LT(slack, unknown) << row.name;
        const auto apart = [&records](const AcGePoint2d& point) {
            double nearest = 1e300;
            for (const CSegmentRecord& record : records)
                nearest = std::min(nearest, DistanceToSegment(record.m_From, record.m_To, point));
            return nearest;
        };
        const AcGeInterval interval = element.Interval();
        double farthest = 0.0;
        // Measures the gap by brute force, from 20001 points of the curve to the nearest of all
        // segments. The ends that the element itself reports are added afterwards.
        for (int i = 0; i <= 20000; ++i) {
            const double t = interval.lowerBound() + (interval.upperBound() - interval.lowerBound()) * i / 20000.0;
            farthest = std::max(farthest, apart(element.m_Curve->evalPoint(t)));
        }
        std::deque<AcGePoint2d> ends;
        element.EndPoints(ends);
        for (const AcGePoint2d& end : ends)
            farthest = std::max(farthest, apart(end));
        EXPECT_LE(farthest, slack) << row.name;
        // A slack of more than four times the measured gap fails as too loose. A line is left out
        // because its gap can be 0, which no positive slack would satisfy.
        if (element.m_Kind != kKindLine) {
            EXPECT_GE(farthest, slack / 4) << row.name;
        }
    }
}

TEST_F(ElementDiscretisationTest, NearestPointOnSplineAndOtherKinds)
{
    const auto host = ArchSpline();
    auto spline = CKrvElement::FromEntity(host.get());
    ASSERT_EQ(kKindSpline, spline->m_Kind);
    const CKrvSample& sample = spline->m_Samples[spline->m_Samples.size() / 3];
    // A query that lies on a sample must give back that sample's parameter exactly, hence the
    // comparison without tolerance.
    const CNearestPoint atSample = NearestParamOnElement(*spline, spline->SamplePointOf(sample));
    ASSERT_TRUE(atSample.m_Param.has_value());
    EXPECT_EQ(sample.m_Param, *atSample.m_Param);
    // Off the curve: the search lands between the samples, next to the
    // closest point and no farther than the nearest sample.
    const AcGePoint2d query(0.3, 1.2);
    const CNearestPoint near = NearestParamOnElement(*spline, query);
    ASSERT_TRUE(near.m_Param.has_value());
    double closest = 1e9;
    // The knots run from 0 to 1, so i / 100000 covers the whole curve. The steps are under 5e-5
    // long, and close to the nearest point the distance changes with the square of the step, so
    // the grid is fine enough for 1e-6.
    for (int i = 0; i <= 100000; ++i)
        closest = std::min(closest, spline->m_Curve->evalPoint(i / 100000.0).distanceTo(query));
    EXPECT_NEAR(closest, near.m_Point.distanceTo(query), 1e-6);
    EXPECT_NEAR(0.0, spline->m_Curve->evalPoint(*near.m_Param).distanceTo(near.m_Point), 1e-12);
    // The foot of (3, 4) on the line is (3, 0). For a line only the point comes back, so m_Param
    // has to be tested before it is read.
    const CNearestPoint onLine = NearestParamOnElement(*MakeLine(0, 0, 10, 0), AcGePoint2d(3, 4));
    EXPECT_FALSE(onLine.m_Param.has_value());
    EXPECT_NEAR(3.0, onLine.m_Point.x, 1e-12);
}

TEST_F(ElementDiscretisationTest, ProximityGroups)
{
    struct Row {
        const char* name;
        double gap;
        std::vector<std::size_t> groupSizes;
    };
    const double f = 0.01;
    const Row rows[] = {
        {"gap 0.9 x m_MainFuzz: one group", 0.9 * f, {2}},
        {"gap 1.1 x m_MainFuzz: two groups", 1.1 * f, {1, 1}},
    };
    // A gap of 0.009 is within m_MainFuzz and joins the lines, 0.011 is not. The sizes are sorted,
    // largest first, so the order of the groups does not matter.
    for (const Row& row : rows) {
        ElementList list;
        list.push_back(MakeLine(0, 0, 1, 0));
        list.push_back(MakeLine(1 + row.gap, 0, 2, 0));
        ElementGroupList groups;
        GroupBoxList boxes;
        EXPECT_EQ(100, ProcessEndPointTree(list, groups, boxes));
        std::vector<std::size_t> sizes;
        for (const ElementGroup& group : groups)
            sizes.push_back(group.size());
        std::sort(sizes.begin(), sizes.end(), std::greater<std::size_t>());
        EXPECT_EQ(row.groupSizes, sizes) << row.name;
        EXPECT_EQ(2u, list.size());
    }
}

// A group takes whatever its grown box meets, then grows by the boxes it
// took: a chain of ever larger diagonals reaches one more link per round,
// and the last link's box swallows a line that touches no other.
TEST_F(ElementDiscretisationTest, AGroupGrowsByBoxesRoundAfterRound)
{
    ElementList list;
    list.push_back(MakeLine(0, 0, 0.1, 0.1));
    list.push_back(MakeLine(0.1, 0.1, 1, 1));
    list.push_back(MakeLine(1, 1, 3, 3));
    list.push_back(MakeLine(3, 3, 7, 7));
    // Its box, 6 to 7 by 0 to 1, meets none of the diagonals' own boxes, but it lies inside the
    // joint box, 0 to 7 both ways, once the fourth diagonal is in.
    list.push_back(MakeLine(6, 0, 7, 1));
    list.push_back(MakeLine(20, 20, 21, 21));
    ElementGroupList groups;
    GroupBoxList boxes;
    ProcessEndPointTree(list, groups, boxes);
    ASSERT_EQ(2u, groups.size());
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(5u, groups.front().size());
    EXPECT_EQ(1u, groups.back().size());
    bool lonelyLineTaken = false;
    for (const ElementPos& position : groups.front())
        lonelyLineTaken = lonelyLineTaken || ((*position)->m_BoxMin.x == 6 && (*position)->m_BoxMin.y == 0);
    EXPECT_TRUE(lonelyLineTaken);
    // Compared exactly: the box handed out is that of the elements, without a margin for the
    // tolerance.
    EXPECT_EQ(0.0, boxes.front().first.x);
    EXPECT_EQ(7.0, boxes.front().second.y);
}

TEST_F(ElementDiscretisationTest, StrayPointsFormTheLastGroup)
{
    ElementList list;
    list.push_back(MakeLine(0, 0, 1, 0));
    list.push_back(MakeLine(0, 0, 0, 1));
    // On neither line, but inside the box from 0 to 1 both ways that the two span, so it joins
    // them. The two far points are 1.41 apart and still share one group.
    list.push_back(MakePoint(0.5, 0.5));
    list.push_back(MakePoint(5, 5));
    list.push_back(MakePoint(6, 6));
    ElementGroupList groups;
    GroupBoxList boxes;
    ProcessEndPointTree(list, groups, boxes);
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ(3u, groups.front().size());
    EXPECT_EQ(2u, groups.back().size());
    for (const ElementPos& position : groups.back())
        EXPECT_EQ(kKindPoint, (*position)->m_Kind);

    ElementList points;
    points.push_back(MakePoint(1, 1));
    points.push_back(MakePoint(2, 2));
    ElementGroupList pointGroups;
    // Without a curve the points still form a group, the only one. The boxes list is passed in
    // again and not read afterwards, while pointGroups is new, so its size counts this call alone.
    ProcessEndPointTree(points, pointGroups, boxes);
    ASSERT_EQ(1u, pointGroups.size());
    EXPECT_EQ(2u, pointGroups.front().size());
}

}  // namespace
