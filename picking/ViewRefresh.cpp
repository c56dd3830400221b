/*
 * Rebuilds a view record from the host's system variables and sets it as the current view to force
 * a redraw. Three typed readers check the result type before they touch the caller's value.
 * CaptureCurrentView uses them together with a coordinate conversion, and skips a distance, point
 * or size that cannot be read, so that field keeps what the record already had.
 */
#include "picking/ViewRefresh.h"

#include "host/database/AcDbViewTableRecord.h"
#include "host/display/acedSetCurrentView.h"
#include "host/editor/AdsDefs.h"
#include "host/editor/SystemVariables.h"
#include "host/editor/acedTrans.h"

namespace {

// VIEWMODE bits.
constexpr int kPerspective = 0x01;
constexpr int kFrontClip = 0x02;
constexpr int kBackClip = 0x04;
// This bit works the other way round from its neighbours: set means that the front clip plane is
// away from the eye.
constexpr int kFrontClipNotAtEye = 0x10;

// With displacement set the three numbers are transformed as a direction, so the shift between the
// two origins is left out.
bool UserToDisplay(const double (&point)[3], bool displacement, double (&result)[3])
{
    resbuf from{};
    from.restype = RTSHORT;
    from.resval.rint = kUserCoordinates;
    resbuf to{};
    to.restype = RTSHORT;
    to.resval.rint = kDisplayCoordinates;
    return acedTrans(point, &from, &to, displacement ? 1 : 0, result) == RTNORM;
}

}

bool ReadIntVariable(const wchar_t* name, int& value)
{
    resbuf result{};
    if (acedGetVar(name, &result) != RTNORM || result.restype != RTSHORT)
        return false;
    value = result.resval.rint;
    return true;
}

// Whole-number variables are accepted too and widened to double. Any other type gives false and
// leaves the value unchanged.
bool ReadRealVariable(const wchar_t* name, double& value)
{
    resbuf result{};
    if (acedGetVar(name, &result) != RTNORM)
        return false;
    if (result.restype == RTREAL)
        value = result.resval.rreal;
    else if (result.restype == RTSHORT)
        value = result.resval.rint;
    else
        return false;
    return true;
}

bool ReadPointVariable(const wchar_t* name, double (&point)[3])
{
    resbuf result{};
    if (acedGetVar(name, &result) != RTNORM || (result.restype != RTPOINT && result.restype != RT3DPOINT))
        return false;
    for (int i = 0; i < 3; ++i)
        point[i] = result.resval.rpoint[i];
    // A 2D point carries no meaningful third coordinate, so z is set to 0 instead of being taken
    // from the buffer.
    if (result.restype == RTPOINT)
        point[2] = 0.0;
    return true;
}

void CaptureCurrentView(AcDbViewTableRecord& view)
{
    // Stays 0 when the read fails, which means no perspective, no clipping and the front clip at
    // the eye. A mode of 17 (0x11) gives perspective on, both clips off and the front clip not at
    // the eye.
    int mode = 0;
    ReadIntVariable(L"VIEWMODE", mode);
    view.setPerspectiveEnabled((mode & kPerspective) != 0);
    view.setFrontClipEnabled((mode & kFrontClip) != 0);
    view.setBackClipEnabled((mode & kBackClip) != 0);
    view.setFrontClipAtEye((mode & kFrontClipNotAtEye) == 0);

    double number = 0.0;
    if (ReadRealVariable(L"BACKZ", number))
        view.setBackClipDistance(number);
    double point[3] = {0.0, 0.0, 0.0};
    double display[3] = {0.0, 0.0, 0.0};
    if (ReadPointVariable(L"VIEWCTR", point) && UserToDisplay(point, false, display))
        view.setCenterPoint(AcGePoint2d(display[0], display[1]));
    if (ReadRealVariable(L"FRONTZ", number))
        view.setFrontClipDistance(number);
    if (ReadRealVariable(L"LENSLENGTH", number))
        view.setLensLength(number);
    if (ReadPointVariable(L"TARGET", point) && UserToDisplay(point, false, display))
        view.setTarget(AcGePoint3d(display[0], display[1], display[2]));
    // The view direction is a vector, hence the displacement flag, unlike the centre and target
    // above.
    if (ReadPointVariable(L"VIEWDIR", point) && UserToDisplay(point, true, display))
        view.setViewDirection(AcGeVector3d(display[0], display[1], display[2]));
    if (ReadRealVariable(L"VIEWSIZE", number)) {
        view.setHeight(number);
        view.setWidth(1.0);
    }
    if (ReadRealVariable(L"VIEWTWIST", number))
        view.setViewTwist(number);
}

void RedrawCurrentView()
{
    AcDbViewTableRecord view;
    CaptureCurrentView(view);
    // The null second argument stands for the current viewport.
    acedSetCurrentView(&view, nullptr);
}
