// Clean-up steps S-1 to S-7, their abort, and a clean element list from a
// set of database curves.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CSettingsData.h"
#include "core/KrvException.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CToleranceSetup.h"
#include "engine/elements/ElementCleanup.h"
#include "engine/elements/ElementDiscretisation.h"
#include "engine/elements/ElementSplit.h"
#include "engine/elements/EngineRunGuard.h"
#include "engine/elements/FuzzValues.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPoint.h"
#include "host/database/AcDbSpline.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeKnotVector.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

class ElementCleanupTest : public EngineTest {
};

std::unique_ptr<CKrvElement> MakeEllipse(double a, double b, double start, double end, AcGeVector2d major = {1, 0})
{
    major.normalize();
    const AcGeVector2d minor(-major.y, major.x);
    return CKrvElement::FromCurve2d(
        std::make_unique<AcGeEllipArc2d>(AcGePoint2d(0, 0), major, minor, a, b, start, end), kKindEllipse);
}

// The fixed knots fit exactly three control points: degree 2 needs 3 + 2 + 1 = 6 of them. Three
// equal knots at either end make the curve start on the first point and end on the last, while the
// middle one only pulls it.
std::unique_ptr<CKrvElement> MakeNurbs(const std::vector<AcGePoint2d>& points)
{
    AcGePoint2dArray controls;
    for (const AcGePoint2d& p : points)
        controls.append(p);
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    return CKrvElement::FromCurve2d(std::make_unique<AcGeNurbCurve2d>(2, AcGeKnotVector(knots), controls), kKindSpline);
}

TEST_F(ElementCleanupTest, CollapsePointsByKind)
{
    // m_MainFuzz 0.01, m_SubFuzz 0.001, m_ElementalFuzz 1e-5.
    struct Row {
        const char* name;
        std::unique_ptr<CKrvElement> element;
        std::size_t points;
    };
    // A plain array, because each row owns its element through a unique_ptr and a std::vector
    // filled from a braced list would have to copy the rows. The third arc is 0.018 long with
    // radius 0.003, so neither m_SubFuzz case applies, but its midpoint is 2 x 0.003 x sin(1.5) =
    // 0.006 from its start, under m_MainFuzz.
    Row rows[] = {
        {"arc no longer than m_SubFuzz", MakeArc(0, 0, 1, 0, 0.0009), 1},
        {"arc of radius m_SubFuzz", MakeArc(0, 0, 0.001, 0, 3), 1},
        {"arc whose midpoint is near its start", MakeArc(0, 0, 0.003, 0, 6), 3},
        {"long arc", MakeArc(0, 0, 1, 0, 1), 0},
        {"circle of radius 0.5 x m_MainFuzz: quarter points", MakeCircle(0, 0, 0.005), 4},
        {"circle of radius 0.8 x m_MainFuzz stays", MakeCircle(0, 0, 0.008), 0},
        {"circle of radius m_ElementalFuzz: its centre", MakeCircle(0, 0, 1e-5), 1},
        {"point renews itself", MakePoint(1, 2), 1},
        {"line no longer than m_ElementalFuzz", MakeLine(0, 0, 1e-5, 0), 1},
        {"line of 0.8 x m_MainFuzz", MakeLine(0, 0, 0.008, 0), 3},
        {"line of 1.5 x m_MainFuzz stays", MakeLine(0, 0, 0.015, 0), 0},
        {"closed ellipse of length 4 x m_MainFuzz", MakeEllipse(0.04 / (2 * kPi), 0.04 / (2 * kPi), 0, 2 * kPi), 8},
    };
    for (Row& row : rows) {
        std::vector<AcGePoint2d> points;
        // The status is 100 also where no point comes out, so only the number of points tells
        // whether an element collapses.
        EXPECT_EQ(100, row.element->CollapsePoints(points));
        EXPECT_EQ(row.points, points.size()) << row.name;
    }
}

TEST_F(ElementCleanupTest, ElementsWithoutGeometryNeverBecomeOriginPoints)
{
    AcDbSpline empty;
    ElementList list;
    list.push_back(CKrvElement::FromEntity(&empty));
    list.push_back(std::make_unique<CKrvElement>());
    list.back()->m_Kind = kKindSpline;
    list.back()->m_ElementNo = 99;
    list.push_back(MakeLine(0, 0, 1, 0));
    std::vector<AcGePoint2d> points;
    list.back()->CollapsePoints(points);
    EXPECT_TRUE(points.empty());
    SimplifyElementList(list);
    EXPECT_EQ((Lines{"line (0,0)-(1,0)"}), DescribeAll(list));
}

TEST_F(ElementCleanupTest, CollapseAppendsNewPointElementsAtTheEnd)
{
    ElementList list;
    list.push_back(MakeCircle(5, 5, 0.005));
    list.push_back(MakeLine(0, 0, 1, 0));
    list.push_back(MakePoint(3, 3));
    const std::int32_t oldPoint = list.back()->m_ElementNo;
    // Four quarter points for the circle and one for the point that renews itself make 5; with the
    // untouched line the list holds 6. The line comes to the front because the circle before it is
    // erased.
    EXPECT_EQ(5, CollapseTinyElements(list));
    ASSERT_EQ(6u, list.size());
    EXPECT_EQ(kKindLine, list.front()->m_Kind);
    for (auto it = std::next(list.begin()); it != list.end(); ++it) {
        EXPECT_EQ(kKindPoint, (*it)->m_Kind);
        EXPECT_GT((*it)->m_ElementNo, oldPoint);
    }
}

// Lays the points on the x axis in the order given, which is the order of the scan, so the order
// of the arguments is part of each case.
Lines AfterCoincidentScan(const std::vector<double>& xs)
{
    ElementList list;
    for (double x : xs)
        list.push_back(MakePoint(x, 0));
    RemoveCoincidentPoints(list);
    Lines left;
    for (const auto& element : list)
        left.push_back(Describe(*element));
    return left;
}

TEST_F(ElementCleanupTest, CoincidentPointsDependOnScanOrder)
{
    // Neighbours are 2e-5 apart and the outer two 4e-5; coincidence reaches the first distance but
    // not the second. Scanned as 1, 1.00002, 1.00004, the first marks the second, which then marks
    // nothing, so the third stays. With 1.00002 in front, both others lie within its reach.
    const double e = 1e-5;
    // The first unmarked entry of a cluster survives, and a marked one marks
    // nothing: P2 between P1 and P3 removes both only when it comes first.
    EXPECT_EQ((Lines{"point (1,0)", "point (1.00004,0)"}), AfterCoincidentScan({1, 1 + 2 * e, 1 + 4 * e}));
    EXPECT_EQ((Lines{"point (1.00002,0)"}), AfterCoincidentScan({1 + 2 * e, 1, 1 + 4 * e}));

    // The point lies on the end of the line and on the centre of the circle, and goes although it
    // is first in the list. The expected lines are in alphabetical order, not in list order.
    ElementList list;
    list.push_back(MakePoint(1, 0));
    list.push_back(MakeLine(0, 0, 1, 0));
    list.push_back(MakeCircle(1, 0, 1));
    RemoveCoincidentPoints(list);
    EXPECT_EQ((Lines{"circle c(1,0) r1", "line (0,0)-(1,0)"}), DescribeAll(list));
}

TEST_F(ElementCleanupTest, NearlyStraightArcBecomesALineInPlace)
{
    ElementList list;
    list.push_back(MakeLine(5, 5, 6, 6));
    // With radius 1000 and a span of 0.002 radians the arc is 2 long but bulges only 1000 x (1 -
    // cos 0.001) = 0.0005 from its chord. The unit arc after it bulges by 0.12 and has to stay an
    // arc.
    list.push_back(MakeArc(0, 1000, 1000, -kPi / 2 - 0.001, -kPi / 2 + 0.001));
    list.push_back(MakeArc(0, 0, 1, 0, 1));
    FlattenNearlyStraightArcs(list);
    auto second = std::next(list.begin());
    EXPECT_EQ(kKindLine, (*second)->m_Kind);
    EXPECT_NEAR(2.0, (*second)->m_Length, 1e-6);
    EXPECT_EQ(kKindArc, list.back()->m_Kind);
}

TEST_F(ElementCleanupTest, ArcsSplitAtTheLeftmostPointOfTheirCircle)
{
    ElementList list;
    // The leftmost point of the circle is (-1, 0), at angle pi. The first arc has it in the middle
    // and becomes two; the second does not reach it; the third ends on it, which does not count as
    // inside. Three arcs thus make four.
    list.push_back(MakeArc(0, 0, 1, kPi / 2, 3 * kPi / 2));
    list.push_back(MakeArc(0, 0, 1, -kPi / 2, kPi / 2));
    list.push_back(MakeArc(0, 0, 1, 0, kPi));
    SplitElementsAtLeftmost(list);
    EXPECT_EQ((Lines{"arc (-1,0)-(0,-1)", "arc (0,-1)-(0,1)", "arc (0,1)-(-1,0)", "arc (1,0)-(-1,0)"}),
              DescribeAll(list));
    // The pieces come last.
    EXPECT_EQ("arc (-1,0)-(0,-1)", Describe(*list.back()));
}

// The loop tracer relies on this: after S-6 no element has its leftmost
// point strictly inside it.
TEST_F(ElementCleanupTest, NoElementHasItsLeftmostPointInsideAfterS6)
{
    ElementList list;
    list.push_back(MakeEllipse(4, 2, kPi / 2, 3 * kPi / 2));
    list.push_back(MakeEllipse(4, 1, 1.0, 4.5, AcGeVector2d(1, 1)));
    list.push_back(MakeNurbs({{2, 0}, {-1, 1}, {2, 3}}));
    list.push_back(MakeNurbs({{0, 0}, {-3, 1}, {1, 2}}));
    list.push_back(MakeArc(0, 0, 1, 2, 5));
    SplitElementsAtLeftmost(list);
    // Each of the five turns back in x once within its range, so each splits once. For the second
    // spline x = 7t^2 - 6t, which is smallest at t = 3/7 with x = -9/7, left of both ends.
    EXPECT_EQ(10u, list.size());
    for (const auto& element : list) {
        const AcGeInterval interval = element->Interval();
        const double lower = interval.lowerBound();
        const double upper = interval.upperBound();
        // An element passes when no inner sample lies further left than its leftmost end. The 1e-9
        // allows for rounding in the split parameter, which hardly changes x where the curve turns
        // back.
        const double endX = std::min(element->m_Curve->evalPoint(lower).x, element->m_Curve->evalPoint(upper).x);
        double leftmost = endX;
        for (int i = 1; i < 2000; ++i)
            leftmost = std::min(leftmost, element->m_Curve->evalPoint(lower + (upper - lower) * i / 2000.0).x);
        EXPECT_GE(leftmost, endX - 1e-9) << Describe(*element);
    }
}

// A list with crossings, T-junctions, tiny and invalid elements and points:
// every step below has work to do on it.
ElementList BusyList()
{
    // The abort test needs each step to poll at least twelve times on this list. If it is cut down
    // too far, a step ends before the chosen poll and no abort is seen.
    ElementList list;
    for (int i = 0; i < 4; ++i) {
        list.push_back(MakeLine(0, i, 3, i));
        list.push_back(MakeLine(i, 0, i, 3));
    }
    list.push_back(MakeCircle(1.5, 1.5, 1.0));
    list.push_back(MakeArc(1.5, 1.5, 1.4, 2.0, 4.5));
    list.push_back(MakeEllipse(1.0, 0.5, 1.0, 5.0));
    list.push_back(MakeNurbs({{0.2, 0.1}, {-1, 1.5}, {0.3, 2.9}}));
    list.push_back(MakePoint(1.5, 0.004));
    list.push_back(MakePoint(1, 1));
    list.push_back(MakeLine(5, 5, 5.001, 5));
    list.push_back(CKrvElement::FromPoint(AcGePoint2d(std::nan(""), 0)));
    return list;
}

TEST_F(ElementCleanupTest, AbortAtAnyPollEndsTheStepWithoutLeaks)
{
    struct Step {
        const char* name;
        std::function<void(ElementList&)> run;
    };
    const Step steps[] = {
        {"S-1", [](ElementList& l) { RemoveInvalidElements(l); }},
        {"S-3", [](ElementList& l) { CollapseTinyElements(l); }},
        {"S-4", [](ElementList& l) { RemoveCoincidentPoints(l); }},
        {"S-5 flatten", [](ElementList& l) { FlattenNearlyStraightArcs(l); }},
        {"S-5 split", [](ElementList& l) { SplitAtIntersections(l); }},
        {"S-6", [](ElementList& l) { SplitElementsAtLeftmost(l); }},
        {"all of S-1 to S-7", [](ElementList& l) { SimplifyElementList(l); }},
        {"groups", [](ElementList& l) {
             ElementGroupList groups;
             GroupBoxList boxes;
             ProcessEndPointTree(l, groups, boxes);
         }},
    };
    for (const Step& step : steps) {
        for (int at : {1, 2, 5, 12}) {
            ElementList list = BusyList();
            int polls = 0;
            SetAbortPollHook([&polls, at] {
                if (++polls == at)
                    RequestAbort(true);
            });
            bool aborted = false;
            try {
                step.run(list);
            } catch (const krv_exception& e) {
                aborted = IsAbort(e);
            }
            EXPECT_TRUE(aborted) << step.name << " at poll " << at;
            // The count and the request are both put back so that the second run also ends on the
            // chosen poll. If the count went on from where it stands, it would already be past
            // that poll and the hook would not ask again.
            polls = 0;
            RequestAbort(false);
            // The same abort seen through the guard, which has to turn the exception into
            // kKrvFailed; 100 comes back only if the step runs to its end. A new list is built
            // because the first run left its own half done.
            const int status = RunEngineStep([&step] {
                ElementList other = BusyList();
                step.run(other);
                return 100;
            });
            EXPECT_EQ(kKrvFailed, status) << step.name << " at poll " << at;
            RequestAbort(false);
            // The hook refers to polls, which goes out of scope with this pass, so it has to be
            // taken out here. The checks above are EXPECT because a failing ASSERT would return
            // before this line.
            SetAbortPollHook(nullptr);
        }
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(ElementCleanupTest, CleanElementListFromDatabaseCurves)
{
    AcDbLine bottom(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcDbLine right(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0));
    AcDbLine top(AcGePoint3d(10, 10, 0), AcGePoint3d(0, 10, 0));
    AcDbLine left(AcGePoint3d(0, 10, 0), AcGePoint3d(0, 0, 0));
    AcDbLine diagonal(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));
    AcDbLine stem(AcGePoint3d(5, 10.002, 0), AcGePoint3d(5, 15, 0));
    AcDbCircle circle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2.0);
    // Both ends, (10, 8) and (10, 2), lie on the right line, and the leftmost point (7, 5) is also
    // where the arc touches the circle about (5, 5). A tangency and an S-6 split thus fall on one
    // point.
    AcDbArc arc(AcGePoint3d(10, 5, 0), 3.0, kPi / 2, 3 * kPi / 2);
    AcDbEllipse ellipse(AcGePoint3d(3, 7, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, 0.5, 5.0);
    AcDbPoint onLine(AcGePoint3d(2, 0.001, 0));
    AcDbPoint stray(AcGePoint3d(20, 20, 0));
    AcDbPoint broken(AcGePoint3d(std::nan(""), 0, 0));
    const std::vector<const AcDbEntity*> curves = {&bottom, &right, &top, &left, &diagonal, &stem,
                                                   &circle, &arc, &ellipse, &onLine, &stray, &broken};
    CSettingsData settings;
    const CToleranceSetup setup(curves, settings);
    ASSERT_EQ(100, setup.Status());

    ElementList elements;
    for (const AcDbEntity* entity : curves)
        elements.push_back(CKrvElement::FromEntity(entity));
    ElementGroupList groups;
    GroupBoxList boxes;
    ProcessEndPointTree(elements, groups, boxes);
    // The drawing, and the stray point on its own.
    ASSERT_EQ(2u, groups.size());
    ElementList clean;
    for (ElementGroup& group : groups) {
        ElementList one;
        // Splicing moves the list node and keeps its iterator valid, so the positions still held
        // by the group remain usable while elements is being emptied.
        for (ElementPos position : group)
            one.splice(one.end(), elements, position);
        EXPECT_EQ(100, SimplifyElementList(one));
        clean.splice(clean.end(), one);
    }
    // Every element went to a group, the broken point too (S-1 dropped it).
    EXPECT_TRUE(elements.empty());

    int points = 0;
    for (auto a = clean.begin(); a != clean.end(); ++a) {
        const CKrvElement& first = **a;
        EXPECT_EQ(0, first.m_Invalid);
        if (first.m_Kind == kKindPoint) {
            ++points;
            continue;
        }
        for (auto b = std::next(a); b != clean.end(); ++b) {
            const CKrvElement& second = **b;
            if (second.m_Kind == kKindPoint)
                continue;
            std::list<double> onFirst;
            std::list<double> onSecond;
            if (!first.IntersectionParams(second, onFirst, onSecond))
                continue;
            // The two lists run in step: values at the same place belong to the same meeting, and
            // only p is tested for the end, so the lengths must agree. A meeting fails the test
            // only when it is inside both curves; an end of either may touch the other.
            for (auto p = onFirst.begin(), q = onSecond.begin(); p != onFirst.end(); ++p, ++q)
                EXPECT_FALSE(first.IsParamInside(*p) && second.IsParamInside(*q))
                    << Describe(first) << " crosses " << Describe(second);
        }
    }
    // The point on the bottom line and the stray one survive as points.
    EXPECT_EQ(2, points);
    // Nine curves went in. Without the two points, more than 20 elements means at least 19 pieces,
    // so the curves really were split.
    EXPECT_GT(clean.size(), 20u);
}

}  // namespace

// An elliptical arc about a centre whose major axis is turned from the x
// axis by the given angle, counter-clockwise from that axis or clockwise.
std::unique_ptr<CKrvElement> MakeEllipseAbout(double cx, double cy, double a, double b, double start, double end,
                                              bool clockwise = false, double turn = 0.0)
{
    // Clockwise, the minor axis points the other way, so parameter t gives the point that -t gives
    // counter-clockwise. Without a turn, the range pi to 2 pi then runs over the upper half, from
    // the left end of the major axis back to the right one.
    const AcGeVector2d major(std::cos(turn), std::sin(turn));
    const AcGeVector2d minor = clockwise ? AcGeVector2d(major.y, -major.x) : AcGeVector2d(-major.y, major.x);
    return CKrvElement::FromCurve2d(
        std::make_unique<AcGeEllipArc2d>(AcGePoint2d(cx, cy), major, minor, a, b, start, end), kKindEllipse);
}

// A curve drawn again over itself, either way round, goes before the split;
// what only shares its ends (the other arc of the circle), only overlaps,
// or passes through the same few points stays.
TEST_F(ElementCleanupTest, RepeatedCurvesGoBeforeTheSplit)
{
    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        int removed;
        std::size_t left;
    };
    const double pi = 3.14159265358979323846;
    const std::vector<Case> cases = {
        {"a line drawn 50 times, half of them backwards",
         [](ElementList& l) {
             for (int k = 0; k < 25; ++k) {
                 l.push_back(MakeLine(0, 0, 3, 1));
                 l.push_back(MakeLine(3, 1, 0, 0));
             }
         },
         49, 1},
        {"an arc drawn twice and the other arc of its circle",
         [&](ElementList& l) {
             l.push_back(MakeArc(0, 0, 2, 0, pi / 2));
             l.push_back(MakeArc(0, 0, 2, 0, pi / 2));
             // The same circle and the same two end points, but the other three quarters of it;
             // comparing ends alone would take it for a repeat.
             l.push_back(MakeArc(0, 0, 2, pi / 2, 2 * pi));
         },
         1, 2},
        {"a line and one overlapping half of it",
         [](ElementList& l) {
             l.push_back(MakeLine(0, 0, 4, 0));
             l.push_back(MakeLine(2, 0, 6, 0));
         },
         0, 2},
        {"a line and an arc between the same ends",
         [&](ElementList& l) {
             l.push_back(MakeLine(2, 0, 0, 2));
             l.push_back(MakeArc(0, 0, 2, 0, pi / 2));
         },
         0, 2},
        {"a circle drawn 40 times, one a little larger and one about another centre",
         [](ElementList& l) {
             for (int k = 0; k < 40; ++k)
                 l.push_back(MakeCircle(1, 2, 3));
             // A change of 3e-5 in the radius or the centre already makes another circle, so these
             // two stay beside the one left of the 40.
             l.push_back(MakeCircle(1, 2, 3 + 3e-5));
             l.push_back(MakeCircle(1, 2 + 3e-5, 3));
         },
         39, 3},
        {"a whole ellipse drawn 30 times",
         [&](ElementList& l) {
             for (int k = 0; k < 30; ++k)
                 l.push_back(MakeEllipseAbout(0, 0, 2, 1, 0, 2 * pi));
         },
         29, 1},
        {"an elliptical arc drawn again the other way round",
         [&](ElementList& l) {
             l.push_back(MakeEllipseAbout(0, 0, 2, 1, 0, pi));
             l.push_back(MakeEllipseAbout(0, 0, 2, 1, pi, 2 * pi, true));
         },
         1, 1},
        // Both pass through (2, 0), (0, 1) and (-2, 0) at the start, middle
        // and end of their ranges, and part between.
        {"two elliptical arcs through the same ends and midpoint",
         [&](ElementList& l) {
             l.push_back(MakeEllipseAbout(0, 0, 2, 1, 0, pi));
             // Since 2 / sqrt(0.75) is 2 / cos(pi / 6), the ends come to x = 2 and -2 with y = -1
             // + 2 x 0.5 = 0, and the middle to y = -1 + 2 = 1. At x = 1.41 the first arc is at y
             // = 0.71 and this one at 0.58, so ends and midpoint do not settle it.
             l.push_back(MakeEllipseAbout(0, -1, 2 / std::sqrt(0.75), 2, pi / 6, 5 * pi / 6));
         },
         0, 2},
        {"a whole ellipse drawn again from the other end of its axis, and the other way round",
         [&](ElementList& l) {
             l.push_back(MakeEllipseAbout(1, 2, 2, 1, 0, 2 * pi));
             // An ellipse falls on itself after half a turn, so this is the first one started from
             // (-1, 2) instead of (3, 2), and one of the two goes. The third is turned by 54
             // degrees and covers other points, so it stays.
             l.push_back(MakeEllipseAbout(1, 2, 2, 1, 0, 2 * pi, false, pi));
             l.push_back(MakeEllipseAbout(1, 2, 2, 1, 0, 2 * pi, true, 0.3 * pi));
         },
         1, 2},
        {"a circle, an ellipse of ratio 1 over it and one a little larger",
         [&](ElementList& l) {
             l.push_back(MakeCircle(1, 2, 3));
             // With equal radii a turn only moves the starting point, so this ellipse repeats the
             // circle although its kind differs.
             l.push_back(MakeEllipseAbout(1, 2, 3, 3, 0, 2 * pi, false, 1.0));
             l.push_back(MakeEllipseAbout(1, 2, 3 + 3e-5, 3 + 3e-5, 0, 2 * pi));
         },
         1, 2},
        {"a whole ellipse, the same turned a quarter and one turned a little",
         [&](ElementList& l) {
             l.push_back(MakeEllipseAbout(0, 0, 2, 1, 0, 2 * pi));
             // A quarter turn swaps width and height, which gives another curve. The turn of 1e-4
             // moves the ends of the long axis by 2 x 1e-4, and that is enough to stay.
             l.push_back(MakeEllipseAbout(0, 0, 2, 1, 0, 2 * pi, false, pi / 2));
             l.push_back(MakeEllipseAbout(0, 0, 2, 1, 0, 2 * pi, false, 1e-4));
         },
         0, 3},
        {"a whole ellipse and its wider copy",
         [&](ElementList& l) {
             l.push_back(MakeEllipseAbout(0, 0, 2, 1, 0, 2 * pi));
             l.push_back(MakeEllipseAbout(0, 0, 2, 1.001, 0, 2 * pi));
         },
         0, 2},
    };
    for (const Case& c : cases) {
        ElementList list;
        c.make(list);
        EXPECT_EQ(RemoveRepeatedElements(list), c.removed) << c.name;
        EXPECT_EQ(list.size(), c.left) << c.name;
    }
}
