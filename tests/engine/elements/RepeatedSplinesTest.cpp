// Splines whose definitions repeat one before them, as they stand or
// reversed.
#include "engine/elements/RepeatedSplines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/database/AcDbSpline.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

class RepeatedSplinesTest : public EngineTest {};

// What MakeSpline builds a spline from. Empty weights mean a plain spline; otherwise there is one
// weight per control point. The knots number points + degree + 1: nine for the cubic of five
// points below, eight for the quadratic.
struct CDefinition {
    int degree = 3;
    std::vector<AcGePoint3d> points;
    std::vector<double> knots;
    std::vector<double> weights;
};

std::unique_ptr<AcDbSpline> MakeSpline(const CDefinition& d)
{
    AcGePoint3dArray points;
    for (const AcGePoint3d& p : d.points)
        points.append(p);
    AcGeDoubleArray knots;
    for (double k : d.knots)
        knots.append(k);
    AcGeDoubleArray weights;
    for (double w : d.weights)
        weights.append(w);
    return std::make_unique<AcDbSpline>(d.degree, !d.weights.empty(), false, false, points, knots, weights);
}

// The same curve the other way round: its points reversed and its knots
// mirrored.
CDefinition Reversed(CDefinition d)
{
    std::reverse(d.points.begin(), d.points.end());
    // Each weight must stay with its control point; without weights this does nothing.
    std::reverse(d.weights.begin(), d.weights.end());
    // Mirroring about the middle keeps the range itself: with knots from 0 to 1 an inner 0.4
    // becomes 0.6, and with 3 to 13 a 7 becomes 9. The mirrored knots descend, so they are
    // reversed afterwards to ascend again.
    const double sum = d.knots.front() + d.knots.back();
    for (double& k : d.knots)
        k = sum - k;
    std::reverse(d.knots.begin(), d.knots.end());
    return d;
}

}  // namespace

// m_ElementalFuzz is 1e-5.
TEST_F(RepeatedSplinesTest, ASplineRepeatsOneWhoseDefinitionItRepeatsEitherWayRound)
{
    const CDefinition cubic{3, {{0, 0, 0}, {2, 3, 0}, {5, -1, 0}, {8, 2, 0}, {10, 0, 0}},
                            {0, 0, 0, 0, 0.4, 1, 1, 1, 1}, {}};
    CDefinition rational = cubic;
    rational.weights = {1, 0.5, 2, 1, 1};
    CDefinition scaledKnots = cubic;
    // The inner knot 0.4 becomes 7 in a range from 3 to 13, the same fraction of the way along.
    for (double& k : scaledKnots.knots)
        k = 10 * k + 3;
    CDefinition moved = cubic;
    moved.points[2].y += 2e-5;
    CDefinition withinFuzz = cubic;
    withinFuzz.points[2].y += 5e-6;
    CDefinition otherKnot = cubic;
    otherKnot.knots[4] = 0.5;
    // Copied from rational, not cubic, so that one weight off by 0.001 is the only difference
    // within its row.
    CDefinition otherWeights = rational;
    otherWeights.weights[2] = 2.001;
    CDefinition quadratic{2, cubic.points, {0, 0, 0, 0.3, 0.6, 1, 1, 1}, {}};

    const struct {
        const char* name;
        std::vector<CDefinition> splines;
        // One flag per spline, in order; the first is false in each row, having nothing before it
        // to repeat.
        std::vector<bool> repeated;
    } cases[] = {
        {"a copy, and a copy of the copy", {cubic, cubic, cubic}, {false, true, true}},
        {"reversed", {cubic, Reversed(cubic)}, {false, true}},
        {"a rational spline reversed", {rational, Reversed(rational)}, {false, true}},
        {"knots over another range", {cubic, scaledKnots, Reversed(scaledKnots)}, {false, true, true}},
        {"a control point moved within the tolerance", {cubic, withinFuzz}, {false, true}},
        {"a control point moved beyond it", {cubic, moved}, {false, false}},
        {"another knot, and that spline reversed", {cubic, otherKnot, Reversed(otherKnot)}, {false, false, true}},
        {"other weights", {rational, otherWeights}, {false, false}},
        {"the same points of another degree", {cubic, quadratic}, {false, false}},
        {"the plain spline and its rational twin", {cubic, rational}, {false, false}},
    };
    for (const auto& c : cases) {
        // Keeps the splines alive while the plain pointers beside it are in use; growing it moves
        // the unique_ptrs, not the splines they point to.
        std::vector<std::unique_ptr<AcDbSpline>> owned;
        std::vector<const AcDbSpline*> splines;
        for (const CDefinition& d : c.splines) {
            owned.push_back(MakeSpline(d));
            ASSERT_FALSE(owned.back()->isNull()) << c.name;
            splines.push_back(owned.back().get());
        }
        EXPECT_EQ(FindRepeatedSplines(splines), c.repeated) << c.name;
    }
}
