/*
 * Turns cursor movements into region lookups and keeps the highlight and the area read-out in step
 * with the answer. monitorInputPoint filters the event and passes the computed point to Follow,
 * which moves it onto the XY plane, asks the region index and calls ShowRegion or ShowNoRegion
 * only when the answer differs from what is shown. The values reach the info window through
 * g_cursorValues, written before the message that announces them is posted. An exception clears
 * the highlight and the remembered regions.
 */
#include "picking/AsdkInputPointMonitor.h"

#include <utility>

#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "host/editor/AcEdInputPoint.h"
#include "host/editor/acutPrintf.h"
#include "picking/CInfoDialog.h"
#include "picking/CRegionIndex.h"
#include "picking/LoopTransients.h"
#include "picking/PreviewCursorState.h"
#include "picking/ViewRefresh.h"

namespace {

// Maps the plane's own axes onto the world axes. For a plane with origin (0,0,5) and the world's X
// and Y directions, the point (3,4,5) becomes (3,4,0).
AcGeMatrix3d WorkPlaneToXY(const AcGePlane& plane)
{
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    plane.getCoordSystem(origin, xAxis, yAxis);
    return AcGeMatrix3d::alignCoordSys(origin, xAxis, yAxis, plane.normal(), AcGePoint3d::kOrigin,
                                       AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
}

double ScaleFactor()
{
    return g_settings != nullptr ? g_settings->m_ScaleFactor : 1.0;
}

}

AsdkInputPointMonitor::AsdkInputPointMonitor(const Links& links)
    : m_Links(links), m_ToXY(WorkPlaneToXY(links.workPlane))
{
}

AsdkInputPointMonitor::~AsdkInputPointMonitor() = default;

Acad::ErrorStatus AsdkInputPointMonitor::monitorInputPoint(const AcEdInputPoint& input,
                                                           AcEdInputPointMonitorResult&)
{
    // The host calls in from its message loop: nothing may escape.  A fault
    // in the engine's boundary building takes the highlight away and the
    // next movement tries again.
    try {
        // This return and the panning one below leave m_UnderCursor as it was, so the region last
        // found is still the one held.
        if (!input.pointComputed()) {
            if ((input.history() & Acad::eCyclingPt) != 0) {
                const AcGePoint3d& snapped = input.osnappedPoint();
                acutPrintf(L"\nNo point computed, but new cycling osnap: %.2f, %.2f, %.2f\n", snapped.x, snapped.y,
                           snapped.z);
            }
            return Acad::eOk;
        }
        if (g_panning)
            return Acad::eOk;
        if (m_Links.infoWindow != nullptr)
            PostMessageW(m_Links.infoWindow, CInfoDialog::kFollowCursor, 0, 0);
        Follow(input.computedPoint());
    } catch (const krv_exception& e) {
        WriteDebugText("\nAsdkInputPointMonitor: the highlight failed.");
        ClearLoopTransients();
        Forget();
        // No worker runs while the prompt waits; an abort flag still set was
        // left over from one and would fail every later movement.
        if (IsAbort(e))
            RequestAbort(false);
    } catch (...) {
        WriteDebugText("\nAsdkInputPointMonitor: the highlight failed.");
        ClearLoopTransients();
        Forget();
    }
    return Acad::eOk;
}

void AsdkInputPointMonitor::Forget()
{
    m_UnderCursor = nullptr;
    m_Shown = nullptr;
}

void AsdkInputPointMonitor::Follow(const AcGePoint3d& computed)
{
    if (m_Links.regions == nullptr)
        return;
    const AcGePoint3d onXY = m_ToXY * computed;
    m_UnderCursor = m_Links.regions->HolderAt(AcGePoint2d(onXY.x, onXY.y));
    // Regions are compared by address, so moving about inside one region costs a lookup and no
    // redraw. The addresses must stay valid for as long as the monitor is in use.
    if (m_UnderCursor != nullptr && m_UnderCursor != m_Shown)
        ShowRegion(m_UnderCursor);
    else if (m_UnderCursor == nullptr && m_Shown != nullptr)
        ShowNoRegion();
}

void AsdkInputPointMonitor::ShowRegion(const LoopRef* region)
{
    CKrvClosedLoop& loop = **region;
    if (m_Links.resultWindow != nullptr) {
        const double scale = ScaleFactor();
        // Area scales with the square of the factor and length with the factor itself: at scale
        // 10, an area of 500 reads as 5 and a perimeter of 100 as 10.
        SendReadOut(loop.GetArea() / (scale * scale), loop.GetPerimeter() / scale);
    }
    ClearLoopTransients();
    // Takes the applied width when the links name no place for it.
    double unusedApplied = 0.0;
    BuildLoopTransients(loop, m_Links.workPlane, m_Links.highlightWidth != nullptr ? *m_Links.highlightWidth : 0.0,
                        m_Links.appliedWidth != nullptr ? *m_Links.appliedWidth : unusedApplied);
    // Set only after the build went through, so a region whose highlight failed does not count as
    // shown.
    m_Shown = region;
}

void AsdkInputPointMonitor::ShowNoRegion()
{
    if (m_Links.resultWindow != nullptr)
        SendReadOut(0.0, 0.0);
    m_Shown = nullptr;
    ClearLoopTransients();
    RedrawCurrentView();
}

void AsdkInputPointMonitor::SendReadOut(double area, double perimeter) const
{
    g_cursorValues = std::make_pair(area, perimeter);
    if (m_Links.infoWindow != nullptr)
        PostMessageW(m_Links.infoWindow, CInfoDialog::kShowValues, 0, 0);
}
