#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGePoint3d.h"

class AcApDocument;

namespace Acad {
// How the host arrived at the point it hands to an input point monitor.
enum PointHistory {
    eCartSnapped = 0x10,      // snapped to the snap grid (SNAPMODE)
    eCyclingPt = 0x40,        // an object snap cycle is under way
    eOsnapped = 0x80,         // snapped to an object (OSMODE)
    eFromKeyboard = 0x800000, // typed on the command line
    eNotInDrawingArea = 0x1000000,
};
}

// What the host knows about the cursor when it calls the input point
// monitors: the raw cursor point, the grid-snapped and object-snapped
// points, and the point the prompt would return (computedPoint), in world
// coordinates.
class HOST_API AcEdInputPoint
{
public:
    struct Data {
        AcApDocument* document = nullptr;
        bool pointComputed = true;
        int history = 0;
        int osnapMask = 0;
        AcGePoint3d lastPoint;
        AcGePoint3d rawPoint;
        AcGePoint3d cartesianSnappedPoint;
        AcGePoint3d osnappedPoint;
        AcGePoint3d computedPoint;
    };

    explicit AcEdInputPoint(const Data& data) : m_data(data) {}

    AcApDocument* document() const { return m_data.document; }
    bool pointComputed() const { return m_data.pointComputed; }
    int history() const { return m_data.history; }
    int osnapMask() const { return m_data.osnapMask; }
    const AcGePoint3d& lastPoint() const { return m_data.lastPoint; }
    const AcGePoint3d& rawPoint() const { return m_data.rawPoint; }
    const AcGePoint3d& cartesianSnappedPoint() const { return m_data.cartesianSnappedPoint; }
    const AcGePoint3d& osnappedPoint() const { return m_data.osnappedPoint; }
    const AcGePoint3d& computedPoint() const { return m_data.computedPoint; }

private:
    Data m_data;
};
