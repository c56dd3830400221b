/*
 * Inverts and compares axis scale factors and writes them out as a diagonal matrix.
 */
#include "host/geometry/AcGeScale3d.h"

#include "host/geometry/AcGeMatrix3d.h"

#include <cmath>

const AcGeScale3d AcGeScale3d::kIdentity(1.0, 1.0, 1.0);

namespace
{
double inverted(double f)
{
    return f == 0.0 ? 0.0 : 1.0 / f;
}
}

AcGeScale3d AcGeScale3d::inverse() const
{
    return {inverted(sx), inverted(sy), inverted(sz)};
}

AcGeMatrix3d& AcGeScale3d::getMatrix(AcGeMatrix3d& m) const
{
    m.setToIdentity();
    m.entry[0][0] = sx;
    m.entry[1][1] = sy;
    m.entry[2][2] = sz;
    return m;
}

bool AcGeScale3d::isProportional(const AcGeTol& tol) const
{
    // The allowance grows with the largest factor: factors near 1000 with equalVector 1e-12 may
    // differ by 1e-9. Signs count, so (1, 1, -1) is not proportional, while three zeros are.
    const double e = tol.equalVector() * std::fmax(std::fabs(sx), std::fmax(std::fabs(sy), std::fabs(sz)));
    return std::fabs(sx - sy) <= e && std::fabs(sy - sz) <= e;
}

bool AcGeScale3d::isEqualTo(const AcGeScale3d& s, const AcGeTol& tol) const
{
    // Unlike isProportional(), the allowance is absolute for each axis.
    return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
           std::fabs(sz - s.sz) <= tol.equalVector();
}
