#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGeContext.h"
#include "host/geometry/AcGePoint2d.h"
#include "host/geometry/AcGeVector2d.h"

// An affine transformation of the plane, as a 3x3 matrix acting on column
// vectors (x, y, 1).
class HOST_API AcGeMatrix2d
{
public:
    AcGeMatrix2d();

    static const AcGeMatrix2d kIdentity;

    AcGeMatrix2d operator*(const AcGeMatrix2d& m) const;
    AcGeMatrix2d& operator*=(const AcGeMatrix2d& m);
    AcGePoint2d operator*(const AcGePoint2d& p) const;
    // Vectors ignore the translation.
    AcGeVector2d operator*(const AcGeVector2d& v) const;
    bool operator==(const AcGeMatrix2d& m) const { return isEqualTo(m); }

    AcGeMatrix2d& setToIdentity();
    AcGeMatrix2d& setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b);
    AcGeMatrix2d& preMultBy(const AcGeMatrix2d& left);
    AcGeMatrix2d& postMultBy(const AcGeMatrix2d& right);
    AcGeMatrix2d& setToTranslation(const AcGeVector2d& v);
    AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    AcGeMatrix2d& setToScaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    // Maps the world axes onto the given coordinate system: the origin goes
    // to origin, the X axis to xAxis, the Y axis to yAxis.
    AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& xAxis,
                                 const AcGeVector2d& yAxis);
    void getCoordSystem(AcGePoint2d& origin, AcGeVector2d& xAxis, AcGeVector2d& yAxis) const;
    AcGeMatrix2d& setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromXAxis,
                                     const AcGeVector2d& fromYAxis, const AcGePoint2d& toOrigin,
                                     const AcGeVector2d& toXAxis, const AcGeVector2d& toYAxis);

    static AcGeMatrix2d translation(const AcGeVector2d& v);
    static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d scaling(double scale, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromXAxis,
                                      const AcGeVector2d& fromYAxis, const AcGePoint2d& toOrigin,
                                      const AcGeVector2d& toXAxis, const AcGeVector2d& toYAxis);

    // A singular matrix has no inverse and is returned unchanged.
    AcGeMatrix2d inverse() const;
    AcGeMatrix2d& invert();
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    double det() const;
    // Uniform scale factor of the linear part (the square root of |det|).
    double scale() const;
    // The linear part is a rotation, possibly mirrored, times a uniform scale.
    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector2d translation() const { return {entry[0][2], entry[1][2]}; }
    bool isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol = AcGeContext::gTol) const;

    double entry[3][3];
};
