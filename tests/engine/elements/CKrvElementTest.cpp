// The element: construction from every host class and from 2D curves,
// division and sampling, and the operations on one element.
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "engine/elements/CKrvElement.h"
#include "engine/elements/FuzzValues.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPoint.h"
#include "host/database/AcDbSpline.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

// NaN makes each ordered comparison false, so a check such as "step <= 0" does not catch it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class CKrvElementTest : public EngineTest {
};

// Builds a spline of degree 2 that starts and ends on its outer control points, because the first
// and last knots are threefold. With n points the knots number 3 + (n - 3) + 3 = n + 3, as the
// degree requires: four points give 0 0 0 1 2 2 2. At least three points are needed. The weights
// stay empty because the spline is not rational.
std::unique_ptr<AcDbSpline> MakeSpline(std::vector<AcGePoint3d> points, bool closed = false)
{
    AcGePoint3dArray controls;
    for (const AcGePoint3d& p : points)
        controls.append(p);
    AcGeDoubleArray knots;
    const int n = controls.length();
    for (int i = 0; i < 3; ++i)
        knots.append(0.0);
    for (int i = 1; i <= n - 3; ++i)
        knots.append(i);
    for (int i = 0; i < 3; ++i)
        knots.append(n - 2);
    return std::make_unique<AcDbSpline>(2, false, closed, false, controls, knots, AcGeDoubleArray());
}

// Turns the parameters into text rounded to six decimals, so that rounding noise does not fail a
// comparison and a failure shows the whole list.
std::string Join(const std::set<double>& params)
{
    std::string text;
    for (double p : params)
        text += (text.empty() ? "" : " ") + std::to_string(std::round(p * 1e6) / 1e6).substr(0, 8);
    return text;
}

TEST_F(CKrvElementTest, DivisionByLengthSteps)
{
    struct Row {
        const char* name;
        std::unique_ptr<CKrvElement> element;
        double step;
        std::set<double> expected;
    };
    // The radius is 1, so parameters equal lengths. In the first row 4 stays because it is below
    // 4.6, and the last piece is 1.5 long. The circle's length is about 6.28; it gets the step at
    // 5 but no closing parameter. A step that is too long, zero, negative or NaN leaves just the
    // two ends.
    Row rows[] = {
        // The last piece lies between 0.9 and 1.9 steps: 5 is not below 5.5 - 0.9.
        {"open, length 5.5, step 1", MakeArc(0, 0, 1, 0, 5.5), 1.0, {0, 1, 2, 3, 4, 5.5}},
        {"closed circle: no upper bound", MakeCircle(0, 0, 1), 1.0, {0, 1, 2, 3, 4, 5}},
        {"step longer than the element", MakeArc(0, 0, 1, 0, 2), 3.0, {0, 2}},
        {"step 0", MakeArc(0, 0, 1, 0, 5.5), 0.0, {0, 5.5}},
        {"negative step", MakeArc(0, 0, 1, 0, 5.5), -1.0, {0, 5.5}},
        {"step NaN", MakeArc(0, 0, 1, 0, 5.5), kNaN, {0, 5.5}},
    };
    for (Row& row : rows) {
        std::set<double> params;
        EXPECT_EQ(100, row.element->DivisionByLength(row.step, params));
        EXPECT_EQ(Join(row.expected), Join(params)) << row.name;
    }
}

TEST_F(CKrvElementTest, AbsurdlySmallStepsStayBounded)
{
    // The arc is 3000 long, so the step would ask for far more points than memory holds. The lower
    // limit shows that the division is still fine and has not fallen back to the two ends; the
    // upper one shows that it stops.
    auto arc = MakeArc(0, 0, 1000, 0, 3);
    std::set<double> params;
    arc->DivisionByLength(1e-300, params);
    EXPECT_GT(params.size(), 1000u);
    EXPECT_LE(params.size(), 65538u);
    std::vector<AcGePoint2d> points;
    arc->SamplePointsByStep(1e-300, points);
    EXPECT_LE(points.size(), 65538u);
}

TEST_F(CKrvElementTest, ElementsFromEveryHostClass)
{
    SetTolerances(0.01, 0.05);
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 3, 0));
    AcDbLine tinyLine(AcGePoint3d(7, 7, 0), AcGePoint3d(7.0005, 7, 0));
    AcDbArc arc(AcGePoint3d(1, 1, 0), 2.0, 0.0, kPi / 2);
    AcDbCircle circle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 3.0);
    AcDbEllipse ellipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5, 0.0, kPi);
    AcDbPoint point(AcGePoint3d(2, 9, 0));
    auto curved = MakeSpline({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    // The control points lie on one line, so the result must be a plain line element of length 3
    // that keeps no source entity.
    auto straight = MakeSpline({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});

    // A length of -1 means that the length is not compared, and the box is not compared for
    // points.
    struct Row {
        const char* name;
        const AcDbEntity* entity;
        int kind;
        bool keepsSource;
        AcGePoint2d boxMin;
        AcGePoint2d boxMax;
        double length;
    };
    // The curved spline reaches only half the height of its middle control point: at the middle
    // parameter y is 2 * 0.5 * 0.5 * 2 = 1. The half ellipse has a long radius of 4 and a ratio of
    // 0.5, hence a top of 2.
    const Row rows[] = {
        {"line", &line, kKindLine, false, {0, 0}, {4, 3}, 5.0},
        {"line no longer than m_SubFuzz", &tinyLine, kKindPoint, true, {0, 0}, {0, 0}, 0.0},
        {"arc", &arc, kKindArc, true, {1, 1}, {3, 3}, kPi},
        {"circle", &circle, kKindCircle, true, {2, 2}, {8, 8}, 6 * kPi},
        {"elliptical arc", &ellipse, kKindEllipse, true, {-4, 0}, {4, 2}, -1},
        {"point", &point, kKindPoint, true, {0, 0}, {0, 0}, 0.0},
        {"curved spline", curved.get(), kKindSpline, true, {0, 0}, {2, 1}, -1},
        {"straight spline", straight.get(), kKindLine, false, {0, 0}, {3, 0}, 3.0},
    };
    // Starting from 0, this demands that numbers are positive and grow in the order of
    // construction.
    std::int32_t previous = 0;
    for (const Row& row : rows) {
        auto element = CKrvElement::FromEntity(row.entity);
        EXPECT_EQ(row.kind, element->m_Kind) << row.name;
        EXPECT_EQ(0, element->m_Invalid) << row.name;
        EXPECT_GT(element->m_ElementNo, previous) << row.name;
        previous = element->m_ElementNo;
        EXPECT_EQ(row.keepsSource, element->SourceEntity() != nullptr) << row.name;
        // Sampled kinds take their box from the samples, 3 x m_MainFuzz apart.
        const double boxTol = row.kind == kKindSpline || row.kind == kKindEllipse ? 0.01 : 1e-9;
        if (row.kind != kKindPoint) {
            EXPECT_NEAR(row.boxMin.x, element->m_BoxMin.x, boxTol) << row.name;
            EXPECT_NEAR(row.boxMin.y, element->m_BoxMin.y, boxTol) << row.name;
            EXPECT_NEAR(row.boxMax.x, element->m_BoxMax.x, boxTol) << row.name;
            EXPECT_NEAR(row.boxMax.y, element->m_BoxMax.y, boxTol) << row.name;
        }
        if (row.length >= 0) {
            EXPECT_NEAR(row.length, element->m_Length, 1e-6) << row.name;
        }
        if (row.kind == kKindSpline || row.kind == kKindEllipse) {
            ASSERT_GT(element->m_Samples.size(), 2u) << row.name;
            // The search tree must hold one entry for each sample.
            EXPECT_EQ(element->m_Samples.size(), element->m_SampleTree.size()) << row.name;
        }
    }
    // The collapsed line stands at its start point.
    std::deque<AcGePoint2d> ends;
    // A point has one end, not two, and the return value 700 goes with that. The x is 7.0, not
    // 7.0005.
    EXPECT_EQ(700, CKrvElement::FromEntity(&tinyLine)->EndPoints(ends));
    ASSERT_EQ(1u, ends.size());
    EXPECT_EQ(7.0, ends.front().x);
}

TEST_F(CKrvElementTest, NonFiniteInputsGiveInvalidElementsNumberedZero)
{
    AcDbPoint point(AcGePoint3d(kNaN, 1, 0));
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(std::numeric_limits<double>::infinity(), 0, 0));
    AcDbCircle circle(AcGePoint3d(kNaN, 0, 0), AcGeVector3d::kZAxis, 1.0);
    AcDbArc arc(AcGePoint3d(0, kNaN, 0), 1.0, 0.0, 1.0);
    const AcDbEntity* entities[] = {&point, &line, &circle, &arc};
    for (const AcDbEntity* entity : entities) {
        auto element = CKrvElement::FromEntity(entity);
        EXPECT_EQ(1, element->m_Invalid);
        EXPECT_EQ(0, element->m_ElementNo);
    }
    // FromPoint marks the element invalid too, but unlike the FromEntity cases above it still
    // gives it a number.
    auto fromPoint = CKrvElement::FromPoint(AcGePoint2d(kNaN, 0));
    EXPECT_EQ(1, fromPoint->m_Invalid);
    EXPECT_NE(0, fromPoint->m_ElementNo);
}

TEST_F(CKrvElementTest, SplitFullCircleGivesBothHalvesOfTheWholeCircle)
{
    ElementList halves;
    // The arc covers only 0.7 radians; just its centre (1,2) and radius 3 matter. The halves meet
    // at x = 1 - 3 = -2 and x = 1 + 3 = 4, and each is 3 * pi long.
    SplitFullCircle(*MakeArc(1, 2, 3, 0.2, 0.9), halves);
    std::vector<std::string> expected = {"arc (-2,2)-(4,2)", "arc (4,2)-(-2,2)"};
    EXPECT_EQ(expected, DescribeAll(halves));
    for (const auto& half : halves)
        EXPECT_NEAR(3 * kPi, half->m_Length, 1e-9);
    // The two halves share their end points, so only the middle points tell the upper one, at y =
    // 2 + 3, from the lower one, at y = 2 - 3.
    const double top = halves.front()->MidPoint().y;
    const double bottom = halves.back()->MidPoint().y;
    EXPECT_NEAR(5.0, top, 1e-9);
    EXPECT_NEAR(-1.0, bottom, 1e-9);
    ElementList none;
    SplitFullCircle(*MakeLine(0, 0, 1, 1), none);
    EXPECT_TRUE(none.empty());
}

TEST_F(CKrvElementTest, ArcBulgeFollowsTheArcsOwnSweep)
{
    struct Row {
        const char* name;
        std::unique_ptr<CKrvElement> element;
        double bulge;
    };
    // The bulge is the tangent of a quarter of the sweep, negative when clockwise. A quarter
    // circle gives tan(pi / 8), about 0.414, and three quarters give about 2.414, so taking the
    // shorter way round would fail the second row.
    Row rows[] = {
        {"counter-clockwise quarter", MakeArc(0, 0, 1, 0, kPi / 2), std::tan(kPi / 8)},
        {"counter-clockwise three quarters", MakeArc(0, 0, 1, 0, 1.5 * kPi), std::tan(3 * kPi / 8)},
        {"clockwise quarter",
         CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(AcGePoint2d(0, 0), 1.0, 0.0, kPi / 2,
                                                                  AcGeVector2d::kXAxis, true),
                                  kKindArc),
         -std::tan(kPi / 8)},
        {"line", MakeLine(0, 0, 1, 0), 0.0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.bulge, row.element->ArcBulge(), 1e-12) << row.name;
}

TEST_F(CKrvElementTest, CopyLinksSamplesToItsOwnTree)
{
    AcDbEllipse ellipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5);
    auto original = CKrvElement::FromEntity(&ellipse);
    auto copy = CKrvElement::CopyFrom(*original);
    // The points are noted now because the original is destroyed before the copy is read. A copied
    // sample still linked to the original's tree would then refer to freed memory.
    std::vector<AcGePoint2d> expected;
    for (const CKrvSample& sample : original->m_Samples)
        expected.push_back(original->SamplePointOf(sample));
    EXPECT_NE(original->m_ElementNo, copy->m_ElementNo);
    EXPECT_EQ(nullptr, copy->SourceEntity());
    original.reset();
    ASSERT_EQ(expected.size(), copy->m_Samples.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i].x, copy->SamplePointOf(copy->m_Samples[i]).x);
    EXPECT_EQ(expected.size(), copy->m_SampleTree.size());
    // A closed ellipse outlines itself by its samples.
    VertexList vertices;
    copy->HorizontalExtremes(vertices);
    EXPECT_EQ(expected.size(), vertices.size());
}

TEST_F(CKrvElementTest, EndPointByIndex)
{
    auto arc = MakeArc(0, 0, 2, 0, kPi / 2);
    auto point = MakePoint(4, 5);
    struct Row {
        const CKrvElement* element;
        int end;
        AcGePoint2d expected;
    };
    // Index 0 is the start and 1 the end of the arc; index 2 is answered too, with (0,0). A point
    // gives its own position for both ends.
    const Row rows[] = {
        {arc.get(), 0, {2, 0}}, {arc.get(), 1, {0, 2}}, {arc.get(), 2, {0, 0}},
        {point.get(), 0, {4, 5}}, {point.get(), 1, {4, 5}},
    };
    for (const Row& row : rows) {
        const AcGePoint3d obtained = row.element->EndPoint(row.end);
        EXPECT_NEAR(row.expected.x, obtained.x, 1e-12) << "end " << row.end;
        EXPECT_NEAR(row.expected.y, obtained.y, 1e-12) << "end " << row.end;
        EXPECT_EQ(0.0, obtained.z);
    }
}

TEST_F(CKrvElementTest, ShortElementsGoButPointsStay)
{
    // The line of 5e-6 goes and the line of length 1 stays. The point stays as well, although it
    // has no length, so the filter cannot go by length alone. An empty list is answered with 700.
    ElementList list;
    list.push_back(MakeLine(0, 0, 1, 0));
    list.push_back(MakeLine(0, 0, 5e-6, 0));
    list.push_back(MakePoint(3, 3));
    EXPECT_EQ(1, RemoveShortElements(list));
    EXPECT_EQ((std::vector<std::string>{"line (0,0)-(1,0)", "point (3,3)"}), DescribeAll(list));
    ElementList empty;
    EXPECT_EQ(700, RemoveShortElements(empty));
}

}  // namespace
