// Point chains into lines and arcs, chain thinning, the straightness test
// and host-curve division and sampling.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/CurveConversion.h"
#include "engine/elements/FuzzValues.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbSpline.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

// Runs the conversions between host curves, point chains and elements on small shapes whose
// results can be worked out by hand. Chains go in as points and come out as lines and arcs or as a
// thinner chain; host curves are tested for straightness, sampled into chains, divided into
// parameters or split. The functions return a status, 100 for work done and 700 for a chain too
// short to work on, and hand their result back through an argument. The tests on host curves that
// depend on the tolerances set them first, since these decide the step and so the expected counts.
class CurveConversionTest : public EngineTest {
};

TEST_F(CurveConversionTest, PointChainsBecomeLinesAndCounterClockwiseArcs)
{
    struct Row {
        const char* name;
        PointChain chain;
        int status;
        std::vector<std::string> elements;
    };
    // Collinear points merge into one line only when their spacing is alike: 1 followed by 0.1
    // keeps two lines. The sharp corner turns by 90 degrees and stays two lines, while the gentle
    // bends turn by about 33 degrees and become one arc. Arcs run counter-clockwise, so a
    // clockwise chain gives an arc whose start is the chain's last point.
    const Row rows[] = {
        {"one point", {{0, 0}}, 700, {}},
        {"two points", {{0, 0}, {1, 0}}, 100, {"line (0,0)-(1,0)"}},
        {"three collinear points", {{0, 0}, {1, 0}, {2, 0}}, 100, {"line (0,0)-(2,0)"}},
        {"spacing ratio 10", {{0, 0}, {1, 0}, {1.1, 0}}, 100, {"line (0,0)-(1,0)", "line (1,0)-(1.1,0)"}},
        {"sharp corner", {{0, 0}, {1, 1}, {2, 0}}, 100, {"line (0,0)-(1,1)", "line (1,1)-(2,0)"}},
        // Turning clockwise: built through (2,0), (1,0.3), (0,0).
        {"gentle clockwise bend", {{0, 0}, {1, 0.3}, {2, 0}}, 100, {"arc (2,0)-(0,0)"}},
        {"gentle counter-clockwise bend", {{0, 0}, {1, -0.3}, {2, 0}}, 100, {"arc (0,0)-(2,0)"}},
    };
    for (const Row& row : rows) {
        ElementList list;
        EXPECT_EQ(row.status, PointChainToElements(row.chain, list)) << row.name;
        EXPECT_EQ(row.elements, DescribeAll(list)) << row.name;
        // Elements made from bare points have no host entity behind them, so code that asks for
        // one must be ready for null.
        for (const auto& element : list)
            EXPECT_EQ(nullptr, element->SourceEntity()) << row.name;
    }
}

TEST_F(CurveConversionTest, ThinPointChainDropsPointsNearTheirChord)
{
    PointChain chain = {{0, 0}, {1, 0.001}, {2, 0}, {3, 0.5}, {4, 0}};
    // (1, 0.001) lies 0.001 off the chord from (0,0) to (2,0), under 0.007, and goes. (2,0) is
    // about 0.33 off the chord from (0,0) to (3,0.5), and (3,0.5) is 0.5 off its neighbours'
    // chord, so both stay.
    EXPECT_EQ(100, ThinPointChain(chain, 0.007));
    EXPECT_EQ((PointChain{{0, 0}, {2, 0}, {3, 0.5}, {4, 0}}), chain);
    PointChain shortChain = {{0, 0}, {1, 0}};
    // Two points have none between them to drop: the status is 700 and the chain is left as it
    // was, even with a tolerance as long as the chain.
    EXPECT_EQ(700, ThinPointChain(shortChain, 1.0));
    EXPECT_EQ(2u, shortChain.size());
}

TEST_F(CurveConversionTest, StraightnessOfHostCurves)
{
    SetTolerances(0.01, 0.05);
    AcGePoint3dArray controls;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0.0005, 0), AcGePoint3d(2, 0, 0)})
        controls.append(p);
    // Degree 2 with three control points takes six knots; three equal ones at each end make the
    // curve start and end on its outer control points.
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    const AcDbSpline flat(2, false, false, false, controls, knots, AcGeDoubleArray());
    // The curve rises half as far as its middle control point: 0.25 here, far over the tolerance
    // of 0.01, against 0.00025 for the flat one. The flat spline is checked only after this
    // change, so the test relies on it keeping the points it was built with.
    controls[1].y = 0.5;
    const AcDbSpline bent(2, false, false, false, controls, knots, AcGeDoubleArray());
    const AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
    // No longer than m_DivCurveLength / 0.9: no test point, so straight.
    const AcDbArc shortArc(AcGePoint3d(0, 0, 0), 1.0, 0.0, 0.05);
    EXPECT_TRUE(IsCurveStraight(&flat));
    EXPECT_FALSE(IsCurveStraight(&bent));
    EXPECT_FALSE(IsCurveStraight(&circle));
    EXPECT_TRUE(IsCurveStraight(&shortArc));
}

TEST_F(CurveConversionTest, SampledClosedCurveEndsWhereItStarts)
{
    SetTolerances(0.01, 0.5);
    const AcDbCircle circle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 1.0);
    PointChain chain;
    // The circumference of 6.283 is 12.57 steps of 0.5, rounded to 13 pieces; that gives 14
    // points, the last one repeating the first.
    EXPECT_EQ(100, SampleHostCurve(&circle, chain));
    ASSERT_EQ(14u, chain.size());
    EXPECT_NEAR(0.0, chain.front().distanceTo(chain.back()), 1e-12);
    const AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 0.0, 1.2);
    // The chain still holds the circle's 14 points, so the count of 3 also shows that sampling
    // replaces what was there.
    EXPECT_EQ(100, SampleHostCurve(&arc, chain));
    // Two steps of 0.6, then the end parameter.
    EXPECT_EQ(3u, chain.size());
}

TEST_F(CurveConversionTest, DivisionCutsPiecesOfOneLengthNearestTheStep)
{
    SetTolerances(0.01, 0.5);
    const double pi = 3.14159265358979323846;
    struct Row {
        const char* name;
        std::shared_ptr<const AcDbCurve> curve;
        double length;
        std::size_t pieces;
    };
    // 10.1 steps: ten whole steps would leave a last piece of a tenth of
    // one, as the lone splines' divisions did.
    const double circumference = 5.05;
    // The piece count is the length over the step of 0.5, rounded: 10.1 gives 10, 12.57 gives 13,
    // 4.1 gives 4 and 2.8 gives 3. The arc of 0.6 is the exception: 1.2 steps give two pieces of
    // 0.3, not one longer than the step. Under one step the curve stays whole.
    const Row rows[] = {
        {"closed, a tenth of a step over", std::make_shared<AcDbCircle>(AcGePoint3d(3, -2, 0), AcGeVector3d::kZAxis,
                                                                        circumference / (2.0 * pi)),
         circumference, 10},
        {"closed, most of a step over", std::make_shared<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0),
         2.0 * pi, 13},
        {"open, a tenth of a step over", std::make_shared<AcDbArc>(AcGePoint3d(0, 0, 0), 1.0, 0.0, 2.05), 2.05, 4},
        {"open, most of a step over", std::make_shared<AcDbArc>(AcGePoint3d(0, 0, 0), 1.0, 0.0, 1.4), 1.4, 3},
        {"open, under one and a half steps", std::make_shared<AcDbArc>(AcGePoint3d(0, 0, 0), 1.0, 0.0, 0.6), 0.6, 2},
        {"open, under one step", std::make_shared<AcDbArc>(AcGePoint3d(0, 0, 0), 1.0, 0.0, 0.4), 0.4, 1},
    };
    for (const Row& row : rows) {
        std::deque<double> params;
        EXPECT_EQ(100, DivideHostCurve(row.curve.get(), params)) << row.name;
        double endParam = 0.0;
        row.curve->getEndParam(endParam);
        // A closed curve's division stops short of its end, which is its
        // start again; an open curve's takes its end.
        ASSERT_FALSE(params.empty()) << row.name;
        // Adding the end to a closed curve's parameters lets both kinds be checked alike, with one
        // parameter more than there are pieces: 10 pieces, 11 parameters.
        if (row.curve->isClosed()) {
            EXPECT_LT(params.back(), endParam) << row.name;
            params.push_back(endParam);
        }
        ASSERT_EQ(row.pieces + 1, params.size()) << row.name;
        // Compared exactly, since an open curve's last parameter has to be its end itself and not
        // a sum of steps that comes close to it.
        EXPECT_EQ(endParam, params.back()) << row.name;
        for (std::size_t i = 0; i + 1 < params.size(); ++i) {
            double from = 0.0;
            double to = 0.0;
            // Pieces are measured along the curve, not by parameter. As they are all of length /
            // pieces and the last one stops at the end, the first parameter must be the curve's
            // start.
            ASSERT_EQ(Acad::eOk, row.curve->getDistAtParam(params[i], from)) << row.name;
            ASSERT_EQ(Acad::eOk, row.curve->getDistAtParam(params[i + 1], to)) << row.name;
            EXPECT_NEAR(row.length / static_cast<double>(row.pieces), to - from, 1e-9) << row.name << ", piece " << i;
        }
    }
}

TEST_F(CurveConversionTest, SplineWithoutSelfIntersectionGivesNoPieces)
{
    AcGePoint3dArray controls;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(2, 0, 0)})
        controls.append(p);
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    const AcDbSpline spline(2, false, false, false, controls, knots, AcGeDoubleArray());
    std::list<std::unique_ptr<AcDbCurve>> pieces;
    // This parabola's x grows all the way from 0 to 2, so it cannot meet itself. The status is 100
    // all the same: a caller learns that nothing was split from the empty list, not from the
    // status.
    EXPECT_EQ(100, SplitSelfIntersectingSpline(&spline, pieces));
    EXPECT_TRUE(pieces.empty());
}

}  // namespace
