// Arcs overlapping along one circle or ellipse become the arc they cover,
// before the split meets every pair of them.
#include "engine/elements/OverlappingArcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/geometry/AcGeEllipArc2d.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

class OverlappingArcsTest : public EngineTest {};

double Degrees(double d)
{
    return d * kPi / 180.0;
}

std::unique_ptr<CKrvElement> MakeClockwiseArc(double r, double start, double end)
{
    return CKrvElement::FromCurve2d(
        std::make_unique<AcGeCircArc2d>(AcGePoint2d(0, 0), r, start, end, AcGeVector2d::kXAxis, true), kKindArc);
}

// An arc of the ellipse about the origin with semi-axes 3 along the x axis
// and 1.5, drawn with its axes pointing either way: major and minor give
// their sides (+1 or -1), so that a point at parameter t of the drawn arc
// is the point at atan2(minor sin t, major cos t) of the plain one.
std::unique_ptr<CKrvElement> MakeEllipticalArc(double start, double end, double major = 1, double minor = 1,
                                               double turn = 0)
{
    const AcGeVector2d u(major * std::cos(turn), major * std::sin(turn));
    const AcGeVector2d v(-minor * std::sin(turn), minor * std::cos(turn));
    return CKrvElement::FromCurve2d(
        std::make_unique<AcGeEllipArc2d>(AcGePoint2d(0, 0), u, v, 3.0, 1.5, start, end), kKindEllipse);
}

}  // namespace

// m_ElementalFuzz is 1e-5; the lists left are compared in sorted order.
TEST_F(OverlappingArcsTest, ArcsOverlappingAlongOneCircleOrEllipseBecomeTheArcTheyCover)
{
    struct Case {
        const char* name;
        std::function<void(ElementList&)> make;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"40 quarter arcs a degree apart, every third clockwise",
         [](ElementList& l) {
             for (int k = 0; k < 40; ++k) {
                 if (k % 3 == 0)
                     // Clockwise from -k to -(k + 90) degrees from the x axis
                     // mirrored: the same stretch from k to k + 90.
                     l.push_back(MakeClockwiseArc(2, Degrees(-k - 90), Degrees(-k)));
                 else
                     l.push_back(MakeArc(0, 0, 2, Degrees(k), Degrees(k + 90)));
             }
         },
         {"arc (2,0)-(-1.25864,1.55429)"}},
        {"two arcs across the x axis",
         [](ElementList& l) {
             l.push_back(MakeArc(0, 0, 2, Degrees(-10), Degrees(20)));
             l.push_back(MakeArc(0, 0, 2, Degrees(10), Degrees(40)));
         },
         {"arc (1.96962,-0.347296)-(1.53209,1.28557)"}},
        {"arcs end to end all round, and arcs of circles a little apart",
         [](ElementList& l) {
             for (int k = 0; k < 4; ++k)
                 l.push_back(MakeArc(0, 0, 2, Degrees(90 * k), Degrees(90 * k + 90)));
             l.push_back(MakeArc(0, 0, 3, 0, Degrees(90)));
             l.push_back(MakeArc(0, 0, 3 + 2e-5, Degrees(45), Degrees(135)));
             l.push_back(MakeArc(0, 2e-5, 3, Degrees(100), Degrees(170)));
         },
         {"arc (-2,0)-(0,-2)", "arc (0,-2)-(2,0)", "arc (0,2)-(-2,0)", "arc (2,0)-(0,2)",
          "arc (2.12133,2.12133)-(-2.12133,2.12133)", "arc (3,0)-(0,3)", "arc (-0.520945,2.95444)-(-2.95442,0.520965)"}},
        // The plain arc from 0 to 90 degrees, the same from 30 to 120 with
        // both axes turned half a turn (parameters 210 to 300), from 60 to
        // 150 running clockwise (its minor axis the other way: -150 to -60)
        // and from 100 to 170 with its major axis the other way (its
        // parameters run from 10 to 80 clockwise).
        {"elliptical arcs of one ellipse drawn with their axes either way",
         [](ElementList& l) {
             l.push_back(MakeEllipticalArc(0, Degrees(90)));
             l.push_back(MakeEllipticalArc(Degrees(210), Degrees(300), -1, -1));
             l.push_back(MakeEllipticalArc(Degrees(-150), Degrees(-60), 1, -1));
             l.push_back(MakeEllipticalArc(Degrees(10), Degrees(80), -1, 1));
         },
         {"curve (3,0)-(-2.95442,0.260472)"}},
        {"elliptical arcs of ellipses turned a little apart",
         [](ElementList& l) {
             l.push_back(MakeEllipticalArc(0, Degrees(90)));
             l.push_back(MakeEllipticalArc(Degrees(45), Degrees(135), 1, 1, 1e-5));
         },
         {"curve (2.12131,1.06068)-(-2.12133,1.06064)", "curve (3,0)-(0,1.5)"}},
        {"elliptical arcs all round that overlap: the ellipse",
         [](ElementList& l) {
             for (int k = 0; k < 6; ++k)
                 l.push_back(MakeEllipticalArc(Degrees(60 * k), Degrees(60 * k + 90)));
         },
         {"curve (3,0)-(3,0)"}},
        {"arcs all round that overlap: the circle",
         [](ElementList& l) {
             for (int k = 0; k < 8; ++k)
                 l.push_back(MakeArc(0, 0, 2, Degrees(45 * k), Degrees(45 * k + 90)));
         },
         {"circle c(0,0) r2"}},
    };
    for (const Case& c : cases) {
        ElementList list;
        c.make(list);
        const std::size_t before = list.size();
        EXPECT_EQ(static_cast<std::size_t>(MergeOverlappingArcs(list)), before - c.left.size()) << c.name;
        auto expected = c.left;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(DescribeAll(list), expected) << c.name;
    }
}

// A three-point arc that stands for a piece of a spline is left alone.
TEST_F(OverlappingArcsTest, APieceThatStandsForAnotherCurveStays)
{
    ElementList list;
    list.push_back(MakeArc(0, 0, 2, 0, Degrees(90)));
    auto piece = MakeArc(0, 0, 2, Degrees(45), Degrees(135));
    piece->m_TrueCurve.m_Curve = std::make_shared<AcGeCircArc2d>(AcGePoint2d(0, 0.1), 2.0);
    list.push_back(std::move(piece));
    EXPECT_EQ(MergeOverlappingArcs(list), 0);
    EXPECT_EQ(list.size(), 2u);
}
