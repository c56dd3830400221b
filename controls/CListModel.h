/*
 * Each input handler changes a small set of shared fields (the selection set, the anchor and
 * focus, the two scroll positions, the flags of a press in progress) and then asks T to redraw,
 * set a timer or notify. Columns are addressed in two ways: by position, their place on screen
 * from left to right, and by creation index, which stays with a column when it is dragged
 * elsewhere. Scroll positions are pixels, and rows are found by dividing them by the row height. A
 * mouse press records what it hit, the moves and timer ticks that follow act on that record, and
 * the release, a cancel or a lost capture clears it. Row height, header height and row count must
 * be in place before the scroll bars are updated, because later scrolling is clamped to the range
 * stored then.
 */
#pragma once
// The state and the rules of the owner-drawn list control, without a
// window: columns, selection with anchor and focus, scroll positions, the
// keys, the mouse, the wheel, the marquee and the arithmetic of the scroll
// animation.  T, the concrete list, owns the rows and answers GetItemCount,
// GetItemText, SortByColumn and ReverseRows; the window layer that T also
// derives from (CListImpl) supplies the inputs (client size, tick count,
// cursor, focus) and carries out the effects (redraws, scroll bars, timers,
// capture, notifications) through the List* hooks below, so that every
// rule here runs the same in a window and in a test.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/ListTypes.h"

// T derives from CListModel<T> and passes itself as the argument, so the hooks are found at
// compile time without virtual functions. A member function of this template is compiled when it
// is used, so a T needs the hooks of the functions it calls.
template <typename T>
class CListModel
{
public:
    // The highest position a scroll bar with this range and page allows:
    // the system's own clamp, which the model keeps its positions to.
    static int ScrollBarClamp(int position, int maximum, int page)
    {
        // The last page starts at maximum - page + 1: with maximum 1000 and page 200 the limit is
        // 801. A page of 0 counts as 1, so that the limit does not pass maximum, and a page larger
        // than the range gives 0.
        const int limit = std::max(0, maximum - std::max(page, 1) + 1);
        return std::min(std::max(position, 0), limit);
    }

    // The flag word of a new column made consistent: alignment, date and
    // editor option bits that exclude each other.
    static std::uint32_t NormaliseColumnFlags(std::uint32_t flags)
    {
        // The alignment tests run from the strongest to the weakest: centred removes right and bit
        // 1, then right removes bit 1. Testing right first would give the same end result for
        // centred, but the order shows who wins.
        if (flags & kColumnCentred)
            flags &= ~std::uint32_t{1 | kColumnRight};
        if (flags & kColumnRight)
            flags &= ~std::uint32_t{1};
        // With 0x400 and 0x800 both set, 0x400 stays, unless 0x200 further down removes it as
        // well.
        if (flags & 0x400u)
            flags &= ~0x800u;
        // Bits 0x80 and 0x100 count only beside 0x20 or 0x40 and are dropped without them. When
        // one of those two is present, it is 0x10 that has to go.
        if ((flags & (0x20u | 0x40u)) == 0)
            flags &= ~(0x80u | 0x100u);
        else
            flags &= ~0x10u;
        // This comes last because it overrides the choice made between 0x400 and 0x800 above: with
        // 0x200 set, neither of them is left, nor is 0x1000.
        if (flags & 0x200u)
            flags &= ~(0x400u | 0x800u | 0x1000u);
        return flags;
    }

    // --- Columns -----------------------------------------------------------

    void AddColumn(const std::wstring& caption, int width, int image = -1)
    {
        ListColumn column;
        column.m_Caption = caption;
        column.m_Width = width;
        column.m_Image = image;
        // The creation index is the number of columns so far: 0, then 1, then 2. OnHeaderDrop
        // moves the whole record, so the index goes with it, and GetItemText and SortByColumn are
        // called with this number rather than with the position.
        column.m_Index = static_cast<int>(m_Columns.size());
        // A column with an image and no caption ignores the width passed in: it takes the image
        // width plus 5 and is centred. The flags are set before NormaliseColumnFlags runs, so they
        // go through the same rules as others.
        if (caption.empty() && image != -1) {
            column.m_Width = Self().ListImageWidth() + 5;
            column.m_Flags = kColumnCentred;
        }
        column.m_Flags = NormaliseColumnFlags(column.m_Flags);
        m_Columns.push_back(column);
        // The new width has to enter m_TotalWidth, hence the recompute; -1 keeps both scroll
        // positions where they are, as far as the new range allows.
        UpdateScrollBars(kBothBars, -1, true);
        Self().ListRedraw();
    }

    int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    // An invalid position gives 0, which is also the index of the first column created. A caller
    // that must tell the two apart tests the position first, as EditItem and OnSpace do.
    int GetColumnIndex(int position) const { return ValidPosition(position) ? m_Columns[position].m_Index : 0; }
    int GetColumnWidth(int position) const { return ValidPosition(position) ? m_Columns[position].m_Width : 0; }
    // Changes the record alone. m_TotalWidth and the horizontal bar follow at the next
    // UpdateScrollBars with recompute set, and an invalid position is ignored.
    void SetColumnWidth(int position, int width)
    {
        if (ValidPosition(position))
            m_Columns[position].m_Width = width;
    }
    // Takes the creation index, not the position; code that starts from a hit test converts with
    // GetColumnIndex first. An unknown index gives 0, and GetColumnFlags answers it with no flags
    // set.
    int GetColumnType(int column) const
    {
        const ListColumn* found = FindColumn(column);
        return found != nullptr ? found->m_Type : 0;
    }
    std::uint32_t GetColumnFlags(int column) const
    {
        const ListColumn* found = FindColumn(column);
        return found != nullptr ? found->m_Flags : 0;
    }
    // The vector is overwritten in either case, so nothing from an earlier call stays in it. An
    // unknown column and a column without texts both return false.
    bool GetColumnComboTexts(int column, std::vector<std::wstring>& texts) const
    {
        const ListColumn* found = FindColumn(column);
        texts = found != nullptr ? found->m_ComboTexts : std::vector<std::wstring>();
        return !texts.empty();
    }

    // --- Geometry ----------------------------------------------------------

    int VisibleHeaderHeight() const { return m_ShowHeader ? m_HeaderHeight : 0; }
    // Rounds down, so a row that is partly scrolled off still counts as the first: position 250
    // with rows of 20 gives row 12. Until the row height is set the answer is 0.
    int FirstVisibleRow() const { return m_RowHeight > 0 ? m_VScrollPos / m_RowHeight : 0; }
    int GetHScrollPos() const { return m_HScrollPos; }
    int GetVScrollPos() const { return m_VScrollPos; }

    int GetCountPerPage(bool partial) const
    {
        // Row height 0 is the starting value, and this test keeps it out of the divisions below.
        if (m_RowHeight <= 0)
            return 1;
        // With a client height of 310, a header of 20 and rows of 40 there are 290 pixels: 7 whole
        // rows with 10 pixels left over, so 7, or 8 when the partial row counts.
        const int height = Self().ListClientSize().cy - VisibleHeaderHeight();
        int count = height / m_RowHeight;
        if (partial && height % m_RowHeight > 0)
            ++count;
        // A client lower than its header makes the height zero or negative. Callers use the count
        // as a page size, so at least one row is reported.
        return std::max(count, 1);
    }

    // The cell rectangle of the header in client coordinates, the horizontal scroll taken off.
    // GetItemRect, IsItemVisible and EnsureItemVisible borrow its left and right edges for the
    // cells below, so they need it to work with a hidden header too. Widths 100, 80 and 60
    // scrolled by 50 put position 2 at 130 to 190.
    bool GetHeaderCellRect(int position, ListRect& rect) const
    {
        if (!ValidPosition(position))
            return false;
        int left = 0;
        for (int i = 0; i < position; ++i)
            left += m_Columns[i].m_Width;
        rect.left = left - m_HScrollPos;
        rect.right = rect.left + m_Columns[position].m_Width;
        rect.top = 0;
        rect.bottom = m_HeaderHeight;
        return true;
    }

    // Position -1 asks for the whole row, any other for one cell. It answers just for rows on the
    // screen, the cut-off one at the bottom included; InvalidateItem and EditItem rely on the
    // false result for the rest.
    bool GetItemRect(int item, int position, ListRect& rect) const
    {
        const int first = FirstVisibleRow();
        if (m_RowHeight <= 0 || item < first || item >= Self().GetItemCount() || item >= first + GetCountPerPage(true))
            return false;
        const ListSize client = Self().ListClientSize();
        rect.left = 0;
        // Rows are laid out from the first visible row, directly under the header, even when the
        // scroll position lies inside a row. At position 50 with rows of 20 the first row is 2,
        // and row 3 starts 20 pixels below the header.
        rect.top = VisibleHeaderHeight() + (item - first) * m_RowHeight;
        rect.bottom = rect.top + m_RowHeight;
        rect.right = std::min(client.cx, m_TotalWidth - 1);
        if (position == -1)
            return true;
        ListRect cell;
        if (!GetHeaderCellRect(position, cell))
            return false;
        // The header cell supplies the horizontal extent alone; top and bottom stay those of the
        // row.
        rect.left = cell.left;
        rect.right = cell.right;
        return true;
    }

    void InvalidateItem(int item, int position)
    {
        ListRect rect;
        // An item that is off the screen, or an item of -1, has no rectangle, so callers may pass
        // a hot or focus item without testing it.
        if (GetItemRect(item, position, rect))
            Self().ListRedrawRect(rect);
    }

    // The row and the column position under a client point of the row area.
    // A point on the pixel where one column ends and the next begins is in
    // neither.  Without a column the row is still set.
    bool HitTest(ListPoint point, int& row, int& position) const
    {
        row = -1;
        position = -1;
        const int top = VisibleHeaderHeight();
        if (point.y < top || m_RowHeight <= 0)
            return false;
        // The two divisions are kept apart to match GetItemRect, which starts a row right under
        // the header. With rows of 20, position 30 and a point 15 pixels down, this gives 0 + 1 =
        // row 1; dividing the sum 45 would give row 2, which is drawn one row lower.
        row = (point.y - top) / m_RowHeight + m_VScrollPos / m_RowHeight;
        // Below the last row this returns false with row holding a number past the end, and beside
        // the columns it returns false with a real row. Callers that pass the row on after a
        // failed test set it to -1 first.
        if (row < 0 || row >= Self().GetItemCount())
            return false;
        int left = -m_HScrollPos;
        for (int i = 0; i < GetColumnCount(); ++i) {
            const int right = left + m_Columns[i].m_Width;
            if (left < point.x && point.x < right) {
                position = i;
                return true;
            }
            left = right;
        }
        return false;
    }

    // The header column under a point; onDivider when it is within the
    // grip zone of the column's right edge.
    bool HitTestHeader(ListPoint point, int& position, bool& onDivider) const
    {
        position = -1;
        onDivider = false;
        // The pixel at m_HeaderHeight is included here, though HitTest counts it as the first
        // pixel of the rows. OnLButtonDown and OnMouseMove ask the header first, so there it
        // belongs to the header.
        if (!m_ShowHeader || point.y < 0 || point.y > m_HeaderHeight)
            return false;
        int sum = 0;
        const int count = GetColumnCount();
        for (int i = 0; i < count; ++i) {
            const int left = sum - m_HScrollPos;
            sum += m_Columns[i].m_Width;
            const int right = sum - m_HScrollPos;
            // An edge at x 100 is gripped from 95 to 104. The grip is tested before the inside of
            // the column, so in a very narrow column the divider wins over the body, and the
            // divider of the column on the left wins over both.
            if (point.x >= right - 5 && point.x <= right + 4) {
                position = i;
                onDivider = true;
                // A collapsed column right of the divider can be pulled
                // open again.
                if (point.x >= right && i + 2 < count)
                    while (position + 1 < count && m_Columns[position + 1].m_Width == 0)
                        ++position;
                // Widths 100, 0 and 50 show the effect: x 102 picks position 1, the collapsed
                // column, while x 98 picks position 0 and resizes the first column.
                return true;
            }
            if (left < point.x && point.x < right) {
                position = i;
                return true;
            }
        }
        return false;
    }

    // --- Selection ---------------------------------------------------------

    int CurrentRow() const
    {
        // The focus can rest on a row that is not selected, after a toggle or a Ctrl key move.
        // Then the lowest selected row stands in: focus 7 with rows 2 and 5 selected gives 2.
        // Without a selection the result is -1.
        if (m_FocusItem != -1 && m_Selection.count(m_FocusItem) != 0)
            return m_FocusItem;
        return m_Selection.empty() ? -1 : *m_Selection.begin();
    }
    // In row mode, and when nothing is selected, there is no current column, and callers get -1.
    int CurrentColumn() const { return m_CellFocusMode && CurrentRow() != -1 ? m_FocusSubItem : -1; }
    bool IsSelected(int row) const { return m_Selection.count(row) != 0; }

    // The one way a single row is selected, from mouse, keyboard and type-ahead alike. The mouse
    // handlers pass their key word as flags and the keyboard passes kSelectRange or 0, so the
    // select bits and the mouse key bits have to agree. Returns 0 for a row outside the list,
    // which covers the -1 that key handling yields on an empty list, and 1 otherwise.
    int SelectItem(int row, int position, int flags)
    {
        if (row < 0 || row >= Self().GetItemCount())
            return 0;
        bool changed = true;
        // Range goes before toggle when both bits are set. In single-select mode the range bit is
        // passed over, and the row is handled by the branches below.
        if (!m_SingleSelect && (flags & kSelectRange)) {
            if (IsOnlySelected(row)) {
                changed = false;
            } else {
                // The anchor is set when it is missing and otherwise left alone, so repeated range
                // selections turn around the same row: with anchor 5, a range to 8 selects 5 to 8,
                // and a following range to 3 selects 3 to 5.
                if (m_AnchorItem == -1)
                    m_AnchorItem = row;
                SelectRange(std::min(m_AnchorItem, row), std::max(m_AnchorItem, row));
            }
        } else if (flags & kSelectToggle) {
            // Emptying the set first means the erase below finds nothing, so in single-select mode
            // a toggle ends with exactly this row selected.
            if (m_SingleSelect)
                m_Selection.clear();
            // erase returns how many rows it removed, so a nonzero result means the row was
            // selected and has just been taken out. It still becomes anchor and focus, and the
            // next range selection starts from it.
            if (m_Selection.erase(row) != 0) {
                m_AnchorItem = row;
                m_FocusItem = row;
                m_FocusSubItem = m_Selection.size() < 2 ? position : -1;
                return FinishSelect(row, position);
            }
            m_Selection.insert(row);
            m_AnchorItem = row;
        } else if (IsOnlySelected(row)) {
            changed = false;
        } else {
            m_Selection.clear();
            m_Selection.insert(row);
            m_AnchorItem = row;
        }
        // The set of rows stays as it was, so no selection change is reported. The focus cell may
        // still differ, and FinishSelect must run for it: a second click on a selected row is what
        // opens the editor of another cell in it.
        if (!changed) {
            m_AnchorItem = row;
            m_FocusItem = row;
            m_FocusSubItem = position;
            return FinishSelect(row, position);
        }
        m_FocusItem = row;
        // A focus cell exists while fewer than two rows are selected. With more, -1 keeps
        // FinishSelect from opening an editor on one of them.
        m_FocusSubItem = m_Selection.size() < 2 ? position : -1;
        // Sent before FinishSelect, so the receiver learns of the new selection before an editor
        // can open over the cell.
        NotifyParent(row, m_FocusSubItem, NotifySelectionChanged);
        return FinishSelect(row, position);
    }

    void ClearSelection()
    {
        m_Selection.clear();
        m_AnchorItem = -1;
        m_FocusItem = -1;
        m_FocusSubItem = -1;
        Self().ListRedraw();
    }

    bool GetSelectedItems(std::vector<int>& items) const
    {
        // The set is ordered, so the rows come out ascending and without duplicates. Whatever the
        // vector held before is replaced.
        items.assign(m_Selection.begin(), m_Selection.end());
        return !items.empty();
    }

    void SelectAll()
    {
        if (m_SingleSelect)
            return;
        // With no rows the range runs from 0 to -1, which SelectRange turns into an empty
        // selection. Anchor and focus are not moved.
        SelectRange(0, Self().GetItemCount() - 1);
        Self().ListRedraw();
    }

    // Counts whole rows alone, so a row cut off at the bottom is not visible here although
    // GetItemRect has a rectangle for it. The column matters in cell focus mode only, where the
    // cell must lie entirely inside the client width.
    bool IsItemVisible(int row, int position) const
    {
        const int first = FirstVisibleRow();
        if (row < first || row >= Self().GetItemCount() || row >= first + GetCountPerPage(false))
            return false;
        if (!m_CellFocusMode || position == -1)
            return true;
        ListRect cell;
        if (!GetHeaderCellRect(position, cell))
            return false;
        return cell.left >= 0 && cell.right <= Self().ListClientSize().cx;
    }

    // Scrolls by as little as brings the row, and in cell focus mode the cell, into view. It
    // returns false when the position names no column. A row of -1, from an empty list, yields a
    // negative scroll position that the clamp turns into 0.
    bool EnsureItemVisible(int row, int position)
    {
        if (IsItemVisible(row, position))
            return true;
        HideTitleTip();
        const ListSize client = Self().ListClientSize();
        const int header = VisibleHeaderHeight();
        int vertical = m_VScrollPos;
        if (m_RowHeight > 0) {
            // Where the row would be drawn now, by the same layout as GetItemRect but without its
            // limit to rows on the screen.
            const int top = header + (row - FirstVisibleRow()) * m_RowHeight;
            if (top < header) {
                vertical = row * m_RowHeight;
            } else if (top + m_RowHeight > client.cy) {
                const bool wholeRowFits = (client.cy - header) / m_RowHeight >= 1;
                // A row below the view becomes the last whole row: with a header of 20, rows of 20
                // and a client of 220 there are 10 whole rows, so row 15 needs position (15 - 10 +
                // 1) * 20 = 120, which shows rows 6 to 15. When not even one row fits, the row
                // goes to the top instead.
                vertical = wholeRowFits ? (row - GetCountPerPage(false) + 1) * m_RowHeight : row * m_RowHeight;
            }
        }
        int horizontal = m_HScrollPos;
        if (m_CellFocusMode && position != -1) {
            ListRect cell;
            if (!GetHeaderCellRect(position, cell))
                return false;
            const int width = cell.right - cell.left;
            // A cell that fits and sticks out on the right moves the view by the overhang: a cell
            // from 250 to 350 in a client of 300 adds 50. A cell cut off on the left, or wider
            // than the client, is aligned at its left edge, where its text begins.
            if (width <= client.cx && cell.left >= 0) {
                if (cell.right > client.cx)
                    horizontal += cell.right - client.cx;
            } else {
                horizontal += cell.left;
            }
        }
        SetScrollPosition(kVerticalBar, vertical);
        SetScrollPosition(kHorizontalBar, horizontal);
        Self().ListRedraw();
        return true;
    }

    // Brings the cell into view and opens the editor of its column over it:
    // an edit field, a date picker or a combo box.  A read-only column and
    // a column of another kind (or no column, in row mode) open nothing and
    // succeed; a combo column without texts has nothing to offer and fails.
    bool EditItem(int row, int position)
    {
        // The scroll has to come first, because GetItemRect below knows only rows on the screen
        // and the editor is placed by its result.
        if (!EnsureItemVisible(row, position))
            return false;
        if (!Self().ListHasFocus())
            return false;
        ListRect cell;
        if (!GetItemRect(row, position, cell))
            return false;
        // In row mode the position is -1: the row has been brought into view, and there is no cell
        // to edit.
        if (!ValidPosition(position))
            return true;
        const int column = GetColumnIndex(position);
        const std::uint32_t flags = GetColumnFlags(column);
        if (flags & kColumnReadOnly)
            return true;
        const int kind = GetColumnType(column);
        if (kind != kCellEdit && kind != kCellDate && kind != kCellCombo)
            return true;
        std::vector<std::wstring> texts;
        if (kind == kCellCombo && !GetColumnComboTexts(column, texts))
            return false;
        // Stays set until OnEndEdit clears it. Meanwhile scrolling, the wheel and a resize give
        // the focus back to the list, which ends the edit, and neither a title tip nor a marquee
        // can start.
        m_Editing = 1;
        // At once, so that the cell shows its editing look under the editor.
        Self().ListRedrawNow();
        return Self().ListOpenEditor(kind, row, position, cell, flags, Self().GetItemText(row, column), texts);
    }

    // --- Scrolling ---------------------------------------------------------

    void UpdateScrollBars(int bars, int position, bool recompute)
    {
        // Recalculates the range and page of one or both bars from the rows, the columns and the
        // client size. A position of -1 means keep the present one, so callers that compute a
        // position must not let it reach -1 by accident. Call it after any change to row count,
        // row height, column widths or client size.
        const ListSize client = Self().ListClientSize();
        const int header = VisibleHeaderHeight();
        if ((bars == kVerticalBar || bars == kBothBars) && m_VScrollEnabled) {
            // 100 rows of 20 under a header of 20 make a total of 2020. A client of 220 gives a
            // page of 200, and ScrollBarClamp then allows positions up to 1821.
            const int total = header + Self().GetItemCount() * m_RowHeight;
            const int maximum = client.cy < total ? total : 0;
            ApplyScrollBar(kVerticalBar, maximum, client.cy - header, position != -1 ? position : m_VScrollPos);
            m_VScrollShown = maximum > 0;
        }
        if ((bars == kHorizontalBar || bars == kBothBars) && m_HScrollEnabled) {
            // Setting the vertical bar may have shown or hidden it, which
            // changes the client width.
            const int width = Self().ListClientSize().cx;
            // Summing the widths is needed after a column was added or resized. Callers that just
            // scroll or follow a new client size pass false and use the stored sum.
            if (recompute) {
                m_TotalWidth = 0;
                for (const ListColumn& column : m_Columns)
                    m_TotalWidth += column.m_Width;
            }
            // The range ends at the last pixel, so the highest position becomes the part that does
            // not fit: 500 pixels of columns in a client of 300 give maximum 499 and limit 499 -
            // 300 + 1 = 200, the same as HorizontalRightEnd.
            const int maximum = width < m_TotalWidth ? m_TotalWidth - 1 : 0;
            ApplyScrollBar(kHorizontalBar, maximum, width, position != -1 ? position : m_HScrollPos);
            m_HScrollShown = m_HScrollPage < maximum;
        }
    }

    // Directly, as SetScrollPos: the bar's clamp applies, no animation.
    void SetScrollPosition(int bar, int position)
    {
        // Uses the range and page stored by the last UpdateScrollBars. Rows or columns added since
        // then cannot be scrolled to until that has run again.
        if (bar == kVerticalBar)
            ApplyScrollBar(kVerticalBar, m_VScrollMax, m_VScrollPage, position);
        else
            ApplyScrollBar(kHorizontalBar, m_HScrollMax, m_HScrollPage, position);
    }

    // The view's right end: the last columns just fill the client area.
    int HorizontalRightEnd() const { return std::max(0, m_TotalWidth - Self().ListClientSize().cx); }

    void OnVScroll(int command, int trackPosition)
    {
        // Moving the focus to the list makes an open editor finish; left open, it would stay in
        // place while its cell scrolls away.
        if (m_Editing)
            Self().ListSetFocus();
        HideTitleTip();
        const int old = m_VScrollPos;
        const int page = Self().ListClientSize().cy - VisibleHeaderHeight();
        int position = old;
        switch (command) {
        case kScrollLineUp:
            // Stopping at 0 matters beyond the clamp: position 19 with rows of 20 would give -1,
            // which UpdateScrollBars reads as keep the present position, and the view would stick
            // just short of the top.
            position = std::max(old - m_RowHeight, 0);
            break;
        case kScrollLineDown:
            // No upper limit is needed here or at the bottom command, since the clamp in
            // ApplyScrollBar pulls the position back to the end of the range.
            position = old + m_RowHeight;
            break;
        case kScrollPageUp:
            position = std::max(old - page, 0);
            break;
        case kScrollPageDown:
            position = old + page;
            break;
        case kScrollTop:
            position = 0;
            break;
        case kScrollBottom:
            position = Self().GetItemCount() * m_RowHeight;
            break;
        case kScrollThumbPosition:
        case kScrollThumbTrack:
            if (trackPosition == old)
                return;
            position = trackPosition;
            break;
        case kScrollEnd:
            // The scroll gesture is over, so the next line or page command may animate again.
            m_ScrollSequence = 0;
            return;
        default:
            return;
        }
        // Read before UpdateScrollBars moves the position, since the animation needs the top row
        // on both sides of the move.
        const int oldTop = FirstVisibleRow();
        UpdateScrollBars(kVerticalBar, position, false);
        // Relies on the numeric order of the commands: the line and page commands lie at or below
        // kScrollPageDown, the others above it.
        const bool lineOrPage = command <= kScrollPageDown;
        // The first command of a gesture glides. While the sequence flag is set, repeated commands
        // from a held button take the other branch, which drops the frames and draws the final
        // place at once, so the view keeps up with the repeats.
        if (lineOrPage && m_SmoothScroll && !m_ScrollSequence) {
            // The position is already the new one and the animation just lets the picture catch
            // up. When it cannot start, or the top row did not change, a plain redraw takes its
            // place.
            m_ScrollSequence = AnimateScroll(oldTop, FirstVisibleRow());
            if (!m_ScrollSequence)
                Self().ListRedraw();
        } else {
            StopScrollAnimation();
        }
    }

    void OnHScroll(int command, int trackPosition)
    {
        // The frames of a vertical animation are shown by a vertical offset alone and could not
        // follow a sideways move.
        StopScrollAnimation();
        if (m_Editing)
            Self().ListSetFocus();
        HideTitleTip();
        const int old = m_HScrollPos;
        const int width = Self().ListClientSize().cx;
        int position = old;
        switch (command) {
        case kScrollLineUp:
            position = std::max(old - 5, 0);
            break;
        case kScrollLineDown:
            // This bound lies past the last useful position; the clamp in ApplyScrollBar narrows
            // it to the range minus the page.
            position = std::min(old + 5, m_TotalWidth - 1);
            break;
        case kScrollPageUp:
            position = std::max(old - width, 0);
            break;
        case kScrollPageDown:
            position = std::min(old + width, m_TotalWidth - 1);
            break;
        case kScrollTop:
            position = 0;
            break;
        case kScrollBottom:
            position = HorizontalRightEnd();
            break;
        case kScrollThumbPosition:
        case kScrollThumbTrack:
            // A thumb message without movement changes nothing, so the redraw is saved.
            if (trackPosition == old)
                return;
            position = trackPosition;
            break;
        default:
            return;
        }
        UpdateScrollBars(kHorizontalBar, position, false);
        Self().ListRedraw();
    }

    // delta in the system's units (120 a notch).  What a fine wheel or a
    // touchpad sends below one row is kept until it adds up to a row; with
    // the system set to a screen at a time, a notch scrolls a page.
    int OnMouseWheel(int delta)
    {
        HideTitleTip();
        if (m_Editing)
            Self().ListSetFocus();
        const int lines = m_WheelLines == kWheelPageScroll ? GetCountPerPage(false) : m_WheelLines;
        // Turning the wheel the other way drops what was saved up, or the first movement back
        // would be spent on cancelling it.
        if (m_WheelRemainder != 0 && (delta > 0) != (m_WheelRemainder > 0))
            m_WheelRemainder = 0;
        m_WheelRemainder += delta * lines;
        // With 3 lines a notch, a touchpad step of 30 adds 90 and scrolls nothing; the next makes
        // 180, which gives one row and leaves 60. The division rounds toward zero, so the leftover
        // keeps its sign in both directions.
        const int rows = m_WheelRemainder / 120;
        m_WheelRemainder -= rows * 120;
        if (rows != 0) {
            // A positive delta scrolls up, toward lower positions. Near the top the result is
            // raised to 0, because -1 would mean keep the present position to UpdateScrollBars.
            int position = m_VScrollPos - rows * m_RowHeight;
            if (delta > 0 && position < 1)
                position = 0;
            UpdateScrollBars(kVerticalBar, position, false);
            Self().ListRedraw();
        }
        return 1;
    }

    void OnSize()
    {
        // The frames were rendered for the old client size.
        StopScrollAnimation();
        if (m_Editing)
            Self().ListSetFocus();
        // The widths did not change, so the stored total serves. Passing -1 clamps both positions
        // again: when the client grows at the end of the list, the view is pulled back with it.
        UpdateScrollBars(kBothBars, -1, false);
        Self().ListRedraw();
    }

    // --- Scroll animation --------------------------------------------------

    int AnimateScroll(int oldTop, int newTop)
    {
        // Starts a glide between two top rows. It returns 1 when frames exist and the timer runs,
        // and 0 when the caller has to redraw by itself.
        if (oldTop == newTop || m_RowHeight <= 0)
            return 0;
        const int rows = std::abs(newTop - oldTop);
        m_ScrollRemaining = rows * m_RowHeight;
        // The number of large steps: 4 for up to four rows, one per row for five to seven, and 8
        // beyond that, so a long jump takes larger steps and not more of them.
        m_ScrollStepCount = rows <= 4 ? 4 : (rows <= 7 ? rows : 8);
        // At least a pixel, or an animation over fewer pixels than steps
        // would never end.
        m_ScrollStep = std::max(1, (m_ScrollRemaining - m_ScrollStepCount) / m_ScrollStepCount);
        m_ScrollDown = oldTop < newTop;
        // Has to be set before ScrollFramesHeight is called below, which reads it.
        m_ScrollRows = rows;
        if (!Self().ListRenderScrollFrames(std::min(oldTop, newTop), ScrollFramesHeight()))
            return 0;
        // The first step is shown at once; the timer continues from there every 20 milliseconds.
        StepScrollAnimation();
        Self().ListSetTimer(kTimerScroll, 20);
        return 1;
    }

    int StepScrollAnimation()
    {
        // Three rows of 20 start with 60 pixels, step count 4 and step (60 - 4) / 4 = 14. The
        // remainder runs 46, 32, 18, 4 and then one pixel at a time through 3, 2, 1 and 0: a quick
        // move with a soft landing.
        if (m_ScrollRemaining > m_ScrollStepCount) {
            m_ScrollRemaining -= m_ScrollStep;
            // Less than a full step is left, so the slow phase begins, with as many single pixels
            // to go as the step count.
            if (m_ScrollRemaining < m_ScrollStep)
                m_ScrollRemaining = m_ScrollStepCount;
        } else {
            m_ScrollRemaining -= 1;
        }
        // A remainder of 0 is still drawn, as that is the final place. At -1 the result 0 tells
        // OnTimer to kill the timer, free the frames and paint the list normally.
        if (!Self().ListHasScrollFrames() || m_ScrollRemaining < 0)
            return 0;
        // The frames hold the rows from the upper of the two top rows on:
        // scrolling up starts at the bottom of them and ends at the top.
        const int source = m_ScrollDown
            ? ScrollFramesHeight() - VisibleRowsForAnimation() * m_RowHeight - m_ScrollRemaining
            : m_ScrollRemaining;
        // With 10 visible rows of 20 and a move of three rows the frames are 260 high. Scrolling
        // down, the source is 260 - 200 - remainder, from 14 at remainder 46 to 60 at 0; scrolling
        // up, it is the remainder itself and ends at 0.
        Self().ListBlitScrollFrame(source);
        return 1;
    }

    void StopScrollAnimation()
    {
        // The scroll position was final before the animation began, so stopping early needs no
        // more than a normal redraw.
        Self().ListKillTimer(kTimerScroll);
        Self().ListFreeScrollFrames();
        Self().ListRedraw();
    }

    // Rows the animation shows at a time: the partial row counted.
    int VisibleRowsForAnimation() const
    {
        if (m_RowHeight <= 0)
            return 1;
        const int height = Self().ListClientSize().cy - VisibleHeaderHeight();
        // Rounds up: 210 pixels with rows of 20 show 11 rows, 200 pixels show 10.
        return std::max(1, (height + m_RowHeight - 1) / m_RowHeight);
    }
    // The rows passed over plus one screenful, which is all that appears during the move: 3 + 10
    // rows of 20 make 260.
    int ScrollFramesHeight() const { return (m_ScrollRows + VisibleRowsForAnimation()) * m_RowHeight; }

    // --- Keyboard ----------------------------------------------------------

    void OnKeyDown(unsigned key, bool ctrl, bool shift)
    {
        // A key acts on the final position, so a glide still running is cut short first.
        if (Self().ListHasScrollFrames())
            StopScrollAnimation();
        const int rows = Self().GetItemCount();
        // Movement starts from the current row, not from the stored focus. Without a selection
        // this is -1, from which Down and Up both lead to row 0; on an empty list the results stay
        // outside the rows or are refused by SelectItem.
        const int current = CurrentRow();
        const int column = CurrentColumn();
        const int page = GetCountPerPage(false);
        int row = current;
        int position = column;
        switch (key) {
        case kKeyUp:
            row = std::max(current - 1, 0);
            break;
        case kKeyDown:
            row = std::min(current + 1, rows - 1);
            break;
        case kKeyPageUp:
            // A page is one row less than what fits, so one row of the old view stays for
            // orientation: from row 20 with 10 rows a page, Page Up goes to row 11.
            row = std::max(current - page + 1, 0);
            break;
        case kKeyPageDown:
            row = std::min(current + page - 1, rows - 1);
            break;
        case kKeyHome:
            row = 0;
            break;
        case kKeyEnd:
            row = rows - 1;
            break;
        case kKeyLeft:
            // In row mode the sideways keys scroll the view by pixels and leave the focus row
            // where it is, so they return before the focus is rewritten at the end.
            if (!m_CellFocusMode) {
                ScrollByKey(-(ctrl ? 50 : 5));
                FollowKeyWithSelection(ctrl, shift);
                return;
            }
            position = std::max(column - 1, 0);
            break;
        case kKeyRight:
            if (!m_CellFocusMode) {
                ScrollByKey(ctrl ? 50 : 5);
                FollowKeyWithSelection(ctrl, shift);
                return;
            }
            position = std::min(column + 1, GetColumnCount() - 1);
            break;
        case kKeyTab:
            if (ctrl)
                return;
            if (!m_CellFocusMode) {
                FollowKeyWithSelection(ctrl, shift);
                return;
            }
            // Tab stops at the first and last column and does not go on to another row.
            position = shift ? std::max(column - 1, 0) : std::min(column + 1, GetColumnCount() - 1);
            break;
        case kKeySpace:
            OnSpace(current, column);
            return;
        default:
            if (ctrl) {
                // Ctrl with a letter does not search; apart from Ctrl+A such keys do nothing here.
                if (key == 'A')
                    SelectAll();
                return;
            }
            // Key codes of letters equal the capital letters, so the upper-case test picks them
            // out. Codes in the lower-case range belong to other keys on Windows, F1 having the
            // value of 'p', and digits are not searched for.
            if (std::iswprint(static_cast<wint_t>(key)) && std::iswupper(static_cast<wint_t>(key)))
                TypeAhead(static_cast<wchar_t>(key), current, column);
            return;
        }
        // Written before the selection follows, since FollowKeyWithSelection selects the focus
        // row. With Ctrl held that step does nothing, and the focus moves alone.
        m_FocusItem = row;
        m_FocusSubItem = position;
        // Scrolling comes before selecting: FinishSelect opens the editor straight away for a
        // visible cell and would otherwise go through the delay timer.
        EnsureItemVisible(row, position);
        FollowKeyWithSelection(ctrl, shift);
    }

    // --- Mouse -------------------------------------------------------------

    void OnLButtonDown(ListPoint point, unsigned keys)
    {
        HideTitleTip();
        m_ButtonDown = 1;
        m_DownPoint = point;
        // The press is also kept in content coordinates, client plus scroll position. The fixed
        // corner of a marquee thereby stays on the same row while the view scrolls under the
        // mouse.
        m_DownContentPoint = ListPoint{point.x + m_HScrollPos, point.y + m_VScrollPos};
        if (Self().ListHasScrollFrames())
            StopScrollAnimation();
        Self().ListSetFocus();
        Self().ListSetCapture();
        int position = -1;
        bool onDivider = false;
        if (HitTestHeader(point, position, onDivider)) {
            // A fixed column has no divider to drag, so a press on its edge counts as a press on
            // its header.
            if (onDivider && !m_Columns[position].m_Fixed) {
                Self().ListSetCursor(ListCursor::kDivider);
                m_ColumnResizing = 1;
                m_ResizeColumn = position;
                // Width and x at the press are the base of the drag: each later width is this
                // width plus the distance the cursor has moved.
                m_ResizeStartWidth = m_Columns[position].m_Width;
                m_ResizeStartX = point.x;
            } else {
                // Recorded only. Whether this becomes a sort or a column drag is decided by the
                // release or by the moves in between.
                m_PressedColumn = position;
                Self().ListRedrawHeader();
            }
            return;
        }
        int row = -1;
        // A press on empty space drops the anchor but keeps the selection; a marquee may still
        // grow from here.
        if (!HitTest(point, row, position)) {
            m_AnchorItem = -1;
            return;
        }
        if (keys & (kMouseShift | kMouseControl)) {
            SelectItem(row, position, static_cast<int>(keys));
        } else {
            if (position != 0)
                m_AnchorItem = row;
            // A press inside a multiple selection keeps it: the release or a
            // drag decides.
            if (!(IsSelected(row) && m_Selection.size() >= 2))
                SelectItem(row, position, static_cast<int>(keys));
        }
        // Hit tests speak in positions, while type, flags and texts are looked up by creation
        // index.
        const int column = GetColumnIndex(position);
        if (GetColumnFlags(column) & kColumnReadOnly)
            return;
        const int kind = GetColumnType(column);
        if (kind == kCellCheck || kind == kCellThreeState) {
            // The model keeps no check state and changes no text here. It notifies first and then
            // marks the row for redrawing, so a value the receiver changes in its handler is
            // shown.
            NotifyParent(row, position, NotifyItemChanged);
            InvalidateItem(row, -1);
        } else if (kind == kCellLink) {
            Self().ListSetCursor(ListCursor::kLink);
            NotifyParent(row, position, NotifyLinkClicked);
        }
    }

    void OnMouseMove(ListPoint point, unsigned keys)
    {
        if (!(keys & kMouseLeft) && m_ButtonDown) {
            // The button went up where we did not see it.
            Self().ListReleaseCapture();
            m_ButtonDown = 0;
            EndMarquee();
            EndColumnResize();
        }
        // One request is enough until the mouse leaves; OnMouseLeave clears the flag so that the
        // next move asks again.
        if (!m_MouseTracked) {
            Self().ListTrackMouseLeave();
            m_MouseTracked = 1;
        }
        if (m_ButtonDown) {
            OnDragMove(point);
            return;
        }
        int position = -1;
        bool onDivider = false;
        // The second half covers the header strip to the right of the last column, where no column
        // is hit but the area still is not part of the rows.
        const bool overHeader = HitTestHeader(point, position, onDivider) || (m_ShowHeader && point.y >= 0 && point.y <= m_HeaderHeight);
        SetHotColumn(overHeader && Self().ListHasHeaderTheme() && m_Themed ? position : -1);
        if (overHeader) {
            HideTitleTip();
            if (onDivider && position != -1 && !m_Columns[position].m_Fixed)
                Self().ListSetCursor(ListCursor::kDivider);
            return;
        }
        int row = -1;
        if (HitTest(point, row, position)) {
            // Links are redrawn when the cell under the cursor changes, not on every move inside
            // it. The cell being left has to be invalidated before the hot fields are overwritten.
            if (row != m_HotItem || position != m_HotSubItem) {
                if (IsWritableLink(m_HotSubItem))
                    InvalidateItem(m_HotItem, m_HotSubItem);
                m_HotItem = row;
                m_HotSubItem = position;
                if (IsWritableLink(position))
                    InvalidateItem(row, position);
            }
            if (IsWritableLink(position))
                Self().ListSetCursor(ListCursor::kLink);
            Self().ListDeactivateToolTip();
            ShowTitleTip(point, row, position);
            return;
        }
        if (IsWritableLink(m_HotSubItem))
            InvalidateItem(m_HotItem, m_HotSubItem);
        Self().ListDeactivateToolTip();
        m_HotItem = -1;
        m_HotSubItem = -1;
        HideTitleTip();
    }

    void OnLButtonUp(ListPoint point, unsigned keys)
    {
        // Releasing the capture tells the window its capture changed, which
        // ends a marquee, a resize and a header press: what this release
        // does is decided before.
        const bool marquee = m_MarqueeActive != 0;
        const bool resizing = m_ColumnResizing != 0;
        const int pressed = m_PressedColumn;
        if (m_ButtonDown)
            Self().ListReleaseCapture();
        // The end of a divider drag must not sort, which is why resizing is tested before the
        // header press.
        if (resizing) {
            ResetHeaderPress();
        } else if (pressed != -1) {
            if (m_ShowHeader && m_SortEnabled)
                SortOnHeaderClick(GetColumnIndex(pressed));
            ResetHeaderPress();
        }
        m_ButtonDown = 0;
        m_DownPoint = ListPoint{};
        m_DownContentPoint = ListPoint{};
        // The marquee may already have been ended by the capture change, so the value saved at the
        // top counts as well. A marquee ends without a click notification.
        if (marquee || m_MarqueeActive) {
            EndMarquee();
            return;
        }
        int row = -1;
        int position = -1;
        if (HitTest(point, row, position)) {
            // The other half of the rule in OnLButtonDown: a press inside a multiple selection
            // kept it, and a plain release without a drag now reduces it to this row.
            if (IsSelected(row) && m_Selection.size() > 1 && !(keys & (kMouseShift | kMouseControl)))
                SelectItem(row, position, static_cast<int>(keys));
        } else {
            row = -1;
            position = -1;
        }
        // Also sent for a release over the header or over empty space, with item -1.
        NotifyParent(row, position, NotifyClick);
    }

    void OnLButtonDblClk(ListPoint point)
    {
        HideTitleTip();
        // On Windows the second press of a double click arrives as a double-click message in place
        // of a button-down. It is handed on so that selection and press state are handled as for
        // any other press.
        Self().ListSendButtonDown(point);
        int row = -1;
        int position = -1;
        bool onDivider = false;
        // A double click on a divider fits the column on its left to its contents.
        if (HitTestHeader(point, position, onDivider) && onDivider)
            AutoSizeColumn(position);
        if (!HitTest(point, row, position)) {
            row = -1;
            position = -1;
        }
        NotifyParent(row, position, NotifyDoubleClick);
    }

    void OnRButtonDown(ListPoint point, unsigned keys)
    {
        if (Self().ListHasScrollFrames())
            StopScrollAnimation();
        Self().ListSetFocus();
        HideTitleTip();
        int row = -1;
        int position = -1;
        // A right press on a selected row leaves the selection alone, so a menu opened on the
        // release can apply to all selected rows.
        if (HitTest(point, row, position) && !IsSelected(row))
            SelectItem(row, position, static_cast<int>(keys));
    }

    void OnRButtonUp(ListPoint point)
    {
        int row = -1;
        int position = -1;
        if (!HitTest(point, row, position)) {
            row = -1;
            position = -1;
            // A right click on empty space deselects everything, and the notification then carries
            // item -1.
            ClearSelection();
        }
        NotifyParent(row, position, NotifyRightClick);
    }

    void OnMouseLeave()
    {
        m_MouseTracked = 0;
        SetHotColumn(-1);
        if (m_HotItem != -1 || m_HotSubItem != -1) {
            m_HotItem = -1;
            m_HotSubItem = -1;
            Self().ListRedraw();
        }
    }

    // The system took the mouse away (a menu, a dialog, a window that
    // grabbed the capture): no press, drag or marquee may outlive it.
    void OnCancelMode()
    {
        if (m_ButtonDown)
            Self().ListReleaseCapture();
        m_ButtonDown = 0;
        HideTitleTip();
        Self().ListHideDropArrows();
        m_DragColumn = -1;
        if (m_PressedColumn != -1) {
            m_PressedColumn = -1;
            Self().ListRedrawHeader();
        }
        EndMarquee();
        EndColumnResize();
    }

    // Another window took the mouse: the press it interrupted ends as if
    // released nowhere, without a sort, with no narrowing left running and
    // no drop marker left on the screen.
    void OnCaptureChanged()
    {
        m_ButtonDown = 0;
        Self().ListHideDropArrows();
        EndMarquee();
        EndColumnResize();
    }

    // --- Header drag and drop ---------------------------------------------

    // Where the dragged column would land if dropped at the point (client
    // coordinates): before the column under it, or after it from its
    // middle on.  A place that would not move the column gives none; the
    // marker shows the place found.
    bool OnHeaderDragOver(ListPoint point)
    {
        if (!m_ShowHeader)
            return false;
        m_HotColumn = -1;
        m_DropColumn = -1;
        int position = -1;
        bool onDivider = false;
        ListRect cell;
        if (HitTestHeader(point, position, onDivider) && GetHeaderCellRect(position, cell)) {
            m_HotColumn = position;
            // The middle decides: over a cell from 100 to 200, x 149 drops before the column and x
            // 150 after it.
            m_DropColumn = point.x >= (cell.left + cell.right) / 2 ? position + 1 : position;
            // Directly before or directly after itself is where the column already is: dragging
            // position 2, both 2 and 3 are no move.
            if (m_DropColumn == m_DragColumn || m_DropColumn == m_DragColumn + 1)
                m_DropColumn = -1;
        }
        if (m_DropColumn == -1) {
            Self().ListHideDropArrows();
            return false;
        }
        ListRect target;
        int x = 0;
        // The marker stands at the left edge of the column that will follow. For a drop behind the
        // last column there is none, and the right edge of the last one is used.
        if (m_DropColumn < GetColumnCount() && GetHeaderCellRect(m_DropColumn, target))
            x = target.left;
        else if (GetHeaderCellRect(GetColumnCount() - 1, target))
            x = target.right;
        Self().ListShowDropArrows(ListPoint{x, m_HeaderHeight / 2});
        return true;
    }

    // The drag left the list: nothing would land here, so no marker stays.
    void OnHeaderDragLeave()
    {
        m_HotColumn = -1;
        m_DropColumn = -1;
        Self().ListHideDropArrows();
    }

    // Moves the dragged column to the place found last.  The column keeps
    // its record; the rows, the selection and the sort column stay as they
    // are, since cells are asked for by the column's creation index.
    bool OnHeaderDrop(std::uint16_t format)
    {
        // False refuses data that does not come from this list; with its own format the drop
        // counts as handled even when nothing moves.
        if (format != m_HeaderFormat)
            return false;
        if (m_DragColumn == -1 || m_DropColumn == -1 || !ValidPosition(m_DragColumn)
            || m_DropColumn > GetColumnCount())
            return true;
        // Moved, not copied, once taken out: nothing can fail half-way.
        ListColumn moved = std::move(m_Columns[static_cast<std::size_t>(m_DragColumn)]);
        // Taking the column out shifts those to its right down by one, so a move to the right
        // needs one less. With A B C D, dragging A to the right half of C finds place 3, target 2,
        // and gives B C A D. Dragging D to the left half of B keeps target 1 and gives A D B C.
        const int target = m_DragColumn >= m_HotColumn ? m_DropColumn : std::max(m_DropColumn - 1, 0);
        m_Columns.erase(m_Columns.begin() + m_DragColumn);
        m_Columns.insert(m_Columns.begin() + std::min(target, GetColumnCount()), std::move(moved));
        // The sum of the widths is the same in any order, so the scroll bars need no update.
        Self().ListRedraw();
        return true;
    }

    void OnTimer(unsigned id)
    {
        switch (id) {
        case kTimerEdit: {
            // The timer would repeat, and one attempt per selection is wanted. FinishSelect armed
            // it for an item that was not fully visible, which EditItem scrolls into view.
            Self().ListKillTimer(kTimerEdit);
            // Asked for now rather than remembered, as the selection may have changed during the
            // delay.
            const int row = CurrentRow();
            if (row != -1)
                EditItem(row, m_CellFocusMode ? m_FocusSubItem : -1);
            break;
        }
        case kTimerMarquee:
            if (!m_MarqueeActive) {
                Self().ListKillTimer(kTimerMarquee);
                break;
            }
            // Scrolling first lets the rectangle grow with the view, so that the selection made
            // from it includes the rows just scrolled in.
            AutoScrollMarquee(Self().ListCursorPos());
            SelectByMarquee();
            Self().ListRedraw();
            break;
        case kTimerResize:
            // The tick comes without a mouse message, so the cursor position is fetched here.
            ResizeColumnByDrag(true, Self().ListCursorPos().x);
            break;
        case kTimerScroll:
            if (!StepScrollAnimation()) {
                Self().ListKillTimer(kTimerScroll);
                Self().ListFreeScrollFrames();
                Self().ListRedraw();
            }
            break;
        default:
            Self().ListKillTimer(id);
            break;
        }
    }

    // The end of an in-place edit of the focus cell, as its editor reports
    // it: Escape drops the edit, Tab goes on to the next cell, any other
    // end (Enter, the editor losing the focus) keeps the value.
    int OnEndEdit(unsigned key)
    {
        // Cleared before anything else, so that the handlers reached from here no longer treat the
        // list as being edited.
        m_Editing = 0;
        if (key != kKeyEscape) {
            // Posted and not handled on the spot, so that OnKeyDown moves to the next cell after
            // this edit has been reported and closed.
            if (key == kKeyTab)
                Self().ListPostKey(kKeyTab);
            NotifyParent(m_FocusItem, m_FocusSubItem, NotifyItemChanged);
        }
        InvalidateItem(m_FocusItem, -1);
        return 0;
    }

    // --- Title tip ---------------------------------------------------------

    // Offers the whole text of the cell under the cursor in the title tip,
    // which shows it only when the cell cuts it off.  A cell keeps its tip
    // from coming back until another cell was visited or the tip forgotten.
    bool ShowTitleTip(ListPoint point, int row, int position)
    {
        // The remembered cell stops the tip from being offered again at each mouse move over the
        // same cell.
        if (m_Editing || (row == m_TipItem && position == m_TipSubItem))
            return false;
        ListRect cell;
        if (!GetItemRect(row, position, cell)) {
            HideTitleTip();
            return false;
        }
        const ListRect text = CellTextRect(cell, position == 0);
        if (point.x < text.left || point.x >= text.right || point.y < text.top || point.y >= text.bottom)
            return false;
        const int column = GetColumnIndex(position);
        const int kind = GetColumnType(column);
        std::wstring whole;
        // A date cell shows its stored text in formatted form, so that form is offered. Check,
        // three-state and progress cells leave the text empty and get no tip.
        if (kind == kCellDate)
            whole = Self().ListDateText(Self().GetItemText(row, column), GetColumnFlags(column));
        else if (kind != kCellCheck && kind != kCellThreeState && kind != kCellProgress)
            whole = Self().GetItemText(row, column);
        if (!whole.empty() && Self().ListShowTitleTip(text, whole)) {
            m_TipItem = row;
            m_TipSubItem = position;
            return true;
        }
        // Besides hiding the window this forgets the cell, so the next move over it tries again.
        HideTitleTip();
        return false;
    }

    // --- Column width ------------------------------------------------------

    // One step of a divider drag, on a mouse move or on the narrowing timer,
    // with the cursor's x.  At the right end of the horizontal scroll range
    // a column cannot be made narrower by following the cursor, as the view
    // scrolls back under it; there the timer narrows it instead, every tick
    // by as far as the cursor is left of where the narrowing began.
    void ResizeColumnByDrag(bool fromTimer, int x)
    {
        HideTitleTip();
        // One pixel short of the highest position: 500 pixels of columns in a client of 300 give
        // 199, while the bar goes to 200.
        const int rightEnd = m_TotalWidth - Self().ListClientSize().cx - 1;
        const bool atRightEnd = m_HScrollPos >= rightEnd;
        const int current = ValidPosition(m_ResizeColumn) ? m_Columns[m_ResizeColumn].m_Width : 0;
        if (!fromTimer) {
            // A column 100 wide gripped at x 250 becomes 80 at x 230. A cursor further left than
            // the column is wide gives 0, which collapses it.
            const int width = std::max(0, m_ResizeStartWidth + x - m_ResizeStartX);
            // Remembers where the narrowing began and leaves the rest to the timer. While the
            // timer is armed, moves change no width; the tick notices when the cursor goes back to
            // the right and ends the narrowing.
            if (m_HScrollShown && atRightEnd && width < current) {
                if (!m_ResizeTimerArmed) {
                    m_ResizeTimerX = x;
                    m_ResizeTimerArmed = 1;
                    Self().ListSetTimer(kTimerResize, 20);
                }
                return;
            }
            if (!m_ResizeTimerArmed)
                SetResizedWidth(width);
            return;
        }
        if (!m_ColumnResizing || !m_HScrollShown || x > m_ResizeTimerX) {
            // The drag goes on from here and from the width the narrowing
            // left, or the next move would jump back to the old width.
            Self().ListKillTimer(kTimerResize);
            m_ResizeTimerArmed = 0;
            m_ResizeStartX = x;
            m_ResizeStartWidth = current;
            return;
        }
        // The cursor is not left of the point where the drag began, or the view is no longer at
        // its right end: this tick changes nothing, and the timer stays armed.
        if (x >= m_ResizeStartX || !atRightEnd)
            return;
        // Counted from the width of the last tick, so the column keeps shrinking under a resting
        // cursor: width 100, start x 250 and cursor 247 give 97, then 94, then 91.
        const int width = std::max(0, x + current - m_ResizeTimerX);
        m_ResizeStartWidth = width;
        SetResizedWidth(width);
    }

    // Fits a column to the widest of its caption and its cell texts, 20
    // pixels of room added; header images and the sort mark are not counted.
    bool AutoSizeColumn(int position)
    {
        if (!ValidPosition(position) || m_Columns[position].m_Fixed)
            return false;
        const ListColumn& column = m_Columns[position];
        const int rows = Self().GetItemCount();
        int widest = 0;
        // Entry 0 is the caption and entry i the text of row i - 1, hence rows + 1 entries. The
        // column is held by reference, so m_Columns must not change while the measuring runs.
        auto text = [this, &column](int i) { return i == 0 ? column.m_Caption : Self().GetItemText(i - 1, column.m_Index); };
        if (!Self().ListMeasureWidest(rows + 1, text, widest))
            return false;
        m_Columns[position].m_Width = widest + 20;
        UpdateScrollBars(kBothBars, -1, true);
        Self().ListRedraw();
        return true;
    }

    // --- Marquee -----------------------------------------------------------

    void SelectByMarquee()
    {
        // Built anew at each step, so rows the marquee no longer touches drop out when it shrinks.
        m_Selection.clear();
        const int count = Self().GetItemCount();
        if (m_MarqueeRect.left < m_TotalWidth - 1 && m_RowHeight > 0 && count > 0) {
            // The rectangle is in content coordinates; taking off the scroll position gives client
            // coordinates, as in HitTest.
            const int top = m_MarqueeRect.top - m_VScrollPos;
            const int bottom = m_MarqueeRect.bottom - m_VScrollPos;
            const int header = VisibleHeaderHeight();
            const int base = m_VScrollPos / m_RowHeight;
            // With header 20, rows of 20 and scroll position 100, a marquee from 170 to 230 gives
            // client 70 to 130 and rows 5 + 2 = 7 to 5 + 5 = 10. Integer division rounds toward
            // zero, so a top above the client area takes off one row more.
            const int first = std::max(0, base + (top - header) / m_RowHeight - (top < 0 ? 1 : 0));
            const int last = std::min(count - 1, base + (bottom - header) / m_RowHeight);
            for (int row = first; row <= last; ++row) {
                // The anchor lands on the first row found and the focus, rewritten in each round,
                // on the last.
                if (m_Selection.empty())
                    m_AnchorItem = row;
                // Rows arrive in ascending order, so the hint at the end makes each insertion
                // cheap.
                m_Selection.insert(m_Selection.end(), row);
                m_FocusItem = row;
                m_FocusSubItem = -1;
            }
        }
        if (m_Selection.empty())
            m_AnchorItem = -1;
    }

    bool AutoScrollMarquee(ListPoint point)
    {
        const ListSize client = Self().ListClientSize();
        const ListRect area{0, VisibleHeaderHeight(), client.cx, client.cy};
        const ListPoint down = m_DownContentPoint;
        bool changed = false;
        if (point.y < area.top) {
            const int old = m_VScrollPos;
            OnVScroll(kScrollLineUp, 0);
            // At the end of the range the position does not move, and the rectangle stays as the
            // last mouse move left it.
            if (m_VScrollPos != old) {
                // After an upward scroll the rectangle reaches from the top of the visible rows
                // down to the press point; the three cases below do the same for their directions.
                // The press point comes from m_DownContentPoint and does not move with the view.
                m_MarqueeRect.top = area.top + m_VScrollPos - 1;
                m_MarqueeRect.bottom = std::max(point.y + m_VScrollPos - 1, down.y);
                changed = true;
            }
        } else if (point.y >= area.bottom) {
            const int old = m_VScrollPos;
            OnVScroll(kScrollLineDown, 0);
            if (m_VScrollPos != old) {
                m_MarqueeRect.top = std::min(down.y, point.y + m_VScrollPos + 1);
                m_MarqueeRect.bottom = m_VScrollPos + area.bottom + 1;
                changed = true;
            }
        }
        if (point.x < area.left) {
            const int old = m_HScrollPos;
            OnHScroll(kScrollLineUp, 0);
            if (m_HScrollPos != old) {
                m_MarqueeRect.left = area.left + m_HScrollPos - 1;
                m_MarqueeRect.right = std::max(point.x + m_HScrollPos - 1, down.x);
                changed = true;
            }
        } else if (point.x >= area.right) {
            const int old = m_HScrollPos;
            OnHScroll(kScrollLineDown, 0);
            if (m_HScrollPos != old) {
                m_MarqueeRect.left = std::min(down.x, point.x + m_HScrollPos + 1);
                m_MarqueeRect.right = area.right + m_HScrollPos + 1;
                changed = true;
            }
        }
        return changed;
    }

    // The marquee in client coordinates as it is drawn: pinned to the row
    // area at the ends of the scroll ranges.
    ListRect MarqueeClientRect() const
    {
        const ListSize client = Self().ListClientSize();
        const ListRect area{0, VisibleHeaderHeight(), client.cx, client.cy};
        ListRect r{m_MarqueeRect.left - m_HScrollPos, m_MarqueeRect.top - m_VScrollPos,
                   m_MarqueeRect.right - m_HScrollPos, m_MarqueeRect.bottom - m_VScrollPos};
        // True at the right end of the range: with 500 pixels of columns in a client of 300 it
        // holds from position 200 on.
        if (m_HScrollPos > m_TotalWidth - client.cx - 1)
            r.right = std::min(r.right, area.right);
        if (m_HScrollPos == 0)
            r.left = std::max(r.left, area.left);
        int height = m_HeaderHeight + Self().GetItemCount() * m_RowHeight;
        if (height < 2)
            height = 1;
        // With a header of 20, 100 rows of 20 and a client of 220 the bound is 2020 + 20 - 220 =
        // 1820, so this holds at 1821, the highest position the vertical bar allows.
        if (m_VScrollPos > height + m_HeaderHeight - client.cy)
            r.bottom = std::min(r.bottom, area.bottom);
        if (m_VScrollPos == 0)
            r.top = std::max(r.top, area.top);
        return r;
    }

    // --- Painting geometry -------------------------------------------------

    // The row whose focus cell is drawn: the focus row when selected, else
    // the lowest selected row.
    int FocusCellRow() const { return CurrentRow(); }

    // Where a cell's text goes: 8 pixels in from the left in the first
    // column, 7 in the others, 4 from the right.
    static ListRect CellTextRect(const ListRect& cell, bool firstColumn)
    {
        ListRect r = cell;
        r.left += (firstColumn ? 4 : 3) + 4;
        r.right -= 4;
        return r;
    }

    bool ShowsSortMark(const ListColumn& column) const
    {
        // The mark takes 15 pixels of the header, so a column no wider than that goes without. The
        // sorted column is matched by creation index, so the mark travels with a dragged column.
        return m_SortEnabled && column.m_Width > 15 && !column.m_Fixed && column.m_Index == m_SortColumn;
    }

    // The caption area of a header item, the sort mark's room taken off.
    ListRect HeaderContentRect(const ListRect& item, const ListColumn& column, bool firstColumn) const
    {
        // For a header item from 0 to 100 that is not the first column, the caption runs from 7 to
        // 95, or to 80 with the sort mark.
        ListRect r = item;
        r.left += firstColumn ? 4 : 3;
        r.top += 1;
        r.left += 4;
        r.right -= 5;
        if (ShowsSortMark(column))
            r.right -= 15;
        return r;
    }

    // Receivers get the creation index, not the position, so their column numbers survive a drag.
    // Position -1 is sent as column 0, so item -1 is what says that nothing was hit.
    void NotifyParent(int item, int position, int code) { Self().ListSendNotify(item, GetColumnIndex(position), code); }

    // --- State -------------------------------------------------------------

    static constexpr int kWheelPageScroll = -1;

    // The on/off settings and states from here on are ints that hold 0 or 1.
    int m_ShowHeader = 1;
    int m_Themed = 1;
    int m_SortEnabled = 1;
    int m_SortAscending = 1;
    int m_ButtonDown = 0;
    int m_MouseTracked = 0;
    int m_ColumnResizing = 0;
    int m_SingleSelect = 0;
    // When set, focus, visibility and the sideways keys work on single cells; when clear, on whole
    // rows.
    int m_CellFocusMode = 0;
    int m_MarqueeActive = 0;
    int m_HScrollEnabled = 1;
    int m_VScrollEnabled = 1;
    int m_HScrollShown = 0;
    int m_VScrollShown = 0;
    int m_ResizeTimerArmed = 0;
    int m_SmoothScroll = 1;
    int m_Editing = 0;
    // Set while a line or page gesture is animating, and cleared by the end-of-scroll command.
    int m_ScrollSequence = 0;
    int m_ScrollDown = 0;
    // The press in client coordinates, for telling a click from a drag; the next field holds it in
    // content coordinates for the marquee.
    ListPoint m_DownPoint;
    ListPoint m_DownContentPoint;
    // In content coordinates, so it stays valid while the view scrolls; MarqueeClientRect converts
    // it for drawing.
    ListRect m_MarqueeRect;
    // 0 until it is set from outside, and the code that divides by it checks for that first.
    int m_RowHeight = 0;
    int m_HeaderHeight = 0;
    // Where range selection starts, -1 for none. It can differ from the focus row, which is where
    // the last selection or key move ended.
    int m_AnchorItem = -1;
    int m_FocusItem = -1;
    int m_FocusSubItem = -1;
    // The cell under the mouse, kept to notice when the mouse enters another one.
    int m_HotItem = -1;
    int m_HotSubItem = -1;
    // The cell whose title tip was shown last, or -1 after HideTitleTip.
    int m_TipItem = -1;
    int m_TipSubItem = -1;
    // Rows to scroll per notch, or kWheelPageScroll for a page.
    int m_WheelLines = 3;
    // The sum of the column widths, brought up to date by UpdateScrollBars when asked to
    // recompute.
    int m_TotalWidth = 0;
    int m_SortColumn = -1;
    // The column fields from here to m_ResizeColumn are positions on screen, with -1 for none.
    int m_DragColumn = -1;
    int m_PressedColumn = -1;
    int m_HotColumn = -1;
    int m_DropColumn = -1;
    int m_ResizeColumn = -1;
    int m_ScrollRemaining = 0;
    int m_ScrollStep = 0;
    int m_ScrollStepCount = 0;
    int m_ResizeTimerX = 0;
    int m_ResizeStartWidth = 0;
    int m_ResizeStartX = 0;
    std::uint32_t m_SearchTick = 0;
    std::uint32_t m_AutoScrollTick = 0;
    std::wstring m_SearchText;
    std::uint16_t m_HeaderFormat = 0;

    // The colour table; Initialise fills it.
    ListColor m_BackColor = 0;
    ListColor m_HeaderBackColor = 0;
    ListColor m_HeaderHighlightColor = 0;
    ListColor m_HeaderShadowColor = 0;
    ListColor m_HeaderTextColor = 0;
    ListColor m_HeaderPressedColor = ListRgb(130, 140, 180);
    ListColor m_SelectedBackColor = 0;
    ListColor m_SelectedTextColor = 0;
    ListColor m_TextColor = 0;
    ListColor m_SelectOuterColor = ListRgb(170, 200, 245);
    ListColor m_SelectInnerColor = ListRgb(230, 250, 250);
    ListColor m_SelectTopColor = ListRgb(210, 240, 250);
    ListColor m_SelectBottomColor = ListRgb(185, 215, 250);
    ListColor m_InactiveTopColor = ListRgb(250, 250, 250);
    ListColor m_InactiveBottomColor = ListRgb(235, 235, 235);
    ListColor m_InactiveOuterColor = ListRgb(220, 220, 220);
    ListColor m_InactiveInnerColor = ListRgb(245, 245, 245);
    ListColor m_FocusTopColor = ListRgb(235, 245, 245);
    ListColor m_FocusBottomColor = ListRgb(225, 235, 245);
    ListColor m_ProgressTopColor = ListRgb(170, 240, 170);
    ListColor m_ProgressBottomColor = ListRgb(45, 210, 50);
    ListColor m_FocusCellColor = ListRgb(180, 190, 210);
    ListColor m_LinkColor = ListRgb(0, 0, 200);

    std::vector<ListColumn> m_Columns;
    // Selected row numbers in ascending order. They name places in the list, not records, so they
    // lose their meaning when rows are sorted.
    std::set<int> m_Selection;

    // What the scroll bars hold, kept to their clamp.
    int m_HScrollPos = 0;
    int m_VScrollPos = 0;
    int m_HScrollMax = 0;
    int m_VScrollMax = 0;
    int m_HScrollPage = 0;
    int m_VScrollPage = 0;
    // Wheel travel (delta times lines) not yet worth a row.
    int m_WheelRemainder = 0;
    // Rows between the two top rows of the running scroll animation.
    int m_ScrollRows = 0;

protected:
    // Protected, so the model exists only as a base of a concrete list and cannot be deleted
    // through a pointer to the model.
    CListModel() = default;
    ~CListModel() = default;

    // Valid because T derives from this class. It must not be used while the model itself is being
    // constructed or destroyed, when the T part does not exist.
    T& Self() { return static_cast<T&>(*this); }
    const T& Self() const { return static_cast<const T&>(*this); }

    void HideTitleTip()
    {
        m_TipItem = -1;
        m_TipSubItem = -1;
        Self().ListHideTitleTip();
    }

    void EndMarquee()
    {
        // The paths that may end a marquee (release, cancel, lost capture, header drag) call this
        // without asking, and the test makes a second call harmless.
        if (!m_MarqueeActive)
            return;
        m_MarqueeActive = 0;
        Self().ListKillTimer(kTimerMarquee);
        Self().ListRedraw();
    }

private:
    bool ValidPosition(int position) const { return position >= 0 && position < GetColumnCount(); }

    // Searches by creation index, since after a drag the index no longer equals the place in the
    // vector. The pointer is good until m_Columns changes.
    const ListColumn* FindColumn(int column) const
    {
        for (const ListColumn& c : m_Columns)
            if (c.m_Index == column)
                return &c;
        return nullptr;
    }

    bool IsOnlySelected(int row) const { return m_Selection.size() == 1 && *m_Selection.begin() == row; }

    void SelectRange(int first, int last)
    {
        // The old selection is replaced, not extended. With first above last the result is empty.
        m_Selection.clear();
        for (int row = first; row <= last; ++row)
            m_Selection.insert(m_Selection.end(), row);
    }

    int FinishSelect(int row, int position)
    {
        const int column = m_Selection.size() < 2 ? position : -1;
        // A focus cell that is in view is opened for editing at once. Otherwise a delay of 250
        // milliseconds starts, after which OnTimer scrolls the row in and tries then.
        if (IsItemVisible(row, column)) {
            if (m_FocusItem != -1 && m_FocusSubItem != -1)
                EditItem(m_FocusItem, m_FocusSubItem);
        } else {
            Self().ListSetTimer(kTimerEdit, 250);
        }
        Self().ListRedraw();
        return 1;
    }

    void ApplyScrollBar(int bar, int maximum, int page, int position)
    {
        // A client lower than the header has no page at all.
        page = std::max(page, 0);
        const int requested = position;
        // The stored position must be the one the bar ends up with, since drawing and hit testing
        // read the field and not the bar.
        position = ScrollBarClamp(position, maximum, page);
        if (bar == kVerticalBar) {
            // Range and page are kept so that SetScrollPosition can move the bar later without
            // computing them again.
            m_VScrollMax = maximum;
            m_VScrollPage = page;
            m_VScrollPos = position;
        } else {
            m_HScrollMax = maximum;
            m_HScrollPage = page;
            m_HScrollPos = position;
        }
        // The bar gets the position asked for and clamps it itself, to the
        // same place.
        Self().ListSetScrollBar(bar, maximum, page, requested);
    }

    void ScrollByKey(int delta)
    {
        const int position = std::min(std::max(m_HScrollPos + delta, 0), HorizontalRightEnd());
        SetScrollPosition(kHorizontalBar, position);
        Self().ListRedraw();
    }

    void FollowKeyWithSelection(bool ctrl, bool shift)
    {
        // Ctrl moves the focus without selecting. Shift extends the selection from the anchor, and
        // neither of them selects the focus row alone.
        if (!ctrl)
            SelectItem(m_FocusItem, m_FocusSubItem, shift ? kSelectRange : 0);
    }

    void OnSpace(int row, int position)
    {
        // In row mode there is no current column, so the space bar does nothing there.
        if (row == -1 || position == -1)
            return;
        const int column = GetColumnIndex(position);
        const int kind = GetColumnType(column);
        if ((kind == kCellCheck || kind == kCellThreeState) && !(GetColumnFlags(column) & kColumnReadOnly)) {
            NotifyParent(row, position, NotifyItemChanged);
            InvalidateItem(row, -1);
        }
    }

    static bool SameIgnoringCase(const std::wstring& a, const std::wstring& b, std::size_t length)
    {
        // A text shorter than the typed string cannot start with it, and the test keeps the loop
        // inside both strings.
        if (a.size() < length || b.size() < length)
            return false;
        for (std::size_t i = 0; i < length; ++i)
            if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
                return false;
        return true;
    }

    bool MatchesSearch(int row, int searchColumn) const
    {
        return SameIgnoringCase(Self().GetItemText(row, searchColumn), m_SearchText, m_SearchText.size());
    }

    void TypeAhead(wchar_t typed, int current, int position)
    {
        const int searchColumn = GetColumnIndex(m_SortColumn != -1 ? m_SortColumn : 0);
        int start = current + 1;
        const std::uint32_t now = Self().ListTickCount();
        // The difference is taken in unsigned arithmetic, so it stays right when the tick counter
        // wraps: from 0xFFFFFF00 to 0x100 it is 512.
        if (now - m_SearchTick < 800) {
            // Typing one letter again steps through the rows starting with
            // it; any other text grows, even by a letter it already has.
            const bool sameLetter = !m_SearchText.empty()
                && std::all_of(m_SearchText.begin(), m_SearchText.end(), [typed](wchar_t c) { return c == typed; });
            if (!sameLetter)
                m_SearchText += typed;
            // The row found so far still matches the longer text, so the selection stays on it and
            // the search does not run on to the next match.
            if (m_SearchText.size() >= 2 && current != -1 && MatchesSearch(current, searchColumn)) {
                m_SearchTick = now;
                return;
            }
        } else {
            // A new search after the pause. The letter that began the last search continues below
            // the current row; another letter starts again from the top.
            if (m_SearchText.empty() || m_SearchText[0] != typed)
                start = 0;
            m_SearchText.assign(1, typed);
        }
        m_SearchTick = now;
        const int count = Self().GetItemCount();
        // The first pass runs from the start row to the end, the second from row 0, so the search
        // wraps around. Without a match the selection stays as it is.
        for (int pass = 0; pass < 2; ++pass) {
            for (int row = pass == 0 ? std::max(start, 0) : 0; row < count; ++row) {
                if (MatchesSearch(row, searchColumn)) {
                    SelectItem(row, position, 0);
                    EnsureItemVisible(row, position);
                    return;
                }
            }
        }
    }

    void OnDragMove(ListPoint point)
    {
        if (m_ColumnResizing) {
            ResizeColumnByDrag(false, point.x);
            return;
        }
        const int dx = std::abs(point.x - m_DownPoint.x);
        const int dy = std::abs(point.y - m_DownPoint.y);
        if (m_PressedColumn != -1) {
            // A press on the header drags the column or nothing: a marquee
            // never starts there.
            if (dx > 4 || dy > 4)
                BeginHeaderDrag();
            return;
        }
        // Four pixels of movement turn the press into a marquee. Moving back closer to the press
        // point leaves the flag alone, so a marquee once begun goes on. Single-select lists and an
        // open editor do not allow one.
        if (dx > 3 || dy > 3)
            m_MarqueeActive = !m_SingleSelect && !m_Editing ? 1 : 0;
        if (!m_MarqueeActive)
            return;
        HideTitleTip();
        const ListPoint content{point.x + m_HScrollPos, point.y + m_VScrollPos};
        m_MarqueeRect = ListRect{std::min(m_DownContentPoint.x, content.x), std::min(m_DownContentPoint.y, content.y),
                                 std::max(m_DownContentPoint.x, content.x), std::max(m_DownContentPoint.y, content.y)};
        // A movement along one axis alone has no area yet.
        if (m_MarqueeRect.IsEmpty())
            return;
        SelectByMarquee();
        // Keeps the scrolling going while the mouse rests outside the rows and sends no moves.
        Self().ListSetTimer(kTimerMarquee, 20);
        const std::uint32_t now = Self().ListTickCount();
        // Fast mouse moves scroll at most once in more than 10 milliseconds, or the speed would
        // depend on how often the mouse reports.
        if (now - m_AutoScrollTick > 10 && AutoScrollMarquee(point))
            m_AutoScrollTick = now;
        Self().ListRedrawNow();
    }

    void BeginHeaderDrag()
    {
        HideTitleTip();
        EndMarquee();
        if (ValidPosition(m_PressedColumn)) {
            m_DragColumn = m_PressedColumn;
            // m_DragColumn is read by OnHeaderDragOver and OnHeaderDrop and reset below, so this
            // call must not return before the drop has been dealt with.
            Self().ListRunHeaderDrag(m_DragColumn);
        }
        Self().ListHideDropArrows();
        // The capture may have been lost during the drag, in which case the press has already been
        // cleared.
        if (m_ButtonDown) {
            Self().ListReleaseCapture();
            m_ButtonDown = 0;
            m_DownPoint = ListPoint{};
            m_DownContentPoint = ListPoint{};
        }
        // Forgetting the pressed header keeps a later button release from sorting by it.
        if (m_PressedColumn != -1) {
            m_PressedColumn = -1;
            Self().ListRedrawHeader();
        }
        m_DragColumn = -1;
    }

    void SortOnHeaderClick(int column)
    {
        Self().ListSetCursor(ListCursor::kWait);
        // A second click on the sorted column turns the rows round, which needs no comparisons;
        // another column is sorted ascending.
        if (column == m_SortColumn) {
            m_SortAscending = !m_SortAscending;
            Self().ReverseRows();
        } else {
            m_SortAscending = 1;
            m_SortColumn = column;
            Self().SortByColumn(column);
        }
        // The selection holds row numbers, and after sorting these belong to other rows.
        ClearSelection();
        Self().ListSetCursor(ListCursor::kArrow);
    }

    void ResetHeaderPress()
    {
        m_ColumnResizing = 0;
        m_ResizeColumn = -1;
        m_PressedColumn = -1;
        m_ResizeStartWidth = 0;
        m_ResizeStartX = 0;
        Self().ListRedrawHeader();
    }

    void SetResizedWidth(int width)
    {
        if (!ValidPosition(m_ResizeColumn) || m_Columns[m_ResizeColumn].m_Fixed)
            return;
        m_Columns[m_ResizeColumn].m_Width = width;
        // The width changes the total, so the bars are recomputed, which may also clamp the view
        // to a shorter range.
        UpdateScrollBars(kBothBars, -1, true);
        Self().ListRedraw();
    }

    void EndColumnResize()
    {
        if (m_ResizeTimerArmed) {
            Self().ListKillTimer(kTimerResize);
            m_ResizeTimerArmed = 0;
        }
        // Clears a plain header press too. This is why OnLButtonUp saves the pressed column before
        // it releases the capture.
        if (m_ColumnResizing || m_PressedColumn != -1)
            ResetHeaderPress();
    }

    void SetHotColumn(int position)
    {
        // Called on every mouse move, so the header is redrawn only when the hot column changes.
        if (position == m_HotColumn)
            return;
        m_HotColumn = position;
        Self().ListRedrawHeader();
    }

    bool IsWritableLink(int position) const
    {
        // Accepts -1, so the callers can pass the hot cell before the mouse has been over one.
        if (!ValidPosition(position))
            return false;
        const int column = GetColumnIndex(position);
        return GetColumnType(column) == kCellLink && !(GetColumnFlags(column) & kColumnReadOnly);
    }
};
