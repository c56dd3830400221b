#pragma once
// The text marks of the listed regions: the index, the area or the
// perimeter as single-line text, or the index with one or both values as
// multi-line text, centred on each region.
#include <memory>
#include <vector>

#include "dialogs/MarkTarget.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGePoint3d.h"

class CInsertedObjects;

enum MarkMode : int {
    kMarkIndex = 0,
    kMarkArea = 1,
    kMarkPerimeter = 2,
    kMarkIndexArea = 3,
    kMarkIndexPerimeter = 4,
    kMarkIndexAreaPerimeter = 5,
};

// The text height of the marks by the settings' m_TextHeightMode: 10 the
// height stored in the text style, or the drawing's TEXTSIZE when the
// style has none or cannot be opened; 11 m_TextHeight; otherwise 0.
double MarkTextHeight(AcDbDatabase* drawing, const AcDbObjectId& textStyle);

// The mark of the mode for the region, not yet in the drawing: at the
// region's anchor, moved onto the work plane and on the target's layer.
// Null for an unknown mode.
std::unique_ptr<AcDbEntity> MakeMark(int mode, const MarkedRegion& region, const MarkTarget& target,
                                     const AcDbObjectId& textStyle, double height);

// Erases the marks inserted before, then writes the mark of the mode for
// every region in order, each recorded under its region.  Returns 100.
int AddMarks(int mode, const std::vector<MarkedRegion>& regions, const MarkTarget& target,
             CInsertedObjects& inserted);
