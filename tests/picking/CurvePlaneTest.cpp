/*
 * Checks how planes are found for curves and how curves are sorted by plane and moved between
 * planes. It goes from the plane of one curve to that of a list, then to splitting a list into
 * groups of coplanar curves, and last to turning normals and carrying curves to the XY plane and
 * back. The fixture owns the curves, because the lists hold bare pointers and the grouping moves
 * entries between lists. Results are compared within g_inputTol or a small fixed distance, and
 * expected warnings are read from m_Warnings.
 */
#include "picking/CurvePlane.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/Globals.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPoint.h"
#include "host/database/AcDbPolyline.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class CurvePlaneTest : public PickingTest {
protected:
    // Keeps the curves of a test alive; lists only point to them.
    AcDbEntity* Own(AcDbEntity* entity)
    {
        m_Owned.emplace_back(entity);
        return entity;
    }
    AcDbEntity* Line(const AcGePoint3d& a, const AcGePoint3d& b) { return Own(new AcDbLine(a, b)); }

    // Frees the curves when the fixture goes, whichever list they ended up in.
    std::vector<std::unique_ptr<AcDbEntity>> m_Owned;
};

// Coplanarity is not enough here: a plane with the opposite normal holds the same points, so the
// direction is compared as well.
bool SamePlane(const AcGePlane& a, const AcGePlane& b)
{
    return a.isCoplanarTo(b, g_inputTol) && a.normal().isCodirectionalTo(b.normal(), g_inputTol);
}

bool Near(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return a.distanceTo(b) < 1e-9;
}

}

TEST_F(CurvePlaneTest, PlaneOfOneCurve)
{
    auto* polyline = new AcDbPolyline(0);
    polyline->addVertexAt(0, AcGePoint2d(5, 5));
    polyline->addVertexAt(1, AcGePoint2d(8, 5));
    polyline->setNormal(AcGeVector3d(0, -1, 0));
    // The elevation is measured along the normal: 2 along (0,-1,0) puts the plane through
    // (0,-2,0), as the table expects.
    polyline->setElevation(2.0);
    struct Case {
        const char* name;
        AcDbEntity* curve;
        AcGePlane plane;
    };
    // The sloping line runs along (1,0,1). Its expected normal (-1,0,1) is that direction crossed
    // with (0,1,0), so the plane holds the line and the horizontal direction across it. The
    // zero-length line and the point fix no plane and give the default one, even with the point at
    // z = 7.
    const Case cases[] = {
        {"zero-length line", Line(AcGePoint3d(3, 4, 5), AcGePoint3d(3, 4, 5)), AcGePlane()},
        {"line in the XY plane", Line(AcGePoint3d(0, 0, 2), AcGePoint3d(1, 1, 2)),
         AcGePlane(AcGePoint3d(0, 0, 2), AcGeVector3d::kZAxis)},
        {"sloping line: the plane holds the line and is upright", Line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 1)),
         AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(-1, 0, 1))},
        {"vertical line", Line(AcGePoint3d(1, 2, 0), AcGePoint3d(1, 2, 5)),
         AcGePlane(AcGePoint3d(1, 2, 0), AcGeVector3d::kXAxis)},
        {"circle", Own(new AcDbCircle(AcGePoint3d(1, 1, 1), AcGeVector3d(0, 0, -1), 2.0)),
         AcGePlane(AcGePoint3d(0, 0, 1), AcGeVector3d(0, 0, -1))},
        {"arc", Own(new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), 1.0, 0.0, 1.0)), AcGePlane::kYZPlane},
        {"ellipse", Own(new AcDbEllipse(AcGePoint3d(0, 3, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(2, 0, 0), 0.5)),
         AcGePlane(AcGePoint3d(0, 3, 0), AcGeVector3d(0, 1, 0))},
        {"polyline with elevation", Own(polyline), AcGePlane(AcGePoint3d(0, -2, 0), AcGeVector3d(0, -1, 0))},
        {"point", Own(new AcDbPoint(AcGePoint3d(0, 0, 7))), AcGePlane()},
    };
    for (const Case& c : cases) {
        // Starts as a plane that no row expects, so a call that returned 100 without writing its
        // result would fail.
        AcGePlane plane(AcGePoint3d(9, 9, 9), AcGeVector3d::kXAxis);
        EXPECT_EQ(GetCurvePlane(c.curve, plane), 100) << c.name;
        EXPECT_TRUE(SamePlane(plane, c.plane))
            << c.name << ": expected normal " << Describe(AcGePoint3d::kOrigin + c.plane.normal()) << " through "
            << Describe(c.plane.pointOnPlane()) << ", obtained " << Describe(AcGePoint3d::kOrigin + plane.normal())
            << " through " << Describe(plane.pointOnPlane());
    }
    // The checks from here on pick rows by position, so a row put in above the point would shift
    // them.
    const AcDbEntity* sloping = cases[2].curve;
    EXPECT_TRUE(IsPlanarCurve(sloping));
    EXPECT_EQ(GetCurveLength(cases[0].curve), 0.0);
    EXPECT_NEAR(GetCurveLength(sloping), std::sqrt(2.0), 1e-12);
    EXPECT_EQ(GetCurveLength(cases[8].curve), 0.0);
    EXPECT_TRUE(m_Warnings.empty());
}

TEST_F(CurvePlaneTest, ListPlane)
{
    struct Case {
        const char* name;
        CurveList curves;
        int result;
        AcGePlane plane;
    };
    const double z = 3.0;
    // In these rows 1000 goes with lines that all lie on one straight line, which leaves the plane
    // free to turn about it; the plane of a single line is then used. 100 goes with a plane fixed
    // by the curves, and with the empty list. The skew second line shares no plane with the first
    // and is passed over, so the third line settles the plane y = 0. A circle at the front fixes
    // the plane at once, whatever follows.
    const Case cases[] = {
        {"empty list", {}, 100, AcGePlane()},
        {"single line", {Line(AcGePoint3d(0, 0, z), AcGePoint3d(1, 0, z))}, 1000,
         AcGePlane(AcGePoint3d(0, 0, z), AcGeVector3d::kZAxis)},
        {"two parallel lines",
         {Line(AcGePoint3d(0, 0, z), AcGePoint3d(1, 0, z)), Line(AcGePoint3d(0, 1, z), AcGePoint3d(1, 1, z))}, 100,
         AcGePlane(AcGePoint3d(0, 0, z), AcGeVector3d(0, 0, -1))},
        {"two colinear lines",
         {Line(AcGePoint3d(0, 0, z), AcGePoint3d(1, 0, z)), Line(AcGePoint3d(2, 0, z), AcGePoint3d(3, 0, z))}, 1000,
         AcGePlane(AcGePoint3d(0, 0, z), AcGeVector3d::kZAxis)},
        {"skew second line, then a line of a vertical plane",
         {Line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), Line(AcGePoint3d(0, 1, 0), AcGePoint3d(0, 1, 1)),
          Line(AcGePoint3d(0, 0, 2), AcGePoint3d(1, 0, 2))},
         100, AcGePlane::kZXPlane},
        {"circle first",
         {Own(new AcDbCircle(AcGePoint3d(0, 0, z), AcGeVector3d::kZAxis, 1.0)),
          Line(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 1))},
         100, AcGePlane(AcGePoint3d(0, 0, z), AcGeVector3d::kZAxis)},
    };
    for (const Case& c : cases) {
        AcGePlane plane(AcGePoint3d(9, 9, 9), AcGeVector3d::kXAxis);
        EXPECT_EQ(GetListPlane(c.curves, plane, g_inputTol), c.result) << c.name;
        // The sense of the normal is not compared separately here, unlike in SamePlane.
        EXPECT_TRUE(plane.isCoplanarTo(c.plane, g_inputTol))
            << c.name << ": obtained normal " << Describe(AcGePoint3d::kOrigin + plane.normal()) << " through "
            << Describe(plane.pointOnPlane());
    }
}

TEST_F(CurvePlaneTest, TwoParallelPlanesOfThreeCurvesGiveTwoGroups)
{
    CurveList source;
    for (double z : {0.0, 5.0}) {
        source.push_back(Line(AcGePoint3d(0, 0, z), AcGePoint3d(4, 0, z)));
        source.push_back(Own(new AcDbArc(AcGePoint3d(2, 0, z), 2.0, 0.0, kPi)));
        source.push_back(Own(new AcDbCircle(AcGePoint3d(2, 1, z), AcGeVector3d::kZAxis, 0.5)));
    }
    // Arcs and circles first in the list, so that the plane is taken from
    // one curve and its group gathered from the whole list.
    source.splice(source.end(), source, source.begin());
    // The list now runs arc and circle at 0, arc and circle at 5, line at 0, line at 5, so neither
    // group stands together.
    source.splice(source.end(), source, std::next(source.begin(), 2));

    // The target starts with a curve that belongs to no group; the size of 3 after the first call
    // shows that old contents are dropped and not added to.
    CurveList target{Line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1))};
    AcGePlane plane;
    // 100 reports a group taken out of source into target, 700 that nothing was left to take. The
    // taken curves leave source, so repeated calls work through the list.
    ASSERT_EQ(TakeNextPlaneGroup(source, target, plane, g_inputTol), 100);
    EXPECT_EQ(target.size(), 3u);
    for (AcDbEntity* curve : target)
        EXPECT_TRUE(IsCurveOnPlane(curve, AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis)));
    ASSERT_EQ(TakeNextPlaneGroup(source, target, plane, g_inputTol), 100);
    EXPECT_EQ(target.size(), 3u);
    EXPECT_TRUE(plane.isCoplanarTo(AcGePlane(AcGePoint3d(0, 0, 5), AcGeVector3d::kZAxis), g_inputTol));
    EXPECT_TRUE(source.empty());
    EXPECT_EQ(TakeNextPlaneGroup(source, target, plane, g_inputTol), 700);
    EXPECT_TRUE(target.empty());
}

TEST_F(CurvePlaneTest, EveryCallTakesACurveSoThatTheGroupsEnd)
{
    // The null entry has to go without forming a group. The lines at z = 0 and z = 1 are parallel
    // and so share the upright plane y = 0.
    CurveList source{nullptr, Line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                     Line(AcGePoint3d(0, 0, 1), AcGePoint3d(1, 0, 1)), Own(new AcDbPoint(AcGePoint3d(0, 0, 0)))};
    CurveList target;
    AcGePlane plane;
    std::vector<std::size_t> groups;
    // The limit of ten ends the loop even if a call kept returning 100 without shortening the
    // list.
    while (TakeNextPlaneGroup(source, target, plane, g_inputTol) == 100 && groups.size() < 10)
        groups.push_back(target.size());
    // The two lines share a plane; the point lies on no plane it could be
    // measured in and still has to leave.
    EXPECT_EQ(groups, (std::vector<std::size_t>{2, 1}));
    EXPECT_EQ(m_Warnings, std::vector<std::wstring>{L"PointerObject error #1101-1"});
}

TEST_F(CurvePlaneTest, AlignedNormalKeepsTheGeometry)
{
    AcDbArc arc(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 0, -1), 3.0, 0.5, 1.5);
    const std::vector<AcGePoint3d> before = CurvePoints(&arc);
    EXPECT_EQ(AlignCurveNormal(&arc, AcGeVector3d::kZAxis), 100);
    EXPECT_TRUE(arc.normal().isCodirectionalTo(AcGeVector3d::kZAxis));
    // Under normal -Z the arc's own X axis points along world -X, so an angle a becomes pi - a
    // when seen from +Z. The sense of rotation turns too, which swaps the ends: 0.5 to 1.5 becomes
    // about 1.642 to 2.642, starting at the old end point.
    EXPECT_NEAR(arc.startAngle(), 3 * kPi - 1.5 - 2 * kPi, 1e-12);
    EXPECT_NEAR(arc.endAngle(), 3 * kPi - 0.5 - 2 * kPi, 1e-12);
    const std::vector<AcGePoint3d> after = CurvePoints(&arc);
    // Start and end have changed places while the middle point stays, so the arc covers the same
    // points in the other direction.
    EXPECT_TRUE(Near(before[0], after[2])) << Describe(before[0]) << " " << Describe(after[2]);
    EXPECT_TRUE(Near(before[1], after[1])) << Describe(before[1]) << " " << Describe(after[1]);
    EXPECT_TRUE(Near(before[2], after[0])) << Describe(before[2]) << " " << Describe(after[0]);

    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0);
    AlignCurveNormal(&circle, AcGeVector3d::kZAxis);
    EXPECT_TRUE(circle.normal().isCodirectionalTo(AcGeVector3d::kZAxis));
    AcDbEllipse ellipse(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), AcGeVector3d(2, 0, 0), 0.5);
    AlignCurveNormal(&ellipse, AcGeVector3d::kZAxis);
    EXPECT_TRUE(ellipse.normal().isCodirectionalTo(AcGeVector3d(0, 0, -1))) << "ellipses are left as they are";
}

TEST_F(CurvePlaneTest, CurvesGoToTheXYPlaneAndBack)
{
    const AcGePlane tilted(AcGePoint3d(1, 2, 3), AcGeVector3d(1, 1, 1));
    AcGePoint3d origin;
    AcGeVector3d u;
    AcGeVector3d v;
    // The curves are laid out in the plane's own axes, so their place after the move is known: the
    // line from the origin along v must end at (0,4,0).
    tilted.getCoordSystem(origin, u, v);
    AcDbEntity* circle = Own(new AcDbCircle(origin + u * 2.0, tilted.normal(), 1.5));
    AcDbEntity* line = Line(origin, origin + v * 4.0);
    const std::vector<AcGePoint3d> circleBefore = CurvePoints(circle);
    const std::vector<AcGePoint3d> lineBefore = CurvePoints(line);

    // The null in the middle costs a warning, but the line behind it must still be moved.
    EXPECT_EQ(TransformCurvesToXY({circle, nullptr, line}, tilted), 100);
    EXPECT_EQ(m_Warnings, std::vector<std::wstring>{L"Error 402-50"});
    for (const AcGePoint3d& p : CurvePoints(circle))
        EXPECT_NEAR(p.z, 0.0, 1e-9) << Describe(p);
    EXPECT_TRUE(Near(CurvePoints(line)[0], AcGePoint3d::kOrigin));
    EXPECT_TRUE(Near(CurvePoints(line)[2], AcGePoint3d(0, 4, 0)));

    // The way back reads its target from the global work plane, which is set just for these two
    // calls and then returned to the default plane.
    g_workPlane = tilted;
    TransformEntityToWorkPlane(circle);
    TransformEntityToWorkPlane(line);
    g_workPlane = AcGePlane();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(CurvePoints(circle)[i], circleBefore[i])) << i;
        EXPECT_TRUE(Near(CurvePoints(line)[i], lineBefore[i])) << i;
    }
}

TEST_F(CurvePlaneTest, FiniteGeometry)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    AcDbLine good(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbLine badEnd(AcGePoint3d(0, 0, 0), AcGePoint3d(inf, 0, 0));
    AcDbCircle badCircle(AcGePoint3d(nan, 0, 0), AcGeVector3d::kZAxis, 1.0);
    AcDbPoint point(AcGePoint3d(0, 0, 0));
    EXPECT_TRUE(HasFiniteGeometry(&good));
    EXPECT_FALSE(HasFiniteGeometry(&badEnd));
    EXPECT_FALSE(HasFiniteGeometry(&badCircle));
    // The point's coordinates are finite and the answer is still false, so a true result means
    // more than finite numbers.
    EXPECT_FALSE(HasFiniteGeometry(&point));
}
