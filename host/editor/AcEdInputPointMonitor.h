#pragma once
#include "host/HostApi.h"
#include "host/editor/AcEdInputPoint.h"
#include "host/editor/AcEdInputPointMonitorResult.h"
#include "host/rx/AcRx.h"
#include "host/rx/AcRxObject.h"

// A watcher of the cursor during point input, added to a document's input
// point manager.  The host calls monitorInputPoint for every cursor move in
// the drawing while a prompt waits, and once more for the point of a pick
// before the prompt returns it.
class HOST_API AcEdInputPointMonitor : public AcRxObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcEdInputPointMonitor);

    ~AcEdInputPointMonitor() override;

    virtual Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input, AcEdInputPointMonitorResult& output);

protected:
    AcEdInputPointMonitor() = default;
};
