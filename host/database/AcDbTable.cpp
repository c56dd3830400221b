/*
 * Keeps a grid of cells with row heights, column widths and merged ranges, and turns it into
 * lines, texts and block entities when exploded. setSize() gives the grid its shape and keeps the
 * cell, row and column arrays in step; the other cell methods check their indices against it.
 * Values not set on a cell fall back to the table style and then to fixed defaults. Positions are
 * measured from m_position along m_direction and down(), so these two axes and m_normal must stay
 * at right angles and of unit length. explode() works out the layout afresh and uses
 * explodeBlock() for cells that hold a block.
 */
#include "host/database/AcDbTable.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "host/database/AcDbBlockReference.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbExtents.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbObjectSlot.h"
#include "host/database/AcDbTableStyle.h"
#include "host/database/DbGeom.h"
#include "host/geometry/AcGeMatrix3d.h"

HOST_RX_DEFINE_MEMBERS(AcDbTable, AcDbEntity)

namespace
{
constexpr double kDefaultColumnWidth = 20.0;
constexpr double kDefaultRowHeight = 5.0;
// Blocks nested deeper than this in a cell's block stay references.
constexpr std::size_t kMaxCellNesting = 64;

// Reads the style through its slot without opening it. A null, erased or differently typed object
// gives null, which the callers take as "no style" and answer with their defaults.
const AcDbTableStyle* StyleOf(const AcDbObjectId& id)
{
    return id.isValid() && !id.isErased() ? AcDbTableStyle::cast(id.slot()->object) : nullptr;
}
}

Acad::ErrorStatus AcDbTable::setTableStyle(const AcDbObjectId& style)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_style = style;
    return es;
}

// Resizes the grid while keeping the contents of cells that exist in both the old and the new
// size.
Acad::ErrorStatus AcDbTable::setSize(int rows, int columns)
{
    // The product is formed in 64 bits, since 100000 rows by 100000 columns would overflow an int
    // before the limit could reject it.
    if (rows < 1 || columns < 1 || static_cast<long long>(rows) * columns > 10000000LL)
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // Cells are stored row by row, so a new column count moves them: the first cell of row 1 is at
    // index 3 with three columns and at 5 with five. Hence the copy into a fresh array.
    std::vector<Cell> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(columns, m_columns); ++c)
            cells[static_cast<std::size_t>(r * columns + c)] = cell(r, c);
    // cell() computes its index from m_columns, so the counts may change only after the copying is
    // done.
    m_cells.swap(cells);
    m_rows = rows;
    m_columns = columns;
    // A merged range that no longer fits is dropped whole, not trimmed: after shrinking to 4 rows,
    // a range over rows 2 to 4 is gone and its remaining cells stand alone.
    m_merged.erase(std::remove_if(m_merged.begin(), m_merged.end(),
                                  [&](const Range& range) { return range.maxRow >= rows || range.maxColumn >= columns; }),
                   m_merged.end());
    // Surviving rows and columns keep their sizes and styles; added ones get the default sizes and
    // an empty style.
    m_rowStyles.resize(static_cast<std::size_t>(rows));
    m_rowHeights.resize(static_cast<std::size_t>(rows), kDefaultRowHeight);
    m_columnWidths.resize(static_cast<std::size_t>(columns), kDefaultColumnWidth);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::setPosition(const AcGePoint3d& position)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_position = position;
    return es;
}

Acad::ErrorStatus AcDbTable::setDirection(const AcGeVector3d& direction)
{
    // Only the part of the direction within the table's plane counts: (1, 0, 1) with a z normal
    // becomes (1, 0, 0). A zero direction, or one along the normal, leaves nothing and is refused.
    const AcGeVector3d inPlane = direction - m_normal * direction.dotProduct(m_normal);
    if (!(inPlane.length() > 0.0))
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_direction = DbGeom::unitNormal(inPlane);
    return es;
}

Acad::ErrorStatus AcDbTable::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    m_normal = DbGeom::unitNormal(normal);
    // The old direction is tilted into the new plane so that the table keeps its heading as far as
    // possible. If it ran along the new normal there is no such heading, and the plane's default x
    // axis takes over.
    const AcGeVector3d inPlane = m_direction - m_normal * m_direction.dotProduct(m_normal);
    AcGeVector3d x;
    AcGeVector3d y;
    DbGeom::ocsAxes(m_normal, x, y);
    m_direction = inPlane.length() > 1e-9 ? DbGeom::unitNormal(inPlane) : x;
    return Acad::eOk;
}

// Checks two opposite corners, which is enough for a rectangle, and refuses a range that shares
// any cell with an existing one. Stored ranges therefore never overlap, and rangeOf() relies on
// that.
Acad::ErrorStatus AcDbTable::mergeCells(int minRow, int maxRow, int minColumn, int maxColumn)
{
    if (!validCell(minRow, minColumn) || !validCell(maxRow, maxColumn) || maxRow < minRow || maxColumn < minColumn)
        return Acad::eInvalidInput;
    for (const Range& other : m_merged)
        if (minRow <= other.maxRow && other.minRow <= maxRow && minColumn <= other.maxColumn &&
            other.minColumn <= maxColumn)
            return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    // A range of one cell is accepted but not stored, since rangeOf() already treats a lone cell
    // as its own range.
    if (es == Acad::eOk && (maxRow > minRow || maxColumn > minColumn))
        m_merged.push_back(Range{minRow, maxRow, minColumn, maxColumn});
    return es;
}

// The four bounds must match a stored range exactly; naming a part of it or a larger area is
// refused.
Acad::ErrorStatus AcDbTable::unmergeCells(int minRow, int maxRow, int minColumn, int maxColumn)
{
    const auto found = std::find_if(m_merged.begin(), m_merged.end(), [&](const Range& range) {
        return range.minRow == minRow && range.maxRow == maxRow && range.minColumn == minColumn &&
               range.maxColumn == maxColumn;
    });
    if (found == m_merged.end())
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_merged.erase(found);
    return es;
}

// The bounds are written only for a merged cell, and a caller may pass null for those it does not
// need.
bool AcDbTable::isMergedCell(int row, int column, int* minRow, int* maxRow, int* minColumn, int* maxColumn) const
{
    if (!validCell(row, column))
        return false;
    const Range range = rangeOf(row, column);
    const bool merged = range.maxRow > range.minRow || range.maxColumn > range.minColumn;
    if (merged) {
        if (minRow != nullptr)
            *minRow = range.minRow;
        if (maxRow != nullptr)
            *maxRow = range.maxRow;
        if (minColumn != nullptr)
            *minColumn = range.minColumn;
        if (maxColumn != nullptr)
            *maxColumn = range.maxColumn;
    }
    return merged;
}

// Gives an unmerged cell as a range of one, so callers handle both cases alike. The first match is
// the only one possible.
AcDbTable::Range AcDbTable::rangeOf(int row, int column) const
{
    for (const Range& range : m_merged)
        if (row >= range.minRow && row <= range.maxRow && column >= range.minColumn && column <= range.maxColumn)
            return range;
    return Range{row, row, column, column};
}

// The block id is stored unchecked; explodeBlock() finds out later whether it can be opened.
Acad::ErrorStatus AcDbTable::setBlockTableRecordId(int row, int column, const AcDbObjectId& block, bool autoFit)
{
    if (!validCell(row, column))
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk) {
        cell(row, column).block = block;
        cell(row, column).autoFit = autoFit;
    }
    return es;
}

AcDbObjectId AcDbTable::blockTableRecordId(int row, int column) const
{
    return validCell(row, column) ? cell(row, column).block : AcDbObjectId();
}

bool AcDbTable::validCell(int row, int column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

// Does no bounds check, so callers must pass a valid cell. In a table of four columns, row 2 and
// column 1 give index 9.
const AcDbTable::Cell& AcDbTable::cell(int row, int column) const
{
    return m_cells[static_cast<std::size_t>(row * m_columns + column)];
}

AcDbTable::Cell& AcDbTable::cell(int row, int column)
{
    return m_cells[static_cast<std::size_t>(row * m_columns + column)];
}

std::wstring AcDbTable::textString(int row, int column) const
{
    return validCell(row, column) ? cell(row, column).text : std::wstring();
}

Acad::ErrorStatus AcDbTable::setTextString(int row, int column, const wchar_t* text)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!validCell(row, column))
        return Acad::eInvalidIndex;
    cell(row, column).text = text != nullptr ? text : L"";
    return Acad::eOk;
}

// A style set for the row wins; otherwise the row's position decides, the first being the title
// and the second the header.
std::wstring AcDbTable::cellStyle(int row, int column) const
{
    if (!validCell(row, column))
        return std::wstring();
    const std::wstring& own = m_rowStyles[static_cast<std::size_t>(row)];
    if (!own.empty())
        return own;
    return row == 0 ? L"_TITLE" : (row == 1 ? L"_HEADER" : L"_DATA");
}

Acad::ErrorStatus AcDbTable::setCellStyle(int row, const wchar_t* cellStyle)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (row < 0 || row >= m_rows)
        return Acad::eInvalidIndex;
    // Null or an empty name brings back the style that follows from the row's position.
    m_rowStyles[static_cast<std::size_t>(row)] = cellStyle != nullptr ? cellStyle : L"";
    return Acad::eOk;
}

// Looks at the cell's own height first, then at the style's height for the cell's row style, and
// ends at 2.5. A height of zero on either level means it is not set.
double AcDbTable::textHeight(int row, int column) const
{
    if (!validCell(row, column))
        return 0.0;
    if (cell(row, column).height > 0.0)
        return cell(row, column).height;
    const AcDbTableStyle* style = StyleOf(m_style);
    const double fromStyle = style != nullptr ? style->textHeight(cellStyle(row, column).c_str()) : 0.0;
    return fromStyle > 0.0 ? fromStyle : 2.5;
}

Acad::ErrorStatus AcDbTable::setTextHeight(int row, int column, double height)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(height > 0.0) || !std::isfinite(height))
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!validCell(row, column))
        return Acad::eInvalidIndex;
    cell(row, column).height = height;
    return Acad::eOk;
}

AcDb::CellAlignment AcDbTable::alignment(int row, int column) const
{
    if (!validCell(row, column))
        return AcDb::kTopLeftCell;
    // Zero marks a cell without an alignment of its own, which then follows the table style.
    if (cell(row, column).alignment != 0)
        return static_cast<AcDb::CellAlignment>(cell(row, column).alignment);
    const AcDbTableStyle* style = StyleOf(m_style);
    return style != nullptr ? style->alignment(cellStyle(row, column).c_str()) : AcDb::kTopLeftCell;
}

Acad::ErrorStatus AcDbTable::setAlignment(int row, int column, AcDb::CellAlignment alignment)
{
    if (alignment < AcDb::kTopLeftCell || alignment > AcDb::kBottomRightCell)
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!validCell(row, column))
        return Acad::eInvalidIndex;
    cell(row, column).alignment = alignment;
    return Acad::eOk;
}

// A null id in the cell defers to the table style; without a usable style the result is the null
// id.
AcDbObjectId AcDbTable::textStyle(int row, int column) const
{
    if (!validCell(row, column))
        return AcDbObjectId();
    if (!cell(row, column).style.isNull())
        return cell(row, column).style;
    const AcDbTableStyle* style = StyleOf(m_style);
    return style != nullptr ? style->textStyle() : AcDbObjectId();
}

Acad::ErrorStatus AcDbTable::setTextStyle(int row, int column, const AcDbObjectId& style)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!validCell(row, column))
        return Acad::eInvalidIndex;
    cell(row, column).style = style;
    return Acad::eOk;
}

double AcDbTable::columnWidth(int column) const
{
    return column >= 0 && column < m_columns ? m_columnWidths[static_cast<std::size_t>(column)] : 0.0;
}

Acad::ErrorStatus AcDbTable::setColumnWidth(int column, double width)
{
    return setTrackSize(m_columnWidths, column, width);
}

Acad::ErrorStatus AcDbTable::setColumnWidth(double width)
{
    // A bad width or missing write access already fails at the first column, so a failure changes
    // no column. A table without columns returns eOk whatever the width.
    for (int c = 0; c < m_columns; ++c) {
        const Acad::ErrorStatus es = setColumnWidth(c, width);
        if (es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}

double AcDbTable::rowHeight(int row) const
{
    return row >= 0 && row < m_rows ? m_rowHeights[static_cast<std::size_t>(row)] : 0.0;
}

Acad::ErrorStatus AcDbTable::setRowHeight(int row, double height)
{
    return setTrackSize(m_rowHeights, row, height);
}

Acad::ErrorStatus AcDbTable::setRowHeight(double height)
{
    for (int r = 0; r < m_rows; ++r) {
        const Acad::ErrorStatus es = setRowHeight(r, height);
        if (es != Acad::eOk)
            return es;
    }
    return Acad::eOk;
}

// One column width or row height: positive and finite, set while the table
// is open for write.
Acad::ErrorStatus AcDbTable::setTrackSize(std::vector<double>& sizes, int index, double size)
{
    if (!(size > 0.0) || !std::isfinite(size))
        return Acad::eInvalidInput;
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    // setSize() keeps one entry per row or column, so the array's length is also the limit for the
    // index.
    if (index < 0 || index >= static_cast<int>(sizes.size()))
        return Acad::eInvalidIndex;
    sizes[static_cast<std::size_t>(index)] = size;
    return Acad::eOk;
}

double AcDbTable::width() const
{
    double total = 0.0;
    for (double w : m_columnWidths)
        total += w;
    return total;
}

double AcDbTable::height() const
{
    double total = 0.0;
    for (double h : m_rowHeights)
        total += h;
    return total;
}

// Raises rows to 1.5 times the height of their tallest text and never lowers them. Text of height
// 2.5 asks for 3.75 and leaves a default row of 5 alone, while height 4 makes it 6. The length of
// the text plays no part.
Acad::ErrorStatus AcDbTable::generateLayout()
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (!cell(r, c).text.empty())
                m_rowHeights[static_cast<std::size_t>(r)] =
                    std::max(m_rowHeights[static_cast<std::size_t>(r)], 1.5 * textHeight(r, c));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::recomputeTableBlock(bool)
{
    // Nothing needs rebuilding, because explode() and getGeomExtents() compute from the current
    // cells and sizes on each call.
    return assertWriteEnabled();
}

// The unit direction in which rows follow each other: with the direction along x and the normal
// along z it is minus y.
AcGeVector3d AcDbTable::down() const
{
    return m_direction.crossProduct(m_normal);
}

// Appends new free entities that the caller then owns. A table that was never given a size has
// nothing to explode.
Acad::ErrorStatus AcDbTable::explode(AcDbVoidPtrArray& entities) const
{
    if (m_rows == 0)
        return Acad::eNotApplicable;
    const AcGeVector3d across = m_direction;
    const AcGeVector3d below = down();
    // Running sums of the sizes, with one entry more than there are columns or rows: three columns
    // of 20 give 0, 20, 40, 60. Entry i is the near edge of track i, and entry i + 1 its far edge.
    std::vector<double> xs{0.0};
    for (int c = 0; c < m_columns; ++c)
        xs.push_back(xs.back() + columnWidth(c));
    std::vector<double> ys{0.0};
    for (int r = 0; r < m_rows; ++r)
        ys.push_back(ys.back() + rowHeight(r));
    const auto sameRange = [this](int r1, int c1, int r2, int c2) {
        const Range a = rangeOf(r1, c1);
        const Range b = rangeOf(r2, c2);
        return a.minRow == b.minRow && a.minColumn == b.minColumn && a.maxRow == b.maxRow &&
               a.maxColumn == b.maxColumn;
    };
    std::vector<AcDbEntity*> products;
    // Each grid line in runs: a border between two cells of one merged
    // range is no border.
    for (int r = 0; r <= m_rows; ++r) {
        int from = -1;
        // Goes one step past the last column, where nothing is drawn, so that a run still open
        // there gets closed. With three columns and rows 0 and 1 merged in column 1, the line
        // between those rows comes out as two pieces, from edge 0 to 1 and from edge 2 to 3.
        for (int c = 0; c <= m_columns; ++c) {
            const bool drawn = c < m_columns && (r == 0 || r == m_rows || !sameRange(r - 1, c, r, c));
            if (drawn && from < 0)
                from = c;
            if (!drawn && from >= 0) {
                products.push_back(new AcDbLine(m_position + below * ys[r] + across * xs[from],
                                                m_position + below * ys[r] + across * xs[c]));
                from = -1;
            }
        }
    }
    // The vertical lines, found in the same way with the cells to the left and right compared.
    for (int c = 0; c <= m_columns; ++c) {
        int from = -1;
        for (int r = 0; r <= m_rows; ++r) {
            const bool drawn = r < m_rows && (c == 0 || c == m_columns || !sameRange(r, c - 1, r, c));
            if (drawn && from < 0)
                from = r;
            if (!drawn && from >= 0) {
                products.push_back(new AcDbLine(m_position + across * xs[c] + below * ys[from],
                                                m_position + across * xs[c] + below * ys[r]));
                from = -1;
            }
        }
    }
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const Range range = rangeOf(r, c);
            // A merged range shows the content of its first cell only, over
            // the whole range.
            if (range.minRow != r || range.minColumn != c)
                continue;
            const Cell& item = cell(r, c);
            // Measured to the far edge of the range, so columns 1 and 2 merged at 20 each give 60
            // - 20 = 40. For an unmerged cell this is just its own width.
            const double width = xs[static_cast<std::size_t>(range.maxColumn) + 1] - xs[static_cast<std::size_t>(c)];
            const double height = ys[static_cast<std::size_t>(range.maxRow) + 1] - ys[static_cast<std::size_t>(r)];
            if (!item.text.empty()) {
                // Alignments count from 1, row by row through a 3 by 3 pattern. Value 6 gives
                // column 2 and row 1, which puts the anchor at the right edge, halfway down. The
                // same number serves as the text's attachment, so the text hangs from the point
                // that the anchor marks.
                const int a = alignment(r, c);
                const int column = (a - 1) % 3;
                const int row = (a - 1) / 3;
                auto* text = new AcDbMText;
                text->setContents(item.text.c_str());
                text->setTextHeight(textHeight(r, c));
                text->setTextStyle(textStyle(r, c));
                text->setNormal(m_normal);
                // The rotation is an angle in the plane of the normal, so the text runs along the
                // table's rows however the table is turned.
                text->setRotation(DbGeom::ocsAngle(m_normal, across));
                text->setAttachment(static_cast<AcDb::AttachmentPoint>(a));
                text->setLocation(m_position + across * (xs[static_cast<std::size_t>(c)] + width * column / 2.0) +
                                  below * (ys[static_cast<std::size_t>(r)] + height * row / 2.0));
                products.push_back(text);
            }
            if (!item.block.isNull())
                explodeBlock(range, item, products);
        }
    }
    // Block contents receive the table's properties here as well, like the lines and texts.
    // Ownership passes to the caller with the append.
    for (AcDbEntity* product : products) {
        copyPropertiesTo(*product);
        entities.append(product);
    }
    return Acad::eOk;
}

// Adds the contents of the cell's block, centred in the range and, with autoFit, scaled to it. A
// block that cannot be opened adds nothing, and the rest of the table still explodes.
void AcDbTable::explodeBlock(const Range& range, const Cell& item, std::vector<AcDbEntity*>& products) const
{
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, item.block, AcDb::kForRead) != Acad::eOk)
        return;
    std::vector<AcDbEntity*> copies;
    AcDbExtents extents;
    bool any = false;
    for (const AcDbObjectId& id : record->entityIds()) {
        if (id.isErased())
            continue;
        const AcDbEntity* entity = AcDbEntity::cast(id.slot()->object);
        if (entity == nullptr)
            continue;
        AcDbExtents own;
        // An entity without extents is still copied but has no say in the size and centre of the
        // block.
        if (entity->getGeomExtents(own) == Acad::eOk) {
            extents.addExt(own);
            any = true;
        }
        // The clones are free, so they can be moved and scaled after the record is closed without
        // touching the block itself.
        if (auto* copy = AcDbEntity::cast(entity->clone()))
            copies.push_back(copy);
    }
    record->close();
    // Without a box there is nothing to centre or scale by. The copies belong to this method until
    // they reach products, so it must delete them here.
    if (!any) {
        for (AcDbEntity* copy : copies)
            delete copy;
        return;
    }
    // The range's offset is the sum of the tracks before it, and its size the sum of the tracks
    // within it.
    double left = 0.0;
    for (int c = 0; c < range.minColumn; ++c)
        left += columnWidth(c);
    double width = 0.0;
    for (int c = range.minColumn; c <= range.maxColumn; ++c)
        width += columnWidth(c);
    double top = 0.0;
    for (int r = 0; r < range.minRow; ++r)
        top += rowHeight(r);
    double height = 0.0;
    for (int r = range.minRow; r <= range.maxRow; ++r)
        height += rowHeight(r);
    const AcGeVector3d size = extents.maxPoint() - extents.minPoint();
    double scale = 1.0;
    // The smaller ratio wins, so the block fits both ways and keeps its proportions: a 10 by 5
    // block in a 40 by 10 range gets min(4, 2) = 2 and becomes 20 by 10. A block with no extent in
    // x or y, such as a single upright line, keeps its own size.
    if (item.autoFit && size.x > 0.0 && size.y > 0.0)
        scale = std::min(width / size.x, height / size.y);
    // The block's middle is mapped onto the centre of the range. The source axes are shortened to
    // 1/scale and mapped onto unit axes, which enlarges by scale: at scale 2, half a unit in the
    // block becomes one unit in the table.
    const AcGePoint3d middle = extents.minPoint() + size * 0.5;
    const AcGePoint3d centre = m_position + m_direction * (left + width / 2.0) + down() * (top + height / 2.0);
    // The block's own x axis runs along the table, its y axis up the table.
    const AcGeMatrix3d place =
        AcGeMatrix3d::alignCoordSys(middle, AcGeVector3d::kXAxis * (1.0 / scale), AcGeVector3d::kYAxis * (1.0 / scale),
                                    AcGeVector3d::kZAxis * (1.0 / scale), centre, m_direction, -down(), m_normal);
    // The cell's block may hold references to other blocks: each is
    // expanded into its block's entities, level by level, as a reference's
    // nested blocks are, so that the table explodes into curves.  A block
    // met again below itself stays a reference.
    struct Pending {
        AcDbEntity* entity;
        // The blocks opened on the way down to this entity, starting with the cell's own. It is
        // kept per entity, so a block used twice side by side is expanded both times and only a
        // block inside itself is held back.
        std::vector<AcDbObjectId> within;
    };
    std::deque<Pending> pending;
    for (AcDbEntity* copy : copies) {
        // A copy that refuses the transform, for instance because it cannot take the scale, is
        // left out of the result.
        if (copy->transformBy(place) != Acad::eOk) {
            delete copy;
            continue;
        }
        pending.push_back(Pending{copy, {item.block}});
    }
    while (!pending.empty()) {
        Pending next = std::move(pending.front());
        pending.pop_front();
        const auto* reference = AcDbBlockReference::cast(next.entity);
        // If block A holds B and B holds A again, the reference to B is expanded with the path
        // {A}, and the inner reference to A is then found in {A, B} and kept. Without this test
        // the loop would go on until the nesting limit.
        if (reference == nullptr || next.within.size() >= kMaxCellNesting ||
            std::find(next.within.begin(), next.within.end(), reference->blockTableRecord()) != next.within.end()) {
            products.push_back(next.entity);
            continue;
        }
        AcDbVoidPtrArray inner;
        // A reference that cannot be exploded is kept as it is, so its content is not lost.
        if (reference->explode(inner) != Acad::eOk) {
            products.push_back(next.entity);
            continue;
        }
        std::vector<AcDbObjectId> within = next.within;
        within.push_back(reference->blockTableRecord());
        // The parts come from a reference that has already been placed, so they are not
        // transformed again. They join the queue because they may be references themselves.
        for (void* entity : inner)
            pending.push_back(Pending{static_cast<AcDbEntity*>(entity), within});
        // The parts replace the reference, which nobody else owns.
        delete next.entity;
    }
}

// Covers the four corners of the grid; text or blocks reaching past their cells are not counted.
Acad::ErrorStatus AcDbTable::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents();
    extents.addPoint(m_position);
    extents.addPoint(m_position + m_direction * width());
    extents.addPoint(m_position + down() * height());
    extents.addPoint(m_position + m_direction * width() + down() * height());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::subTransformBy(const AcGeMatrix3d& m)
{
    double scale = 0.0;
    // One factor must serve widths, heights and text alike, and the axes must stay at right
    // angles, so other transforms are refused before anything changes.
    if (!DbGeom::isUniformScale(m, scale))
        return Acad::eCannotScaleNonUniformly;
    m_position = m * m_position;
    // Both axes are transformed before either member is replaced, since down() is computed from
    // m_direction and m_normal.
    const AcGeVector3d across = m * m_direction;
    const AcGeVector3d below = m * down();
    m_direction = DbGeom::unitNormal(across);
    // Taking the normal from the moved axes keeps the rows running the right way under a mirror.
    // Mirroring x turns the direction to minus x and leaves down at minus y, so the normal becomes
    // minus z, and down() again gives minus y.
    m_normal = DbGeom::unitNormal(below.crossProduct(across));
    for (double& w : m_columnWidths)
        w *= scale;
    for (double& h : m_rowHeights)
        h *= scale;
    // Zero means that the cell has no height of its own, and it must stay zero for textHeight() to
    // go on to the style.
    for (Cell& item : m_cells)
        if (item.height > 0.0)
            item.height *= scale;
    return Acad::eOk;
}
