#pragma once
// The pick mode's watcher of the cursor.  For every cursor movement while the
// pick prompt waits, it finds the region under the cursor, shows it as the
// transient highlight and sends its net area and perimeter to the info
// window.  The pick mode takes the region it holds when the user clicks.
#include <windows.h>

#include "engine/loops/CKrvClosedLoop.h"
#include "host/editor/AcEdInputPointMonitor.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/geometry/AcGePlane.h"

class CRegionIndex;

class AsdkInputPointMonitor : public AcEdInputPointMonitor {
public:
    struct Links {
        const CRegionIndex* regions = nullptr;
        // The run's work plane: cursor points come in on it, the engine's
        // regions lie on the XY plane.
        AcGePlane workPlane;
        // The run context's widths of the wide outline: the one to use now
        // and the one last applied.
        const double* highlightWidth = nullptr;
        double* appliedWidth = nullptr;
        // The area read-out goes to the info window only while there is a
        // result window.
        HWND resultWindow = nullptr;
        HWND infoWindow = nullptr;
    };

    explicit AsdkInputPointMonitor(const Links& links);
    ~AsdkInputPointMonitor() override;

    // Always eOk; the result is left alone (no tooltip, no graphics of its
    // own through it).
    Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input, AcEdInputPointMonitorResult& output) override;

    // The smallest region holding the last cursor point, or null.
    const LoopRef* RegionUnderCursor() const { return m_UnderCursor; }
    // The region whose highlight is shown, or null.
    const LoopRef* RegionShown() const { return m_Shown; }
    // Forgets both, after the highlight was taken away because of a fault:
    // the next movement builds it anew.
    void Forget();

private:
    void Follow(const AcGePoint3d& computed);
    void ShowRegion(const LoopRef* region);
    void ShowNoRegion();
    void SendReadOut(double area, double perimeter) const;

    Links m_Links;
    // The work plane's coordinate system onto the XY plane's, as the run
    // moved its curves.
    AcGeMatrix3d m_ToXY;
    const LoopRef* m_UnderCursor = nullptr;
    const LoopRef* m_Shown = nullptr;
};
