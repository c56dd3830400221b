/*
 * Supplies the curve operations that work for any kind of curve, built on getInterval() and
 * evalPoint(), with numeric searches where no closed form is at hand. distanceTo() and both isOn()
 * overloads end up in the virtual closestPointTo(), so a kind that overrides it changes them too.
 * The closest pair of two curves takes one of two routes: lines and arcs compare a short list of
 * candidate pairs held in a Pair, and other kinds go to a numeric search.
 */
#include "host/geometry/AcGeCurve2d.h"

#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeCurveCurveInt2d.h"
#include "host/geometry/AcGeLineSeg2d.h"
#include "host/geometry/AcGeNumerics.h"

#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The best candidate so far. onA lies on the first curve given to the helper and onB on the
// second, so a caller that swaps the curves must swap the points back.
struct Pair
{
    // Infinity lets the first finite candidate win.
    double distance = std::numeric_limits<double>::infinity();
    AcGePoint2d onA;
    AcGePoint2d onB;

    void consider(const AcGePoint2d& a, const AcGePoint2d& b)
    {
        const double d = a.distanceTo(b);
        // Strictly less: on a tie the earlier candidate stays.
        if (d < distance)
        {
            distance = d;
            onA = a;
            onB = b;
        }
    }
};

// Candidates every pair shares: where the curves meet, and each end point
// against the other curve.
void commonCandidates(const AcGeCurve2d& a, const AcGeCurve2d& b, const AcGePoint2d ends[4], Pair& best)
{
    // A meeting point stands for both curves and gives distance 0. Curves that share a stretch may
    // report no point, but then an end of one lies on the other and the end candidates below give
    // 0 instead.
    const AcGeCurveCurveInt2d meet(a, b);
    if (meet.numIntPoints() > 0)
        best.consider(meet.intPointAt(0), meet.intPointAt(0));
    best.consider(ends[0], b.closestPointTo(ends[0]));
    best.consider(ends[1], b.closestPointTo(ends[1]));
    // The first argument must be the point on a, so the order turns round for b's ends.
    best.consider(a.closestPointTo(ends[2]), ends[2]);
    best.consider(a.closestPointTo(ends[3]), ends[3]);
}

bool onArc(const AcGeCircArc2d& arc, const AcGePoint2d& p)
{
    AcGeInterval range;
    arc.getInterval(range);
    // The parameter comes back at or above the start, so only the upper bound needs a test. On the
    // arc [5.5, 7.0] a direction at 0.5 becomes 6.78 and is on it; one at 1.0 becomes 7.28 and is
    // not.
    return arc.paramOfDirection(p - arc.center()) <= range.upperBound();
}

// An interior closest pair of two arcs lies on the line of their centers.
Pair arcArc(const AcGeCircArc2d& a, const AcGeCircArc2d& b)
{
    Pair best;
    const AcGePoint2d ends[4] = {a.startPoint(), a.endPoint(), b.startPoint(), b.endPoint()};
    commonCandidates(a, b, ends, best);
    const AcGeVector2d v = b.center() - a.center();
    // Concentric arcs have no line of centers; the gap between the circles is constant, so the end
    // candidates suffice.
    if (v.length() > 0.0)
    {
        const AcGeVector2d e = v / v.length();
        for (double sa : {-1.0, 1.0})
            for (double sb : {-1.0, 1.0})
            {
                // Each circle cuts the line of centers twice, which makes four pairs. With centers
                // (0,0) and (10,0) and radii 2 and 3, the signs +1 and -1 give (2,0) and (7,0), 5
                // apart.
                const AcGePoint2d p = a.center() + e * (sa * a.radius());
                const AcGePoint2d q = b.center() + e * (sb * b.radius());
                if (onArc(a, p) && onArc(b, q))
                    best.consider(p, q);
            }
    }
    return best;
}

// An interior closest pair of an arc and a segment lies on the
// perpendicular from the center to the segment.
Pair lineArc(const AcGeLineSeg2d& l, const AcGeCircArc2d& arc)
{
    Pair best;
    const AcGePoint2d ends[4] = {l.startPoint(), l.endPoint(), arc.startPoint(), arc.endPoint()};
    commonCandidates(l, arc, ends, best);
    // The foot is clamped to the segment, so it may be an end; the pair is still a real one and
    // can only improve the result.
    const AcGePoint2d foot = l.closestPointTo(arc.center());
    const AcGeVector2d v = foot - arc.center();
    // With the foot at the center there is no direction to scale.
    if (v.length() > 0.0)
    {
        // Moves from the center through the foot out to the radius: a foot at (0,3) from the
        // center and radius 2 give (0,2), 1 away.
        const AcGePoint2d p = arc.center() + v * (arc.radius() / v.length());
        if (onArc(arc, p))
            best.consider(foot, p);
    }
    return best;
}

// Two segments that do not cross are closest at an end of one of them, so the shared candidates
// are enough.
Pair lineLine(const AcGeLineSeg2d& a, const AcGeLineSeg2d& b)
{
    Pair best;
    const AcGePoint2d ends[4] = {a.startPoint(), a.endPoint(), b.startPoint(), b.endPoint()};
    commonCandidates(a, b, ends, best);
    return best;
}

// The kinds closestPointTo() has candidate lists for; its casts rely on this test of the exact
// type.
bool analytic(AcGe::EntityId id)
{
    return id == AcGe::kLineSeg2d || id == AcGe::kCircArc2d;
}
}

bool AcGeCurve2d::isKindOf(AcGe::EntityId id) const
{
    return id == AcGe::kCurve2d || AcGeEntity2d::isKindOf(id);
}

void AcGeCurve2d::getInterval(AcGeInterval& interval, AcGePoint2d& start, AcGePoint2d& end) const
{
    getInterval(interval);
    start = evalPoint(interval.lowerBound());
    end = evalPoint(interval.upperBound());
}

double AcGeCurve2d::length(double fromParam, double toParam, double) const
{
    return AcGeNumerics::arcLength(*this, fromParam, toParam);
}

// Finds the parameter by solving length(datumParam, t) = len with a bracketing root finder between
// the datum and the end in the chosen direction.
double AcGeCurve2d::paramAtLength(double datumParam, double len, bool posParamDir, double tol) const
{
    AcGeInterval range;
    getInterval(range);
    const double end = posParamDir ? range.upperBound() : range.lowerBound();
    // Written as a negation so that NaN, like zero and negative lengths, returns the datum.
    if (!(len > 0.0))
        return datumParam;
    // Clamps to the end, and leaves the solver a function that is positive at that end and
    // negative at the datum.
    if (length(datumParam, end) <= len)
        return end;
    const auto f = [&](double t) { return length(datumParam, t) - len; };
    // The solver wants its bracket in ascending order, so going backwards the end comes first.
    // With 10 units available and len 4, fa and fb are -4 and 6 forwards, 6 and -4 backwards.
    const double a = posParamDir ? datumParam : end;
    const double b = posParamDir ? end : datumParam;
    const double fa = f(a);
    const double fb = f(b);
    // Lengths grow away from the datum: the sign change is guaranteed, and
    // the tolerance is on the length (through the speed, on the parameter).
    const double speed = length(a, b) / (b - a);
    // With tol 1e-6 and a mean speed of 10 the parameter must settle within 1e-7. The lower limits
    // keep the target above zero when tol is 0 and the division defined when the speed is 0.
    const double paramTol = std::max(tol, 1e-15 * (1.0 + std::fabs(b))) / std::max(speed, 1e-300);
    std::uintmax_t iterations = 100;
    try
    {
        const auto root = boost::math::tools::toms748_solve(
            f, a, b, fa, fb, [paramTol](double x, double y) { return std::fabs(x - y) <= paramTol; }, iterations);
        // The solver returns a bracket, not a point; its middle is the answer.
        return 0.5 * (root.first + root.second);
    }
    catch (const std::exception&)
    {
        // Both choices are the end of the interval, so a failed solve gives the same result as a
        // length that is too long.
        return posParamDir ? b : a;
    }
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGePoint2d& point, const AcGeTol&) const
{
    return evalPoint(AcGeNumerics::closestParam(*this, point));
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGeCurve2d& other, AcGePoint2d& pntOnOtherCrv, const AcGeTol&) const
{
    if (analytic(type()) && analytic(other.type()))
    {
        Pair best;
        const bool thisIsLine = type() == AcGe::kLineSeg2d;
        const bool otherIsLine = other.type() == AcGe::kLineSeg2d;
        if (thisIsLine && otherIsLine)
            best = lineLine(static_cast<const AcGeLineSeg2d&>(*this), static_cast<const AcGeLineSeg2d&>(other));
        else if (thisIsLine)
            best = lineArc(static_cast<const AcGeLineSeg2d&>(*this), static_cast<const AcGeCircArc2d&>(other));
        else if (otherIsLine)
        {
            // lineArc() takes the line first, so the arguments trade places and the swap below
            // puts this curve's point back in onA.
            best = lineArc(static_cast<const AcGeLineSeg2d&>(other), static_cast<const AcGeCircArc2d&>(*this));
            std::swap(best.onA, best.onB);
        }
        else
            best = arcArc(static_cast<const AcGeCircArc2d&>(*this), static_cast<const AcGeCircArc2d&>(other));
        pntOnOtherCrv = best.onB;
        return best.onA;
    }
    double s = 0.0;
    double t = 0.0;
    // s is the parameter on this curve and t the one on the other.
    AcGeNumerics::closestPair(*this, other, s, t);
    pntOnOtherCrv = other.evalPoint(t);
    return evalPoint(s);
}

double AcGeCurve2d::distanceTo(const AcGePoint2d& point, const AcGeTol& tol) const
{
    return point.distanceTo(closestPointTo(point, tol));
}

bool AcGeCurve2d::isOn(const AcGePoint2d& point, const AcGeTol& tol) const
{
    return distanceTo(point, tol) <= tol.equalPoint();
}

bool AcGeCurve2d::isOn(const AcGePoint2d& point, double& param, const AcGeTol& tol) const
{
    if (!isOn(point, tol))
        return false;
    // Reached only for a point on the curve; otherwise param keeps the caller's value.
    param = paramOf(point, tol);
    return true;
}

double AcGeCurve2d::paramOf(const AcGePoint2d& point, const AcGeTol&) const
{
    return AcGeNumerics::closestParam(*this, point);
}

bool AcGeCurve2d::isClosed(const AcGeTol& tol) const
{
    AcGeInterval range;
    getInterval(range);
    // Compares only the end points, so a curve shrunk to a single point counts as closed as well.
    return evalPoint(range.lowerBound()).isEqualTo(evalPoint(range.upperBound()), tol);
}

bool AcGeCurve2d::hasStartPoint(AcGePoint2d& start) const
{
    AcGeInterval range;
    getInterval(range);
    start = evalPoint(range.lowerBound());
    // A bounded curve has both ends, so this and hasEndPoint() report true without a test.
    return true;
}

bool AcGeCurve2d::hasEndPoint(AcGePoint2d& end) const
{
    AcGeInterval range;
    getInterval(range);
    end = evalPoint(range.upperBound());
    return true;
}
