/*
 * Gives monitors a default callback that reports success and leaves the result untouched.
 */
#include "host/editor/AcEdInputPointMonitor.h"

HOST_RX_DEFINE_MEMBERS(AcEdInputPointMonitor, AcRxObject)

AcEdInputPointMonitor::~AcEdInputPointMonitor() = default;

Acad::ErrorStatus AcEdInputPointMonitor::monitorInputPoint(const AcEdInputPoint&, AcEdInputPointMonitorResult&)
{
    return Acad::eOk;
}
