#pragma once
#include <string>
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDb.h"
#include "host/database/AcDbEntity.h"
#include "host/geometry/AcGePoint3d.h"

// A table: rows and columns of text cells below and to the right of its
// position (its top-left corner).  A cell without its own text height,
// alignment or text style takes those of its row's cell style in the
// table's style; rows without a cell style use "_TITLE" (row 0), "_HEADER"
// (row 1) and "_DATA".
class HOST_API AcDbTable : public AcDbEntity
{
public:
    HOST_RX_DECLARE_MEMBERS(AcDbTable);
    AcDbTable() = default;

    AcDbObjectId tableStyle() const { return m_style; }
    Acad::ErrorStatus setTableStyle(const AcDbObjectId& style);
    int numRows() const { return m_rows; }
    int numColumns() const { return m_columns; }
    // Cells keep their contents where rows and columns remain.
    Acad::ErrorStatus setSize(int rows, int columns);
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeVector3d direction() const { return m_direction; }
    Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    std::wstring textString(int row, int column) const;
    Acad::ErrorStatus setTextString(int row, int column, const wchar_t* text);
    double textHeight(int row, int column) const;
    Acad::ErrorStatus setTextHeight(int row, int column, double height);
    AcDb::CellAlignment alignment(int row, int column) const;
    Acad::ErrorStatus setAlignment(int row, int column, AcDb::CellAlignment alignment);
    AcDbObjectId textStyle(int row, int column) const;
    Acad::ErrorStatus setTextStyle(int row, int column, const AcDbObjectId& style);
    std::wstring cellStyle(int row, int column) const;
    Acad::ErrorStatus setCellStyle(int row, const wchar_t* cellStyle);
    double columnWidth(int column) const;
    Acad::ErrorStatus setColumnWidth(int column, double width);
    Acad::ErrorStatus setColumnWidth(double width);
    double rowHeight(int row) const;
    Acad::ErrorStatus setRowHeight(int row, double height);
    Acad::ErrorStatus setRowHeight(double height);
    double width() const;
    double height() const;

    // Cells merged into one: the range's top-left cell holds its content,
    // and the grid runs round the range only.  Ranges may not overlap.
    Acad::ErrorStatus mergeCells(int minRow, int maxRow, int minColumn, int maxColumn);
    Acad::ErrorStatus unmergeCells(int minRow, int maxRow, int minColumn, int maxColumn);
    bool isMergedCell(int row, int column, int* minRow = nullptr, int* maxRow = nullptr, int* minColumn = nullptr,
                      int* maxColumn = nullptr) const;
    // A block drawn in the cell, centred in it; autoFit scales it to fit.
    Acad::ErrorStatus setBlockTableRecordId(int row, int column, const AcDbObjectId& block, bool autoFit = false);
    AcDbObjectId blockTableRecordId(int row, int column) const;

    // Grows every row to hold its tallest text (1.5 times its height).
    Acad::ErrorStatus generateLayout();
    // The stand-in keeps no drawing block; the layout is always current.
    Acad::ErrorStatus recomputeTableBlock(bool forceUpdate = true);

    // The grid as lines (none inside a merged range), each non-empty cell
    // as multi-line text at its alignment point, and the entities of each
    // cell's block placed in the cell.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entities) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    AcDbObject* clone() const override { return new AcDbTable(*this); }

protected:
    AcDbTable(const AcDbTable&) = default;
    // Moves, rotates and scales uniformly.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;

private:
    struct Cell
    {
        std::wstring text;
        double height = -1.0;
        int alignment = 0;
        AcDbObjectId style;
        AcDbObjectId block;
        bool autoFit = false;
    };
    struct Range
    {
        int minRow;
        int maxRow;
        int minColumn;
        int maxColumn;
    };
    // The range the cell lies in: a merged one, or the cell alone.
    Range rangeOf(int row, int column) const;
    void explodeBlock(const Range& range, const Cell& item, std::vector<AcDbEntity*>& products) const;

    bool validCell(int row, int column) const;
    Acad::ErrorStatus setTrackSize(std::vector<double>& sizes, int index, double size);
    const Cell& cell(int row, int column) const;
    Cell& cell(int row, int column);
    AcGeVector3d down() const;

    AcDbObjectId m_style;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<Cell> m_cells;
    std::vector<Range> m_merged;
    std::vector<std::wstring> m_rowStyles;
    std::vector<double> m_rowHeights;
    std::vector<double> m_columnWidths;
    AcGePoint3d m_position;
    AcGeVector3d m_direction = AcGeVector3d::kXAxis;
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
