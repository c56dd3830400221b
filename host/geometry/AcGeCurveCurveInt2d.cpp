#include "host/geometry/AcGeCurveCurveInt2d.h"

#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeLineSeg2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"
#include "host/geometry/AcGeNumerics.h"
#include "host/geometry/AcGeParam.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace
{
typedef AcGeCurveCurveInt2d::IntPoint IntPoint;

// Spans of a spline searched one by one for a coincidence probe.
const std::size_t kSpansSearched = 8;

const double kEps = std::numeric_limits<double>::epsilon();

// Positive when b points to the left of a, and |a| |b| times the sine of the angle between them,
// so it is zero for parallel vectors.
double cross(const AcGeVector2d& a, const AcGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}

AcGeInterval intervalOf(const AcGeCurve2d& curve)
{
    AcGeInterval i;
    curve.getInterval(i);
    return i;
}

double clampTo(double t, const AcGeInterval& i)
{
    return std::min(std::max(t, i.lowerBound()), i.upperBound());
}

// Everything one computation needs: the curves, equalPoint, and the
// distance below which rounding at the curves' size makes points equal.
struct Context
{
    // References to the caller's curves, good only for the duration of one set() call.
    const AcGeCurve2d& a;
    const AcGeCurve2d& b;
    double tol;
    double scale;
    // The result vector of the intersection object itself, so what a solver adds is the final
    // output unless dedupe() drops it.
    std::vector<IntPoint>& out;
};

// s must belong to c.a and t to c.b, whatever order the solver took the curves in.
void add(Context& c, const AcGePoint2d& p, double s, double t)
{
    c.out.push_back({p, s, t});
}

// Parameter of a point of a line's carrier, accepted within equalPoint of
// the interval and clamped into it.
bool lineParam(const AcGeLineSeg2d& l, const AcGePoint2d& p, double tol, double& t)
{
    const AcGeInterval range = intervalOf(l);
    // Distance covered per unit of parameter. It turns the tolerance into a parameter slack:
    // direction length 10 and tolerance 0.01 give 0.001.
    const double speed = l.direction().length();
    t = l.paramOf(p);
    const double slack = tol / speed;
    if (t < range.lowerBound() - slack || t > range.upperBound() + slack)
        return false;
    t = clampTo(t, range);
    return true;
}

bool arcParam(const AcGeCircArc2d& c, const AcGePoint2d& p, double tol, double& t)
{
    const AcGeInterval range = intervalOf(c);
    // A distance tol subtends the angle tol / r. The cap stops a very small radius from turning
    // the tolerance into a large part of the sweep.
    const double slack = c.radius() > 0.0 ? std::min(tol / c.radius(), 1e-3) : 0.0;
    // The slack moves the window back, so a point a hair before the start stays there instead of
    // landing almost a turn later. For the arc [0, 1] with slack 0.001, a point at -0.0001 keeps
    // that value and is clamped to 0; without slack it would become 6.283 and be rejected.
    t = c.paramOfDirection(p - c.center(), slack);
    if (t > range.upperBound() + slack)
        return false;
    t = clampTo(t, range);
    return true;
}

bool ellipseParam(const AcGeEllipArc2d& e, const AcGePoint2d& p, double tol, double& t)
{
    const AcGeInterval range = intervalOf(e);
    const double small = std::min(e.majorRadius(), e.minorRadius());
    // The point moves along an ellipse by at least the smaller radius per unit of parameter, so
    // dividing by that radius gives the widest slack the tolerance can need.
    const double slack = small > 0.0 ? std::min(tol / small, 1e-3) : 0.0;
    const AcGeVector2d v = p - e.center();
    t = e.paramOfLocal(v.dotProduct(e.majorAxis()), v.dotProduct(e.minorAxis()), slack);
    if (t > range.upperBound() + slack)
        return false;
    t = clampTo(t, range);
    return true;
}

// A curve that is a single point meets the other where the other passes
// through it.
bool pointLike(const AcGeCurve2d& curve, double tol)
{
    // The box diagonal bounds the distance between any two points of the curve.
    const AcGeBoundBlock2d box = curve.boundBlock();
    return box.minPoint().distanceTo(box.maxPoint()) <= tol;
}

void pointCurve(Context& c, bool pointIsFirst)
{
    const AcGeCurve2d& point = pointIsFirst ? c.a : c.b;
    const AcGeCurve2d& other = pointIsFirst ? c.b : c.a;
    // Every parameter gives the same point within the tolerance, so the lower bound stands for
    // them all.
    const double s = intervalOf(point).lowerBound();
    const AcGePoint2d p = point.evalPoint(s);
    AcGeTol tol;
    // Passes on the working tolerance, which may be larger than the one the caller asked for.
    tol.setEqualPoint(c.tol);
    if (!other.isOn(p, tol))
        return;
    const double t = other.paramOf(p, tol);
    if (pointIsFirst)
        add(c, p, s, t);
    else
        add(c, p, t, s);
}

void lineLine(Context& c, const AcGeLineSeg2d& l1, const AcGeLineSeg2d& l2)
{
    const AcGePoint2d p = l1.pointOnLine();
    const AcGePoint2d q = l2.pointOnLine();
    const AcGeVector2d d = l1.direction();
    const AcGeVector2d e = l2.direction();
    const double denom = cross(d, e);
    // Dividing out both lengths leaves the sine of the angle, so the parallel test does not depend
    // on how long the segments are.
    if (std::fabs(denom) > 1e-12 * d.length() * e.length())
    {
        // Solves p + s d = q + v e; the cross product with e removes v. With p (0,0), d (4,0), q
        // (1,-1) and e (0,2), s is 2 / 8 = 0.25 and the point is (1,0).
        const double s = cross(q - p, e) / denom;
        const AcGePoint2d x = l1.evalPoint(s);
        double u;
        double v;
        // Clamping can move the point along each line by up to the tolerance, so the two clamped
        // points are measured against each other once more.
        if (lineParam(l1, x, c.tol, u) && lineParam(l2, x, c.tol, v) &&
            l1.evalPoint(u).distanceTo(l2.evalPoint(v)) <= c.tol)
            add(c, l1.evalPoint(u), u, v);
        return;
    }
    // Parallel: apart, or on one line, where only ends that touch count
    // (a common piece is an overlap).
    if (std::fabs(cross(q - p, d)) / d.length() > c.tol)
        return;
    const AcGeInterval r1 = intervalOf(l1);
    // The second segment's ends as parameters of the first. They come out in descending order when
    // the segments run opposite ways, hence the min and max below.
    const double a0 = l1.paramOf(l2.startPoint());
    const double a1 = l1.paramOf(l2.endPoint());
    const double lo = std::max(r1.lowerBound(), std::min(a0, a1));
    const double hi = std::min(r1.upperBound(), std::max(a0, a1));
    // Signed length: positive for a common piece, negative for a gap. Against 0 to 4, a segment
    // from 4 to 9 gives 0 and touches, one from 3 to 9 gives 1 and overlaps, one from 6 to 9 gives
    // -2 and is apart.
    const double overlap = (hi - lo) * d.length();
    if (overlap > c.tol || overlap < -c.tol)
        return;
    // The middle of a small gap can lie just past the end, so it is pulled back into the interval.
    const double u = clampTo(0.5 * (lo + hi), r1);
    const AcGePoint2d x = l1.evalPoint(u);
    double v;
    if (lineParam(l2, x, c.tol, v))
        add(c, x, u, v);
}

void lineArc(Context& c, const AcGeLineSeg2d& l, const AcGeCircArc2d& arc, bool swapped)
{
    const AcGeVector2d d = l.direction();
    const double len = d.length();
    const AcGeVector2d u = d / len;
    const AcGeVector2d n(-u.y, u.x);
    const AcGePoint2d center = arc.center();
    const double r = arc.radius();
    // Signed distance from the line to the center along the normal; subtracting it from the center
    // gives the foot of the perpendicular.
    const double offset = n.dotProduct(center - l.pointOnLine());
    const AcGePoint2d foot = center - n * offset;
    const double gap = std::fabs(offset) - r;
    std::vector<AcGePoint2d> points;
    if (gap > c.tol)
        return;
    // Within the tolerance of touching, the foot is the single contact instead of two points close
    // together.
    if (gap >= -c.tol)
        points.push_back(foot);
    else
    {
        // Half the chord, with r squared minus offset squared written as a product to keep
        // precision near tangency. Radius 5 and offset 3 give sqrt(2 * 8) = 4.
        const double h = std::sqrt((r - std::fabs(offset)) * (r + std::fabs(offset)));
        points.push_back(foot - u * h);
        points.push_back(foot + u * h);
    }
    for (const AcGePoint2d& x : points)
    {
        double s;
        double t;
        // The candidates lie on the whole line and circle; only those inside both intervals count.
        if (lineParam(l, x, c.tol, s) && arcParam(arc, x, c.tol, t))
            swapped ? add(c, x, t, s) : add(c, x, s, t);
    }
}

// Arcs of one circle: only isolated common end points count.
void sameCircle(Context& c, const AcGeCircArc2d& a1, const AcGeCircArc2d& a2)
{
    const AcGePoint2d center = a1.center();
    const double r = a1.radius();
    const auto covers = [&](const AcGeCircArc2d& arc, const AcGeVector2d& dir) {
        return arc.paramOfDirection(dir) <= intervalOf(arc).upperBound();
    };
    const AcGePoint2d ends[4] = {a1.startPoint(), a1.endPoint(), a2.startPoint(), a2.endPoint()};
    // A quarter of the shorter sweep at most, so that a probe from one end cannot run past the
    // other end of a short arc.
    const double delta = std::min(1e-6, 0.25 * std::min(intervalOf(a1).length(), intervalOf(a2).length()));
    for (const AcGePoint2d& x : ends)
    {
        double s;
        double t;
        if (!arcParam(a1, x, c.tol, s) || !arcParam(a2, x, c.tol, t))
            continue;
        const AcGeVector2d dir = x - center;
        bool overlap = false;
        // Looks a little to each side of the shared end. Arcs [0, 1] and [1, 2] cover different
        // sides of 1, so the point is isolated; [0, 1] and [0.5, 2] both cover the side below 1,
        // so it belongs to an overlap and is dropped.
        for (double side : {-delta, delta})
        {
            const AcGeVector2d probe = AcGeVector2d(dir).rotateBy(side);
            overlap = overlap || (covers(a1, probe) && covers(a2, probe));
        }
        // Touching arcs reach this point once from each arc's own end; dedupe() later keeps one.
        if (!overlap && r > 0.0)
            add(c, x, s, t);
    }
}

void arcArc(Context& c, const AcGeCircArc2d& a1, const AcGeCircArc2d& a2)
{
    const AcGePoint2d c1 = a1.center();
    const AcGePoint2d c2 = a2.center();
    const double r1 = a1.radius();
    const double r2 = a2.radius();
    const AcGeVector2d v = c2 - c1;
    const double dist = v.length();
    if (dist <= c.tol && std::fabs(r1 - r2) <= c.tol)
    {
        sameCircle(c, a1, a2);
        return;
    }
    // Too far apart, one inside the other, or concentric. With radii 5 and 2 the circles can meet
    // only for distances from 3 to 7. The last test also protects the division by dist.
    if (dist > r1 + r2 + c.tol || dist < std::fabs(r1 - r2) - c.tol || !(dist > 0.0))
        return;
    const AcGeVector2d e = v / dist;
    const AcGeVector2d left(-e.y, e.x);
    std::vector<AcGePoint2d> points;
    if (std::fabs(dist - (r1 + r2)) <= c.tol)
        points.push_back(c1 + e * r1);
    else if (std::fabs(dist - std::fabs(r1 - r2)) <= c.tol)
        points.push_back(r1 >= r2 ? c1 + e * r1 : c1 - e * r1);
    else
    {
        // x is the distance from c1 along the line of centers to the common chord and y is half
        // that chord. Radii 5 and 5 at distance 6 give x = 3 and y = 4.
        const double x = (dist * dist + r1 * r1 - r2 * r2) / (2.0 * dist);
        // Rounding can push the product just below zero near tangency; the max keeps the root
        // defined.
        const double y = std::sqrt(std::max(0.0, (r1 - x) * (r1 + x)));
        points.push_back(c1 + e * x + left * y);
        points.push_back(c1 + e * x - left * y);
    }
    for (const AcGePoint2d& x : points)
    {
        double s;
        double t;
        if (arcParam(a1, x, c.tol, s) && arcParam(a2, x, c.tol, t))
            add(c, x, s, t);
    }
}

void lineEllipse(Context& c, const AcGeLineSeg2d& l, const AcGeEllipArc2d& e, bool swapped)
{
    const AcGeVector2d d = l.direction();
    const AcGeVector2d n = AcGeVector2d(-d.y, d.x) / d.length();
    const AcGeVector2d major = e.majorAxis();
    const AcGeVector2d minor = e.minorAxis();
    const double a = e.majorRadius();
    const double b = e.minorRadius();
    // The ellipse reaches h along the line's normal; the line lies `offset`
    // from the center along it.
    const double na = a * n.dotProduct(major);
    const double nb = b * n.dotProduct(minor);
    // The farthest the ellipse reaches along the normal. With radii 4 and 2 and the normal along
    // the major axis it is 4.
    const double h = std::hypot(na, nb);
    const double offset = n.dotProduct(l.pointOnLine() - e.center());
    const double gap = std::fabs(offset) - h;
    std::vector<AcGePoint2d> points;
    if (gap > c.tol)
        return;
    if (gap >= -c.tol)
    {
        // Tangent: the extreme point on the line's side, moved onto the line.
        double t = std::atan2(nb, na);
        // The angle from atan2 is the extreme point on the normal's positive side; the one
        // opposite is half a turn on.
        if (offset < 0.0)
            t += AcGeParam::kPi;
        const AcGePoint2d x = e.evalPoint(t);
        points.push_back(x + n * (offset - n.dotProduct(x - e.center())));
    }
    else
    {
        // In the frame where the ellipse is the unit circle the line is
        // (u0 + s du, v0 + s dv).
        const AcGeVector2d w = l.pointOnLine() - e.center();
        // Dividing by the radii is allowed because compute() sends only ellipses with both radii
        // above the tolerance here. The line parameter s is unchanged by the scaling, so a root
        // can be used directly on the original line.
        const double u0 = w.dotProduct(major) / a;
        const double v0 = w.dotProduct(minor) / b;
        const double du = d.dotProduct(major) / a;
        const double dv = d.dotProduct(minor) / b;
        // Coefficients of qa s^2 + 2 qb s + qc = 0; qb is half the usual middle term, so no
        // factors of 4 or 2 appear below.
        const double qa = du * du + dv * dv;
        const double qb = u0 * du + v0 * dv;
        const double qc = u0 * u0 + v0 * v0 - 1.0;
        const double disc = std::sqrt(std::max(0.0, qb * qb - qa * qc));
        // The root without cancellation first, the other from the product.
        const double q = -(qb + (qb >= 0.0 ? disc : -disc));
        // The roots multiply to qc / qa, so the second is qc / q. With radii 2 and 1 and a line
        // from (-4,0) along (1,0), qa, qb and qc are 0.25, -1 and 3, q is 1.5, and the roots 6 and
        // 2 give x = 2 and x = -2.
        const double s1 = q / qa;
        points.push_back(l.pointOnLine() + d * s1);
        // q is zero only when qb and disc both are; the first root is then 0 and there is no
        // second one to divide out.
        if (q != 0.0)
            points.push_back(l.pointOnLine() + d * (qc / q));
    }
    for (const AcGePoint2d& x : points)
    {
        double s;
        double t;
        if (lineParam(l, x, c.tol, s) && ellipseParam(e, x, c.tol, t))
            swapped ? add(c, x, t, s) : add(c, x, s, t);
    }
}

// Whether x lies within tol of the curve over [lower, upper].  The local
// search's samples find the closest point over one span of a spline; a
// window over several spans can turn between them, so its spans nearest
// the middle, where a probe along a coinciding curve lands, are searched
// one by one first.  A window over many spans (where one curve is much
// faster than the other) is not walked whole: past those, one search over
// all of it.
bool onWithin(const AcGeCurve2d& curve, const AcGePoint2d& x, double lower, double upper, double tol)
{
    const auto near = [&](double from, double to) {
        return x.distanceTo(curve.evalPoint(AcGeNumerics::localClosestParam(curve, x, from, to))) <= tol;
    };
    if (curve.type() != AcGe::kNurbCurve2d)
        return near(lower, upper);
    // The search keeps to the curve's interval anyway.
    const AcGeInterval range = intervalOf(curve);
    lower = clampTo(lower, range);
    upper = clampTo(upper, range);
    const AcGeKnotVector& knots = static_cast<const AcGeNurbCurve2d&>(curve).knots();
    // The knots inside the window, from the first above lower, found by
    // bisection: the window is small against a spline of many spans.
    int first = 0;
    int end = knots.length();
    while (first < end)
    {
        const int mid = first + (end - first) / 2;
        if (knots[mid] > lower)
            end = mid;
        else
            first = mid + 1;
    }
    std::vector<double> cuts{lower};
    for (int k = first; k < knots.length() && knots[k] < upper; ++k)
        if (knots[k] > cuts.back())
            cuts.push_back(knots[k]);
    cuts.push_back(upper);
    if (cuts.size() > 2)
    {
        const double middle = 0.5 * (lower + upper);
        const auto offset = [&](std::size_t i) { return std::fabs(0.5 * (cuts[i] + cuts[i + 1]) - middle); };
        std::vector<std::size_t> order(cuts.size() - 1);
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const std::size_t searched = std::min<std::size_t>(order.size(), kSpansSearched);
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(searched), order.end(),
                          [&](std::size_t i, std::size_t j) {
                              return offset(i) < offset(j) || (offset(i) == offset(j) && i < j);
                          });
        for (std::size_t k = 0; k < searched; ++k)
            if (near(cuts[order[k]], cuts[order[k] + 1]))
                return true;
    }
    return near(lower, upper);
}

// Whether x lies within tol of the curve within `window` of parameter t.
// On a closed curve the window wraps over the seam.
bool locallyOn(const AcGeCurve2d& curve, const AcGePoint2d& x, double t, double window, bool closed, double tol)
{
    if (onWithin(curve, x, t - window, t + window, tol))
        return true;
    if (closed)
    {
        const AcGeInterval range = intervalOf(curve);
        const double period = range.length();
        for (double shifted : {t - period, t + period})
            if (shifted + window > range.lowerBound() && shifted - window < range.upperBound() &&
                onWithin(curve, x, shifted - window, shifted + window, tol))
                return true;
    }
    return false;
}

// The share of a's interval that the coincidence probe steps: one percent,
// or one span's share of a spline of more than a hundred spans, whose one
// percent would step over several of its turns.
double probeShare(const AcGeCurve2d& a)
{
    if (a.type() != AcGe::kNurbCurve2d)
        return 0.01;
    const auto& spline = static_cast<const AcGeNurbCurve2d&>(a);
    const int spans = spline.numControlPoints() - spline.degree();
    return spans > 100 ? 1.0 / spans : 0.01;
}

// Whether a and b coincide next to the common point a(s) = b(t): a probe
// one percent of a's interval away on either side (one span on a spline of
// many spans) lies on b near t.
bool coincidesNear(const AcGeCurve2d& a, const AcGeCurve2d& b, double s, double t, double tol)
{
    const AcGeInterval ra = intervalOf(a);
    const AcGeInterval rb = intervalOf(b);
    AcGeTol closedTol;
    closedTol.setEqualPoint(tol);
    const bool aClosed = a.isClosed(closedTol);
    const bool bClosed = b.isClosed(closedTol);
    const double delta = probeShare(a) * ra.length();
    if (!(delta > 0.0))
        return false;
    AcGeVector2dArray da;
    AcGeVector2dArray db;
    a.evalPoint(s, 1, da);
    b.evalPoint(t, 1, db);
    const double speedA = da[0].length();
    const double speedB = db[0].length();
    const double window = speedB > 0.0 ? 3.0 * delta * speedA / speedB : rb.length();
    // Past an end of a closed curve a probe continues over the seam.
    const auto wrapped = [](double p, const AcGeInterval& range, bool closed) {
        if (closed && p < range.lowerBound())
            return p + range.length();
        if (closed && p > range.upperBound())
            return p - range.length();
        return p;
    };
    for (double side : {-1.0, 1.0})
    {
        const double sp = wrapped(s + side * delta, ra, aClosed);
        if (sp < ra.lowerBound() || sp > ra.upperBound())
            continue;
        const AcGePoint2d probe = a.evalPoint(sp);
        // Where b runs as a does there (a curve met with a copy of itself),
        // the probe lands as far along b from t: that point is tried first,
        // since the search over the window samples a curve that turns
        // sharply between its samples too coarsely to find it.
        if (speedB > 0.0)
        {
            const double tp = wrapped(t + side * delta * speedA / speedB, rb, bClosed);
            if (tp >= rb.lowerBound() && tp <= rb.upperBound() && probe.distanceTo(b.evalPoint(tp)) <= tol)
                return true;
        }
        if (locallyOn(b, probe, t, window, bClosed, tol))
            return true;
    }
    return false;
}

// One chord of a curve's polyline with its parameter range; the box decides cheaply whether a pair
// of pieces is worth solving.
struct Piece
{
    double t0;
    double t1;
    AcGePoint2d p0;
    AcGePoint2d p1;
    AcGeBoundBlock2d box;
};

std::vector<Piece> pieces(const AcGeCurve2d& curve, double tol)
{
    const std::vector<double> ts = AcGeNumerics::polylineParams(curve);
    std::vector<Piece> out;
    AcGePoint2d previous = curve.evalPoint(ts.front());
    for (size_t i = 0; i + 1 < ts.size(); ++i)
    {
        const AcGePoint2d next = curve.evalPoint(ts[i + 1]);
        AcGeBoundBlock2d box(previous, next);
        // The middle point catches the bulge of the curve that the chord's ends do not show.
        box.extend(curve.evalPoint(0.5 * (ts[i] + ts[i + 1])));
        // The polyline keeps within 2% of each chord of the curve; the
        // margin is generous on purpose.
        box.swell(0.15 * previous.distanceTo(next) + tol);
        out.push_back({ts[i], ts[i + 1], previous, next, box});
        // Neighbours share an end point, so a contact at a joint can be found from several pairs;
        // generic() merges those.
        previous = next;
    }
    return out;
}

// Start of the search in a pair of pieces: where the chords cross, or
// their closest points.
void seed(const Piece& pa, const Piece& pb, double& s, double& t)
{
    const AcGeVector2d d = pa.p1 - pa.p0;
    const AcGeVector2d e = pb.p1 - pb.p0;
    const double denom = cross(d, e);
    double u = 0.5;
    double v = 0.5;
    if (std::fabs(denom) > 1e-12 * d.length() * e.length())
    {
        // Fractions along the two chords where their lines cross, clamped so that the search
        // starts inside both pieces.
        u = std::min(1.0, std::max(0.0, cross(pb.p0 - pa.p0, e) / denom));
        v = std::min(1.0, std::max(0.0, cross(pb.p0 - pa.p0, d) / denom));
    }
    else if (d.lengthSqrd() > 0.0)
        u = std::min(1.0, std::max(0.0, d.dotProduct(pb.p0 - pa.p0) / d.lengthSqrd()));
    // Treats the parameter as linear along the chord, which is close enough for a start value.
    s = pa.t0 + (pa.t1 - pa.t0) * u;
    t = pb.t0 + (pb.t1 - pb.t0) * v;
}

// The pieces of pb whose boxes meet each piece of pa, in pb's order.  Past
// a few dozen pieces (a spline of hundreds of spans against itself) the
// boxes are asked of a tree instead of being met pair by pair; either way
// the pairs come in the same order.
class PieceMeetings
{
public:
    explicit PieceMeetings(const std::vector<Piece>& pb) : m_pb(pb)
    {
        // A box that is not finite meets boxes the tree would not return.
        m_pairwise = pb.size() <= kPiecesMetPairwise ||
                     !std::all_of(pb.begin(), pb.end(), [](const Piece& piece) { return finite(piece.box); });
        if (m_pairwise)
            return;
        std::vector<TreeValue> values;
        values.reserve(pb.size());
        for (std::size_t j = 0; j < pb.size(); ++j)
            values.emplace_back(treeBox(pb[j].box), j);
        m_tree = Tree(values.begin(), values.end());
    }

    // Fills met with the indices into pb of the pieces whose boxes meet box.
    void meeting(const AcGeBoundBlock2d& box, std::vector<std::size_t>& met) const
    {
        met.clear();
        if (m_pairwise || !finite(box))
        {
            for (std::size_t j = 0; j < m_pb.size(); ++j)
                if (!box.isDisjoint(m_pb[j].box))
                    met.push_back(j);
            return;
        }
        std::vector<TreeValue> hits;
        m_tree.query(boost::geometry::index::intersects(treeBox(box)), std::back_inserter(hits));
        for (const TreeValue& hit : hits)
            if (!box.isDisjoint(m_pb[hit.second].box))
                met.push_back(hit.second);
        std::sort(met.begin(), met.end());
    }

private:
    using TreePoint = boost::geometry::model::d2::point_xy<double>;
    using TreeBox = boost::geometry::model::box<TreePoint>;
    using TreeValue = std::pair<TreeBox, std::size_t>;
    using Tree = boost::geometry::index::rtree<TreeValue, boost::geometry::index::quadratic<16, 4>>;

    static constexpr std::size_t kPiecesMetPairwise = 32;

    static bool finite(const AcGeBoundBlock2d& box)
    {
        const AcGePoint2d lo = box.minPoint();
        const AcGePoint2d hi = box.maxPoint();
        return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y);
    }

    static TreeBox treeBox(const AcGeBoundBlock2d& box)
    {
        const AcGePoint2d lo = box.minPoint();
        const AcGePoint2d hi = box.maxPoint();
        return TreeBox(TreePoint(lo.x, lo.y), TreePoint(hi.x, hi.y));
    }

    const std::vector<Piece>& m_pb;
    bool m_pairwise = true;
    Tree m_tree;
};

void generic(Context& c)
{
    const std::vector<Piece> pa = pieces(c.a, c.tol);
    const std::vector<Piece> pb = pieces(c.b, c.tol);
    const PieceMeetings meetings(pb);
    std::vector<std::size_t> met;
    std::vector<IntPoint> found;
    for (const Piece& x : pa)
    {
        meetings.meeting(x.box, met);
        for (std::size_t j : met)
        {
            const Piece& y = pb[j];
            double s0;
            double t0;
            seed(x, y, s0, t0);
            double s = s0;
            double t = t0;
            const bool converged = AcGeNumerics::solveIntersection(c.a, c.b, s, t);
            if (!converged || c.a.evalPoint(s).distanceTo(c.b.evalPoint(t)) > c.tol)
            {
                // Tangency or a near miss: Newton has nothing to cross; the
                // closest approach decides.
                s = s0;
                t = t0;
                AcGeNumerics::minimizeDistance(c.a, c.b, s, t);
            }
            const AcGePoint2d p = c.a.evalPoint(s);
            if (p.distanceTo(c.b.evalPoint(t)) <= c.tol)
                found.push_back({p, s, t});
        }
    }

    std::vector<IntPoint> kept;
    for (const IntPoint& f : found)
        if (!coincidesNear(c.a, c.b, f.param1, f.param2, c.tol) &&
            !coincidesNear(c.b, c.a, f.param2, f.param1, c.tol))
            kept.push_back(f);

    // One point per contact: equal points, and points between which the
    // curves stay within the tolerance (the two roots of a near tangency).
    std::sort(kept.begin(), kept.end(), [](const IntPoint& x, const IntPoint& y) { return x.param1 < y.param1; });
    for (const IntPoint& k : kept)
    {
        bool merged = false;
        for (const IntPoint& o : c.out)
        {
            const double gap = k.point.distanceTo(o.point);
            if (gap <= std::max(c.tol, 1e-9 * c.scale))
                merged = true;
            else if (gap <= 1e-3 * c.scale)
            {
                const double sm = 0.5 * (k.param1 + o.param1);
                const double tm = 0.5 * (k.param2 + o.param2);
                const AcGePoint2d mid = c.a.evalPoint(sm);
                const double w = std::fabs(k.param2 - o.param2);
                const double tb = AcGeNumerics::localClosestParam(c.b, mid, tm - w, tm + w);
                merged = mid.distanceTo(c.b.evalPoint(tb)) <= c.tol;
            }
            if (merged)
                break;
        }
        if (!merged)
            c.out.push_back(k);
    }
}

// In place, keeping the first of equal points: callers meeting many pairs
// reuse one result and its storage.
void dedupe(std::vector<IntPoint>& points, double tol)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        bool seen = false;
        for (std::size_t j = 0; j < kept; ++j)
            seen = seen || points[i].point.distanceTo(points[j].point) <= tol;
        if (!seen)
            points[kept++] = points[i];
    }
    points.resize(kept);
}

void compute(Context& c)
{
    // Must come before the dispatch: the line solvers divide by the direction's length, which a
    // segment shrunk to a point does not have. At most one point results, so dedupe() is not
    // needed.
    if (pointLike(c.a, c.tol))
        return pointCurve(c, true);
    if (pointLike(c.b, c.tol))
        return pointCurve(c, false);
    const AcGe::EntityId ta = c.a.type();
    const AcGe::EntityId tb = c.b.type();
    // The casts are unchecked, so each is applied only after the type tests below have matched.
    const auto line = [](const AcGeCurve2d& x) -> const AcGeLineSeg2d& { return static_cast<const AcGeLineSeg2d&>(x); };
    const auto arc = [](const AcGeCurve2d& x) -> const AcGeCircArc2d& { return static_cast<const AcGeCircArc2d&>(x); };
    const auto ellipse = [](const AcGeCurve2d& x) -> const AcGeEllipArc2d& {
        return static_cast<const AcGeEllipArc2d&>(x);
    };
    // An ellipse this thin would make lineEllipse() divide by a radius near zero, so it goes to
    // generic() instead.
    const auto flat = [&c](const AcGeEllipArc2d& e) { return std::min(e.majorRadius(), e.minorRadius()) <= c.tol; };
    if (ta == AcGe::kLineSeg2d && tb == AcGe::kLineSeg2d)
        lineLine(c, line(c.a), line(c.b));
    else if (ta == AcGe::kLineSeg2d && tb == AcGe::kCircArc2d)
        lineArc(c, line(c.a), arc(c.b), false);
    else if (ta == AcGe::kCircArc2d && tb == AcGe::kLineSeg2d)
        lineArc(c, line(c.b), arc(c.a), true);
    else if (ta == AcGe::kCircArc2d && tb == AcGe::kCircArc2d)
        arcArc(c, arc(c.a), arc(c.b));
    else if (ta == AcGe::kLineSeg2d && tb == AcGe::kEllipArc2d && !flat(ellipse(c.b)))
        lineEllipse(c, line(c.a), ellipse(c.b), false);
    else if (ta == AcGe::kEllipArc2d && tb == AcGe::kLineSeg2d && !flat(ellipse(c.a)))
        lineEllipse(c, line(c.b), ellipse(c.a), true);
    else
        return generic(c);
    // Reached only by the closed-form pairs; generic() merges its own points with a finer test.
    dedupe(c.out, c.tol);
}
}

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2, const AcGeTol& tol)
{
    set(curve1, curve2, tol);
}

AcGeCurveCurveInt2d& AcGeCurveCurveInt2d::set(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2,
                                              const AcGeTol& tol)
{
    // Keeps the tolerance as requested, not the raised one the computation uses.
    m_tol = tol;
    // Lets one object be used again for other curves; without it the old points would stay in the
    // result.
    m_points.clear();
    const double scale = std::max(AcGeNumerics::scaleOf(curve1), AcGeNumerics::scaleOf(curve2));
    // Curves of infinite size leave the result empty.
    if (!std::isfinite(scale))
        return *this;
    // Below a few units of rounding at the curves' size no two points can be
    // told apart, whatever the tolerance asks (it may be 0).
    const double effective = std::max(tol.equalPoint(), 64.0 * kEps * scale);
    // The rounding floor is about 1.4e-14 of the size: at a scale of 1e6 a requested 1e-10 is
    // raised to about 1.4e-8.
    Context c{curve1, curve2, effective, scale, m_points};
    compute(c);
    return *this;
}

AcGePoint2d AcGeCurveCurveInt2d::intPointAt(int index) const
{
    // A bad index gives the origin, which can also be a real intersection, so callers should check
    // numIntPoints() first.
    if (index < 0 || index >= numIntPoints())
        return AcGePoint2d::kOrigin;
    return m_points[index].point;
}

void AcGeCurveCurveInt2d::getIntParams(int index, double& param1, double& param2) const
{
    // A bad index leaves both arguments as the caller set them.
    if (index < 0 || index >= numIntPoints())
        return;
    param1 = m_points[index].param1;
    param2 = m_points[index].param2;
}
