// Lightweight polylines: areas with bulges, explode products and the
// parameter along the vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/database/AcDbArc.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPolyline.h"
#include "host/geometry/AcGeParam.h"

namespace
{
const double kPi = AcGeParam::kPi;

// The bulge belongs to the segment that starts at this vertex. It is the tangent of a quarter of
// the arc's angle, positive for counter-clockwise, so 0 gives a straight line and 1 a half circle.
struct Vertex
{
    double x;
    double y;
    double bulge;
};

// Each vertex goes in at index numVerts(), that is at the end, so the list order is kept. The last
// vertex's bulge shapes the segment back to the first vertex, so it counts only when closed is
// true.
std::unique_ptr<AcDbPolyline> Make(const std::vector<Vertex>& vertices, bool closed)
{
    auto poly = std::make_unique<AcDbPolyline>();
    for (const Vertex& v : vertices)
        poly->addVertexAt(static_cast<unsigned int>(poly->numVerts()), AcGePoint2d(v.x, v.y), v.bulge);
    poly->setClosed(closed);
    return poly;
}
}

TEST(AcDbPolyline, AreaWithBulgesAgainstClosedForms)
{
    struct Case
    {
        std::string name;
        std::vector<Vertex> vertices;
        bool closed;
        double area;
        double length;
    };
    // Expected values come from plain geometry. The stadium is a rectangle of 800 plus two half
    // circles of radius 10, together 100 pi; run clockwise it must still give a positive area. The
    // dent cuts a half circle of radius 1 out of a 2 x 2 square, 4 - pi / 2, and leaves three
    // sides and an arc of length pi. In the open case the chord bounds the area but adds nothing
    // to the length.
    const std::vector<Case> cases = {
        {"40 x 20 stadium, semicircle ends of radius 10",
         {{0, 0, 0}, {40, 0, 1}, {40, 20, 0}, {0, 20, 1}}, true, 800 + 100 * kPi, 80 + 20 * kPi},
        {"same stadium clockwise", {{0, 20, 0}, {40, 20, -1}, {40, 0, 0}, {0, 0, -1}}, true, 800 + 100 * kPi,
         80 + 20 * kPi},
        {"unit square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, 1.0, 4.0},
        {"circle of two half arcs", {{-2, 0, 1}, {2, 0, 1}}, true, 4 * kPi, 4 * kPi},
        {"square with a dent", {{0, 0, 0}, {2, 0, -1}, {2, 2, 0}, {0, 2, 0}}, true, 4 - kPi / 2, 6 + kPi},
        {"open half circle closed by its chord", {{0, 0, 1}, {2, 0, 0}}, false, kPi / 2, kPi},
    };
    for (const Case& c : cases) {
        auto poly = Make(c.vertices, c.closed);
        double area = 0.0;
        ASSERT_EQ(poly->getArea(area), Acad::eOk) << c.name;
        EXPECT_NEAR(area, c.area, 1e-9) << c.name;
        double end = 0.0;
        double length = 0.0;
        // The distance at the end parameter is the whole length, including the closing segment of
        // a closed polyline.
        poly->getEndParam(end);
        ASSERT_EQ(poly->getDistAtParam(end, length), Acad::eOk) << c.name;
        EXPECT_NEAR(length, c.length, 1e-9) << c.name;
    }
}

TEST(AcDbPolyline, ExplodeGivesCounterClockwiseArcsAndTheClosingSegment)
{
    auto poly = Make({{0, 0, 0}, {10, 0, -0.5}, {10, 10, 0}, {0, 10, 1}}, true);
    poly->setNormal(AcGeVector3d::kZAxis);
    poly->setElevation(2.0);
    poly->setLayer(L"Walls");
    poly->setColorIndex(3);
    poly->setVisibility(AcDb::kInvisible);
    AcDbVoidPtrArray products;
    ASSERT_EQ(poly->explode(products), Acad::eOk);
    ASSERT_EQ(products.length(), 4);
    // The exploded entities belong to the caller; holding them in unique_ptr frees them even if a
    // later assertion ends the test early.
    std::vector<std::unique_ptr<AcDbEntity>> owned;
    for (void* item : products)
        owned.emplace_back(static_cast<AcDbEntity*>(item));
    const std::vector<AcRxClass*> classes = {AcDbLine::desc(), AcDbArc::desc(), AcDbLine::desc(), AcDbArc::desc()};
    for (std::size_t i = 0; i < owned.size(); ++i) {
        EXPECT_EQ(owned[i]->isA(), classes[i]) << "segment " << i;
        EXPECT_STREQ(owned[i]->layer(), L"Walls");
        EXPECT_EQ(owned[i]->colorIndex(), 3);
        EXPECT_EQ(owned[i]->visibility(), AcDb::kInvisible);
        // Each segment runs between its polyline vertices (an arc of a
        // clockwise segment the other way round).
        const auto* curve = AcDbCurve::cast(owned[i].get());
        AcGePoint3d a;
        AcGePoint3d b;
        curve->getStartPoint(a);
        curve->getEndPoint(b);
        AcGePoint3d from;
        AcGePoint3d to;
        poly->getPointAt(static_cast<unsigned int>(i), from);
        // The modulo leads segment 3, the closing one, from vertex 3 back to vertex 0.
        poly->getPointAt(static_cast<unsigned int>((i + 1) % 4), to);
        // An arc runs counter-clockwise about its normal, and the normal stays +Z here. Segment 1
        // has bulge -0.5, so its arc starts at (10, 10) and ends at (10, 0), against the
        // polyline's direction.
        const bool clockwiseArc = i == 1;
        EXPECT_LT(a.distanceTo(clockwiseArc ? to : from), 1e-9) << "segment " << i;
        EXPECT_LT(b.distanceTo(clockwiseArc ? from : to), 1e-9) << "segment " << i;
        EXPECT_NEAR(a.z, 2.0, 1e-12);
    }
    const auto* dent = AcDbArc::cast(owned[1].get());
    EXPECT_TRUE(dent->normal().isCodirectionalTo(AcGeVector3d::kZAxis));
    // The included angle is 4 * atan(0.5), about 106.3 degrees. A full turn is added when the end
    // angle is below the start angle, so the difference also holds for an arc that passes angle
    // zero.
    EXPECT_NEAR(dent->endAngle() - dent->startAngle() + (dent->endAngle() < dent->startAngle() ? 2 * kPi : 0.0),
                4 * std::atan(0.5), 1e-12);
    const auto* closing = AcDbArc::cast(owned[3].get());
    // The chord from (0, 10) to (0, 0) with bulge 1 is a diameter, hence radius 5.
    EXPECT_NEAR(closing->radius(), 5.0, 1e-12);
}

TEST(AcDbPolyline, PolylineWithNormalMinusZExplodesIntoItsPlane)
{
    auto poly = Make({{0, 0, 1}, {2, 0, 0}}, false);
    poly->setNormal(AcGeVector3d(0, 0, -1));
    AcDbVoidPtrArray products;
    ASSERT_EQ(poly->explode(products), Acad::eOk);
    std::unique_ptr<AcDbArc> arc(AcDbArc::cast(static_cast<AcRxObject*>(products[0])));
    ASSERT_NE(arc, nullptr);
    // OCS X of -Z is world -X: vertex (2, 0) lies at world (-2, 0).
    AcGePoint3d end;
    arc->getEndPoint(end);
    EXPECT_LT(end.distanceTo(AcGePoint3d(-2, 0, 0)), 1e-12);
    EXPECT_TRUE(arc->normal().isCodirectionalTo(AcGeVector3d(0, 0, -1)));
}

TEST(AcDbPolyline, ParametersFollowTheVertices)
{
    auto poly = Make({{0, 0, 0}, {4, 0, 1}, {4, 4, 0}}, false);
    double end = 0.0;
    poly->getEndParam(end);
    // A parameter is the segment index plus the fraction along that segment: three vertices give
    // two segments while open and a third once closed.
    EXPECT_EQ(end, 2.0);
    poly->setClosed(true);
    poly->getEndParam(end);
    EXPECT_EQ(end, 3.0);
    AcGePoint3d p;
    ASSERT_EQ(poly->getPointAtParam(1.5, p), Acad::eOk);
    // Halfway round the semicircle from (4, 0) to (4, 4), counter-clockwise.
    EXPECT_LT(p.distanceTo(AcGePoint3d(6, 2, 0)), 1e-12);
    double param = 0.0;
    ASSERT_EQ(poly->getParamAtPoint(p, param), Acad::eOk);
    EXPECT_NEAR(param, 1.5, 1e-12);
    // (2, 1) lies on none of the three segments, and a point off the curve is refused instead of
    // being projected onto it.
    EXPECT_EQ(poly->getParamAtPoint(AcGePoint3d(2, 1, 0), param), Acad::eInvalidInput);
    // Starting from -1 shows that the call really writes the 0.
    double width = -1.0;
    EXPECT_EQ(poly->getConstantWidth(width), Acad::eOk);
    EXPECT_EQ(width, 0.0);
    poly->setConstantWidth(0.25);
    EXPECT_EQ(poly->getConstantWidth(width), Acad::eOk);
    EXPECT_EQ(width, 0.25);
    // Different start and end widths on one segment leave no single width to report, so the getter
    // must fail.
    poly->setWidthsAt(0, 0.1, 0.2);
    EXPECT_NE(poly->getConstantWidth(width), Acad::eOk);
}

TEST(AcDbPolyline, SplitPiecesAreOpenPolylinesWithPartialBulges)
{
    auto poly = Make({{0, 0, 0}, {4, 0, 1}, {4, 4, 0}}, false);
    AcGeDoubleArray params;
    // Parameter 1.5 cuts the arc at (6, 2). The first piece keeps (0, 0), (4, 0), (6, 2) and the
    // second (6, 2), (4, 4).
    params.append(1.5);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(poly->getSplitCurves(params, pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 2);
    std::unique_ptr<AcDbPolyline> first(AcDbPolyline::cast(static_cast<AcRxObject*>(pieces[0])));
    std::unique_ptr<AcDbPolyline> second(AcDbPolyline::cast(static_cast<AcRxObject*>(pieces[1])));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->numVerts(), 3);
    EXPECT_EQ(second->numVerts(), 2);
    // Each piece holds a quarter turn of the half circle.
    double bulge = 0.0;
    first->getBulgeAt(1, bulge);
    // A quarter turn is pi / 2, and a quarter of that is pi / 8, so the half circle's bulge of 1
    // becomes about 0.414 in each piece.
    EXPECT_NEAR(bulge, std::tan(kPi / 8.0), 1e-12);
    second->getBulgeAt(0, bulge);
    EXPECT_NEAR(bulge, std::tan(kPi / 8.0), 1e-12);
    double a = 0.0;
    double b = 0.0;
    double whole = 0.0;
    double end = 0.0;
    first->getEndParam(end);
    first->getDistAtParam(end, a);
    second->getEndParam(end);
    second->getDistAtParam(end, b);
    poly->getDistAtParam(2.0, whole);
    EXPECT_NEAR(a + b, whole, 1e-12);
}
