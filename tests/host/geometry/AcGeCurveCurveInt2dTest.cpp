#include "host/geometry/AcGeCurveCurveInt2d.h"

#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeLineSeg2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeParam.h"
#include "tests/host/geometry/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using AcGeParam::kPi;
using AcGeParam::kTwoPi;
using geotest::intervalOf;
using geotest::str;

namespace
{
// Rows hold a recipe instead of a curve because they must be copyable to go from an initializer
// list into a vector, and a unique_ptr is not.
typedef std::function<std::unique_ptr<AcGeCurve2d>()> Factory;

// The lambda captures the curve by value, so it outlives the temporary passed in. Each call makes
// a fresh object of the concrete type, owned by the caller.
template <typename T>
Factory make(const T& curve)
{
    return [curve] { return std::unique_ptr<AcGeCurve2d>(new T(curve)); };
}

AcGeLineSeg2d seg(double x0, double y0, double x1, double y1)
{
    return AcGeLineSeg2d(AcGePoint2d(x0, y0), AcGePoint2d(x1, y1));
}

AcGeCircArc2d circle(double x, double y, double r)
{
    return AcGeCircArc2d(AcGePoint2d(x, y), r);
}

AcGeCircArc2d arc(double x, double y, double r, double lo, double hi)
{
    return AcGeCircArc2d(AcGePoint2d(x, y), r, lo, hi);
}

// a is the radius along x and b the one along y, even when b is larger. Clockwise flips the minor
// axis: the same points are covered, but the parameter runs the other way round.
AcGeEllipArc2d ellipse(double x, double y, double a, double b, bool clockwise = false)
{
    return AcGeEllipArc2d(AcGePoint2d(x, y), AcGeVector2d::kXAxis, clockwise ? -AcGeVector2d::kYAxis : AcGeVector2d::kYAxis,
                          a, b);
}

// Returns one side of a split at t by value. The split must succeed at t, since the chosen piece
// is dereferenced, and the downcast relies on the pieces of a spline being splines.
AcGeNurbCurve2d splitPiece(const AcGeNurbCurve2d& n, double t, bool first)
{
    AcGeCurve2d* a = nullptr;
    AcGeCurve2d* b = nullptr;
    n.getSplitCurves(t, a, b);
    // Both halves go into owners, including the one not wanted. The return value is copied from
    // the chosen half before the owners are destroyed.
    std::unique_ptr<AcGeCurve2d> pa(a);
    std::unique_ptr<AcGeCurve2d> pb(b);
    return *static_cast<AcGeNurbCurve2d*>(first ? a : b);
}

// count is exact, while expected may stay empty even when count is not zero. Such a row is still
// checked for its count and for points that lie on both curves.
struct Case
{
    std::string name;
    Factory first;
    Factory second;
    int count;
    std::vector<AcGePoint2d> expected;
    // Becomes the equalPoint tolerance of the intersection. Rows that pass 0.0 demand that plain
    // crossings are still found without any allowance.
    double tol = 1e-10;
};

// Each point lies on both curves at its parameters, inside both intervals;
// the count and the expected points are the same in either order.
void check(const Case& c)
{
    const std::unique_ptr<AcGeCurve2d> a = c.first();
    const std::unique_ptr<AcGeCurve2d> b = c.second();
    AcGeTol tol;
    tol.setEqualPoint(c.tol);
    for (bool swapped : {false, true})
    {
        const AcGeCurve2d& x = swapped ? *b : *a;
        const AcGeCurve2d& y = swapped ? *a : *b;
        const AcGeCurveCurveInt2d meet(x, y, tol);
        const std::string label = c.name + (swapped ? " (swapped)" : "");
        // Gathered before the assertions so that a wrong count prints the points that were
        // obtained.
        std::string found;
        for (int i = 0; i < meet.numIntPoints(); ++i)
            found += str(meet.intPointAt(i)) + " ";
        // A failure here leaves check and skips the rest of this row, which also keeps the loops
        // below from running on a wrong count. The calling test goes on with its next row.
        ASSERT_EQ(meet.numIntPoints(), c.count) << label << ": expected " << c.count << ", obtained " << found;
        for (int i = 0; i < meet.numIntPoints(); ++i)
        {
            double s = 0;
            double t = 0;
            meet.getIntParams(i, s, t);
            const AcGePoint2d p = meet.intPointAt(i);
            // Grows with the distance from the origin: near 1e9 neighbouring doubles are about
            // 1.2e-7 apart, so a fixed 1e-9 could not be met by the row with huge coordinates.
            const double slack = 1e-9 * (1 + p.asVector().length());
            EXPECT_LE(x.evalPoint(s).distanceTo(p), slack) << label << " point " << i;
            EXPECT_LE(y.evalPoint(t).distanceTo(p), slack) << label << " point " << i;
            // Lying on the curve is not enough, as a point past the end of a segment or outside an
            // arc's sweep also satisfies the underlying line or circle.
            EXPECT_TRUE(intervalOf(x).contains(s)) << label << " param1 " << s;
            EXPECT_TRUE(intervalOf(y).contains(t)) << label << " param2 " << t;
        }
        for (const AcGePoint2d& e : c.expected)
        {
            // Looks for each expected point in whatever order the results come. Where a row lists
            // as many distinct points as its count, finding them all leaves no room for duplicates
            // or strays.
            bool hit = false;
            for (int i = 0; i < meet.numIntPoints(); ++i)
                hit = hit || meet.intPointAt(i).distanceTo(e) <= 1e-7 * (1 + e.asVector().length());
            EXPECT_TRUE(hit) << label << ": missing " << str(e) << ", obtained " << found;
        }
    }
}
}

// Covers the borderline cases of lines, arcs and ellipses: touching ends, tangency, coincidence
// and the place where the angle wraps.
TEST(AcGeCurveCurveInt2d, LinesArcsAndCirclesInClosedForm)
{
    const double h = std::sqrt(3.0) / 2;
    const std::vector<Case> cases = {
        {"crossing lines", make(seg(0, 0, 2, 2)), make(seg(0, 2, 2, 0)), 1, {{1, 1}}},
        {"parallel lines", make(seg(0, 0, 2, 0)), make(seg(0, 1, 2, 1)), 0, {}},
        {"collinear overlap", make(seg(0, 0, 2, 0)), make(seg(1, 0, 3, 0)), 0, {}},
        {"collinear, ends touching", make(seg(0, 0, 1, 0)), make(seg(2, 0, 1, 0)), 1, {{1, 0}}},
        {"end on a line", make(seg(0, 0, 1, 0)), make(seg(1, -1, 1, 1)), 1, {{1, 0}}},
        {"lines that would cross beyond an end", make(seg(0, 0, 1, 0)), make(seg(1.1, -1, 1.1, 1)), 0, {}},
        {"line through a circle", make(seg(-2, 0.5, 2, 0.5)), make(circle(0, 0, 1)), 2, {{-h, 0.5}, {h, 0.5}}},
        {"tangent line", make(seg(-2, 1, 2, 1)), make(circle(0, 0, 1)), 1, {{0, 1}}},
        {"line within equalPoint of tangency", make(seg(-2, 1 - 0.5e-10, 2, 1 - 0.5e-10)), make(circle(0, 0, 1)), 1, {{0, 1}}},
        {"line just missing", make(seg(-2, 1 + 1e-6, 2, 1 + 1e-6)), make(circle(0, 0, 1)), 0, {}},
        {"line across an arc's seam [5.5, 7]", make(seg(0.9, -1, 0.9, 1)), make(arc(0, 0, 1, 5.5, 7.0)), 2, {}},
        {"line through a circle's seam", make(seg(0, 0, 3, 0)), make(circle(0, 0, 1)), 1, {{1, 0}}},
        {"line outside an arc's sweep", make(seg(-2, 0.5, 0, 0.5)), make(arc(0, 0, 1, -1, 1)), 0, {}},
        {"two circles", make(circle(0, 0, 1)), make(circle(1, 0, 1)), 2, {{0.5, h}, {0.5, -h}}},
        {"circles touching outside", make(circle(0, 0, 1)), make(circle(2, 0, 1)), 1, {{1, 0}}},
        {"circles touching inside", make(circle(0, 0, 2)), make(circle(1, 0, 1)), 1, {{2, 0}}},
        {"concentric circles", make(circle(0, 0, 2)), make(circle(0, 0, 1)), 0, {}},
        {"overlapping arcs of one circle", make(arc(0, 0, 1, 0, 2)), make(arc(0, 0, 1, 1, 3)), 0, {}},
        {"arcs of one circle end to end", make(arc(0, 0, 1, 0, 1)), make(arc(0, 0, 1, 1, 2)), 1, {{std::cos(1.0), std::sin(1.0)}}},
        {"arcs of one circle, both ends", make(arc(0, 0, 1, 0, kPi)), make(arc(0, 0, 1, kPi, kTwoPi)), 2, {{1, 0}, {-1, 0}}},
        {"circle and its copy", make(circle(3, 3, 2)), make(circle(3, 3, 2)), 0, {}},
        {"line and ellipse", make(seg(1, -2, 1, 2)), make(ellipse(0, 0, 2, 1)), 2, {{1, h}, {1, -h}}},
        {"line tangent to an ellipse", make(seg(2, -2, 2, 2)), make(ellipse(0, 0, 2, 1)), 1, {{2, 0}}},
        {"line and clockwise ellipse", make(seg(-3, 0.5, 3, 0.5)), make(ellipse(0, 0, 2, 1, true)), 2, {{-std::sqrt(3.0), 0.5}, {std::sqrt(3.0), 0.5}}},
        {"tolerance 0", make(seg(0, 0, 2, 2)), make(seg(0, 2, 2, 0)), 1, {{1, 1}}, 0.0},
        {"huge coordinates", make(seg(1e9, 1e9, 1e9 + 2, 1e9 + 2)), make(seg(1e9, 1e9 + 2, 1e9 + 2, 1e9)), 1, {{1e9 + 1, 1e9 + 1}}},
    };
    for (const Case& c : cases)
        check(c);
}

// Pairs with splines, and ellipses against circles or other ellipses. Rows without expected points
// rely on the count and on the checks against both curves.
TEST(AcGeCurveCurveInt2d, NumericPairs)
{
    const double h = std::sqrt(3.0) / 2;
    const AcGeNurbCurve2d unit = geotest::nurbsCircle(AcGePoint2d(0, 0), 1.0);
    const AcGeNurbCurve2d cubic = geotest::openCubic();
    // Circle r 1.5 meets the 2 x 1 ellipse where x^2 = (2.25 - 1) / (1 - 1/4).
    const double x = std::sqrt(1.25 / 0.75);
    // Taken from the circle: 2.25 - 1.6667 = 0.5833. The ellipse gives the same value as 1 -
    // 1.6667 / 4, so the point is on both.
    const double y = std::sqrt(2.25 - 1.25 / 0.75);
    // An ellipse with radii 2 and 2 is a circle that touches the 2 x 1 ellipse at its two far
    // ends. The two pieces of the cubic share just the point where it was split, whereas a piece
    // against the whole cubic overlaps along its full length and so yields nothing.
    const std::vector<Case> cases = {
        {"circle and ellipse", make(circle(0, 0, 1.5)), make(ellipse(0, 0, 2, 1)), 4, {{x, y}, {-x, y}, {x, -y}, {-x, -y}}},
        {"crossed ellipses", make(ellipse(0, 0, 2, 1)), make(ellipse(0, 0, 1, 2, true)), 4, {}},
        {"ellipse inside a tangent circle", make(ellipse(0, 0, 2, 1)), make(ellipse(0, 0, 2, 2)), 2, {{2, 0}, {-2, 0}}},
        {"spline circle and line", make(unit), make(seg(-2, 0.5, 2, 0.5)), 2, {{-h, 0.5}, {h, 0.5}}},
        {"spline circle and arc", make(unit), make(circle(1, 0, 1)), 2, {{0.5, h}, {0.5, -h}}},
        {"two spline circles", make(unit), make(geotest::nurbsCircle(AcGePoint2d(1, 0), 1.0)), 2, {{0.5, h}, {0.5, -h}}},
        {"spline circle tangent to a line", make(unit), make(seg(-2, 1, 2, 1)), 1, {{0, 1}}},
        {"spline circle and ellipse", make(unit), make(ellipse(0, 0, 2, 0.5)), 4, {}},
        {"spline and its own circle", make(unit), make(circle(0, 0, 1)), 0, {}},
        {"spline and a piece of it", make(cubic), make(splitPiece(cubic, 1.2, false)), 0, {}},
        {"spline pieces end to end", make(splitPiece(cubic, 1.2, true)), make(splitPiece(cubic, 1.2, false)), 1, {{cubic.evalPoint(1.2)}}},
        {"cubic and line", make(cubic), make(seg(0, 0.5, 7, 0.5)), 3, {}},
        {"tolerance 0", make(unit), make(seg(-2, 0.5, 2, 0.5)), 2, {{-h, 0.5}, {h, 0.5}}, 0.0},
    };
    for (const Case& c : cases)
        check(c);
}

// The curve and its copy coincide throughout, which yields no points where s equals t. At the
// self-crossing the curve passes the origin at two different parameters, and that pair is an
// isolated meeting of the two curves.
TEST(AcGeCurveCurveInt2d, CurveAgainstItsCopyReportsOnlyItsSelfCrossing)
{
    const AcGeNurbCurve2d eight = geotest::figureEight();
    const Case c{"figure eight and its copy", make(eight), make(eight), 1, {{0, 0}}};
    check(c);
    const AcGeCurveCurveInt2d meet(eight, eight);
    double s = 0;
    double t = 0;
    meet.getIntParams(0, s, t);
    // Shows that the reported point pairs two different passes instead of one parameter with
    // itself. The absolute value is needed because either pass may come first.
    EXPECT_NEAR(std::fabs(s - t), 2.0, 1e-9);
}

// A sharp zigzag cubic of sixty spans, its knots over [0, 1] as a spline
// read from fit points has them, crosses itself nowhere: its copy lies on it
// everywhere.  The probe that tells lying along a curve from crossing it
// steps one percent of the interval and looks for the other curve about
// three times as far around the point, which on this spline spans several
// turns; a handful of samples over them missed the curve, and over a hundred
// of the copy's points were kept as crossings.  Against a line through the
// middle of its teeth it keeps every crossing, whichever curve comes first.
TEST(AcGeCurveCurveInt2d, ASharpZigzagCrossesItsCopyNowhereAndALineAtEveryTooth)
{
    const int spans = 60;
    AcGePoint2dArray points;
    for (int i = 0; i < spans + 3; ++i)
        points.append(AcGePoint2d(0.7 * i, i % 2 == 0 ? -10.0 : 10.0));
    AcGeKnotVector knots;
    for (int k = 0; k < spans + 7; ++k)
        knots.append(std::min(std::max(k - 3, 0), spans) / static_cast<double>(spans));
    const AcGeNurbCurve2d zigzag(3, knots, points);
    EXPECT_EQ(AcGeCurveCurveInt2d(zigzag, zigzag).numIntPoints(), 0);

    const AcGeLineSeg2d line(AcGePoint2d(-1, 0), AcGePoint2d(0.7 * spans + 3, 0));
    // The sign changes of y over a fine walk along the curve.
    int teeth = 0;
    const int steps = 200 * spans;
    for (int k = 0; k < steps; ++k)
        if ((zigzag.evalPoint(static_cast<double>(k) / steps).y < 0.0) !=
            (zigzag.evalPoint(static_cast<double>(k + 1) / steps).y < 0.0))
            ++teeth;
    EXPECT_GT(teeth, spans / 2);
    // Either way round: the zigzag's many pieces are met one by one, or
    // asked of a tree of their boxes.
    for (const bool zigzagFirst : {true, false})
    {
        const AcGeCurveCurveInt2d crossings = zigzagFirst ? AcGeCurveCurveInt2d(zigzag, line)
                                                          : AcGeCurveCurveInt2d(line, zigzag);
        EXPECT_EQ(crossings.numIntPoints(), teeth) << zigzagFirst;
        for (int i = 0; i < crossings.numIntPoints(); ++i)
            EXPECT_NEAR(crossings.intPointAt(i).y, 0.0, 1e-9) << zigzagFirst;
    }
}
// Sharp zigzags of more than a hundred spans, where the probe steps one
// span, cross their copies nowhere, near the origin and far from it turned
// by an odd angle.  A point of the zigzag met by the same point of its copy
// was kept as a crossing where the search about it sampled a sharp tooth
// too coarsely to find the probe on the copy, though the copy runs along
// the zigzag as the zigzag does; far from the origin the tolerance grows
// with the coordinates and such points are met more often.
TEST(AcGeCurveCurveInt2d, LongSharpZigzagsCrossTheirCopiesNowhere)
{
    const double turn = 0.7330382858376184;
    const struct
    {
        int spans;
        double x;
        double y;
        double angle;
    } cases[] = {
        {150, 0, 0, 0}, {300, 0, 0, turn}, {600, 0, 0, 0}, {150, 1e6, -1e6, 0}, {300, 1e7, 0, turn}, {600, 1e6, -1e6, turn},
    };
    for (const auto& c : cases)
    {
        AcGePoint2dArray points;
        for (int i = 0; i < c.spans + 3; ++i)
        {
            const double x = 0.7 * i;
            const double y = i % 2 == 0 ? -10.0 : 10.0;
            points.append(AcGePoint2d(c.x + x * std::cos(c.angle) - y * std::sin(c.angle),
                                      c.y + x * std::sin(c.angle) + y * std::cos(c.angle)));
        }
        AcGeKnotVector knots;
        for (int k = 0; k < c.spans + 7; ++k)
            knots.append(std::min(std::max(k - 3, 0), c.spans) / static_cast<double>(c.spans));
        const AcGeNurbCurve2d zigzag(3, knots, points);
        EXPECT_EQ(AcGeCurveCurveInt2d(zigzag, zigzag).numIntPoints(), 0)
            << c.spans << " spans at (" << c.x << ", " << c.y << ") turned by " << c.angle;
    }
}
