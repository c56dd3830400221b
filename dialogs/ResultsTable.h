#pragma once
// The table of the result list written into the drawing: a title row, one
// row per listed region and the totals row, its columns as wide as their
// longest texts need.
#include <memory>

#include "dialogs/ExportRows.h"
#include "host/database/AcDbObjectId.h"
#include "host/database/AcDbTable.h"

class AcDbDatabase;

// A new table in the drawing's current table style, not yet in the drawing.
// Its text height follows the settings' m_TableHeightMode: 10 keeps the
// style's cell styles and heights, 11 gives every row the data row's cell
// style, the height m_TableHeight and centred cells.  Each column is 1.7
// times as wide as its longest text in a multi-line text of the data
// row's style and that height; with mode 11 every row is 1.7 times as high
// as the longest index text.
std::unique_ptr<AcDbTable> BuildResultsTable(const ExportRows& rows, const LongestTexts& longest,
                                             AcDbDatabase* drawing, const AcDbObjectId& layer);
