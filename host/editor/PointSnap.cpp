/*
 * Works out the grid snap first and the object snap second, both from the raw point, so an object
 * snap hit replaces the grid result in computedPoint. The finder and the pixel size callback sit
 * in function-local statics shared by the whole program. Until both are installed, only the grid
 * step can move the point.
 */
#include "host/editor/PointSnap.h"

#include <cmath>

#include "host/editor/SystemVariables.h"

namespace host {

namespace {

// OSMODE bit that suspends the running object snaps without forgetting them.
constexpr int kOsnapSuspended = 0x4000;

PointSnap::OsnapFinder& Finder()
{
    static PointSnap::OsnapFinder s_finder;
    return s_finder;
}

PointSnap::PixelSize& Pixel()
{
    static PointSnap::PixelSize s_pixel;
    return s_pixel;
}

double Round(double value, double base, double unit)
{
    // A zero, negative or NaN unit leaves the coordinate as it is and avoids a division by zero.
    // With base 0 and unit 0.5, 1.3 is 2.6 steps, rounds to 3 and gives 1.5.
    if (!(unit > 0.0))
        return value;
    return base + std::round((value - base) / unit) * unit;
}

}

void PointSnap::setOsnapFinder(OsnapFinder finder)
{
    Finder() = std::move(finder);
}

void PointSnap::setPixelSize(PixelSize pixelSize)
{
    Pixel() = std::move(pixelSize);
}

double PointSnap::pixelSize()
{
    return Pixel() ? Pixel()() : 0.0;
}

void PointSnap::apply(const AcGePoint3d& raw, AcEdInputPoint::Data& data)
{
    SystemVariables& vars = SystemVariables::instance();
    data.rawPoint = raw;
    data.cartesianSnappedPoint = raw;
    data.osnappedPoint = raw;
    data.computedPoint = raw;

    if (vars.getInt(L"SNAPMODE") != 0) {
        SystemVariables::Value unit;
        SystemVariables::Value base;
        vars.get(L"SNAPUNIT", unit);
        vars.get(L"SNAPBASE", base);
        data.cartesianSnappedPoint.set(Round(raw.x, base.point[0], unit.point[0]),
                                       Round(raw.y, base.point[1], unit.point[1]), raw.z);
        data.computedPoint = data.cartesianSnappedPoint;
        // History bits are added to what data already holds; apply() does not clear them first.
        data.history |= Acad::eCartSnapped;
    }

    const int osmode = vars.getInt(L"OSMODE");
    // The mask is filled in even while the snaps are suspended; only the search below is skipped
    // then.
    data.osnapMask = osmode & ~kOsnapSuspended;
    if (osmode != 0 && (osmode & kOsnapSuspended) == 0 && Finder()) {
        // Pixels times units per pixel: 10 pixels at 0.05 give a radius of 0.5. Without a view the
        // radius is 0 and the finder is not asked.
        const double radius = vars.getInt(L"APERTURE", 10) * pixelSize();
        AcGePoint3d found;
        if (radius > 0.0 && Finder()(raw, data.osnapMask, radius, found)) {
            data.osnappedPoint = found;
            data.computedPoint = found;
            data.history |= Acad::eOsnapped;
        }
    }
}

}
