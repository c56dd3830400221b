/*
 * Checks, evaluates and cuts a NURBS curve. The set method refuses unusable data, and the index
 * arithmetic in the rest relies on the sizes and knot order it has checked; an empty point list
 * marks a curve that is not set. Evaluation clamps the parameter into the domain, finds its knot
 * span and blends the degree + 1 control points of that span. Cutting works on homogeneous points:
 * it inserts knots until both cut values are clamped, copies out the points between them and hands
 * them to set again.
 */
#include "host/database/DbNurbs3d.h"

#include <algorithm>
#include <cmath>

// The old curve is cleared first and the new one stored after the last check, so a false return
// leaves the curve empty and never half filled. The sizes must agree exactly: degree 3 with 4
// points takes 8 knots.
bool DbNurbs3d::set(int degree, const std::vector<double>& knots, const std::vector<AcGePoint3d>& points,
                    const std::vector<double>& weights)
{
    m_degree = 0;
    m_knots.clear();
    m_points.clear();
    m_weights.clear();
    const std::size_t n = points.size();
    if (degree < 1 || n < static_cast<std::size_t>(degree) + 1 || knots.size() != n + degree + 1)
        return false;
    for (std::size_t i = 0; i < knots.size(); ++i)
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    // The domain runs from knots[degree] to knots[n], not from the first knot to the last. With
    // degree 3, four points and knots 0 0 0 0 1 1 1 1 it is knots[3] to knots[4], that is 0 to 1.
    if (!(knots[n] > knots[static_cast<std::size_t>(degree)]))
        return false;
    for (const AcGePoint3d& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    if (!weights.empty()) {
        if (weights.size() != n)
            return false;
        for (double w : weights)
            if (!(w > 0.0) || !std::isfinite(w))
                return false;
    }
    // Equal weights cancel in the quotient, so weights of 2, 2, 2, 2 draw the same curve as none.
    // They are dropped here, and isRational then answers false.
    bool uniformWeights = true;
    for (double w : weights)
        uniformWeights = uniformWeights && w == weights.front();
    m_degree = degree;
    m_knots = knots;
    m_points = points;
    if (!uniformWeights)
        m_weights = weights;
    return true;
}

double DbNurbs3d::startParam() const
{
    // An empty curve has no knots to index, so its domain is given as 0 to 0.
    return m_points.empty() ? 0.0 : m_knots[static_cast<std::size_t>(m_degree)];
}

double DbNurbs3d::endParam() const
{
    return m_points.empty() ? 0.0 : m_knots[m_points.size()];
}

// Gives the index k with knots[k] <= param < knots[k + 1], kept within degree to n - 1 so that
// control points k - degree to k exist. With degree 3 and knots 0 0 0 0 0.5 1 1 1 1, the parameter
// 0.7 gives 4 and 0.2 gives 3. The end of the domain belongs to no half-open span and is assigned
// to n - 1.
int DbNurbs3d::findSpan(double param) const
{
    const int n = static_cast<int>(m_points.size());
    if (param >= m_knots[static_cast<std::size_t>(n)])
        return n - 1;
    if (param <= m_knots[static_cast<std::size_t>(m_degree)])
        return m_degree;
    auto it = std::upper_bound(m_knots.begin() + m_degree, m_knots.begin() + n, param);
    return static_cast<int>(it - m_knots.begin()) - 1;
}

// Knot insertion is a linear blend in these four coordinates, which keeps a rational curve exact;
// blending the plain points would not.
std::vector<double> DbNurbs3d::homogeneous() const
{
    std::vector<double> hom;
    hom.reserve(m_points.size() * 4);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const double w = m_weights.empty() ? 1.0 : m_weights[i];
        hom.insert(hom.end(), {m_points[i].x * w, m_points[i].y * w, m_points[i].z * w, w});
    }
    return hom;
}

namespace
{
// De Boor's evaluation of the homogeneous point and its first derivative on
// one span, from the span's control points taken relative to the first of
// them.  Far from the origin the points agree in their leading digits, and
// the blends of absolute coordinates would lose them: the derivative, a
// difference of such blends, would then carry an error that grows with the
// distance from the origin instead of with the size of the curve.
void deBoor(int p, const std::vector<double>& knots, const std::vector<AcGePoint3d>& points,
            const std::vector<double>& weights, int span, double t, double point[4], double deriv[4])
{
    const AcGePoint3d& base = points[static_cast<std::size_t>(span - p)];
    std::vector<double> d(static_cast<std::size_t>(p + 1) * 4);
    for (int j = 0; j <= p; ++j) {
        const std::size_t i = static_cast<std::size_t>(span - p + j);
        const double w = weights.empty() ? 1.0 : weights[i];
        double* h = &d[static_cast<std::size_t>(j) * 4];
        h[0] = (points[i].x - base.x) * w;
        h[1] = (points[i].y - base.y) * w;
        h[2] = (points[i].z - base.z) * w;
        h[3] = w;
    }
    for (int c = 0; c < 4; ++c)
        deriv[c] = 0.0;
    for (int r = 1; r <= p; ++r) {
        // Runs downwards because the blend of entry j needs entry j - 1 as the round before left
        // it.
        for (int j = p; j >= r; --j) {
            const double left = knots[static_cast<std::size_t>(j + span - p)];
            const double right = knots[static_cast<std::size_t>(j + 1 + span - r)];
            const double denom = right - left;
            // Repeated knots give a zero width; the blend then keeps the previous point instead of
            // dividing by zero.
            const double alpha = denom > 0.0 ? (t - left) / denom : 0.0;
            for (int c = 0; c < 4; ++c) {
                double& cur = d[static_cast<std::size_t>(j) * 4 + c];
                const double prev = d[static_cast<std::size_t>(j - 1) * 4 + c];
                // The last round has two points left, and p times their difference over the width
                // of the span is the derivative. It must be taken before the blend below
                // overwrites cur. For degree 1 from 0 to 10 over a span of width 2 it gives 1 * 10
                // / 2 = 5.
                if (r == p)
                    deriv[c] = denom > 0.0 ? p * (cur - prev) / denom : 0.0;
                cur = (1.0 - alpha) * prev + alpha * cur;
            }
        }
    }
    for (int c = 0; c < 4; ++c)
        point[c] = d[static_cast<std::size_t>(p) * 4 + c];
}
}

AcGePoint3d DbNurbs3d::evalPoint(double param) const
{
    if (m_points.empty())
        return AcGePoint3d::kOrigin;
    // A parameter outside the domain gives the point at the nearer end; the curve is not extended.
    const double t = std::min(std::max(param, startParam()), endParam());
    const int span = findSpan(t);
    double point[4];
    double deriv[4];
    deBoor(m_degree, m_knots, m_points, m_weights, span, t, point, deriv);
    // deBoor returns the point relative to the first control point of the span, so exactly that
    // point is added back, after the division by the weight.
    const AcGePoint3d& base = m_points[static_cast<std::size_t>(span - m_degree)];
    return AcGePoint3d(base.x + point[0] / point[3], base.y + point[1] / point[3], base.z + point[2] / point[3]);
}

AcGeVector3d DbNurbs3d::evalDeriv(double param) const
{
    if (m_points.empty())
        return AcGeVector3d(0.0, 0.0, 0.0);
    const double t = std::min(std::max(param, startParam()), endParam());
    double point[4];
    double deriv[4];
    // The shift to the span's first control point is constant and drops out of the derivative, so
    // nothing is added back here.
    deBoor(m_degree, m_knots, m_points, m_weights, findSpan(t), t, point, deriv);
    // Quotient rule on (P w) / w.
    const double w = point[3];
    return AcGeVector3d((deriv[0] - point[0] / w * deriv[3]) / w, (deriv[1] - point[1] / w * deriv[3]) / w,
                        (deriv[2] - point[2] / w * deriv[3]) / w);
}

std::vector<double> DbNurbs3d::spans() const
{
    std::vector<double> out;
    if (m_points.empty())
        return out;
    const double lo = startParam();
    const double hi = endParam();
    out.push_back(lo);
    // The strict comparisons drop repeated knots and those before the domain: 0 0 0 0 0.5 1 1 1 1
    // with degree 3 gives 0, 0.5, 1.
    for (double k : m_knots)
        if (k > out.back() && k < hi)
            out.push_back(k);
    out.push_back(hi);
    return out;
}

// Each round adds one knot and one control point without changing the curve, so knots and hom must
// be passed and kept as a pair. Only the points k - p + 1 to k are blended; those before are
// copied and those after move up by one. Inserting 0.25 into a line from 0 to 10 with knots 0 0 1
// 1 gives the new point 0.75 * 0 + 0.25 * 10 = 2.5.
void DbNurbs3d::insertKnot(std::vector<double>& knots, std::vector<double>& hom, double param, int times) const
{
    const int p = m_degree;
    for (int time = 0; time < times; ++time) {
        const int n = static_cast<int>(hom.size() / 4);
        auto it = std::upper_bound(knots.begin(), knots.end(), param);
        int k = static_cast<int>(it - knots.begin()) - 1;
        // At the end of the domain the search can land beyond the last span; the limit keeps the
        // blended points within the n that exist.
        if (k >= n)
            k = n - 1;
        std::vector<double> next(static_cast<std::size_t>(n + 1) * 4);
        for (int i = 0; i <= n; ++i) {
            for (int c = 0; c < 4; ++c) {
                double value;
                if (i <= k - p) {
                    value = hom[static_cast<std::size_t>(i) * 4 + c];
                } else if (i > k) {
                    value = hom[static_cast<std::size_t>(i - 1) * 4 + c];
                } else {
                    const double denom = knots[static_cast<std::size_t>(i + p)] - knots[static_cast<std::size_t>(i)];
                    const double alpha = denom > 0.0 ? (param - knots[static_cast<std::size_t>(i)]) / denom : 0.0;
                    value = (1.0 - alpha) * hom[static_cast<std::size_t>(i - 1) * 4 + c] +
                            alpha * hom[static_cast<std::size_t>(i) * 4 + c];
                }
                next[static_cast<std::size_t>(i) * 4 + c] = value;
            }
        }
        knots.insert(knots.begin() + k + 1, param);
        hom.swap(next);
    }
}

bool DbNurbs3d::subCurve(double from, double to, DbNurbs3d& piece) const
{
    if (m_points.empty())
        return false;
    const double lo = std::max(from, startParam());
    const double hi = std::min(to, endParam());
    if (!(hi > lo))
        return false;
    std::vector<double> knots = m_knots;
    std::vector<double> hom = homogeneous();
    // Full multiplicity p at both cut values clamps the piece there.
    for (double cut : {lo, hi}) {
        // A cut value that is a knot already gets only the copies it lacks: with degree 3, a knot
        // that stands there once is inserted twice more.
        const int existing = static_cast<int>(std::count(knots.begin(), knots.end(), cut));
        if (existing < m_degree)
            insertKnot(knots, hom, cut, m_degree - existing);
    }
    const int p = m_degree;
    // The piece runs from the control point that the last copy of lo
    // selects: knots lo and hi p + 1 times each, the knots between them once.
    const std::size_t lastLo =
        static_cast<std::size_t>(std::upper_bound(knots.begin(), knots.end(), lo) - knots.begin()) - 1;
    // The outermost copy at either end does not influence the curve, so p copies in the cut knots
    // and p + 1 here describe the same piece.
    std::vector<double> pieceKnots(static_cast<std::size_t>(p) + 1, lo);
    for (double k : knots)
        if (k > lo && k < hi)
            pieceKnots.push_back(k);
    pieceKnots.insert(pieceKnots.end(), static_cast<std::size_t>(p) + 1, hi);
    const std::size_t count = pieceKnots.size() - static_cast<std::size_t>(p) - 1;
    if (lastLo < static_cast<std::size_t>(p) || lastLo - p + count > hom.size() / 4)
        return false;
    // Cutting a cubic with knots 0 0 0 0 1 1 1 1 to [0.5, 1] gives 7 points and the last 0.5 at
    // index 6; the piece then takes 4 points from index 3 on.
    const std::size_t start = lastLo - static_cast<std::size_t>(p);
    std::vector<AcGePoint3d> points;
    std::vector<double> weights;
    for (std::size_t i = 0; i < count; ++i) {
        const double* h = &hom[(start + i) * 4];
        points.emplace_back(h[0] / h[3], h[1] / h[3], h[2] / h[3]);
        weights.push_back(h[3]);
    }
    // The weights of a non-rational curve are all 1 up to rounding; passing none keeps the piece
    // non-rational.
    return piece.set(p, pieceKnots, points, isRational() ? weights : std::vector<double>());
}

// An affine map of the control points maps the curve itself, so knots and weights stay and a
// parameter still names the same point of the curve.
void DbNurbs3d::transformBy(const AcGeMatrix3d& m)
{
    for (AcGePoint3d& p : m_points)
        p = m * p;
}
