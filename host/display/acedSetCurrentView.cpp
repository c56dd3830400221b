/*
 * Checks a view record, then publishes its target, direction, twist, lens length and clip
 * distances as system variables and shows its rectangle in the drawing view. The checks come
 * before the first write, so a refused record changes neither the variables nor the picture.
 */
#include "host/display/acedSetCurrentView.h"

#include <cmath>

#include "host/database/AcDbViewTableRecord.h"
#include "host/display/DrawingView.h"
#include "host/editor/SystemVariables.h"

namespace {

void SetPoint(const wchar_t* name, double x, double y, double z)
{
    host::SystemVariables::Value value;
    value.type = RT3DPOINT;
    value.point[0] = x;
    value.point[1] = y;
    value.point[2] = z;
    value.readOnly = true;
    host::SystemVariables::instance().setInternal(name, value);
}

void SetReal(const wchar_t* name, double number)
{
    host::SystemVariables::Value value;
    value.type = RTREAL;
    value.number = number;
    value.readOnly = true;
    host::SystemVariables::instance().setInternal(name, value);
}

}

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport* viewport)
{
    if (view == nullptr)
        return Acad::eNullPtr;
    if (viewport != nullptr)
        return Acad::eNotImplemented;
    const AcGePoint2d center = view->centerPoint();
    const AcGePoint3d target = view->target();
    // The negated comparison refuses NaN as well as zero and negative heights; infinity passes it
    // and needs its own test.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !(view->height() > 0.0) ||
        !std::isfinite(view->height()))
        return Acad::eInvalidInput;
    const AcGeVector3d direction = view->viewDirection();
    SetPoint(L"TARGET", target.x, target.y, target.z);
    SetPoint(L"VIEWDIR", direction.x, direction.y, direction.z);
    SetReal(L"VIEWTWIST", view->viewTwist());
    SetReal(L"LENSLENGTH", view->lensLength());
    SetReal(L"FRONTZ", view->frontClipDistance());
    SetReal(L"BACKZ", view->backClipDistance());
    host::DrawingView& display = host::DrawingView::instance();
    // Unlike the height, an unusable width is no error: zero, negative, NaN or infinite all become
    // 0.
    const double width = view->width() > 0.0 && std::isfinite(view->width()) ? view->width() : 0.0;
    // The centre is an offset from the target: target (100, 50) with centre (5, -2) is shown
    // around (105, 48).
    display.show(target.x + center.x, target.y + center.y, width, view->height());
    display.repaint();
    return Acad::eOk;
}
