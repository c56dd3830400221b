/*
 * Finds closest points, arc lengths and intersections on planar curves numerically, using only
 * point and derivative evaluation plus the curve's kind. Each curve is first cut at its natural
 * breaks (quarter turns or knots). Sampling those spans gives brackets for a root finder, which is
 * how a point is projected onto a curve. For two curves, coarse polylines supply starting pairs
 * that a descent then improves. Nothing is stored between calls; results travel through return
 * values and the two parameter references.
 */
#include "host/geometry/AcGeNumerics.h"

#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeCurve2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeParam.h"

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace AcGeNumerics
{
namespace
{
// The relative rounding unit of a double; stopping tests multiply it by the size of the
// parameters, so they ask for no more digits than a double holds.
const double kEps = std::numeric_limits<double>::epsilon();

struct Interval
{
    double lower;
    double upper;
};

// Reads the bounds without asking isBounded, so everything below relies on curves bounded on both
// sides.
Interval intervalOf(const AcGeCurve2d& curve)
{
    AcGeInterval i;
    curve.getInterval(i);
    return {i.lowerBound(), i.upperBound()};
}

double clamp(double v, const Interval& i)
{
    return std::min(std::max(v, i.lower), i.upper);
}

// Equals the product of the lengths times the sine of the angle from a to b: positive when b lies
// counter-clockwise of a, zero when they are parallel.
double cross(const AcGeVector2d& a, const AcGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}

// The derivative of half the squared distance from point along the curve:
// zero at a foot of the perpendicular.
double footFunction(const AcGeCurve2d& curve, const AcGePoint2d& point, double t)
{
    AcGeVector2dArray d;
    const AcGePoint2d p = curve.evalPoint(t, 1, d);
    return d[0].dotProduct(p - point);
}

double squaredDistance(const AcGeCurve2d& curve, const AcGePoint2d& point, double t)
{
    return (curve.evalPoint(t) - point).lengthSqrd();
}

// The foot in [a, b] when the foot function changes sign there (a bracket
// from sampling), else the better end.
double footInBracket(const AcGeCurve2d& curve, const AcGePoint2d& point, double a, double b)
{
    const double ga = footFunction(curve, point, a);
    const double gb = footFunction(curve, point, b);
    // A change from minus to plus means the distance falls and then rises, a minimum; plus to
    // minus would be a maximum. The negated form also sends NaN to the comparison of the ends.
    if (!(ga < 0.0 && gb > 0.0))
        return squaredDistance(curve, point, a) <= squaredDistance(curve, point, b) ? a : b;
    const double width = b - a;
    // The relative term shrinks to nothing for a root at parameter 0, so a small share of the
    // bracket's width is added to let the solver stop there.
    const auto tolerance = [width](double x, double y) {
        return std::fabs(x - y) <= 2.0 * kEps * std::max(std::fabs(x), std::fabs(y)) + 1e-3 * kEps * width;
    };
    // In and out for the solver: the limit on evaluations going in, the number used coming out.
    std::uintmax_t iterations = 100;
    try
    {
        const auto root = boost::math::tools::toms748_solve(
            [&](double t) { return footFunction(curve, point, t); }, a, b, ga, gb, tolerance, iterations);
        // The solver returns the two ends of a tiny bracket, not one root, so the nearer end is
        // taken.
        return squaredDistance(curve, point, root.first) <= squaredDistance(curve, point, root.second)
                   ? root.first
                   : root.second;
    }
    catch (const std::exception&)
    {
        // Only a foot function that stops being finite gets here.
        return squaredDistance(curve, point, a) <= squaredDistance(curve, point, b) ? a : b;
    }
}

// Closest parameter among samples of [lower, upper], each local minimum of
// the samples refined between its neighbours.
double sampledClosest(const AcGeCurve2d& curve, const AcGePoint2d& point, const std::vector<double>& ts)
{
    std::vector<double> d(ts.size());
    for (size_t i = 0; i < ts.size(); ++i)
        d[i] = squaredDistance(curve, point, ts[i]);
    double best = ts.front();
    double bestD = d.front();
    for (size_t i = 0; i < ts.size(); ++i)
    {
        // Ties count as minima, so on a flat stretch, such as an arc seen from its center, every
        // sample is refined. The first and last samples have just one neighbour to beat.
        const bool leftOk = i == 0 || d[i] <= d[i - 1];
        const bool rightOk = i + 1 == ts.size() || d[i] <= d[i + 1];
        if (!leftOk || !rightOk)
            continue;
        double candidates[2] = {ts[i], ts[i]};
        if (i > 0)
            candidates[0] = footInBracket(curve, point, ts[i - 1], ts[i]);
        if (i + 1 < ts.size())
            candidates[1] = footInBracket(curve, point, ts[i], ts[i + 1]);
        for (double c : candidates)
        {
            const double dc = squaredDistance(curve, point, c);
            if (dc < bestD)
            {
                bestD = dc;
                best = c;
            }
        }
        // Keeping the sample itself as a candidate guarantees a result no farther away than the
        // nearest sample, whatever the refinement returned.
        if (d[i] < bestD)
        {
            bestD = d[i];
            best = ts[i];
        }
    }
    return best;
}

// The squared distance to a straight line has a single minimum, so its two ends are enough. On a
// non-rational spline span of degree 3 the foot function has degree 5, hence at most 5 roots,
// against 12 steps here.
int samplesPerSpan(const AcGeCurve2d& curve)
{
    switch (curve.type())
    {
    case AcGe::kLineSeg2d:
        return 1;
    case AcGe::kNurbCurve2d:
        return 4 * static_cast<const AcGeNurbCurve2d&>(curve).degree();
    default:
        return 8;
    }
}

std::vector<double> samples(const AcGeCurve2d& curve)
{
    const std::vector<double> breaks = breakParams(curve);
    const int n = samplesPerSpan(curve);
    std::vector<double> ts;
    // Each span adds its start but not its end, which the next span adds, so no parameter appears
    // twice. Breaks 0, 1, 3 with n = 2 give 0, 0.5, 1, 2, and the last break closes the list with
    // 3.
    for (size_t i = 0; i + 1 < breaks.size(); ++i)
        for (int k = 0; k < n; ++k)
            ts.push_back(breaks[i] + (breaks[i + 1] - breaks[i]) * k / n);
    ts.push_back(breaks.back());
    return ts;
}

// Appends only the end of each accepted piece; the caller has already stored the start. Recursing
// into the left half first keeps the output ascending, and the depth limit allows at most 256
// pieces per call.
void refinePolyline(const AcGeCurve2d& curve, double a, double b, const AcGePoint2d& pa, const AcGePoint2d& pb,
                    int depth, std::vector<double>& out)
{
    const double m = 0.5 * (a + b);
    const AcGePoint2d pm = curve.evalPoint(m);
    const AcGeVector2d chord = pb - pa;
    const double len = chord.length();
    // A chord of zero length has no direction to measure from, so a piece that returns to its
    // start is judged by how far its middle strays.
    const double deviation = len > 0.0 ? std::fabs(cross(chord, pm - pa)) / len : pm.distanceTo(pa);
    // The bend allowed is 2% of the chord, plus a rounding allowance. For a circle the ratio is
    // tan(angle / 4) / 2: 11.25 degrees gives 0.0246 and is split, 5.625 degrees gives 0.0123 and
    // is kept, so a full quarter turn ends up as 16 chords.
    if (depth < 8 && deviation > 0.02 * len + kEps * (std::fabs(pm.x) + std::fabs(pm.y)))
    {
        refinePolyline(curve, a, m, pa, pm, depth + 1, out);
        refinePolyline(curve, m, b, pm, pb, depth + 1, out);
        return;
    }
    out.push_back(b);
}

// The integral of f over one span, to a relative tolerance of 1e-13,
// halving at most 12 times deep.
template <class F>
double spanIntegral(const F& f, double a, double b)
{
    return adaptiveIntegral(f, a, b, 0.0, 1e-13, 12, std::numeric_limits<int>::max());
}
}

// The result is ascending and starts with the lower bound; an interval of zero length yields that
// one value, so front() and back() are valid for callers.
std::vector<double> breakParams(const AcGeCurve2d& curve)
{
    const Interval range = intervalOf(curve);
    std::vector<double> ts{range.lower};
    if (curve.type() == AcGe::kCircArc2d || curve.type() == AcGe::kEllipArc2d)
    {
        const double quarter = 0.5 * AcGeParam::kPi;
        // Starts at the first multiple of a quarter turn above the lower bound; the inner test
        // catches rounding in the division. An arc from 1 to 4 gets 1, 1.5708, 3.1416, 4.
        for (double k = std::floor(range.lower / quarter) + 1.0; k * quarter < range.upper; k += 1.0)
            if (k * quarter > range.lower)
                ts.push_back(k * quarter);
    }
    else if (curve.type() == AcGe::kNurbCurve2d)
    {
        const AcGeKnotVector& knots = static_cast<const AcGeNurbCurve2d&>(curve).knots();
        // Comparing strictly with the last break drops repeated knots, which would make spans of
        // zero length: knots 0, 0, 0, 1, 1, 2, 2, 2 on [0, 2] give 0, 1, 2.
        for (int i = 0; i < knots.length(); ++i)
            if (knots[i] > ts.back() && knots[i] < range.upper)
                ts.push_back(knots[i]);
    }
    if (range.upper > range.lower)
        ts.push_back(range.upper);
    return ts;
}

std::vector<double> polylineParams(const AcGeCurve2d& curve)
{
    const std::vector<double> breaks = breakParams(curve);
    std::vector<double> out{breaks.front()};
    // A symmetric S-shaped span has its middle on the chord and would pass as straight, so curved
    // spans are halved before the flatness test.
    const int pieces = curve.type() == AcGe::kLineSeg2d ? 1 : 2;
    for (size_t i = 0; i + 1 < breaks.size(); ++i)
        for (int k = 0; k < pieces; ++k)
        {
            const double a = breaks[i] + (breaks[i + 1] - breaks[i]) * k / pieces;
            // The last piece takes the break itself, not a recomputed value, so neighbouring spans
            // join at exactly the same parameter.
            const double b = k + 1 == pieces ? breaks[i + 1] : breaks[i] + (breaks[i + 1] - breaks[i]) * (k + 1) / pieces;
            refinePolyline(curve, a, b, curve.evalPoint(a), curve.evalPoint(b), 0, out);
        }
    return out;
}

// Combines distance from the origin with size, since rounding in coordinates grows with both. A
// box from (100, 0) to (103, 4) gives 103 + 5 = 108.
double scaleOf(const AcGeCurve2d& curve)
{
    const AcGeBoundBlock2d box = curve.boundBlock();
    const AcGePoint2d lo = box.minPoint();
    const AcGePoint2d hi = box.maxPoint();
    return std::max(std::max(std::fabs(lo.x), std::fabs(lo.y)), std::max(std::fabs(hi.x), std::fabs(hi.y))) +
           lo.distanceTo(hi);
}

double closestParam(const AcGeCurve2d& curve, const AcGePoint2d& point)
{
    return sampledClosest(curve, point, samples(curve));
}

double localClosestParam(const AcGeCurve2d& curve, const AcGePoint2d& point, double lower, double upper)
{
    const Interval range = intervalOf(curve);
    lower = clamp(lower, range);
    upper = clamp(upper, range);
    // A window that lies outside the interval collapses onto the nearer bound when clamped, and
    // that bound is the answer.
    if (!(upper > lower))
        return lower;
    std::vector<double> ts;
    const int n = 8;
    for (int k = 0; k <= n; ++k)
        ts.push_back(lower + (upper - lower) * k / n);
    return sampledClosest(curve, point, ts);
}

// The length is never negative: the order of the two parameters does not matter.
double arcLength(const AcGeCurve2d& curve, double fromParam, double toParam)
{
    const double lo = std::min(fromParam, toParam);
    const double hi = std::max(fromParam, toParam);
    if (!(hi > lo))
        return 0.0;
    // Spans of the curve, extended to the requested parameters (which may
    // lie outside the interval).
    std::vector<double> cuts{lo};
    // Derivatives may jump at a knot, and quadrature converges quickly only on smooth pieces, so
    // the integral is cut there.
    for (double b : breakParams(curve))
        if (b > lo && b < hi)
            cuts.push_back(b);
    cuts.push_back(hi);
    const auto speed = [&curve](double t) {
        AcGeVector2dArray d;
        curve.evalPoint(t, 1, d);
        return d[0].length();
    };
    double total = 0.0;
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
    {
        try
        {
            total += spanIntegral(speed, cuts[i], cuts[i + 1]);
        }
        catch (const std::exception&)
        {
            // A speed that is not finite somewhere: the chord is the best
            // finite answer.
            total += curve.evalPoint(cuts[i]).distanceTo(curve.evalPoint(cuts[i + 1]));
        }
    }
    return total;
}

// Newton's method from the given s and t. True means the steps settled or the 40 iterations ran
// out, not that the curves meet: clamping can stop it at an interval's end with a gap left, so the
// distance still has to be checked.
bool solveIntersection(const AcGeCurve2d& a, const AcGeCurve2d& b, double& s, double& t)
{
    const Interval ra = intervalOf(a);
    const Interval rb = intervalOf(b);
    AcGeVector2dArray da;
    AcGeVector2dArray db;
    for (int iteration = 0; iteration < 40; ++iteration)
    {
        const AcGePoint2d p = a.evalPoint(s, 1, da);
        const AcGePoint2d q = b.evalPoint(t, 1, db);
        const AcGeVector2d f = p - q;
        if (f.x == 0.0 && f.y == 0.0)
            return true;
        // Columns da, -db; right-hand side -f.
        const double det = -cross(da[0], db[0]);
        // Relative to both lengths, det is the sine of the angle between the tangents, so the test
        // does not depend on parametrization. Its negated form also rejects zero derivatives and
        // NaN.
        if (!(std::fabs(det) > 1e-12 * da[0].length() * db[0].length()))
            return false;
        const AcGeVector2d r = -f;
        // Cramer's rule. For a = (s, 0) and b = (1, t) from s = 0, t = 0.5: det = -1 and r = (1,
        // 0.5), so ds = 1 and dt = -0.5, which lands on the crossing (1, 0) in one step.
        const double ds = cross(r, -db[0]) / det;
        const double dt = cross(da[0], r) / det;
        const double ns = clamp(s + ds, ra);
        const double nt = clamp(t + dt, rb);
        const bool settled = std::fabs(ns - s) <= 4.0 * kEps * std::max(1.0, std::fabs(s)) &&
                             std::fabs(nt - t) <= 4.0 * kEps * std::max(1.0, std::fabs(t));
        s = ns;
        t = nt;
        if (settled)
            return true;
    }
    return true;
}

// Newton descent on half the squared distance. s and t change only when the distance does not
// grow, so the pair returned is never worse than the one passed in; it is a local minimum at best.
void minimizeDistance(const AcGeCurve2d& a, const AcGeCurve2d& b, double& s, double& t)
{
    const Interval ra = intervalOf(a);
    const Interval rb = intervalOf(b);
    const auto distance2 = [&](double u, double v) { return (a.evalPoint(u) - b.evalPoint(v)).lengthSqrd(); };
    AcGeVector2dArray da;
    AcGeVector2dArray db;
    double current = distance2(s, t);
    for (int iteration = 0; iteration < 60 && current > 0.0; ++iteration)
    {
        const AcGePoint2d p = a.evalPoint(s, 2, da);
        const AcGePoint2d q = b.evalPoint(t, 2, db);
        const AcGeVector2d f = p - q;
        const double gs = da[0].dotProduct(f);
        const double gt = -db[0].dotProduct(f);
        const double hss = da[1].dotProduct(f) + da[0].lengthSqrd();
        const double htt = -db[1].dotProduct(f) + db[0].lengthSqrd();
        const double hst = -da[0].dotProduct(db[0]);
        const double det = hss * htt - hst * hst;
        double ns;
        double nt;
        // Both conditions together mean the surface curves upward in every direction; otherwise
        // the Newton step could head for a saddle or a maximum.
        if (det > 1e-12 * std::fabs(hss * htt) && hss > 0.0)
        {
            ns = s - (htt * gs - hst * gt) / det;
            nt = t - (hss * gt - hst * gs) / det;
        }
        else
        {
            // No usable curvature (parallel tangents, overlap): project
            // alternately, which only ever shortens the distance.
            ns = localClosestParam(a, q, s - 0.05 * (ra.upper - ra.lower), s + 0.05 * (ra.upper - ra.lower));
            // Projects from the point just found on a, not from the old p; two projections from
            // old points could together increase the distance.
            nt = localClosestParam(b, a.evalPoint(ns), t - 0.05 * (rb.upper - rb.lower),
                                   t + 0.05 * (rb.upper - rb.lower));
        }
        ns = clamp(ns, ra);
        nt = clamp(nt, rb);
        double trial = distance2(ns, nt);
        // Each pass halves the step back towards the current pair, which stays inside both
        // intervals because both ends do. Writing the test negated makes a NaN distance shorten
        // the step as well.
        for (int halving = 0; halving < 30 && !(trial <= current); ++halving)
        {
            ns = 0.5 * (ns + s);
            nt = 0.5 * (nt + t);
            trial = distance2(ns, nt);
        }
        if (!(trial <= current))
            return;
        const bool settled = std::fabs(ns - s) <= 4.0 * kEps * std::max(1.0, std::fabs(s)) &&
                             std::fabs(nt - t) <= 4.0 * kEps * std::max(1.0, std::fabs(t));
        s = ns;
        t = nt;
        current = trial;
        if (settled)
            return;
    }
}

// The incoming s and t are ignored; they receive the best pair found, and its distance is
// returned.
double closestPair(const AcGeCurve2d& a, const AcGeCurve2d& b, double& s, double& t)
{
    const Interval ra = intervalOf(a);
    const Interval rb = intervalOf(b);
    double bestD = std::numeric_limits<double>::infinity();
    const auto consider = [&](double u, double v) {
        const double d = a.evalPoint(u).distanceTo(b.evalPoint(v));
        if (d < bestD)
        {
            bestD = d;
            s = u;
            t = v;
        }
    };
    // A closest pair at an interval's end need not have a zero derivative, so the four ends are
    // projected onto the other curve separately. For a curve reduced to one point these are the
    // only candidates, since it has no chords.
    consider(ra.lower, closestParam(b, a.evalPoint(ra.lower)));
    consider(ra.upper, closestParam(b, a.evalPoint(ra.upper)));
    consider(closestParam(a, b.evalPoint(rb.lower)), rb.lower);
    consider(closestParam(a, b.evalPoint(rb.upper)), rb.upper);

    // Closest chords of the two polylines seed the descent.
    const std::vector<double> pa = polylineParams(a);
    const std::vector<double> pb = polylineParams(b);
    std::vector<AcGePoint2d> qa;
    std::vector<AcGePoint2d> qb;
    for (double u : pa)
        qa.push_back(a.evalPoint(u));
    for (double v : pb)
        qb.push_back(b.evalPoint(v));
    struct Seed
    {
        double distance;
        double s;
        double t;
    };
    std::vector<Seed> seeds;
    for (size_t i = 0; i + 1 < qa.size(); ++i)
        for (size_t j = 0; j + 1 < qb.size(); ++j)
        {
            // Closest points of two segments, by the clamped projections of
            // the four end points.
            const auto onSegment = [](const AcGePoint2d& p, const AcGePoint2d& a0, const AcGePoint2d& a1) {
                const AcGeVector2d d = a1 - a0;
                const double l2 = d.lengthSqrd();
                return l2 > 0.0 ? std::min(1.0, std::max(0.0, d.dotProduct(p - a0) / l2)) : 0.0;
            };
            Seed best{std::numeric_limits<double>::infinity(), 0.0, 0.0};
            const auto tryPair = [&](double u, double v) {
                const AcGePoint2d x = qa[i] + (qa[i + 1] - qa[i]) * u;
                const AcGePoint2d y = qb[j] + (qb[j + 1] - qb[j]) * v;
                const double d = x.distanceTo(y);
                // The fraction along the chord is carried over linearly to the parameter, which is
                // only a starting guess: 0.25 on a piece from 1 to 3 gives 1.5.
                if (d < best.distance)
                    best = {d, pa[i] + (pa[i + 1] - pa[i]) * u, pb[j] + (pb[j + 1] - pb[j]) * v};
            };
            // Two segments that do not cross have a closest pair containing an end point, so four
            // tries find it.
            tryPair(0.0, onSegment(qa[i], qb[j], qb[j + 1]));
            tryPair(1.0, onSegment(qa[i + 1], qb[j], qb[j + 1]));
            tryPair(onSegment(qb[j], qa[i], qa[i + 1]), 0.0);
            tryPair(onSegment(qb[j + 1], qa[i], qa[i + 1]), 1.0);
            seeds.push_back(best);
        }
    // Several seeds are kept because the closest chords may lead to a different local minimum than
    // the closest curve points; the limit bounds the number of descents.
    const size_t keep = std::min<size_t>(seeds.size(), 8);
    std::partial_sort(seeds.begin(), seeds.begin() + keep, seeds.end(),
                      [](const Seed& x, const Seed& y) { return x.distance < y.distance; });
    for (size_t k = 0; k < keep; ++k)
    {
        double u = seeds[k].s;
        double v = seeds[k].t;
        minimizeDistance(a, b, u, v);
        consider(u, v);
    }
    return bestD;
}
}
