#include "engine/loops/HullStage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/FuzzValues.h"
#include "engine/loops/CKrvConvexHull.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class HullStageTest : public EngineTest {
protected:
    void TearDown() override
    {
        // Hulls outlive the call that builds them, so they are cleared here, before the base class
        // tears down, and none carries over into the next test.
        ClearThreadHulls();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(HullStageTest, ClosedElementsAreSetApartOnce)
{
    ElementList elements;
    elements.push_back(MakeLine(0, 0, 1, 0));
    elements.push_back(MakeCircle(5, 5, 1));
    elements.push_back(MakeCircle(5, 5, 1));
    elements.push_back(MakeCircle(5, 5, 2));
    ElementList closed;
    SeparateClosedElements(elements, closed);
    EXPECT_EQ(DescribeAll(elements), (std::vector<std::string>{"line (0,0)-(1,0)"}));
    // Separating compares nothing: both equal circles are still here, and only the next call drops
    // one.
    ASSERT_EQ(closed.size(), 3u);
    // Remembered to show below that the earlier of two equal circles is the one that stays.
    const std::int32_t first = closed.front()->m_ElementNo;
    RemoveDuplicateClosedElements(closed);
    EXPECT_EQ(DescribeAll(closed), (std::vector<std::string>{"circle c(5,5) r1", "circle c(5,5) r2"}));
    EXPECT_EQ(closed.front()->m_ElementNo, first);
}

TEST_F(HullStageTest, StageResults)
{
    const double mf = g_fuzz.m_MainFuzz;
    const double ef = g_fuzz.m_ElementalFuzz;
    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        std::vector<std::string> result;
    };
    const std::vector<Case> cases = {
        {"a line drawn twice, once backwards",
         [](ElementList& l) {
             l.push_back(MakeLine(0, 0, 1, 0));
             l.push_back(MakeLine(1, 0, 0, 0));
         },
         {"line (0,0)-(1,0)"}},
        {"a line and an arc with the same ends",
         [](ElementList& l) {
             l.push_back(MakeLine(-1, 0, 1, 0));
             // Shares both end points with the line but not its course, so neither counts as a
             // duplicate.
             l.push_back(MakeArc(0, 0, 1, 0.0, kPi));
         },
         {"arc (1,0)-(-1,0)", "line (-1,0)-(1,0)"}},
        {"lines ending half the main tolerance apart",
         [mf](ElementList& l) {
             l.push_back(MakeLine(-1, 0, 0, 0));
             // The gap is 0.5 * 0.01 = 0.005: both lines keep their ends and a third line bridges
             // them.
             l.push_back(MakeLine(0.5 * mf, 0, 1, 0));
         },
         {"line (-1,0)-(0,0)", "line (0,0)-(0.005,0)", "line (0.005,0)-(1,0)"}},
        {"lines meeting exactly",
         [](ElementList& l) {
             l.push_back(MakeLine(-1, 0, 0, 0));
             l.push_back(MakeLine(0, 0, 1, 1));
         },
         {"line (-1,0)-(0,0)", "line (0,0)-(1,1)"}},
        {"only points",
         [](ElementList& l) {
             l.push_back(MakePoint(0, 0));
             l.push_back(MakePoint(3, 3));
         },
         {}},
        {"a piece shorter than the elemental tolerance",
         [ef](ElementList& l) {
             l.push_back(MakeLine(0, 0, 1, 0));
             l.push_back(MakeLine(5, 5, 5 + 0.5 * ef, 5));
         },
         {"line (0,0)-(1,0)"}},
    };
    for (const Case& c : cases) {
        ElementList elements;
        c.make(elements);
        // Holds for the points too, where nothing is left over; only a list empty from the start
        // fails.
        EXPECT_EQ(RunHullStage(elements), kKrvDone) << c.name;
        EXPECT_EQ(DescribeAll(elements), c.result) << c.name;
    }
    ElementList empty;
    EXPECT_EQ(RunHullStage(empty), kKrvFailed);
}

// A square whose corner is left open by a gap: closed within the main
// tolerance, left open beyond it.
TEST_F(HullStageTest, GapsCloseWithinTheMainTolerance)
{
    const double mf = g_fuzz.m_MainFuzz;
    struct Case {
        double gap;
        std::size_t regions;
    };
    for (const Case& c : {Case{0.5 * mf, 1}, Case{3.0 * mf, 0}}) {
        ElementList elements;
        elements.push_back(MakeLine(c.gap, 0, 1, 0));
        elements.push_back(MakeLine(1, 0, 1, 1));
        elements.push_back(MakeLine(1, 1, 0, 1));
        elements.push_back(MakeLine(0, 1, 0, 0));
        // Must come before tracing, as it adds the bridge to the same list.
        RunHullStage(elements);
        ElementList closed;
        CTracedRegions traced;
        TraceRegions(elements, closed, traced);
        // Stops the test on a mismatch, since front() below needs a region.
        ASSERT_EQ(traced.m_Regions.size(), c.regions) << "gap " << c.gap;
        if (c.regions == 1) {
            // The bridge runs along the bottom side, so the area stays 1. Joining (0.005,0)
            // straight to (0,1) would lose 0.0025, more than the 0.0001 allowed.
            EXPECT_NEAR(traced.m_Regions.front().GetArea(), 1.0, mf * mf) << "gap " << c.gap;
        }
    }
}

// A spline of straight spans through these corners, parameter k at corner k,
// cut into one line per span, each standing for its span.
void AddPiecesOfPolylineSpline(const std::vector<AcGePoint2d>& corners, ElementList& elements)
{
    const int n = static_cast<int>(corners.size());
    std::vector<double> knots{0.0};
    for (int k = 0; k < n; ++k)
        knots.push_back(k);
    knots.push_back(n - 1);
    AcGePoint2dArray points;
    for (const AcGePoint2d& p : corners)
        points.append(p);
    const auto spline = std::make_shared<AcGeNurbCurve2d>(1, AcGeKnotVector(n + 2, knots.data()), points);
    for (int k = 0; k + 1 < n; ++k) {
        elements.push_back(MakeLine(corners[k].x, corners[k].y, corners[k + 1].x, corners[k + 1].y));
        elements.back()->m_TrueCurve.m_Curve = spline;
        elements.back()->m_TrueCurve.m_Start = k;
        elements.back()->m_TrueCurve.m_End = k + 1;
    }
}

// A spline comes into the node at the origin along the x-axis, leaves it
// and comes back, and goes on along the axis.  Where it runs out along a
// chord and back (a turn within the tolerance of its chord), the piece out
// and the piece back repeat each other and one of them goes; the pieces
// along the axis are still one passage of the curve through the node, and
// take one parameter there, so that a walk along them measures the way out
// and back.  A loop of the curve wider than the tolerance comes back
// through the node: the two passages keep their own parameters, also when
// the loop runs out along a chord and back on its way round.
TEST_F(HullStageTest, PiecesOfOneCurveAtANodeTakeOneParameterOnOnePassage)
{
    struct Case {
        const char* name;
        std::vector<AcGePoint2d> corners;
        bool onePassage;
    };
    const std::vector<Case> cases = {
        {"out along a chord and back", {{-1, 0}, {0, 0}, {0, 1}, {0, 0}, {1, 0}}, true},
        {"a loop that comes back through the node", {{-1, 0}, {0, 0}, {0.5, 1}, {-0.5, 1}, {0, 0}, {1, 0}}, false},
        {"a loop out along a chord and back on its way",
         {{-1, 0}, {0, 0}, {0.5, 1}, {0.5, 2}, {0.5, 1}, {-0.5, 1}, {0, 0}, {1, 0}},
         false},
    };
    for (const Case& c : cases) {
        ElementList elements;
        AddPiecesOfPolylineSpline(c.corners, elements);
        ASSERT_EQ(RunHullStage(elements), kKrvDone) << c.name;
        // The parameter at the node of the piece that ends at (x, 0).
        const auto paramAtNode = [&elements](double x) {
            for (const auto& element : elements) {
                const AcGeInterval range = element->Interval();
                const AcGePoint2d start = element->PointAtParam(range.lowerBound());
                const AcGePoint2d end = element->PointAtParam(range.upperBound());
                if (start.distanceTo(AcGePoint2d(x, 0)) == 0.0 && end.distanceTo(AcGePoint2d(0, 0)) == 0.0)
                    return element->m_TrueCurve.m_End;
                if (end.distanceTo(AcGePoint2d(x, 0)) == 0.0 && start.distanceTo(AcGePoint2d(0, 0)) == 0.0)
                    return element->m_TrueCurve.m_Start;
            }
            ADD_FAILURE() << "no piece from (" << x << ",0) to the node";
            return -1.0;
        };
        const double coming = paramAtNode(-1.0);
        const double going = paramAtNode(1.0);
        if (c.onePassage) {
            EXPECT_EQ(coming, going) << c.name;
        } else {
            EXPECT_EQ(coming, 1.0) << c.name;
            EXPECT_EQ(going, c.corners.size() - 2.0) << c.name;
        }
    }
}

namespace {

// A spline along the line from (-0.0576, -0.048) to (0.0864, 0.072) at even
// speed: from the parameter 0.4 at the origin to 0.5 at (0.0144, 0.012).
std::shared_ptr<const AcGeCurve2d> StraightSpline()
{
    AcGePoint2dArray controls;
    controls.append(AcGePoint2d(-0.0576, -0.048));
    controls.append(AcGePoint2d(0.0144, 0.012));
    controls.append(AcGePoint2d(0.0864, 0.072));
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    return std::make_shared<AcGeNurbCurve2d>(2, AcGeKnotVector(knots), controls);
}

// A point that a tiny piece of the curve collapsed to.
struct CollapsedPoint {
    double x;
    double y;
    std::uint32_t piece;
    double param;
    // The part of the curve the piece stood for.
    double start;
    double end;
};

// A line that stands for a part of the curve.
struct CurvePiece {
    double x1;
    double y1;
    double x2;
    double y2;
    double start;
    double end;
};

}  // namespace

// Tiny pieces cut off at a crossing whose nearest curve point lay beyond
// their own part of the curve stand for none of it: their points carry one
// parameter, and the hull of those points joins the pieces beside them only
// through the hull's other parts.  Every hull edge still stands for a part
// of the curve, and the ends at each node take one parameter, so each face
// they bound is one closed path along the curve.
TEST_F(HullStageTest, HullEdgesBetweenTinyPiecesStandForTheirPartsOfTheCurve)
{
    const std::shared_ptr<const AcGeCurve2d> curve = StraightSpline();
    struct Case {
        const char* name;
        std::vector<CollapsedPoint> points;
        std::vector<CurvePiece> pieces;
        // The hull edge that only the hull's parts place, and its part.
        CurvePiece edge;
    };
    const std::vector<Case> cases = {
        // Piece 2 runs from 0.3 to 0.4; pieces 1 and 3, beside its ends,
        // stand for nothing, and the edge between their points passes the
        // points of piece 2 by.
        {"two pieces that meet on the curve only through a third",
         {{1.000, 1.000, 1, 0.3, 0.3, 0.3},
          {1.004, 1.003, 1, 0.3, 0.3, 0.3},
          {1.000, 1.000, 2, 0.3, 0.3, 0.4},
          {1.003, 0.997, 2, 0.35, 0.3, 0.4},
          {1.006, 1.000, 2, 0.4, 0.3, 0.4},
          {1.006, 1.000, 3, 0.4, 0.4, 0.4},
          {1.002, 1.003, 3, 0.4, 0.4, 0.4}},
         {},
         {1.004, 1.003, 1.002, 1.003, 0.3, 0.4}},
        // A line of the curve runs from the origin through the hull of two
        // pieces that stand for nothing and out to the last point of one of
        // them, cutting the hull's outline from (0.006, 0.002) to (0, 0.008)
        // a third of the way along the line.
        {"a hull whose outline a piece of the curve cuts",
         {{0.000, 0.000, 1, 0.5, 0.5, 0.5},
          {0.006, 0.002, 1, 0.5, 0.5, 0.5},
          {0.0144, 0.012, 1, 0.5, 0.5, 0.5},
          {0.000, 0.000, 2, 0.5, 0.5, 0.5},
          {-0.002, 0.004, 2, 0.5, 0.5, 0.5},
          {0.000, 0.008, 2, 0.5, 0.5, 0.5}},
         {{0.0, 0.0, 0.0144, 0.012, 0.4, 0.5}},
         {0.006, 0.002, 0.0144 * 10.0 / 33.0, 0.012 * 10.0 / 33.0, 0.5, 0.4 + 1.0 / 33.0}},
    };
    // Each case on its own, so that one's failure leaves the others run.
    const auto check = [&curve](const Case& c) {
        SCOPED_TRACE(c.name);
        ElementList elements;
        // Numbers of their own for the pieces, as the collapse gives them.
        std::map<std::uint32_t, std::uint32_t> numbers;
        for (const CollapsedPoint& p : c.points) {
            elements.push_back(MakePoint(p.x, p.y));
            CKrvElement& point = *elements.back();
            point.m_TrueCurve.m_Curve = curve;
            point.m_TrueCurve.m_Start = p.param;
            point.m_TrueCurve.m_End = p.param;
            point.m_CollapsedPiece = numbers.emplace(p.piece, 0xFFFF0000u + p.piece).first->second;
            point.m_CollapsedStart = p.start;
            point.m_CollapsedEnd = p.end;
        }
        for (const CurvePiece& p : c.pieces) {
            elements.push_back(MakeLine(p.x1, p.y1, p.x2, p.y2));
            elements.back()->m_TrueCurve.m_Curve = curve;
            elements.back()->m_TrueCurve.m_Start = p.start;
            elements.back()->m_TrueCurve.m_End = p.end;
        }
        ASSERT_EQ(RunHullStage(elements), kKrvDone);
        const AcGePoint2d edgeStart(c.edge.x1, c.edge.y1);
        const AcGePoint2d edgeEnd(c.edge.x2, c.edge.y2);
        // Where the outline is cut, the curve point nearest to the cut.
        const double near = 1e-9;
        const double paramTolerance = 1e-6;
        bool edgeFound = false;
        // The parameters the ends take at each node, by node.
        std::vector<std::pair<AcGePoint2d, double>> ends;
        for (const auto& element : elements) {
            ASSERT_EQ(element->m_Kind, kKindLine) << Describe(*element);
            const CTrueCurve& standsFor = element->m_TrueCurve;
            ASSERT_TRUE(standsFor.IsSet()) << Describe(*element);
            ASSERT_EQ(standsFor.m_Curve, curve) << Describe(*element);
            const AcGeInterval range = element->Interval();
            const AcGePoint2d a = element->PointAtParam(range.lowerBound());
            const AcGePoint2d b = element->PointAtParam(range.upperBound());
            ends.emplace_back(a, standsFor.m_Start);
            ends.emplace_back(b, standsFor.m_End);
            for (const bool reversed : {false, true}) {
                const AcGePoint2d& from = reversed ? b : a;
                const AcGePoint2d& to = reversed ? a : b;
                if (from.distanceTo(edgeStart) <= near && to.distanceTo(edgeEnd) <= near) {
                    edgeFound = true;
                    EXPECT_NEAR(reversed ? standsFor.m_End : standsFor.m_Start, c.edge.start, paramTolerance);
                    EXPECT_NEAR(reversed ? standsFor.m_Start : standsFor.m_End, c.edge.end, paramTolerance);
                }
            }
        }
        EXPECT_TRUE(edgeFound);
        for (const auto& end : ends) {
            for (const auto& other : ends) {
                if (end.first.distanceTo(other.first) <= g_fuzz.m_ElementalFuzz) {
                    EXPECT_EQ(end.second, other.second) << "(" << end.first.x << "," << end.first.y << ")";
                }
            }
        }
    };
    for (const Case& c : cases)
        check(c);
}
