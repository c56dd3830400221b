/*
 * Turns cursor moves, typed points and the cursor's leaving into input point snapshots and passes
 * them to the monitors through callMonitors. The last computed point is carried from one report to
 * the next, and a flag blocks nested calls. The monitors are held as plain pointers and never
 * deleted here, so each must be removed before it is destroyed.
 */
#include "host/editor/AcEdInputPointManager.h"

#include <algorithm>

#include "host/editor/AcEdInputPointMonitor.h"
#include "host/editor/PointSnap.h"
#include "host/editor/PromptSession.h"

namespace {

// Without a current session nothing waits, and the command prompt does not count.
bool PromptWaits()
{
    const host::PromptSession* session = host::PromptSession::current();
    return session != nullptr && session->kind() != host::PromptSession::Kind::Command;
}

}

Acad::ErrorStatus AcEdInputPointManager::addPointMonitor(AcEdInputPointMonitor* monitor)
{
    if (monitor == nullptr)
        return Acad::eInvalidInput;
    if (std::find(m_monitors.begin(), m_monitors.end(), monitor) != m_monitors.end())
        return Acad::eDuplicateKey;
    m_monitors.push_back(monitor);
    return Acad::eOk;
}

Acad::ErrorStatus AcEdInputPointManager::removePointMonitor(AcEdInputPointMonitor* monitor)
{
    const auto it = std::find(m_monitors.begin(), m_monitors.end(), monitor);
    if (it == m_monitors.end())
        return Acad::eKeyNotFound;
    m_monitors.erase(it);
    return Acad::eOk;
}

AcGePoint3d AcEdInputPointManager::cursorMoved(const AcGePoint3d& raw, int history, bool force)
{
    AcEdInputPoint::Data data;
    data.document = m_document;
    data.history = history;
    // Must be read before the new point overwrites it below: after moves to A and then B, the
    // monitors see B as the computed point and A as the last one.
    data.lastPoint = m_lastComputed;
    host::PointSnap::apply(raw, data);
    // Stored whether or not monitors run, so the last point stays current between prompts and
    // during nested reports.
    m_lastComputed = data.computedPoint;
    if (force || PromptWaits())
        callMonitors(AcEdInputPoint(data));
    return data.computedPoint;
}

void AcEdInputPointManager::pointTyped(const AcGePoint3d& point)
{
    AcEdInputPoint::Data data;
    data.document = m_document;
    data.history = Acad::eFromKeyboard;
    data.lastPoint = m_lastComputed;
    data.rawPoint = point;
    data.cartesianSnappedPoint = point;
    data.osnappedPoint = point;
    data.computedPoint = point;
    m_lastComputed = point;
    // Unlike the cursor reports, a typed point reaches the monitors without asking whether a
    // prompt waits.
    callMonitors(AcEdInputPoint(data));
}

void AcEdInputPointManager::cursorLeft()
{
    if (!PromptWaits())
        return;
    AcEdInputPoint::Data data;
    data.document = m_document;
    // The snapshot's other points keep their defaults, so a monitor has to test pointComputed
    // before it reads them. m_lastComputed is left alone and still holds the last point when the
    // cursor returns.
    data.pointComputed = false;
    data.history = Acad::eNotInDrawingArea;
    data.lastPoint = m_lastComputed;
    callMonitors(AcEdInputPoint(data));
}

void AcEdInputPointManager::callMonitors(const AcEdInputPoint& input)
{
    if (m_calling)
        return;
    m_calling = true;
    // A monitor may remove itself or another one from its call; the copy
    // keeps the walk valid and the check skips the removed ones.
    const std::vector<AcEdInputPointMonitor*> monitors = m_monitors;
    // A monitor added during the walk is not in the copy and gets its first call with the next
    // report.
    for (AcEdInputPointMonitor* monitor : monitors) {
        if (std::find(m_monitors.begin(), m_monitors.end(), monitor) == m_monitors.end())
            continue;
        AcEdInputPointMonitorResult output;
        try {
            monitor->monitorInputPoint(input, output);
        } catch (...) {
            // A plug-in's exception must not take the prompt down with it.
        }
    }
    // The catch above lets control get here after a monitor throws; were the flag left set, later
    // reports would reach no monitor.
    m_calling = false;
}
