#pragma once
#include <functional>

#include "host/HostApi.h"
#include "host/editor/AcEdInputPoint.h"

namespace host {

// Turns the raw cursor point into the point a prompt returns, as the input
// system variables ask: SNAPMODE rounds it to the snap grid (SNAPUNIT from
// SNAPBASE), OSMODE moves it onto the nearest object snap point within
// APERTURE pixels.  The object snap points come from the drawing through the
// finder the program installs.
class HOST_API PointSnap
{
public:
    // (raw point, OSMODE bits, search radius in drawing units, found point)
    // -> whether a snap point lies within the radius.
    using OsnapFinder = std::function<bool(const AcGePoint3d&, int, double, AcGePoint3d&)>;
    // Drawing units per pixel of the current view.
    using PixelSize = std::function<double()>;

    static void setOsnapFinder(OsnapFinder finder);
    static void setPixelSize(PixelSize pixelSize);

    // Drawing units per pixel now (0 without a view).
    static double pixelSize();

    // Fills the snapped points, the computed point and the history bits.
    static void apply(const AcGePoint3d& raw, AcEdInputPoint::Data& data);
};

}
