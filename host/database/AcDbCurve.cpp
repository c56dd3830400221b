/*
 * Supplies numerical defaults for curve queries, built on the parameter range, point, first
 * derivative and span list that a concrete curve provides. Closest-point queries sample every
 * span, narrow the best bracket and polish the result with the derivative. Length queries
 * integrate the speed span by span into a table; finding a parameter from a distance walks that
 * table and then solves within one span. Queries by point or by distance are chained through the
 * parameter. A curve with closed formulas overrides these defaults, as AcDbArc does, and splitting
 * works only for curves that override makePiece.
 */
#include "host/database/AcDbCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include <boost/math/tools/toms748_solve.hpp>

#include "host/database/DbGeom.h"
#include "host/geometry/AcGePlane.h"

HOST_RX_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)

namespace
{
// Gauss-Newton steps on (C(t) - P) . C'(t) = 0 from t, kept in [lo, hi].
double RefineParam(const AcDbCurve& curve, const AcGePoint3d& point, double t, double lo, double hi)
{
    // At most eight steps; a step that no longer moves the parameter, or a failed evaluation, ends
    // the loop with the best value so far.
    for (int i = 0; i < 8; ++i) {
        AcGePoint3d p;
        AcGeVector3d d;
        if (curve.getPointAtParam(t, p) != Acad::eOk || curve.getFirstDeriv(t, d) != Acad::eOk)
            break;
        // With a zero or NaN derivative there is no direction to step in, and the division below
        // would fail.
        const double dd = d.lengthSqrd();
        if (!(dd > 0.0))
            break;
        // The offset is projected on the tangent and divided by the squared speed. For C(t) = (2t,
        // 0), point (3, 0) and t = 1, the step is 2/4, giving 1.5, which is exact on a line.
        const double next = std::min(std::max(t - (p - point).dotProduct(d) / dd, lo), hi);
        if (next == t)
            break;
        t = next;
    }
    return t;
}

double DistanceAt(const AcDbCurve& curve, const AcGePoint3d& point, double t)
{
    AcGePoint3d p;
    // A parameter that cannot be evaluated counts as infinitely far, so it loses every comparison
    // in the search.
    return curve.getPointAtParam(t, p) == Acad::eOk ? p.distanceTo(point) : HUGE_VAL;
}

// Parameter of the curve's closest point: the nearest of a dense sampling,
// narrowed by golden sections between its neighbours and finished by
// Gauss-Newton, which gives the parameter to rounding for points on the
// curve.
double ClosestParam(const AcDbCurve& curve, const std::vector<double>& spans, const AcGePoint3d& point)
{
    // Sixteen samples per span plus the final end: four spans give 65. The sampling picks which of
    // several local minima is narrowed. The span list must not be empty; both callers require two
    // values.
    std::vector<double> samples;
    for (std::size_t i = 0; i + 1 < spans.size(); ++i)
        for (int k = 0; k < 16; ++k)
            samples.push_back(spans[i] + (spans[i + 1] - spans[i]) * k / 16.0);
    samples.push_back(spans.back());
    std::size_t best = 0;
    double bestDistance = HUGE_VAL;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double d = DistanceAt(curve, point, samples[i]);
        // The strict comparison keeps the first of equally near samples, so the start wins over
        // the end on a closed curve.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // The bracket reaches one sample to either side, or is one-sided when the best sample is an
    // end of the curve.
    double lo = samples[best > 0 ? best - 1 : 0];
    double hi = samples[best + 1 < samples.size() ? best + 1 : best];
    // With the golden ratio one inner point of each bracket is reused in the next, costing one
    // evaluation a round. On [0, 1] the inner points are 0.382 and 0.618; if the upper end moves
    // to 0.618, the old 0.382 is already the new upper inner point.
    const double ratio = 0.6180339887498949;
    double a = hi - ratio * (hi - lo);
    double b = lo + ratio * (hi - lo);
    double fa = DistanceAt(curve, point, a);
    double fb = DistanceAt(curve, point, b);
    // Sixty rounds shrink the bracket to about 3e-13 of its first width.
    for (int i = 0; i < 60 && hi - lo > 0.0; ++i) {
        if (fa < fb) {
            hi = b;
            b = a;
            fb = fa;
            a = hi - ratio * (hi - lo);
            fa = DistanceAt(curve, point, a);
        } else {
            lo = a;
            a = b;
            fa = fb;
            b = lo + ratio * (hi - lo);
            fb = DistanceAt(curve, point, b);
        }
    }
    // For a point off the curve the distance is flat around its minimum, so comparing distances
    // fixes only about half the digits; the derivative steps recover the rest. They are bounded by
    // the whole range, not the bracket.
    return RefineParam(curve, point, 0.5 * (lo + hi), spans.front(), spans.back());
}
}

bool AcDbCurve::isClosed() const
{
    AcGePoint3d start;
    AcGePoint3d end;
    return getStartPoint(start) == Acad::eOk && getEndPoint(end) == Acad::eOk &&
           start.distanceTo(end) <= pointTolerance();
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const
{
    double t = 0.0;
    const Acad::ErrorStatus es = getStartParam(t);
    return es != Acad::eOk ? es : getPointAtParam(t, point);
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const
{
    double t = 0.0;
    const Acad::ErrorStatus es = getEndParam(t);
    return es != Acad::eOk ? es : getPointAtParam(t, point);
}

double AcDbCurve::pointTolerance() const
{
    // Starting at 1 keeps the tolerance at 1e-9 or more for small curves near the origin.
    // Coordinates up to 5000 give 5e-6, in step with the rounding of such numbers.
    double scale = 1.0;
    for (double t : spanParams()) {
        AcGePoint3d p;
        if (getPointAtParam(t, p) == Acad::eOk)
            scale = std::max({scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    return 1e-9 * scale;
}

bool AcDbCurve::paramInRange(double param) const
{
    double lo = 0.0;
    double hi = 0.0;
    if (getStartParam(lo) != Acad::eOk || getEndParam(hi) != Acad::eOk || !std::isfinite(param))
        return false;
    // Admits parameters that rounding pushed just past an end: for [0, 2pi] the slack is about
    // 7e-12. Methods guarded by this test can therefore still receive values slightly outside the
    // range.
    const double slack = 1e-12 * (std::fabs(lo) + std::fabs(hi) + 1.0);
    return param >= lo - slack && param <= hi + slack;
}

// The searches and integrals above and below work between neighbouring values, so an override must
// return them ascending from the start to the end of the range.
std::vector<double> AcDbCurve::spanParams() const
{
    double lo = 0.0;
    double hi = 0.0;
    getStartParam(lo);
    getEndParam(hi);
    return DbGeom::evenParams(lo, hi, 16);
}

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    const std::vector<double> spans = spanParams();
    if (spans.size() < 2 || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return Acad::eInvalidInput;
    const double t = ClosestParam(*this, spans, point);
    // The closest point always exists, so this distance test decides whether the given point is on
    // the curve at all; param is written only then.
    if (!(DistanceAt(*this, point, t) <= pointTolerance()))
        return Acad::eInvalidInput;
    param = t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool) const
{
    const std::vector<double> spans = spanParams();
    if (spans.size() < 2)
        return Acad::eInvalidInput;
    return getPointAtParam(ClosestParam(*this, spans, given), closest);
}

namespace
{
// Each span is integrated to a relative tolerance of its own length, and to
// an absolute one of the whole curve's: a span that is hardly there (where
// control points repeat) is not refined to nothing.  Both tolerances follow
// the curve's size, never its place.
constexpr double kAbsoluteLength = 1e-14;

// Sixteen chords: a rough length, within a few per cent, to scale the
// absolute tolerance by.
double RoughLength(const AcDbCurve& curve, double a, double b)
{
    double sum = 0.0;
    AcGePoint3d previous;
    curve.getPointAtParam(a, previous);
    for (int k = 1; k <= 16; ++k) {
        AcGePoint3d next;
        // The last chord ends at b itself, as the computed fraction could round past it.
        curve.getPointAtParam(k == 16 ? b : a + (b - a) * k / 16.0, next);
        sum += next.distanceTo(previous);
        previous = next;
    }
    // A sum spoilt by an unusable point becomes zero, so it cannot make the tolerance of the whole
    // table infinite or NaN.
    return std::isfinite(sum) ? sum : 0.0;
}
}

double AcDbCurve::spanLength(const SpanTable& table, std::size_t i, double t) const
{
    const auto speed = [this](double u) {
        AcGeVector3d d;
        return getFirstDeriv(u, d) == Acad::eOk ? d.length() : 0.0;
    };
    // The length from the start of span i to t, capped at the end of that span. The table's params
    // and floor must be filled in before this is called.
    return DbGeom::integrate(speed, table.params[i], std::min(t, table.params[i + 1]), table.floor);
}

std::shared_ptr<const AcDbCurve::SpanTable> AcDbCurve::makeSpanTable() const
{
    // Filled in a fixed order: parameters, then the floor from the rough length, then the span
    // lengths, whose integration reads both. A rough length of 1000 gives a floor of 1e-11. There
    // is one length fewer than there are parameters.
    auto table = std::make_shared<SpanTable>();
    table->params = spanParams();
    const std::vector<double>& params = table->params;
    double rough = 0.0;
    for (std::size_t i = 0; i + 1 < params.size(); ++i)
        rough += params[i + 1] - params[i] > 0.0 ? RoughLength(*this, params[i], params[i + 1]) : 0.0;
    table->floor = kAbsoluteLength * rough;
    for (std::size_t i = 0; i + 1 < params.size(); ++i)
        table->lengths.push_back(spanLength(*table, i, params[i + 1]));
    return table;
}

std::shared_ptr<const AcDbCurve::SpanTable> AcDbCurve::spanTable() const
{
    return makeSpanTable();
}

Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const
{
    if (!paramInRange(param))
        return Acad::eInvalidInput;
    const std::shared_ptr<const SpanTable> table = spanTable();
    double total = 0.0;
    // Spans wholly before the parameter come from the table and only the one containing it is
    // integrated. With parameters 0, 1, 2 and lengths 3 and 5, the parameter 1.5 gives 3 plus the
    // length from 1 to 1.5.
    for (std::size_t i = 0; i < table->lengths.size() && table->params[i] < param; ++i)
        total += param >= table->params[i + 1] ? table->lengths[i] : spanLength(*table, i, param);
    dist = total;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getParamAtDist(double dist, double& param) const
{
    double lo = 0.0;
    double hi = 0.0;
    if (getStartParam(lo) != Acad::eOk || getEndParam(hi) != Acad::eOk)
        return Acad::eInvalidInput;
    const std::shared_ptr<const SpanTable> table = spanTable();
    const std::vector<double>& spans = table->lengths;
    double length = 0.0;
    for (double piece : spans)
        length += piece;
    // Lets a caller pass back a total length that differs by rounding; such distances end up at
    // the start or end parameter.
    const double slack = 1e-10 * (length + 1.0);
    if (!std::isfinite(length) || !std::isfinite(dist) || dist < -slack || dist > length + slack)
        return Acad::eInvalidInput;
    if (spans.empty() || dist <= 0.0) {
        param = lo;
        return Acad::eOk;
    }
    // The span that holds the distance, then the parameter within it: the
    // length from the span's start grows with the parameter, so a bracketing
    // root finder settles it in a few integrations of that one span.
    double before = 0.0;
    std::size_t span = 0;
    // Empty spans are stepped over, and the walk stops at the last span at the latest. Lengths 4,
    // 0, 6 and distance 7 lead to the third span with 4 before it, leaving 3 to find.
    while (span + 1 < spans.size() && !(before + spans[span] >= dist && spans[span] > 0.0)) {
        before += spans[span];
        ++span;
    }
    // A distance accepted just past the end is cut back to the last span's length.
    const double wanted = std::min(dist - before, spans[span]);
    const double a = table->params[span];
    const double b = table->params[span + 1];
    if (!(wanted > 0.0)) {
        param = a;
        return Acad::eOk;
    }
    // Together with the return above, this leaves a wanted length strictly inside the span, so the
    // solver below has values of opposite sign at a and b.
    if (wanted >= spans[span]) {
        param = b;
        return Acad::eOk;
    }
    const auto remaining = [&](double t) { return spanLength(*table, span, t) - wanted; };
    std::uintmax_t iterations = 60;
    const boost::math::tools::eps_tolerance<double> close(std::numeric_limits<double>::digits - 3);
    try {
        // The end values are already known from the table, so passing them in saves two
        // integrations.
        const auto root = boost::math::tools::toms748_solve(remaining, a, b, -wanted, spans[span] - wanted, close,
                                                            iterations);
        // The solver returns a bracket; its midpoint is taken and held within the curve's range.
        param = std::min(std::max(0.5 * (root.first + root.second), lo), hi);
    } catch (const std::exception&) {
        // If the solver throws, the parameter is shared out in proportion to length: a span from 2
        // to 3 of length 8 with 2 wanted gives 2.25.
        param = a + (b - a) * wanted / spans[span];
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const
{
    double t = 0.0;
    const Acad::ErrorStatus es = getParamAtPoint(point, t);
    return es != Acad::eOk ? es : getDistAtParam(t, dist);
}

Acad::ErrorStatus AcDbCurve::getPointAtDist(double dist, AcGePoint3d& point) const
{
    double t = 0.0;
    const Acad::ErrorStatus es = getParamAtDist(dist, t);
    return es != Acad::eOk ? es : getPointAtParam(t, point);
}

Acad::ErrorStatus AcDbCurve::getArea(double& area) const
{
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    if (getPlane(plane, planarity) != Acad::eOk || planarity == AcDb::kNonPlanar)
        return Acad::eNotApplicable;
    // A straight curve encloses nothing and does not fix a single plane, so it is answered before
    // the plane's axes are used.
    if (planarity == AcDb::kLinear) {
        area = 0.0;
        return Acad::eOk;
    }
    AcGePoint3d origin;
    AcGeVector3d u;
    AcGeVector3d v;
    plane.getCoordSystem(origin, u, v);
    // Green's theorem in the plane: half the integral of x dy - y dx, closed
    // by the chord from the end back to the start.
    const auto integrand = [&](double t) {
        AcGePoint3d p;
        AcGeVector3d d;
        if (getPointAtParam(t, p) != Acad::eOk || getFirstDeriv(t, d) != Acad::eOk)
            return 0.0;
        const AcGeVector3d r = p - origin;
        return r.dotProduct(u) * d.dotProduct(v) - r.dotProduct(v) * d.dotProduct(u);
    };
    const std::vector<double> spans = spanParams();
    double twice = 0.0;
    // Integrated span by span, so a corner at a span boundary does not fall inside one
    // integration.
    for (std::size_t i = 0; i + 1 < spans.size(); ++i)
        twice += DbGeom::integrate(integrand, spans[i], spans[i + 1]);
    AcGePoint3d start;
    AcGePoint3d end;
    getStartPoint(start);
    getEndPoint(end);
    const AcGeVector3d s = start - origin;
    const AcGeVector3d e = end - origin;
    // The closing chord's share. For a quarter of the unit circle about the origin the integral is
    // pi/2 and the chord adds -1, so the area is half of pi/2 - 1, as AcDbArc::getArea also gives.
    twice += e.dotProduct(u) * s.dotProduct(v) - e.dotProduct(v) * s.dotProduct(u);
    // The sign depends only on the direction of travel and is dropped. Loops running in opposite
    // senses, as in a figure of eight, subtract from each other.
    area = std::fabs(0.5 * twice);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curves) const
{
    double lo = 0.0;
    double hi = 0.0;
    if (getStartParam(lo) != Acad::eOk || getEndParam(hi) != Acad::eOk)
        return Acad::eInvalidInput;
    const double slack = 1e-10 * (std::fabs(hi - lo) + 1.0);
    std::vector<double> cuts{lo};
    for (double t : params) {
        if (!std::isfinite(t))
            return Acad::eInvalidInput;
        // Values at or beyond the ends are skipped rather than refused, so a list may include the
        // end parameters. On [0, 10] the list 0, 4, 7, 10 gives three pieces.
        if (t <= lo + slack || t >= hi - slack)
            continue;
        // Inner cuts must strictly ascend; a repeated or backward value fails the whole call.
        if (t <= cuts.back())
            return Acad::eInvalidInput;
        cuts.push_back(t);
    }
    // Only the start is in the list, so nothing would be split.
    if (cuts.size() < 2)
        return Acad::eInvalidInput;
    cuts.push_back(hi);
    std::vector<AcDbCurve*> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        AcDbCurve* piece = makePiece(cuts[i], cuts[i + 1]);
        // All or nothing: the pieces made so far are deleted and the caller's array is still
        // untouched, as it is filled only after the last piece succeeds. From then on the caller
        // holds the pieces.
        if (piece == nullptr) {
            for (AcDbCurve* made : pieces)
                delete made;
            return Acad::eDegenerateGeometry;
        }
        copyPropertiesTo(*piece);
        pieces.push_back(piece);
    }
    for (AcDbCurve* piece : pieces)
        curves.append(piece);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getOrthoProjectedCurve(const AcGePlane&, AcDbCurve*& projected) const
{
    projected = nullptr;
    return Acad::eNotApplicable;
}

AcDbCurve* AcDbCurve::makePiece(double, double) const
{
    // A curve that does not override this makes getSplitCurves fail with eDegenerateGeometry.
    return nullptr;
}
