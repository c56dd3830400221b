#pragma once
// The boundaries of the listed regions written into the drawing as closed
// polylines (outer ring and islands), in a colour per region.
#include <random>
#include <vector>

#include "dialogs/MarkTarget.h"
#include "host/database/AcCmColor.h"

class CInsertedObjects;

// The colours of the boundaries by the settings' m_ColorMode: 0 the
// drawing's current entity colour, 1 the favourite colour (red in its
// lowest byte, then green, then blue), 2 a random colour per region.
class CBoundaryColors {
public:
    explicit CBoundaryColors(AcDbDatabase* drawing);
    AcCmColor Next();

private:
    AcDbDatabase* m_Drawing;
    std::mt19937 m_Generator;
    std::uniform_int_distribution<int> m_Range{0, 255};
};

// Writes the boundaries of every region in order, each polyline recorded
// under its region.  Boundaries written before stay.  Returns 100.
int AddBoundaryPolylines(const std::vector<MarkedRegion>& regions, const MarkTarget& target,
                         CInsertedObjects& inserted);
