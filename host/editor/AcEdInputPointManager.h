#pragma once
#include <vector>

#include "host/HostApi.h"
#include "host/editor/AcEdInputPoint.h"
#include "host/rx/AcRx.h"

class AcApDocument;
class AcEdInputPointMonitor;

// The input point monitors of one document.  The host reports the cursor
// here; the monitors are called in the order they were added, while a
// prompt other than the command prompt waits.
//
// A monitor may do anything from its call: post messages, change transient
// graphics, set the view (which repaints).  Cursor reports that arrive while
// the monitors are being called (a repaint can produce one) are dropped, so
// a monitor is never re-entered.
class HOST_API AcEdInputPointManager
{
public:
    explicit AcEdInputPointManager(AcApDocument* document = nullptr) : m_document(document) {}

    Acad::ErrorStatus addPointMonitor(AcEdInputPointMonitor* monitor);
    Acad::ErrorStatus removePointMonitor(AcEdInputPointMonitor* monitor);
    int monitorCount() const { return static_cast<int>(m_monitors.size()); }

    // Host side.  The cursor is over the drawing at this world point; the
    // monitors run when a prompt waits, or always with force (the point of
    // a pick or a typed point, before its prompt returns).  Returns the
    // point the prompt would return there.
    AcGePoint3d cursorMoved(const AcGePoint3d& raw, int history = 0, bool force = false);
    // A point typed on the command line: taken as it is (no snap), and the
    // monitors are told before its prompt returns it.
    void pointTyped(const AcGePoint3d& point);
    // The cursor left the drawing: the monitors learn there is no point.
    void cursorLeft();

    const AcGePoint3d& lastComputedPoint() const { return m_lastComputed; }

private:
    void callMonitors(const AcEdInputPoint& input);

    AcApDocument* m_document;
    std::vector<AcEdInputPointMonitor*> m_monitors;
    AcGePoint3d m_lastComputed;
    bool m_calling = false;
};
