// Arcs overlapping along one circle become the arc they cover, before the
// split meets every pair of them.
#include "engine/elements/OverlappingArcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace

// m_ElementalFuzz is 1e-5; the lists left are compared in sorted order.
TEST_F(OverlappingArcsTest, ArcsOverlappingAlongOneCircleBecomeTheArcTheyCover)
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
