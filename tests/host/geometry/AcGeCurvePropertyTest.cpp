// Randomised properties of intersections and closest points for every pair
// of curve kinds, against brute force on dense polylines.  The seeds are
// fixed; the generator is std::mt19937, whose sequence the standard fixes.
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeCurveCurveInt2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeLineSeg2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeParam.h"
#include "tests/host/geometry/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using AcGeParam::kTwoPi;
using geotest::intervalOf;
using geotest::str;

namespace
{
// Scales the raw engine output itself, because the standard fixes the engine's sequence but not
// the results of its distribution classes.
class Random
{
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    // The engine yields 32 bits and the divisor is 2^32, so the factor lies in [0, 1). An output
    // of 2147483648 gives 0.5, which uniform(-2, 2) turns into 0.
    double uniform(double lo, double hi) { return lo + (hi - lo) * (m_engine() / 4294967296.0); }
    bool flip() { return (m_engine() & 1u) != 0; }

private:
    std::mt19937 m_engine;
};

// The values serve as loop counters and as indices into kKindNames, so a new kind goes before
// kKinds and needs a name at the same position and a branch in randomCurve.
enum Kind
{
    kLine,
    kArc,
    kEllipse,
    kSpline,
    kKinds
};

const char* const kKindNames[] = {"line", "arc", "ellipse", "spline"};

// Builds one curve of the given kind, owned by the caller. The number of draws depends on the
// kind, so adding a draw or reordering calls changes the curves that follow from the same seed.
std::unique_ptr<AcGeCurve2d> randomCurve(Kind kind, Random& r)
{
    const AcGePoint2d c(r.uniform(-2, 2), r.uniform(-2, 2));
    switch (kind)
    {
    case kLine:
        return std::unique_ptr<AcGeCurve2d>(new AcGeLineSeg2d(c, AcGePoint2d(r.uniform(-4, 4), r.uniform(-4, 4))));
    case kArc:
    {
        // Starts reach beyond a full turn on both sides, so many arcs pass the point where the
        // angle wraps: a start of 6 with a sweep of 1.5 ends at 7.5, past 2 pi.
        const double start = r.uniform(-7, 7);
        const double end = start + r.uniform(0.3, kTwoPi);
        return std::unique_ptr<AcGeCurve2d>(
            new AcGeCircArc2d(c, r.uniform(0.5, 3), start, end, AcGeVector2d::kXAxis, r.flip()));
    }
    case kEllipse:
    {
        const double angle = r.uniform(0, kTwoPi);
        const AcGeVector2d major(std::cos(angle), std::sin(angle));
        // Turns the major axis by a quarter either way. For (1, 0) this gives (0, 1),
        // counterclockwise, or (0, -1), clockwise.
        const AcGeVector2d minor = r.flip() ? AcGeVector2d(-major.y, major.x) : AcGeVector2d(major.y, -major.x);
        const double a = r.uniform(1, 3);
        // The factor stays below 1, so the minor radius is shorter than the major one and the
        // ellipse does not degenerate into a circle.
        AcGeEllipArc2d* e = new AcGeEllipArc2d(c, major, minor, a, a * r.uniform(0.2, 0.9));
        const double start = r.uniform(0, kTwoPi);
        e->setInterval(AcGeInterval(start, start + r.uniform(0.5, kTwoPi)));
        return std::unique_ptr<AcGeCurve2d>(e);
    }
    default:
    {
        AcGePoint2dArray points;
        AcGeDoubleArray weights;
        const int n = 6;
        for (int i = 0; i < n; ++i)
        {
            // The base positions are 1.2 apart and each moves by at most 0.5, so x still rises by
            // at least 0.2 from one control point to the next.
            points.append(AcGePoint2d(-3 + 6.0 * i / (n - 1) + r.uniform(-0.5, 0.5), r.uniform(-3, 3)));
            // Weights stay positive, which keeps the denominator of the rational curve away from
            // zero.
            weights.append(r.uniform(0.5, 2));
        }
        // Six control points of degree 3 need 6 + 3 + 1 = 10 knots. Fourfold end knots make the
        // curve start and end at its outer control points, and the random knot stays strictly
        // between 1 and 3, so the order holds and there are three spans.
        const double k[10] = {0, 0, 0, 0, 1, r.uniform(1.2, 2.8), 3, 3, 3, 3};
        return std::unique_ptr<AcGeCurve2d>(new AcGeNurbCurve2d(3, AcGeKnotVector(10, k), points, weights));
    }
    }
}

// Gives n + 1 points evenly spaced in the parameter, both ends included. The vertices lie on the
// curve up to rounding, so the nearest sample cannot be closer than the true nearest point.
std::vector<AcGePoint2d> polyline(const AcGeCurve2d& c, int n)
{
    const AcGeInterval i = intervalOf(c);
    std::vector<AcGePoint2d> out;
    for (int k = 0; k <= n; ++k)
        out.push_back(c.evalPoint(i.lowerBound() + i.length() * k / n));
    return out;
}

double cross(const AcGeVector2d& a, const AcGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}

// Proper crossings of two polylines; -1 when one is too close to call (an
// end, a grazing angle).
int crossings(const std::vector<AcGePoint2d>& a, const std::vector<AcGePoint2d>& b)
{
    // Compares each segment of one polyline with each of the other. One doubtful pair rejects the
    // whole comparison, since the total could then be off by one.
    int count = 0;
    for (size_t i = 0; i + 1 < a.size(); ++i)
        for (size_t j = 0; j + 1 < b.size(); ++j)
        {
            const AcGeVector2d d = a[i + 1] - a[i];
            const AcGeVector2d e = b[j + 1] - b[j];
            const double denom = cross(d, e);
            // Parallel segments have no single crossing, and the division below needs a nonzero
            // denominator.
            if (denom == 0.0)
                continue;
            // Solves a[i] + s d = b[j] + t e; taking the cross product with e removes t, and with
            // d removes s. For d = (2, 2), e = (2, -2) and b[j] - a[i] = (0, 2) the denominator is
            // -8 and both numerators are -4, so s = t = 0.5.
            const double s = cross(b[j] - a[i], e) / denom;
            const double t = cross(b[j] - a[i], d) / denom;
            // The margin of 0.01 lets near misses through to the doubt test below, so a crossing
            // just past a segment's end can still be called unclear.
            if (s < -0.01 || s > 1.01 || t < -0.01 || t > 1.01)
                continue;
            // True in the outer half of the first or last segment of either polyline, where the
            // chords may cross although the curves stop short, or the reverse.
            const bool atEnd = (i == 0 && s < 0.5) || (i + 2 == a.size() && s > 0.5) || (j == 0 && t < 0.5) ||
                               (j + 2 == b.size() && t > 0.5);
            // The denominator divided by both lengths is the sine of the angle between the
            // segments, so 0.05 rejects angles below about 2.9 degrees.
            if (atEnd || std::fabs(denom) < 0.05 * d.length() * e.length())
                return -1;
            // The ranges are half open so that a crossing at a shared vertex counts once: s = 1 on
            // one segment is s = 0 on the next.
            if (s >= 0 && s < 1 && t >= 0 && t < 1)
                ++count;
        }
    return count;
}

std::string describe(Kind a, Kind b, int trial)
{
    return std::string(kKindNames[a]) + " x " + kKindNames[b] + " trial " + std::to_string(trial);
}
}

TEST(AcGeCurveProperties, IntersectionsMatchBruteForceInEitherOrder)
{
    Random r(20240611u);
    // Counts the trials the polylines could decide. Ten pairs of kinds with 12 trials each make
    // 120, and more than 80 must be decided, so the comparison cannot pass by skipping.
    int judged = 0;
    for (int ka = 0; ka < kKinds; ++ka)
        for (int kb = ka; kb < kKinds; ++kb)
            for (int trial = 0; trial < 12; ++trial)
            {
                const std::unique_ptr<AcGeCurve2d> a = randomCurve(static_cast<Kind>(ka), r);
                const std::unique_ptr<AcGeCurve2d> b = randomCurve(static_cast<Kind>(kb), r);
                const std::string label = describe(static_cast<Kind>(ka), static_cast<Kind>(kb), trial);
                const AcGeCurveCurveInt2d ab(*a, *b);
                const AcGeCurveCurveInt2d ba(*b, *a);
                // Checked in each trial, including those the polylines cannot decide.
                ASSERT_EQ(ab.numIntPoints(), ba.numIntPoints()) << label;
                for (int i = 0; i < ab.numIntPoints(); ++i)
                {
                    double s = 0;
                    double t = 0;
                    ab.getIntParams(i, s, t);
                    EXPECT_LE(a->evalPoint(s).distanceTo(ab.intPointAt(i)), 1e-9) << label;
                    EXPECT_LE(b->evalPoint(t).distanceTo(ab.intPointAt(i)), 1e-9) << label;
                    EXPECT_TRUE(intervalOf(*a).contains(s) && intervalOf(*b).contains(t)) << label;
                }
                const int coarse = crossings(polyline(*a, 400), polyline(*b, 400));
                const int fine = crossings(polyline(*a, 800), polyline(*b, 800));
                // An answer is trusted just when doubling the samples leaves it unchanged. A
                // doubtful fine count of -1 also ends here, as it differs from a coarse count that
                // is not negative.
                if (coarse < 0 || coarse != fine)
                    continue;
                ++judged;
                EXPECT_EQ(ab.numIntPoints(), fine) << label;
            }
    // Most random pairs are clear cases; the brute force must judge them.
    EXPECT_GT(judged, 80);
}

TEST(AcGeCurveProperties, ClosestPointsAreNoFartherThanDenseSamples)
{
    Random r(7u);
    for (int k = 0; k < kKinds; ++k)
        for (int trial = 0; trial < 10; ++trial)
        {
            const std::unique_ptr<AcGeCurve2d> c = randomCurve(static_cast<Kind>(k), r);
            const AcGePoint2d p(r.uniform(-5, 5), r.uniform(-5, 5));
            const AcGePoint2d q = c->closestPointTo(p);
            double brute = 1e300;
            for (const AcGePoint2d& s : polyline(*c, 5000))
                brute = std::min(brute, p.distanceTo(s));
            const std::string label = std::string(kKindNames[k]) + " trial " + std::to_string(trial) + " " + str(p);
            // The bound is one-sided: samples may miss the nearest point, so the result may be
            // closer than they are but not farther. The 1e-12 absorbs rounding.
            EXPECT_LE(p.distanceTo(q), brute + 1e-12) << label;
            EXPECT_TRUE(c->isOn(q)) << label;
            // Evaluating at the parameter found and asking again must give the same parameter, so
            // paramOf and evalPoint agree with each other.
            EXPECT_NEAR(c->paramOf(q), c->paramOf(c->evalPoint(c->paramOf(q))), 1e-8) << label;
        }
}

// Compares each pair with the smallest of 701 x 701 sample distances. That product is why the
// curves are sampled more coarsely here than for a single point. For crossing curves the samples
// still leave a small gap, which the result may undercut.
TEST(AcGeCurveProperties, ClosestPairsAreNoFartherThanDenseSamples)
{
    Random r(99u);
    for (int ka = 0; ka < kKinds; ++ka)
        for (int kb = ka; kb < kKinds; ++kb)
            for (int trial = 0; trial < 5; ++trial)
            {
                const std::unique_ptr<AcGeCurve2d> a = randomCurve(static_cast<Kind>(ka), r);
                const std::unique_ptr<AcGeCurve2d> b = randomCurve(static_cast<Kind>(kb), r);
                AcGePoint2d onB;
                const AcGePoint2d onA = a->closestPointTo(*b, onB);
                const std::vector<AcGePoint2d> pa = polyline(*a, 700);
                const std::vector<AcGePoint2d> pb = polyline(*b, 700);
                double brute = 1e300;
                for (const AcGePoint2d& x : pa)
                    for (const AcGePoint2d& y : pb)
                        brute = std::min(brute, x.distanceTo(y));
                const std::string label = describe(static_cast<Kind>(ka), static_cast<Kind>(kb), trial);
                EXPECT_LE(onA.distanceTo(onB), brute + 1e-12) << label;
                EXPECT_TRUE(a->isOn(onA)) << label;
                EXPECT_TRUE(b->isOn(onB)) << label;
            }
}
