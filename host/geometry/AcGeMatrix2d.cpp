/*
 * Builds, combines and inverts affine maps of the plane. The first two columns hold the images of
 * the X and Y axes and the third holds the translation; the setters start from identity or from a
 * product, and the static factories run the same setters on a temporary. Point and vector products
 * read only the top two rows, so the bottom row is taken to be (0, 0, 1). Products act right to
 * left: in a * b, b is applied first.
 */
#include "host/geometry/AcGeMatrix2d.h"

#include <cmath>

const AcGeMatrix2d AcGeMatrix2d::kIdentity;

AcGeMatrix2d::AcGeMatrix2d()
{
    setToIdentity();
}

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& m) const
{
    // The result is built apart from both operands, so multiplying a matrix by itself or assigning
    // the product back to an operand works.
    AcGeMatrix2d r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& m)
{
    return postMultBy(m);
}

AcGePoint2d AcGeMatrix2d::operator*(const AcGePoint2d& p) const
{
    return {entry[0][0] * p.x + entry[0][1] * p.y + entry[0][2],
            entry[1][0] * p.x + entry[1][1] * p.y + entry[1][2]};
}

AcGeVector2d AcGeMatrix2d::operator*(const AcGeVector2d& v) const
{
    return {entry[0][0] * v.x + entry[0][1] * v.y, entry[1][0] * v.x + entry[1][1] * v.y};
}

AcGeMatrix2d& AcGeMatrix2d::setToIdentity()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            entry[i][j] = i == j ? 1.0 : 0.0;
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b)
{
    *this = a * b;
    return *this;
}

// The left factor acts last, so this adds a step after the existing transformation.
AcGeMatrix2d& AcGeMatrix2d::preMultBy(const AcGeMatrix2d& left)
{
    *this = left * *this;
    return *this;
}

// The right factor acts first, so the existing transformation is applied to its result.
AcGeMatrix2d& AcGeMatrix2d::postMultBy(const AcGeMatrix2d& right)
{
    *this = *this * right;
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& v)
{
    setToIdentity();
    entry[0][2] = v.x;
    entry[1][2] = v.y;
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    setToIdentity();
    entry[0][0] = c;
    entry[0][1] = -s;
    entry[1][0] = s;
    entry[1][1] = c;
    // The centre stays where it is.
    entry[0][2] = center.x - (c * center.x - s * center.y);
    // The translation is the centre minus its rotated image. A quarter turn about (1,0) gives
    // (1,-1): the centre first turns to (0,1) and is then shifted back to (1,0).
    entry[1][2] = center.y - (s * center.x + c * center.y);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double scaleFactor, const AcGePoint2d& center)
{
    setToIdentity();
    entry[0][0] = scaleFactor;
    entry[1][1] = scaleFactor;
    // Keeps the centre fixed. Factor 3 about x = 2 gives a translation of -4, so 2 maps to 6 - 4 =
    // 2 and 5 maps to 11.
    entry[0][2] = center.x * (1.0 - scaleFactor);
    entry[1][2] = center.y * (1.0 - scaleFactor);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& xAxis,
                                           const AcGeVector2d& yAxis)
{
    setToIdentity();
    // The axes are stored as columns without normalising, so their lengths and any skew become
    // part of the map.
    entry[0][0] = xAxis.x;
    entry[1][0] = xAxis.y;
    entry[0][1] = yAxis.x;
    entry[1][1] = yAxis.y;
    entry[0][2] = origin.x;
    entry[1][2] = origin.y;
    return *this;
}

void AcGeMatrix2d::getCoordSystem(AcGePoint2d& origin, AcGeVector2d& xAxis, AcGeVector2d& yAxis) const
{
    origin.set(entry[0][2], entry[1][2]);
    xAxis.set(entry[0][0], entry[1][0]);
    yAxis.set(entry[0][1], entry[1][1]);
}

AcGeMatrix2d& AcGeMatrix2d::setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromXAxis,
                                               const AcGeVector2d& fromYAxis, const AcGePoint2d& toOrigin,
                                               const AcGeVector2d& toXAxis, const AcGeVector2d& toYAxis)
{
    // The inverse of from turns a point into coordinates of the source system, and to places those
    // coordinates in the target system. The source axes must be linearly independent, since
    // inverse() hands a singular matrix back unchanged.
    AcGeMatrix2d from;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis);
    AcGeMatrix2d to;
    to.setCoordSystem(toOrigin, toXAxis, toYAxis);
    *this = to * from.inverse();
    return *this;
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& v)
{
    return AcGeMatrix2d().setToTranslation(v);
}

AcGeMatrix2d AcGeMatrix2d::rotation(double angle, const AcGePoint2d& center)
{
    return AcGeMatrix2d().setToRotation(angle, center);
}

AcGeMatrix2d AcGeMatrix2d::scaling(double scaleFactor, const AcGePoint2d& center)
{
    return AcGeMatrix2d().setToScaling(scaleFactor, center);
}

AcGeMatrix2d AcGeMatrix2d::alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromXAxis,
                                         const AcGeVector2d& fromYAxis, const AcGePoint2d& toOrigin,
                                         const AcGeVector2d& toXAxis, const AcGeVector2d& toYAxis)
{
    return AcGeMatrix2d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, toOrigin, toXAxis, toYAxis);
}

double AcGeMatrix2d::det() const
{
    // The translation has no influence. A negative value means the map mirrors.
    return entry[0][0] * entry[1][1] - entry[0][1] * entry[1][0];
}

double AcGeMatrix2d::scale() const
{
    return std::sqrt(std::fabs(det()));
}

bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const
{
    // The limit is absolute while the determinant grows with the square of the scale: a uniform
    // scale of 0.001 gives 0.000001. inverse() rejects only an exact zero or a non-finite value,
    // so it can still invert a matrix reported singular here.
    return std::fabs(det()) <= tol.equalVector();
}

AcGeMatrix2d AcGeMatrix2d::inverse() const
{
    const double d = det();
    if (d == 0.0 || !std::isfinite(d))
        return *this;
    AcGeMatrix2d r;
    // Inverts the 2x2 linear part: swap the diagonal, negate the other two entries, divide by the
    // determinant.
    r.entry[0][0] = entry[1][1] / d;
    r.entry[0][1] = -entry[0][1] / d;
    r.entry[1][0] = -entry[1][0] / d;
    r.entry[1][1] = entry[0][0] / d;
    // The new translation is the old one sent through the inverted linear part and negated, so the
    // linear entries must be filled first. Scale 2 with translation 6 gives 0.5 and -3: 1 maps to
    // 8 and back to 4 - 3 = 1.
    r.entry[0][2] = -(r.entry[0][0] * entry[0][2] + r.entry[0][1] * entry[1][2]);
    r.entry[1][2] = -(r.entry[1][0] * entry[0][2] + r.entry[1][1] * entry[1][2]);
    return r;
}

AcGeMatrix2d& AcGeMatrix2d::invert()
{
    *this = inverse();
    return *this;
}

bool AcGeMatrix2d::isUniScaledOrtho(const AcGeTol& tol) const
{
    const AcGeVector2d a(entry[0][0], entry[1][0]);
    const AcGeVector2d b(entry[0][1], entry[1][1]);
    const double la = a.length();
    const double lb = b.length();
    if (la == 0.0 || lb == 0.0)
        return false;
    // Both limits are scaled by the column lengths, so the answer does not depend on the size of
    // the scale. The sign of the determinant is not checked, which lets mirrored maps pass.
    return std::fabs(la - lb) <= tol.equalVector() * la && std::fabs(a.dotProduct(b)) <= tol.equalVector() * la * lb;
}

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector())
                return false;
    return true;
}
