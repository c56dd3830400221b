#include "dialogs/ResultsTable.h"

#include <string>

#include "controls/ListTexts.h"
#include "core/CSettingsData.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbExtents.h"
#include "host/database/AcDbMText.h"

namespace {

constexpr int kTitleText = 12000;
constexpr int kHeightFromSettings = 11;
// Room round the texts: a cell is this much wider (and, with the height
// from the settings, higher) than the text it holds.
constexpr double kCellMargin = 1.7;

// The extents of the text as a multi-line text of the style and height.
AcDbExtents TextExtents(const std::wstring& text, const AcDbObjectId& style, double height)
{
    AcDbMText probe;
    probe.setTextStyle(style);
    if (height > 0.0)
        probe.setTextHeight(height);
    probe.setContents(text.c_str());
    AcDbExtents extents;
    probe.getGeomExtents(extents);
    return extents;
}

void CentreRow(AcDbTable& table, int row, const std::wstring& cellStyle, double height)
{
    table.setCellStyle(row, cellStyle.c_str());
    for (int column = 0; column < table.numColumns(); ++column) {
        table.setTextHeight(row, column, height);
        table.setAlignment(row, column, AcDb::kMiddleCenterCell);
    }
}

}

std::unique_ptr<AcDbTable> BuildResultsTable(const ExportRows& rows, const LongestTexts& longest,
                                             AcDbDatabase* drawing, const AcDbObjectId& layer)
{
    const CSettingsData& settings = CurrentSettings();
    const bool ownHeight = settings.m_TableHeightMode == kHeightFromSettings;
    auto table = std::make_unique<AcDbTable>();
    if (drawing != nullptr)
        table->setTableStyle(drawing->tablestyle());
    table->setSize(static_cast<int>(rows.size()) + 1, 3);
    const int dataRow = table->numRows() <= 2 ? 1 : 2;

    double height = table->textHeight(dataRow, 0);
    std::wstring dataStyle;
    if (ownHeight) {
        height = settings.m_TableHeight;
        dataStyle = table->cellStyle(dataRow, 0);
    }

    table->setTextString(0, 0, ListUiText(kTitleText).c_str());
    if (ownHeight) {
        // The title takes the data row's look too; only its first cell
        // holds text.
        table->setCellStyle(0, dataStyle.c_str());
        table->setTextHeight(0, 0, height);
        table->setAlignment(0, 0, AcDb::kMiddleCenterCell);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        for (int column = 0; column < 3; ++column)
            table->setTextString(row, column, rows[i].Text(column).c_str());
        if (ownHeight)
            CentreRow(*table, row, dataStyle, height);
    }

    const AcDbObjectId textStyle = table->textStyle(dataRow, 0);
    for (int column = 0; column < 3; ++column) {
        if (longest[static_cast<std::size_t>(column)] == nullptr)
            continue;
        const AcDbExtents extents =
            TextExtents(longest[static_cast<std::size_t>(column)]->Text(column), textStyle, height);
        table->setColumnWidth(column, (extents.maxPoint().x - extents.minPoint().x) * kCellMargin);
        if (ownHeight && column == 0)
            table->setRowHeight((extents.maxPoint().y - extents.minPoint().y) * kCellMargin);
    }

    table->generateLayout();
    table->recomputeTableBlock(true);
    table->setLayer(layer);
    return table;
}
