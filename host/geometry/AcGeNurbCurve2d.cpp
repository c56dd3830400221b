/*
 * Evaluates, splits and reshapes a rational spline held as degree, knots, control points and one
 * weight per point, with m_lower and m_upper marking the part in use. The constructors and
 * makeClosed pass their data through define, which either stores a checked set or leaves the empty
 * state that other methods detect with m_points.isEmpty(). Evaluation runs from findSpan through
 * basisDerivatives to the quotient rule in evalPoint. Splitting runs from snapToKnot through
 * insertKnot to splitCarrier; the snap comes first because the later steps find the knot by exact
 * equality.
 */
#include "host/geometry/AcGeNurbCurve2d.h"

#include "host/geometry/AcGeMatrix2d.h"
#include "host/geometry/AcGeParam.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <boost/container/small_vector.hpp>

namespace
{
// Every point of a spline is evaluated from a few small tables; for the
// usual degrees they stay on the stack instead of costing allocations at
// each of the many evaluations a length or an intersection asks for.
using Scratch = boost::container::small_vector<double, 64>;
using Vectors = boost::container::small_vector<AcGeVector2d, 4>;
}

AcGeNurbCurve2d::AcGeNurbCurve2d()
{
    makeEmpty();
}

// The null weights pointer makes define give each control point the weight 1.
AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                                 bool isPeriodic)
{
    define(degree, knots, controlPoints, nullptr, isPeriodic);
}

AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                                 const AcGeDoubleArray& weights, bool isPeriodic)
{
    define(degree, knots, controlPoints, &weights, isPeriodic);
}

void AcGeNurbCurve2d::makeEmpty()
{
    m_degree = 1;
    m_knots = AcGeKnotVector();
    m_points.removeAll();
    m_weights.removeAll();
    m_rational = false;
    m_periodic = false;
    m_lower = 0.0;
    m_upper = 0.0;
}

// Works on local copies and assigns the members after the checks have passed, so a rejected
// definition ends in the empty state and never in a mixture of old and new data.
void AcGeNurbCurve2d::define(int degree, const AcGeKnotVector& knots, const AcGePoint2dArray& controlPoints,
                             const AcGeDoubleArray* weights, bool isPeriodic)
{
    const int n = controlPoints.length();
    if (degree < 1 || n < degree + 1 || (weights && weights->length() != n))
    {
        makeEmpty();
        return;
    }
    AcGePoint2dArray points = controlPoints;
    // Weights are stored even for a plain spline, so evaluation and knot insertion need no
    // separate path without weights.
    AcGeDoubleArray w;
    for (int i = 0; i < n; ++i)
        w.append(weights ? (*weights)[i] : 1.0);
    AcGeKnotVector full(knots.tolerance());
    // A periodic curve with any other number of knots is taken as already wrapped and goes through
    // the same length check as an open one.
    if (isPeriodic && knots.length() == n + 1)
    {
        // One period given: wrap the first `degree` control points and
        // extend the knots by the period on both sides.
        const double period = knots[n] - knots[0];
        // With n = 4, degree 2 and knots 0 1 2 3 4, j runs from -2 to 6. For j = -2 turns is -1,
        // giving knots[2] - 4 = -2; for j = 5 turns is 1, giving knots[1] + 4 = 5. The result is
        // -2 to 6, whose domain [full[2], full[6]] is the given period [0, 4]. Rounding with floor
        // matters here, since plain integer division would turn -2 / 4 into 0 and index below the
        // array.
        for (int j = -degree; j <= n + degree; ++j)
        {
            const int turns = static_cast<int>(std::floor(static_cast<double>(j) / n));
            full.append(knots[j - turns * n] + turns * period);
        }
        // In the same example points 0 and 1 recur as points 4 and 5: 6 points, which need 6 + 2 +
        // 1 = 9 knots, the number just built.
        for (int i = 0; i < degree; ++i)
        {
            points.append(points[i]);
            w.append(w[i]);
        }
    }
    else
        full = knots;

    // The length test comes first, because the later checks index the knots by degree and count.
    const int count = points.length();
    bool valid = full.length() == count + degree + 1;
    for (int i = 0; valid && i + 1 < full.length(); ++i)
        valid = std::isfinite(full[i]) && full[i] <= full[i + 1];
    for (int i = 0; valid && i < count; ++i)
        valid = w[i] > 0.0 && std::isfinite(w[i]) && std::isfinite(points[i].x) && std::isfinite(points[i].y);
    // Repeated knots are allowed, but the domain must have a positive length; otherwise findSpan
    // would have no span of nonzero length to return.
    if (valid)
        valid = full[degree] < full[count];
    if (!valid)
    {
        makeEmpty();
        return;
    }
    m_degree = degree;
    m_knots = full;
    m_points = points;
    m_weights = w;
    m_rational = false;
    // Equal weights cancel in the quotient, so a curve whose weights are all 2 counts as not
    // rational.
    for (int i = 0; i < count; ++i)
        m_rational = m_rational || w[i] != w[0];
    m_periodic = isPeriodic;
    m_lower = full[degree];
    m_upper = full[count];
}

AcGeNurbCurve2d& AcGeNurbCurve2d::setControlPointAt(int index, const AcGePoint2d& point)
{
    m_points[index] = point;
    return *this;
}

// The rational flag is worked out again from all weights, since one change can make them differ or
// make them equal again. A refused weight leaves the curve untouched.
AcGeNurbCurve2d& AcGeNurbCurve2d::setWeightAt(int index, double weight)
{
    if (weight > 0.0 && std::isfinite(weight))
    {
        m_weights[index] = weight;
        m_rational = false;
        for (int i = 0; i < m_weights.length(); ++i)
            m_rational = m_rational || m_weights[i] != m_weights[0];
    }
    return *this;
}

bool AcGeNurbCurve2d::isPeriodic(double& period) const
{
    period = m_periodic ? m_upper - m_lower : 0.0;
    return m_periodic;
}

void AcGeNurbCurve2d::getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                                        AcGePoint2dArray& controlPoints, AcGeDoubleArray& weights) const
{
    degree = m_degree;
    rational = m_rational;
    periodic = m_periodic;
    knots = m_knots;
    controlPoints = m_points;
    weights = m_weights;
}

// Evaluated at the interval's bound instead of read from the first control point, which differs
// from it when the curve is trimmed or its end is not clamped.
AcGePoint2d AcGeNurbCurve2d::startPoint() const
{
    return evalPoint(m_lower);
}

AcGePoint2d AcGeNurbCurve2d::endPoint() const
{
    return evalPoint(m_upper);
}

bool AcGeNurbCurve2d::isKindOf(AcGe::EntityId id) const
{
    return id == AcGe::kSplineEnt2d || AcGeCurve2d::isKindOf(id);
}

// The caller owns the new object.
AcGeEntity2d* AcGeNurbCurve2d::copy() const
{
    return new AcGeNurbCurve2d(*this);
}

// Weights, knots and interval stay valid, because a curve point is an average of control points
// whose factors sum to one.
AcGeEntity2d& AcGeNurbCurve2d::transformBy(const AcGeMatrix2d& m)
{
    // Affine maps act on the control points alone.
    for (int i = 0; i < m_points.length(); ++i)
        m_points[i] = m * m_points[i];
    return *this;
}

void AcGeNurbCurve2d::getInterval(AcGeInterval& interval) const
{
    interval.set(m_lower, m_upper);
}

bool AcGeNurbCurve2d::setInterval(const AcGeInterval& interval)
{
    if (!interval.isBounded() || m_points.isEmpty())
        return false;
    const AcGeInterval domain = AcGeParam::splineDomain(m_degree, m_knots);
    const double tol = m_knots.tolerance();
    // A bound may overshoot the domain by the knot tolerance; the clamping below then pulls it
    // back. With domain [0, 1] and tolerance 0.001, a request for [-0.0005, 0.5] stores [0, 0.5].
    if (interval.lowerBound() < domain.lowerBound() - tol || interval.upperBound() > domain.upperBound() + tol)
        return false;
    m_lower = std::max(interval.lowerBound(), domain.lowerBound());
    m_upper = std::min(interval.upperBound(), domain.upperBound());
    return true;
}

bool AcGeNurbCurve2d::setInterval()
{
    const AcGeInterval domain = AcGeParam::splineDomain(m_degree, m_knots);
    m_lower = domain.lowerBound();
    m_upper = domain.upperBound();
    return true;
}

// Returns the index i, from p to n - 1, with knots[i] <= param < knots[i + 1]. Control points i -
// p to i are the ones that act there.
int AcGeNurbCurve2d::findSpan(double param) const
{
    const int n = m_points.length();
    const int p = m_degree;
    // Outside the domain the end spans extend; a span is never one of zero
    // length, whose basis functions are all zero.
    if (param >= m_knots[n])
    {
        int span = n - 1;
        while (span > p && m_knots[span] >= m_knots[span + 1])
            --span;
        return span;
    }
    if (param <= m_knots[p])
    {
        int span = p;
        while (span < n - 1 && m_knots[span + 1] <= m_knots[span])
            ++span;
        return span;
    }
    // Bisection that keeps knots[low] <= param < knots[high], which the two early returns
    // guarantee at the start. With knots 0 0 0 1 2 2 2, degree 2 and param 0.5, mid is 3, then
    // high becomes 3 and mid 2, where 0 <= 0.5 < 1 ends the search.
    int low = p;
    int high = n;
    int mid = (low + high) / 2;
    while (param < m_knots[mid] || param >= m_knots[mid + 1])
    {
        if (param < m_knots[mid])
            high = mid;
        else
            low = mid;
        mid = (low + high) / 2;
    }
    return mid;
}

// The caller provides room for (numDeriv + 1) * (degree + 1) values in ders, and a span of nonzero
// length.
void AcGeNurbCurve2d::basisDerivatives(int span, double u, int numDeriv, double* ders) const
{
    // The basis functions of the span and their derivatives (the
    // triangular scheme of Cox-de Boor, derivatives by differencing the
    // lower-degree functions).  Tables are rows of p + 1.
    const int p = m_degree;
    const int n = p + 1;
    // Derivatives above the degree are zero; their rows keep the zeros written by the fill below.
    const int nd = std::min(numDeriv, p);
    // One table serves two purposes: entry (r, j) with r <= j is a basis function of degree j, and
    // entry (j, r) with r < j is the knot difference it was divided by. Up to degree 7 its n * n
    // values fit in the 64 stack slots.
    Scratch ndu(static_cast<std::size_t>(n * n), 0.0);
    Scratch left(static_cast<std::size_t>(n), 0.0);
    Scratch right(static_cast<std::size_t>(n), 0.0);
    ndu[0] = 1.0;
    for (int j = 1; j <= p; ++j)
    {
        left[j] = u - m_knots[span + 1 - j];
        right[j] = m_knots[span + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r)
        {
            // This difference reaches across the whole span, so it is not zero as long as the span
            // has a length. For degree 1, knots 0 0 1 1 and u = 0.25 it is 0.75 + 0.25 = 1, and
            // the two functions come out as 0.75 and 0.25.
            ndu[j * n + r] = right[r + 1] + left[j - r];
            const double temp = ndu[r * n + j - 1] / ndu[j * n + r];
            ndu[r * n + j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j * n + j] = saved;
    }
    std::fill(ders, ders + (numDeriv + 1) * n, 0.0);
    for (int j = 0; j <= p; ++j)
        ders[j] = ndu[j * n + p];
    // Two rows of difference coefficients, for order k - 1 and order k; s1 and s2 swap after each
    // order, so that the row just computed feeds the next.
    Scratch a(static_cast<std::size_t>(2 * n), 0.0);
    for (int r = 0; r <= p; ++r)
    {
        int s1 = 0;
        int s2 = 1;
        a[0] = 1.0;
        for (int k = 1; k <= nd; ++k)
        {
            double d = 0.0;
            const int rk = r - k;
            const int pk = p - k;
            if (r >= k)
            {
                a[s2 * n] = a[s1 * n] / ndu[(pk + 1) * n + rk];
                d = a[s2 * n] * ndu[rk * n + pk];
            }
            // The limits keep rk + j between 0 and pk, the functions of degree pk that exist in
            // this span. The first and last coefficients have one neighbour each and are handled
            // apart from the loop.
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j)
            {
                a[s2 * n + j] = (a[s1 * n + j] - a[s1 * n + j - 1]) / ndu[(pk + 1) * n + rk + j];
                d += a[s2 * n + j] * ndu[(rk + j) * n + pk];
            }
            if (r <= pk)
            {
                a[s2 * n + k] = -a[s1 * n + k - 1] / ndu[(pk + 1) * n + r];
                d += a[s2 * n + k] * ndu[r * n + pk];
            }
            ders[k * n + r] = d;
            std::swap(s1, s2);
        }
    }
    // The differences still lack the factor p (p - 1) ... (p - k + 1); for degree 3 that is 3, 6
    // and 6 for the first three derivatives.
    double factor = p;
    for (int k = 1; k <= nd; ++k)
    {
        for (int j = 0; j <= p; ++j)
            ders[k * n + j] *= factor;
        factor *= p - k;
    }
}

AcGePoint2d AcGeNurbCurve2d::evalPoint(double param) const
{
    AcGeVector2dArray unused;
    return evalPoint(param, 0, unused);
}

// On return derivArray[k - 1] holds the k-th derivative. A negative numDeriv counts as zero.
AcGePoint2d AcGeNurbCurve2d::evalPoint(double param, int numDeriv, AcGeVector2dArray& derivArray) const
{
    numDeriv = std::max(numDeriv, 0);
    derivArray.setLogicalLength(numDeriv);
    // Cleared before the test for an empty curve, so that its early return leaves zero vectors.
    for (int k = 0; k < numDeriv; ++k)
        derivArray[k] = AcGeVector2d();
    if (m_points.isEmpty())
        return AcGePoint2d::kOrigin;
    const int p = m_degree;
    const int span = findSpan(param);
    const int n = p + 1;
    Scratch ders(static_cast<std::size_t>((numDeriv + 1) * n));
    basisDerivatives(span, param, numDeriv, ders.data());
    // Derivatives of the homogeneous curve (w x, w y) and of w, then the
    // quotient rule: C(k) = (A(k) - sum_{i=1..k} C(k,i) w(i) C(k-i)) / w.
    // The control points are taken relative to the span's first one: far
    // from the origin the sums of absolute coordinates would lose the
    // digits in which the points differ, and the derivatives (whose basis
    // weights sum to zero) would carry an error that grows with the
    // distance from the origin instead of with the size of the curve.
    const AcGePoint2d base = m_points[span - p];
    Vectors aders(static_cast<std::size_t>(numDeriv + 1));
    Scratch wders(static_cast<std::size_t>(numDeriv + 1), 0.0);
    for (int k = 0; k <= numDeriv; ++k)
        for (int j = 0; j <= p; ++j)
        {
            const int i = span - p + j;
            const double w = m_weights[i];
            aders[k] += (m_points[i] - base) * (ders[k * n + j] * w);
            wders[k] += ders[k * n + j] * w;
        }
    Vectors c(static_cast<std::size_t>(numDeriv + 1));
    for (int k = 0; k <= numDeriv; ++k)
    {
        AcGeVector2d v = aders[k];
        double binomial = 1.0;
        for (int i = 1; i <= k; ++i)
        {
            // Builds C(k, i) from C(k, i - 1): for k = 3 the values are 3, 3 and 1.
            binomial = binomial * (k - i + 1) / i;
            v -= c[k - i] * (binomial * wders[i]);
        }
        // Inside the domain wders[0] is an average of positive weights, so the division is
        // defined.
        c[k] = v / wders[0];
    }
    for (int k = 1; k <= numDeriv; ++k)
        derivArray[k - 1] = c[k];
    // The base goes back into the point alone; a constant offset has no effect on the derivatives.
    return base + c[0];
}

std::vector<AcGeNurbCurve2d::Homogeneous> AcGeNurbCurve2d::homogeneous() const
{
    std::vector<Homogeneous> h;
    for (int i = 0; i < m_points.length(); ++i)
        h.push_back({m_points[i].x * m_weights[i], m_points[i].y * m_weights[i], m_weights[i]});
    return h;
}

// Expects positive h.w. The interpolation in insertKnot mixes positive weights, and the quotient
// here undoes the product formed in homogeneous.
void AcGeNurbCurve2d::setHomogeneous(const std::vector<Homogeneous>& points)
{
    m_points.removeAll();
    m_weights.removeAll();
    for (const Homogeneous& h : points)
    {
        m_points.append(AcGePoint2d(h.x / h.w, h.y / h.w));
        m_weights.append(h.w);
    }
}

// Gives back the stored knot value itself, so that later tests with == succeed; a parameter near
// no knot is returned unchanged.
double AcGeNurbCurve2d::snapToKnot(double param) const
{
    for (int i = 0; i < m_knots.length(); ++i)
        if (std::fabs(m_knots[i] - param) <= m_knots.tolerance())
            return m_knots[i];
    return param;
}

// Expects u to be snapped already: a value that differs from a knot by rounding would be counted
// as a new knot, and a tiny span would result.
void AcGeNurbCurve2d::insertKnot(double u, int times)
{
    // Boehm's algorithm on the homogeneous control points.
    const int p = m_degree;
    const int n = m_points.length();
    int s = 0;
    for (int i = 0; i < m_knots.length(); ++i)
        if (m_knots[i] == u)
            ++s;
    // The multiplicity stops at the degree: with degree 3 and u present once, a request for 3
    // inserts 2.
    times = std::min(times, p - s);
    if (times <= 0)
        return;
    const int k = findSpan(u);
    const std::vector<Homogeneous> pw = homogeneous();
    std::vector<Homogeneous> q(n + times);
    // Points up to k - p and from k - s on are not affected; the second group moves up by times to
    // make room for the new ones.
    for (int i = 0; i <= k - p; ++i)
        q[i] = pw[i];
    for (int i = k - s; i < n; ++i)
        q[i + times] = pw[i];
    std::vector<Homogeneous> r(p - s + 1);
    for (int i = 0; i <= p - s; ++i)
        r[i] = pw[k - p + i];
    int l = 0;
    // Each round replaces neighbouring points in r by points between them, one fewer each time,
    // and stores the outermost two in q. For degree 2, knots 0 0 0 1 1 1 and u = 0.5, alpha is 0.5
    // twice, so the middle control point gives way to the midpoints of the two polygon sides.
    for (int j = 1; j <= times; ++j)
    {
        l = k - p + j;
        for (int i = 0; i <= p - j - s; ++i)
        {
            const double alpha = (u - m_knots[l + i]) / (m_knots[i + k + 1] - m_knots[l + i]);
            r[i] = {alpha * r[i + 1].x + (1.0 - alpha) * r[i].x, alpha * r[i + 1].y + (1.0 - alpha) * r[i].y,
                    alpha * r[i + 1].w + (1.0 - alpha) * r[i].w};
        }
        q[l] = r[0];
        q[k + times - j - s] = r[p - j - s];
    }
    // What is left in r after the last round fills the gap between the stored outer points.
    for (int i = l + 1; i < k - s; ++i)
        q[i] = r[i - l];
    AcGeKnotVector knots(m_knots.tolerance());
    for (int i = 0; i <= k; ++i)
        knots.append(m_knots[i]);
    for (int i = 0; i < times; ++i)
        knots.append(u);
    for (int i = k + 1; i < m_knots.length(); ++i)
        knots.append(m_knots[i]);
    // The old knots are needed up to here, by findSpan and by each alpha; knots and points are
    // then replaced together to keep their lengths matched.
    m_knots = knots;
    setHomogeneous(q);
}

AcGeNurbCurve2d& AcGeNurbCurve2d::insertKnot(double param)
{
    // The emptiness test must come first, as an empty curve has no knots to index. The ends of the
    // domain are excluded.
    if (!m_points.isEmpty() && param > m_knots[m_degree] && param < m_knots[m_points.length()])
        insertKnot(snapToKnot(param), 1);
    return *this;
}

// For degree 2, knots 0 0 0 1 1 1 and param 0.5, the refined knots are 0 0 0 .5 .5 1 1 1 and s is
// 3. The left piece takes points 0 to 2 with knots 0 0 0 .5 .5 .5, the right one points 2 to 4
// with .5 .5 .5 1 1 1. Point s - 1 goes to both, so the pieces meet exactly.
void AcGeNurbCurve2d::splitCarrier(double param, AcGeNurbCurve2d& left, AcGeNurbCurve2d& right) const
{
    AcGeNurbCurve2d refined(*this);
    const double u = snapToKnot(param);
    refined.insertKnot(u, m_degree);
    const int p = m_degree;
    int s = 0;
    while (refined.m_knots[s] != u)
        ++s;
    // With u of multiplicity p at knots s .. s+p-1, control point s-1 is
    // the curve point at u; each piece gets one more u to be clamped there.
    AcGeKnotVector lk(m_knots.tolerance());
    AcGePoint2dArray lp;
    AcGeDoubleArray lw;
    for (int i = 0; i < s + p; ++i)
        lk.append(refined.m_knots[i]);
    lk.append(u);
    for (int i = 0; i < s; ++i)
    {
        lp.append(refined.m_points[i]);
        lw.append(refined.m_weights[i]);
    }
    AcGeKnotVector rk(m_knots.tolerance());
    AcGePoint2dArray rp;
    AcGeDoubleArray rw;
    rk.append(u);
    for (int i = s; i < refined.m_knots.length(); ++i)
        rk.append(refined.m_knots[i]);
    for (int i = s - 1; i < refined.m_points.length(); ++i)
    {
        rp.append(refined.m_points[i]);
        rw.append(refined.m_weights[i]);
    }
    left = AcGeNurbCurve2d(p, lk, lp, lw);
    right = AcGeNurbCurve2d(p, rk, rp, rw);
}

// The caller owns the pieces. At or beyond an end of the interval there is one piece, a full copy,
// and the other pointer stays null.
void AcGeNurbCurve2d::getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const
{
    piece1 = nullptr;
    piece2 = nullptr;
    if (m_points.isEmpty())
        return;
    if (!(param > m_lower))
    {
        piece2 = new AcGeNurbCurve2d(*this);
        return;
    }
    if (!(param < m_upper))
    {
        piece1 = new AcGeNurbCurve2d(*this);
        return;
    }
    AcGeNurbCurve2d* first = new AcGeNurbCurve2d();
    AcGeNurbCurve2d* second = new AcGeNurbCurve2d();
    splitCarrier(param, *first, *second);
    // The pieces cover the whole carrier, so the outer bounds of a trimmed curve are put back; the
    // inner bounds are already the split knot.
    first->m_lower = m_lower;
    second->m_upper = m_upper;
    piece1 = first;
    piece2 = second;
}

AcGeCurve2d& AcGeNurbCurve2d::reverseParam()
{
    if (m_points.isEmpty())
        return *this;
    // Mirrors the interval within the knot range: with knots from 0 to 10, [2, 5] becomes [5, 8].
    // The new lower bound waits in a local because the old one is still needed for m_upper.
    const double sum = m_knots.startParam() + m_knots.endParam();
    m_knots.reverse();
    m_points.reverse();
    m_weights.reverse();
    const double lower = sum - m_upper;
    m_upper = sum - m_lower;
    m_lower = lower;
    return *this;
}

AcGeBoundBlock2d AcGeNurbCurve2d::boundBlock() const
{
    AcGeBoundBlock2d box;
    if (m_points.isEmpty())
        return box.extend(AcGePoint2d::kOrigin);
    // A point of the curve is a convex combination of the control points of
    // its span; the spans of the interval use these.
    const int first = findSpan(m_lower) - m_degree;
    const int last = findSpan(m_upper);
    for (int i = first; i <= last; ++i)
        box.extend(m_points[i]);
    return box;
}

AcGeNurbCurve2d& AcGeNurbCurve2d::makeClosed()
{
    if (m_points.isEmpty() || isClosed())
        return *this;
    // Clamp both ends to the interval, so that the end control points are
    // the end points.
    AcGeNurbCurve2d left;
    AcGeNurbCurve2d middle(*this);
    AcGeNurbCurve2d right;
    if (m_lower > m_knots[m_degree] || m_knots.multiplicityAt(0) < m_degree + 1)
    {
        splitCarrier(m_lower, left, middle);
    }
    if (m_upper < m_knots[m_points.length()] || m_knots.multiplicityAt(m_knots.length() - 1) < m_degree + 1)
    {
        AcGeNurbCurve2d copyOfMiddle(middle);
        copyOfMiddle.splitCarrier(m_upper, middle, right);
    }
    const int p = m_degree;
    const int n = middle.m_points.length();
    const AcGePoint2d start = middle.m_points[0];
    const AcGePoint2d end = middle.m_points[n - 1];
    const double span = middle.m_knots[n] - middle.m_knots[p];
    double chordSum = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        chordSum += middle.m_points[i].distanceTo(middle.m_points[i + 1]);
    // The closing piece's share of the parameters follows its share of the
    // polygon's length.
    const double closing = chordSum > 0.0 ? span * end.distanceTo(start) / chordSum : span;
    AcGeKnotVector knots(m_knots.tolerance());
    // Leaves out the last knot of the clamped end, so the joint keeps multiplicity p: the curve
    // passes through the old end point and may have a corner there. The new end value follows p +
    // 1 times, matching the p control points added below.
    for (int i = 0; i < n + p; ++i)
        knots.append(middle.m_knots[i]);
    const double newEnd = middle.m_knots[n] + closing;
    for (int i = 0; i <= p; ++i)
        knots.append(newEnd);
    AcGePoint2dArray points = middle.m_points;
    AcGeDoubleArray weights = middle.m_weights;
    // Evenly spaced points on the chord raise the straight piece to the curve's degree; for degree
    // 3 they lie at 1/3 and 2/3 of the way.
    for (int j = 1; j < p; ++j)
    {
        points.append(end + (start - end) * (static_cast<double>(j) / p));
        weights.append(middle.m_weights[n - 1]);
    }
    // Exactly the start point, so that the curve is closed without rounding.
    points.append(start);
    weights.append(middle.m_weights[0]);
    // define overwrites the flag, so it is saved and restored around the call. It also resets the
    // interval to the whole new domain, closing piece included.
    const bool periodic = m_periodic;
    define(p, knots, points, &weights, false);
    m_periodic = periodic;
    return *this;
}
