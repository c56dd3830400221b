#include "host/database/DbFitSpline.h"

#include "host/database/AcDbSpline.h"

#include <cmath>
#include <cstddef>

#include <boost/numeric/ublas/lu.hpp>
#include <boost/numeric/ublas/matrix.hpp>

namespace
{
namespace ublas = boost::numeric::ublas;

constexpr int kDegree = DbFitSpline::kDegree;
// Fit points closer together than this share of the fit polygon's length
// count as one: two equal parameters would make the system singular.
constexpr double kSamePoint = 1e-12;

double ChordLength(const std::vector<AcGePoint3d>& points)
{
    double length = 0.0;
    for (std::size_t k = 1; k < points.size(); ++k)
        length += (points[k] - points[k - 1]).length();
    return length;
}

std::vector<AcGePoint3d> DistinctPoints(const std::vector<AcGePoint3d>& points)
{
    const double limit = kSamePoint * ChordLength(points);
    std::vector<AcGePoint3d> distinct;
    for (const AcGePoint3d& p : points)
        if (distinct.empty() || (p - distinct.back()).length() > limit)
            distinct.push_back(p);
    return distinct;
}

// Chord-length parameters, from 0 at the first point to 1 at the last.
std::vector<double> ChordParameters(const std::vector<AcGePoint3d>& points, double length)
{
    std::vector<double> t{0.0};
    double run = 0.0;
    for (std::size_t k = 1; k < points.size(); ++k) {
        run += (points[k] - points[k - 1]).length();
        t.push_back(run / length);
    }
    t.back() = 1.0;
    return t;
}

// Akima's tangent at fit point k: the differences q(j) = p(j) - p(j - 1),
// weighted by how sharply the polygon turns on either side.  Beyond the
// ends the differences go on linearly, which gives every end the four
// differences it needs once there are three points.
AcGeVector3d EstimatedTangent(const std::vector<AcGePoint3d>& points, int k)
{
    const int count = static_cast<int>(points.size());
    const auto q = [&](int j) -> AcGeVector3d {
        if (j >= 1 && j < count)
            return points[static_cast<std::size_t>(j)] - points[static_cast<std::size_t>(j - 1)];
        const AcGeVector3d first = points[1] - points[0];
        const AcGeVector3d second = points[2] - points[1];
        const AcGeVector3d last = points[static_cast<std::size_t>(count - 1)] - points[static_cast<std::size_t>(count - 2)];
        const AcGeVector3d beforeLast =
            points[static_cast<std::size_t>(count - 2)] - points[static_cast<std::size_t>(count - 3)];
        const AcGeVector3d q0 = first * 2.0 - second;
        if (j == 0)
            return q0;
        if (j == -1)
            return q0 * 2.0 - first;
        const AcGeVector3d beyond = last * 2.0 - beforeLast;
        return j == count ? beyond : beyond * 2.0 - last;
    };
    const double before = q(k - 1).crossProduct(q(k)).length();
    const double after = q(k + 1).crossProduct(q(k + 2)).length();
    // On a straight stretch both weights vanish: the mean of the two sides.
    const double alpha = before + after > 0.0 ? before / (before + after) : 0.5;
    return q(k) * (1.0 - alpha) + q(k + 1) * alpha;
}

// The end derivative over the [0, 1] parameter: the given or estimated
// direction, as long as the fit polygon.
AcGeVector3d EndDerivative(const std::vector<AcGePoint3d>& points, const AcGeVector3d& given, bool atStart,
                           double length)
{
    const std::size_t last = points.size() - 1;
    const AcGeVector3d chord = atStart ? points[1] - points[0] : points[last] - points[last - 1];
    AcGeVector3d direction = given;
    if (direction.lengthSqrd() == 0.0 && points.size() >= 3)
        direction = EstimatedTangent(points, atStart ? 0 : static_cast<int>(last));
    // Two points, or a polygon that folds back on itself at its end: the
    // end segment's own direction.
    if (direction.lengthSqrd() == 0.0)
        direction = chord;
    return direction * (length / direction.length());
}

// The degree + 1 basis functions that are not zero at t, and the index of
// the first of them (the knot span, clamped to the last one at the end).
std::size_t BasisAt(const std::vector<double>& knots, std::size_t pointCount, double t, double (&values)[kDegree + 1])
{
    std::size_t span = pointCount - 1;
    if (t < knots[pointCount]) {
        span = kDegree;
        while (span + 1 < pointCount && knots[span + 1] <= t)
            ++span;
    }
    double left[kDegree + 1] = {};
    double right[kDegree + 1] = {};
    values[0] = 1.0;
    for (int j = 1; j <= kDegree; ++j) {
        left[j] = t - knots[span + 1 - static_cast<std::size_t>(j)];
        right[j] = knots[span + static_cast<std::size_t>(j)] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double temp = values[r] / (right[r + 1] + left[j - r]);
            values[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        values[j] = saved;
    }
    return span - kDegree;
}

}

bool DbFitSpline::interpolate(const std::vector<AcGePoint3d>& fitPoints, const AcGeVector3d& startTangent,
                              const AcGeVector3d& endTangent, DbFitSpline& spline)
{
    const std::vector<AcGePoint3d> points = DistinctPoints(fitPoints);
    const double length = ChordLength(points);
    if (points.size() < 2 || !(length > 0.0) || !std::isfinite(length))
        return false;
    const std::vector<double> t = ChordParameters(points, length);
    const std::size_t fits = points.size();
    const std::size_t count = fits + 2;

    std::vector<double> knots(kDegree + 1, 0.0);
    knots.insert(knots.end(), t.begin() + 1, t.end() - 1);
    knots.insert(knots.end(), kDegree + 1, 1.0);

    // The rows: the curve through the first point, its derivative there,
    // through each inner point, its derivative at the end, through the last
    // point.  The derivative of a clamped cubic at its start is
    // 3 (P1 - P0) / u(4), at its end 3 (Pn - Pn-1) / (1 - u(n)).
    ublas::matrix<double> a(count, count, 0.0);
    ublas::matrix<double> b(count, 3, 0.0);
    const auto setPoint = [&b](std::size_t row, const AcGePoint3d& p) {
        for (int c = 0; c < 3; ++c)
            b(row, static_cast<std::size_t>(c)) = p[c];
    };
    const auto setVector = [&b](std::size_t row, const AcGeVector3d& v) {
        for (int c = 0; c < 3; ++c)
            b(row, static_cast<std::size_t>(c)) = v[c];
    };
    a(0, 0) = 1.0;
    setPoint(0, points.front());
    a(1, 0) = -1.0;
    a(1, 1) = 1.0;
    setVector(1, EndDerivative(points, startTangent, true, length) * (knots[kDegree + 1] / kDegree));
    for (std::size_t k = 1; k + 1 < fits; ++k) {
        double values[kDegree + 1];
        const std::size_t first = BasisAt(knots, count, t[k], values);
        for (int j = 0; j <= kDegree; ++j)
            a(k + 1, first + static_cast<std::size_t>(j)) = values[j];
        setPoint(k + 1, points[k]);
    }
    a(count - 2, count - 2) = -1.0;
    a(count - 2, count - 1) = 1.0;
    setVector(count - 2,
              EndDerivative(points, endTangent, false, length) * ((1.0 - knots[count - 1]) / kDegree));
    a(count - 1, count - 1) = 1.0;
    setPoint(count - 1, points.back());

    ublas::permutation_matrix<std::size_t> pivots(count);
    if (ublas::lu_factorize(a, pivots) != 0)
        return false;
    ublas::lu_substitute(a, pivots, b);

    spline.controlPoints.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const AcGePoint3d p(b(i, 0), b(i, 1), b(i, 2));
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
        spline.controlPoints.push_back(p);
    }
    spline.knots = knots;
    return true;
}

Acad::ErrorStatus DbFitSpline::setOn(AcDbSpline& spline) const
{
    AcGePoint3dArray points;
    for (const AcGePoint3d& p : controlPoints)
        points.append(p);
    AcGeDoubleArray knotValues;
    for (double knot : knots)
        knotValues.append(knot);
    return spline.setNurbsData(kDegree, false, false, false, points, knotValues, AcGeDoubleArray());
}
