/*
 * Builds, combines and inverts transformations of space. The first three columns hold the images
 * of the axes and the fourth holds the translation; the setters overwrite the whole matrix, and
 * the static factories run them on a temporary. Changes between coordinate systems and planes all
 * go through setCoordSystem() and, for the opposite direction, inverse(). Products act right to
 * left. Point products honour the bottom row, whereas vector products, det() and the tests built
 * on det() use only the 3x3 linear part.
 */
#include "host/geometry/AcGeMatrix3d.h"

#include "host/geometry/AcGePlane.h"

#include <cmath>
#include <utility>

const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d::AcGeMatrix3d()
{
    setToIdentity();
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const
{
    // A separate result lets either operand be the matrix that is later assigned to, as
    // preMultBy() and postMultBy() do.
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += entry[i][k] * m.entry[k][j];
            r.entry[i][j] = s;
        }
    return r;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m)
{
    return postMultBy(m);
}

AcGePoint3d AcGeMatrix3d::operator*(const AcGePoint3d& p) const
{
    double r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = entry[i][0] * p.x + entry[i][1] * p.y + entry[i][2] * p.z + entry[i][3];
    // Only projective matrices have a last row other than (0, 0, 0, 1).
    if (r[3] != 1.0 && r[3] != 0.0)
        return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
    // Reached when the fourth component is 1, where dividing would change nothing, or 0, where
    // dividing is impossible.
    return {r[0], r[1], r[2]};
}

AcGeVector3d AcGeMatrix3d::operator*(const AcGeVector3d& v) const
{
    return {entry[0][0] * v.x + entry[0][1] * v.y + entry[0][2] * v.z,
            entry[1][0] * v.x + entry[1][1] * v.y + entry[1][2] * v.z,
            entry[2][0] * v.x + entry[2][1] * v.y + entry[2][2] * v.z};
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity()
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            entry[i][j] = i == j ? 1.0 : 0.0;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b)
{
    *this = a * b;
    return *this;
}

// The existing transformation runs first and left is applied to its result.
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left)
{
    *this = left * *this;
    return *this;
}

// Here right runs first and the existing transformation follows.
AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right)
{
    *this = *this * right;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v)
{
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    // Done before the axis check, so an axis of zero length yields the identity instead of a
    // division by zero.
    setToIdentity();
    const double len = axis.length();
    if (len == 0.0)
        return *this;
    // Normalising here lets callers pass an axis of any nonzero length; the formula below holds
    // only for a unit vector.
    const AcGeVector3d u = axis / len;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    // Rodrigues' formula.
    entry[0][0] = c + u.x * u.x * t;
    // For the Z axis and a quarter turn, c = 0 and s = 1, so this entry is -1 and entry[1][0] is
    // 1: X turns to Y and Y to -X.
    entry[0][1] = u.x * u.y * t - u.z * s;
    entry[0][2] = u.x * u.z * t + u.y * s;
    entry[1][0] = u.y * u.x * t + u.z * s;
    entry[1][1] = c + u.y * u.y * t;
    entry[1][2] = u.y * u.z * t - u.x * s;
    entry[2][0] = u.z * u.x * t - u.y * s;
    entry[2][1] = u.z * u.y * t + u.x * s;
    entry[2][2] = c + u.z * u.z * t;
    // Needs the finished linear part. The translation becomes the centre minus its rotated image,
    // which keeps the centre fixed. For that quarter turn about (1,0,0), moved is (0,1,0) and the
    // translation (1,-1,0).
    const AcGeVector3d moved = *this * center.asVector();
    entry[0][3] = center.x - moved.x;
    entry[1][3] = center.y - moved.y;
    entry[2][3] = center.z - moved.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scaleFactor, const AcGePoint3d& center)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i)
    {
        entry[i][i] = scaleFactor;
        // Chosen so that the centre maps to itself: center * scaleFactor + center * (1 -
        // scaleFactor) = center.
        entry[i][3] = center[i] * (1.0 - scaleFactor);
    }
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane)
{
    // Householder reflection about the plane through its point.
    const AcGeVector3d n = plane.normal();
    const AcGePoint3d p = plane.pointOnPlane();
    setToIdentity();
    // Subtracts twice the outer product of the normal, which reverses the component along it and
    // keeps the in-plane part. This relies on a normal of unit length.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            entry[i][j] -= 2.0 * n[i] * n[j];
    // Moves the reflection from the origin to the plane. For the plane z = 3 with normal (0,0,1),
    // entry[2][2] is -1 and d is 6, so z = 5 maps to 1.
    const double d = 2.0 * n.dotProduct(p.asVector());
    for (int i = 0; i < 3; ++i)
        entry[i][3] = d * n[i];
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& point)
{
    // Scaling by -1 about the point sends p to 2 * point - p. In three dimensions this reverses
    // handedness, so det() is -1.
    return setToScaling(-1.0, point);
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis)
{
    setToIdentity();
    for (int i = 0; i < 3; ++i)
    {
        // Each axis fills a column, unnormalised, so the map takes on whatever length or skew the
        // axes have.
        entry[i][0] = xAxis[i];
        entry[i][1] = yAxis[i];
        entry[i][2] = zAxis[i];
        entry[i][3] = origin[i];
    }
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const
{
    for (int i = 0; i < 3; ++i)
    {
        // Reads back the columns that setCoordSystem() writes; the bottom row is not reported.
        xAxis[i] = entry[i][0];
        yAxis[i] = entry[i][1];
        zAxis[i] = entry[i][2];
        origin[i] = entry[i][3];
    }
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis)
{
    // The inverse of from yields coordinates in the source system, which to then places in the
    // target system. Source axes that are linearly dependent have no inverse, so callers must
    // supply independent ones.
    AcGeMatrix3d from;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
    AcGeMatrix3d to;
    to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
    *this = to * from.inverse();
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal)
{
    // A normal alone fixes no position, so the plane is put through the world origin and supplies
    // its own in-plane axes.
    return setToPlaneToWorld(AcGePlane(AcGePoint3d::kOrigin, normal));
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane)
{
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    plane.getCoordSystem(origin, xAxis, yAxis);
    return setCoordSystem(origin, xAxis, yAxis, plane.normal());
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal)
{
    // Builds the forward map and inverts it in place. A general inverse also undoes the plane's
    // origin, which a mere transpose would not.
    setToPlaneToWorld(normal);
    return invert();
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane)
{
    setToPlaneToWorld(plane);
    return invert();
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v)
{
    // The setter returns a reference to the temporary; returning by value copies it before the
    // temporary is destroyed. The other factories work the same way.
    return AcGeMatrix3d().setToTranslation(v);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scaleFactor, const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToScaling(scaleFactor, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane)
{
    return AcGeMatrix3d().setToMirroring(plane);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& point)
{
    return AcGeMatrix3d().setToMirroring(point);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                         const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis)
{
    return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis,
                                             toYAxis, toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal)
{
    return AcGeMatrix3d().setToPlaneToWorld(normal);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane)
{
    return AcGeMatrix3d().setToPlaneToWorld(plane);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal)
{
    return AcGeMatrix3d().setToWorldToPlane(normal);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane)
{
    return AcGeMatrix3d().setToWorldToPlane(plane);
}

AcGeMatrix3d AcGeMatrix3d::inverse() const
{
    // Gauss-Jordan elimination with partial pivoting.
    double a[4][8];
    // The left half starts as this matrix and the right half as the identity. Row operations that
    // turn the left half into the identity turn the right half into the inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            a[i][j] = entry[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col)
    {
        // Picks the largest entry on or below the diagonal, which limits rounding error and lets
        // an invertible matrix with a zero on its diagonal, such as one swapping X and Y, still be
        // processed.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        // With no usable pivot there is no inverse. Elimination works on the copy a, so the
        // entries returned are still the original ones.
        if (a[pivot][col] == 0.0 || !std::isfinite(a[pivot][col]))
            return *this;
        // The whole row of eight is swapped, keeping both halves in step.
        if (pivot != col)
            for (int j = 0; j < 8; ++j)
                std::swap(a[pivot][j], a[col][j]);
        // Saved first because the loop overwrites the pivot itself with 1; dividing by a[col][col]
        // directly would leave the later columns unscaled.
        const double p = a[col][col];
        for (int j = 0; j < 8; ++j)
            a[col][j] /= p;
        // Clears the column above the pivot as well as below it, so no back substitution is needed
        // afterwards.
        for (int r = 0; r < 4; ++r)
        {
            if (r == col || a[r][col] == 0.0)
                continue;
            // Kept in a local for the same reason: the loop sets a[r][col] to zero before the
            // later columns are reached.
            const double f = a[r][col];
            for (int j = 0; j < 8; ++j)
                a[r][j] -= f * a[col][j];
        }
    }
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.entry[i][j] = a[i][j + 4];
    return r;
}

AcGeMatrix3d& AcGeMatrix3d::invert()
{
    *this = inverse();
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const
{
    // Transposing moves a translation into the bottom row, so the result is then projective and
    // point products may divide. It equals the inverse only for an orthogonal matrix, such as a
    // rotation about the origin.
    AcGeMatrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.entry[i][j] = entry[j][i];
    return r;
}

double AcGeMatrix3d::det() const
{
    // A reference used as a short name; nothing is copied.
    const double(&m)[4][4] = entry;
    // Determinant of the linear part: the matrices here are affine.
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

double AcGeMatrix3d::scale() const
{
    // A uniform scale of 2 has determinant 8 and gives 2. Unequal factors give their geometric
    // mean: 1, 1 and 8 also give 2. The sign, and with it any mirroring, is lost.
    return std::cbrt(std::fabs(det()));
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const
{
    // The determinant grows with the cube of the scale, so small but regular maps can fall under
    // this absolute limit: 0.001 gives 0.000000001. inverse() applies its own exact pivot test
    // instead.
    return std::fabs(det()) <= tol.equalVector();
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const
{
    // The columns are the images of the three axes; the translation and the bottom row play no
    // part in the test.
    const AcGeVector3d c[3] = {{entry[0][0], entry[1][0], entry[2][0]},
                               {entry[0][1], entry[1][1], entry[2][1]},
                               {entry[0][2], entry[1][2], entry[2][2]}};
    const double l0 = c[0].length();
    if (l0 == 0.0)
        return false;
    // Compares each length with the first and each pair of columns once. Limits grow with l0, or
    // its square for dot products, so a large or small uniform scale does not affect the result.
    // Mirrored maps pass too.
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(c[i].length() - l0) > tol.equalVector() * l0)
            return false;
        for (int j = i + 1; j < 3; ++j)
            if (std::fabs(c[i].dotProduct(c[j])) > tol.equalVector() * l0 * l0)
                return false;
    }
    return true;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const
{
    // Translation entries are held to the same absolute tolerance as the linear ones, whatever
    // their size.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector())
                return false;
    return true;
}
