#include "host/geometry/AcGeParam.h"

#include "host/geometry/AcGeNumerics.h"

#include <cmath>

namespace AcGeParam
{
double normalizeAngle(double angle)
{
    return angleInRange(angle, 0.0);
}

double angleInRange(double angle, double lower)
{
    if (!std::isfinite(angle) || !std::isfinite(lower))
        return lower;
    double a = AcGeNumerics::rounded(angle - kTwoPi * std::floor((angle - lower) / kTwoPi));
    // floor() of a quotient that rounded up leaves a at lower + 2pi (or just
    // below lower); fold those back.
    if (a >= lower + kTwoPi)
        a -= kTwoPi;
    if (a < lower)
        a = lower;
    return a;
}

double arcEndParam(double startAngle, double endAngle)
{
    return endAngle > startAngle ? endAngle : endAngle + kTwoPi;
}

AcGeInterval arcInterval(double startAngle, double endAngle)
{
    return AcGeInterval(startAngle, arcEndParam(startAngle, endAngle));
}

AcGeInterval circleInterval()
{
    return AcGeInterval(0.0, kTwoPi);
}

namespace
{
// atan2 result moved by whole turns next to reference, which lies in the
// same quadrant.
double sameTurn(double value, double reference)
{
    return value + kTwoPi * std::round((reference - value) / kTwoPi);
}
}

double ellipseParamOfAngle(double angle, double majorRadius, double minorRadius)
{
    return sameTurn(std::atan2(majorRadius * std::sin(angle), minorRadius * std::cos(angle)), angle);
}

double ellipseAngleOfParam(double param, double majorRadius, double minorRadius)
{
    return sameTurn(std::atan2(minorRadius * std::sin(param), majorRadius * std::cos(param)), param);
}

AcGeInterval splineDomain(int degree, const AcGeKnotVector& knots)
{
    const int n = knots.length() - degree - 1;
    if (degree < 0 || n <= degree)
        return AcGeInterval(0.0, 0.0);
    return AcGeInterval(knots[degree], knots[n]);
}
}
