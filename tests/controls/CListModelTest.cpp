// The list control's rules without a window: selection, keys, type-ahead,
// scroll geometry, wheel, animation arithmetic, hit tests and the marquee.
#include "controls/CListModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "controls/TitleTipPlacement.h"
#include "tests/controls/RecordingListLayer.h"

namespace {

// Three columns of 60, 70 and 70 pixels over rows whose first cell is the
// given text and whose other cells are the row number.
class CTestList : public CRecordingListLayer<CTestList>
{
public:
    // The columns start at 0, 60 and 130 and end at 200, and row n begins at 20 + 20 * n while
    // nothing is scrolled; the numbers in the tests rest on this. The scroll ranges depend on
    // rows, columns and client, so they are worked out last, and tests that change one of these
    // call UpdateScrollBars again.
    explicit CTestList(int rows = 30, bool cellFocus = false)
    {
        for (int i = 0; i < rows; ++i)
            names.push_back(L"Row" + std::to_wstring(i));
        m_RowHeight = 20;
        m_HeaderHeight = 20;
        m_CellFocusMode = cellFocus ? 1 : 0;
        AddColumn(L"Index", 60);
        AddColumn(L"Area", 70);
        AddColumn(L"Perimeter", 70);
        UpdateScrollBars(kBothBars, -1, true);
    }

    int GetItemCount() const { return static_cast<int>(names.size()); }
    // The column is a creation index, not a position, so a cell's text goes with its column when
    // columns are moved. Outside the rows the text is empty.
    std::wstring GetItemText(int row, int column) const
    {
        if (row < 0 || row >= GetItemCount())
            return std::wstring();
        return column == 0 ? names[static_cast<std::size_t>(row)] : std::to_wstring(row);
    }
    // Orders by the names whatever column is asked for. The tests check which column was asked for
    // and how often, not an order by that column.
    void SortByColumn(int column)
    {
        sortedBy.push_back(column);
        std::stable_sort(names.begin(), names.end());
    }
    void ReverseRows()
    {
        ++reversals;
        std::reverse(names.begin(), names.end());
    }

    // Writes the state directly, past SelectItem, so a test starts without a notification or an
    // armed timer. The focus cell is left as it was; tests that care about it set it themselves.
    void Select(std::vector<int> rows, int anchor, int focus)
    {
        m_Selection = std::set<int>(rows.begin(), rows.end());
        m_AnchorItem = anchor;
        m_FocusItem = focus;
    }
    // Taken from a set, so the rows come in ascending order and without duplicates; expected lists
    // have to be written the same way.
    std::vector<int> Selected() const { return std::vector<int>(m_Selection.begin(), m_Selection.end()); }
    int Count(int code) const
    {
        return static_cast<int>(std::count_if(notified.begin(), notified.end(),
                                              [code](const RecordedNotify& n) { return n.code == code; }));
    }

    std::vector<std::wstring> names;
    std::vector<int> sortedBy;
    int reversals = 0;
};

// Both ends are included; a first row above the last gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> rows;
    for (int r = first; r <= last; ++r)
        rows.push_back(r);
    return rows;
}

TEST(ListModelTest, SelectItemFollowsTheAnchorAndTheFlags)
{
    struct Row {
        const char* what;
        std::vector<int> selected;
        int anchor;
        int focus;
        int row;
        int flags;
        std::vector<int> expected;
        int expectedAnchor;
        int expectedFocus;
        int expectedFocusSub;
        bool notifies;
    };
    // Two rules run through the rows. The focus cell becomes the clicked one only if at most one
    // row is left selected: taking 4 out of {2, 4, 6} leaves two rows and gives -1, taking 6 out
    // of {2, 6} leaves one and gives 1. And a toggle that removes a row reports nothing, while one
    // that adds a row does.
    const Row rows[] = {
        {"plain click", {}, -1, -1, 3, 0, {3}, 3, 3, 1, true},
        {"shift after a click on 3", {3}, 3, 3, 7, kSelectRange, Range(3, 7), 3, 7, -1, true},
        {"second shift keeps the anchor", Range(3, 7), 3, 7, 1, kSelectRange, Range(1, 3), 3, 1, -1, true},
        {"shift without anchor", {}, -1, -1, 5, kSelectRange, {5}, 5, 5, 1, true},
        {"shift on the only selected row", {4}, 2, 4, 4, kSelectRange, {4}, 4, 4, 1, false},
        {"range wins over toggle", {2}, 2, 2, 4, kSelectRange | kSelectToggle, Range(2, 4), 2, 4, -1, true},
        {"ctrl on the only selected row", {6}, 6, 6, 6, kSelectToggle, {}, 6, 6, 1, false},
        {"ctrl off in a pair leaves one", {2, 6}, 2, 6, 6, kSelectToggle, {2}, 6, 6, 1, false},
        {"ctrl off in three", {2, 4, 6}, 2, 6, 4, kSelectToggle, {2, 6}, 4, 4, -1, false},
        {"ctrl on another row", {6}, 6, 6, 9, kSelectToggle, {6, 9}, 9, 9, -1, true},
        {"plain click on the only selected row", {3}, 3, 3, 3, 0, {3}, 3, 3, 1, false},
        {"plain click in a selection", Range(2, 5), 2, 5, 4, 0, {4}, 4, 4, 1, true},
        {"row below the list", {1}, 1, 1, -1, 0, {1}, 1, 1, -1, false},
        {"row after the last", {1}, 1, 1, 30, 0, {1}, 1, 1, -1, false},
    };
    for (const Row& row : rows) {
        CTestList list;
        list.Select(row.selected, row.anchor, row.focus);
        // Set apart from the 1 passed below, so that a 1 afterwards can only come from the call.
        list.m_FocusSubItem = -1;
        list.SelectItem(row.row, 1, row.flags);
        EXPECT_EQ(list.Selected(), row.expected) << row.what;
        EXPECT_EQ(list.m_AnchorItem, row.expectedAnchor) << row.what;
        EXPECT_EQ(list.m_FocusItem, row.expectedFocus) << row.what;
        EXPECT_EQ(list.m_FocusSubItem, row.expectedFocusSub) << row.what;
        EXPECT_EQ(list.Count(NotifySelectionChanged), row.notifies ? 1 : 0) << row.what;
        // The change is reported last, when the new state is in place. Its column is a creation
        // index, hence the detour through GetColumnIndex.
        if (row.notifies) {
            EXPECT_EQ(list.notified.back(), (RecordedNotify{row.row, list.GetColumnIndex(row.expectedFocusSub),
                                                            NotifySelectionChanged}))
                << row.what;
        }
    }
}

TEST(ListModelTest, SelectingARowOutOfViewArmsTheEditTimerAndClearingForgetsAll)
{
    CTestList list;
    list.SelectItem(2, 0, 0);
    EXPECT_FALSE(list.TimerRuns(kTimerEdit)) << "row 2 is in view";
    list.SelectItem(20, 0, 0);
    EXPECT_TRUE(list.TimerRuns(kTimerEdit));
    // EditItem refuses a list without the focus, so the timer's step needs it to do its work.
    list.focused = true;
    list.OnTimer(kTimerEdit);
    EXPECT_FALSE(list.TimerRuns(kTimerEdit)) << "stopped at its first tick";
    EXPECT_TRUE(list.IsItemVisible(20, -1)) << "the edit step brought the row into view";

    list.ClearSelection();
    EXPECT_TRUE(list.Selected().empty());
    EXPECT_EQ(list.m_AnchorItem, -1);
    EXPECT_EQ(list.m_FocusItem, -1);
    EXPECT_EQ(list.m_FocusSubItem, -1);
    // The 99 shows that the vector is emptied even when the answer is false.
    std::vector<int> items{99};
    EXPECT_FALSE(list.GetSelectedItems(items));
    EXPECT_TRUE(items.empty());
}

TEST(ListModelTest, KeysMoveTheFocusAndTheSelection)
{
    // Client 300 x 220: a header of 20 and a page of 10 rows of 20.
    struct Row {
        const char* what;
        bool cellFocus;
        int rows;
        std::vector<int> selected;
        int focus;
        int focusSub;
        unsigned key;
        bool ctrl;
        bool shift;
        int expectedFocus;
        int expectedFocusSub;
        std::vector<int> expected;
    };
    // Page keys move by one row less than the ten that fit: 0 + 9 is 9, 9 - 9 is 0, and with
    // nothing selected -1 + 9 is 8. In the second Ctrl+Down the focus is already on 5, but the
    // move starts from the selected row 4 and so ends on 5 again.
    const Row rows[] = {
        {"down on the last row", false, 30, {29}, 29, -1, kKeyDown, false, false, 29, -1, {29}},
        {"up with nothing selected", false, 30, {}, -1, -1, kKeyUp, false, false, 0, -1, {0}},
        {"page down from row 0", false, 30, {0}, 0, -1, kKeyPageDown, false, false, 9, -1, {9}},
        {"page up from row 9", false, 30, {9}, 9, -1, kKeyPageUp, false, false, 0, -1, {0}},
        {"page down from nothing", false, 30, {}, -1, -1, kKeyPageDown, false, false, 8, -1, {8}},
        {"end", false, 30, {3}, 3, -1, kKeyEnd, false, false, 29, -1, {29}},
        {"home with shift", false, 30, {5}, 5, -1, kKeyHome, false, true, 0, -1, Range(0, 5)},
        {"end of an empty list", false, 0, {}, -1, -1, kKeyEnd, false, false, -1, -1, {}},
        {"ctrl down moves the focus only", false, 30, {4}, 4, -1, kKeyDown, true, false, 5, -1, {4}},
        {"second ctrl down starts from the selection", false, 30, {4}, 5, -1, kKeyDown, true, false, 5, -1, {4}},
        {"right from the last cell", true, 30, {2}, 2, 2, kKeyRight, false, false, 2, 2, {2}},
        {"left in a row", true, 30, {2}, 2, 2, kKeyLeft, false, false, 2, 1, {2}},
        {"tab to the next cell", true, 30, {2}, 2, 0, kKeyTab, false, false, 2, 1, {2}},
        {"ctrl tab does nothing", true, 30, {2}, 2, 0, kKeyTab, true, false, 2, 0, {2}},
        {"down keeps the cell", true, 30, {2}, 2, 1, kKeyDown, false, false, 3, 1, {3}},
    };
    for (const Row& row : rows) {
        CTestList list(row.rows, row.cellFocus);
        list.client = ListSize{300, 220};
        // The page is worked out from the client, so it has to be renewed before a page key is
        // tried.
        list.UpdateScrollBars(kBothBars, -1, true);
        // The anchor is the first selected row, or none. Home with Shift selects from it: anchor 5
        // and row 0 give 0 to 5.
        list.Select(row.selected, row.selected.empty() ? -1 : row.selected.front(), row.focus);
        list.m_FocusSubItem = row.focusSub;
        list.OnKeyDown(row.key, row.ctrl, row.shift);
        EXPECT_EQ(list.m_FocusItem, row.expectedFocus) << row.what;
        EXPECT_EQ(list.m_FocusSubItem, row.expectedFocusSub) << row.what;
        EXPECT_EQ(list.Selected(), row.expected) << row.what;
    }
}

TEST(ListModelTest, ShiftTabAndCtrlAAndSpace)
{
    CTestList list(30, true);
    list.SelectItem(2, 2, 0);
    list.OnKeyDown(kKeyTab, false, true);
    EXPECT_EQ(list.m_FocusSubItem, 1) << "shift+tab: one cell left";
    // From row 2 three steps down end on row 5, while the anchor stays on 2.
    for (int i = 0; i < 3; ++i)
        list.OnKeyDown(kKeyDown, false, true);
    EXPECT_EQ(list.Selected(), Range(2, 5)) << "shift+down selects from the anchor";
    EXPECT_EQ(list.m_FocusSubItem, -1) << "several rows have no focus cell";
    list.OnKeyDown(kKeyTab, false, true);
    EXPECT_EQ(list.Selected(), Range(2, 5)) << "shift+tab keeps the rows from the anchor to the current row";
    EXPECT_EQ(list.m_FocusItem, 5);

    // The selecting above has reported its own changes; emptied, the record shows what Ctrl+A
    // sends.
    list.notified.clear();
    list.OnKeyDown('A', true, false);
    EXPECT_EQ(list.Selected().size(), 30u);
    EXPECT_EQ(list.m_AnchorItem, 2) << "anchor unchanged";
    EXPECT_TRUE(list.notified.empty()) << "select all sends nothing";

    list.OnKeyDown(kKeySpace, false, false);
    EXPECT_TRUE(list.notified.empty()) << "space on a text cell does nothing";
    list.m_Columns[1].m_Type = kCellCheck;
    // Written directly, so that the record stays empty and the one entry expected below can only
    // come from the space key.
    list.Select({4}, 4, 4);
    list.m_FocusSubItem = 1;
    // Ctrl does not keep the space key from toggling a check box. The report names row 4, column
    // 1.
    list.OnKeyDown(kKeySpace, true, false);
    EXPECT_EQ(list.notified, (std::vector<RecordedNotify>{{4, 1, NotifyItemChanged}}));
    list.m_Columns[1].m_Flags = kColumnReadOnly;
    list.OnKeyDown(kKeySpace, false, false);
    // The one entry is that of the toggle before; the read-only column added none.
    EXPECT_EQ(list.notified.size(), 1u) << "a read-only check box does not toggle";
}

TEST(ListModelTest, TheEndOfAnEditReportsTheValueUnlessEscaped)
{
    struct Row {
        unsigned key;
        bool notifies;
        bool postsTab;
    };
    // Every key in the list but Escape reports the value, 0 included. Only Tab is posted on to the
    // list as well, so that it can move to the next cell once the edit is over.
    for (const Row& row : {Row{kKeyEscape, false, false}, Row{46, true, false}, Row{13, true, false},
                           Row{0, true, false}, Row{kKeyTab, true, true}}) {
        CTestList list(10, true);
        list.SelectItem(4, 2, 0);
        // SelectItem has reported the new selection, which must not be counted with the edit's own
        // report.
        list.notified.clear();
        // The flag alone is enough here: OnEndEdit reports the focus cell, row 4 and column 2, and
        // needs no open editor.
        list.m_Editing = 1;
        EXPECT_EQ(list.OnEndEdit(row.key), 0);
        EXPECT_FALSE(list.m_Editing) << row.key;
        EXPECT_EQ(list.notified.size(), row.notifies ? 1u : 0u) << row.key;
        if (row.notifies) {
            EXPECT_EQ(list.notified[0], (RecordedNotify{4, 2, NotifyItemChanged})) << row.key;
        }
        EXPECT_EQ(list.postedKeys, row.postsTab ? std::vector<unsigned>{kKeyTab} : std::vector<unsigned>{}) << row.key;
    }
}

TEST(ListModelTest, EditItemOpensTheEditorOfTheColumnKindOverTheCell)
{
    // The last two fields are separate on purpose: result is the answer of EditItem, opens whether
    // an editor was asked for. A read-only column answers true without an editor, since nothing
    // went wrong; an editor that cannot be made answers false although it was asked for.
    struct Row {
        const char* what;
        int kind;
        std::uint32_t flags;
        std::vector<std::wstring> texts;
        bool focused;
        int row;
        int position;
        bool opensFails;
        bool result;
        bool opens;
    };
    const std::vector<std::wstring> texts{L"one", L"two"};
    // A combo column without texts is refused, as there would be nothing to choose from. Columns
    // with no editor of their own, and row mode with position -1, are no errors and answer true.
    const Row rows[] = {
        {"an edit column", kCellEdit, 0x20, {}, true, 3, 1, false, true, true},
        {"a date column", kCellDate, 0x400, {}, true, 3, 1, false, true, true},
        {"a combo column", kCellCombo, 0x200, texts, true, 3, 1, false, true, true},
        {"a combo column without texts", kCellCombo, 0, {}, true, 3, 1, false, false, false},
        {"a read-only edit column", kCellEdit, kColumnReadOnly, {}, true, 3, 1, false, true, false},
        {"a text column", kCellText, 0, {}, true, 3, 1, false, true, false},
        {"a check-box column", kCellCheck, 0, {}, true, 3, 1, false, true, false},
        {"no focus", kCellEdit, 0, {}, false, 3, 1, false, false, false},
        {"no such row", kCellEdit, 0, {}, true, 40, 1, false, false, false},
        {"row mode: no column", kCellEdit, 0, {}, true, 3, -1, false, true, false},
        {"the editor cannot be made", kCellEdit, 0, {}, true, 3, 1, true, false, true},
    };
    for (const Row& row : rows) {
        CTestList list(30);
        list.m_Columns[1].m_Type = row.kind;
        list.m_Columns[1].m_Flags = row.flags;
        list.m_Columns[1].m_ComboTexts = row.texts;
        list.focused = row.focused;
        list.editorOpens = !row.opensFails;
        // Filling and laying out the list may have asked for redraws; from here on only those of
        // EditItem count.
        list.redraws = 0;
        EXPECT_EQ(list.EditItem(row.row, row.position), row.result) << row.what;
        ASSERT_EQ(list.editors.size(), row.opens ? 1u : 0u) << row.what;
        EXPECT_EQ(list.m_Editing != 0, row.opens) << row.what;
        if (!row.opens)
            continue;
        const RecordedEditor& editor = list.editors[0];
        EXPECT_TRUE(list.editingAtOpen) << row.what << ": editing before the editor opens";
        EXPECT_GT(list.redraws, 0) << row.what;
        EXPECT_EQ(editor.kind, row.kind) << row.what;
        EXPECT_EQ(editor.row, 3) << row.what;
        EXPECT_EQ(editor.position, 1) << row.what;
        // Position 1 spans 60 to 130, and row 3 begins at 20 + 3 * 20 = 80 and ends at 100. The
        // editor gets the whole cell, not only the part its text takes.
        EXPECT_EQ(editor.cell, (ListRect{60, 20 + 3 * 20, 130, 20 + 4 * 20})) << row.what;
        EXPECT_EQ(editor.flags, row.flags) << row.what;
        // Columns other than the first show the row number, so row 3 gives the text 3.
        EXPECT_EQ(editor.value, L"3") << row.what;
        EXPECT_EQ(editor.texts, row.texts) << row.what;
    }

    // The editor's column is the one shown at that place after the columns
    // were moved; a row out of view is scrolled in first.
    CTestList list(30);
    list.focused = true;
    list.m_Columns[2].m_Type = kCellEdit;
    // Moves the edit column to position 1. Position and creation index now differ, which is what
    // the rest of the case depends on.
    std::swap(list.m_Columns[1], list.m_Columns[2]);
    // Makes the first column's text differ from the row number, so the value 25 shows that the
    // editor did not read that column.
    list.names[25] = L"far";
    ASSERT_TRUE(list.EditItem(25, 1));
    ASSERT_EQ(list.editors.size(), 1u);
    EXPECT_EQ(list.editors[0].value, L"25") << "column 2's text";
    EXPECT_GT(list.m_VScrollPos, 0);
    EXPECT_EQ(list.editors[0].cell.bottom, 200) << "the row came into view at the bottom";

    // While an editor is open the title tip stays away.
    list.names[2] = std::wstring(60, L'x');
    list.OnMouseMove(ListPoint{30, 70}, 0);
    EXPECT_TRUE(list.tipOffers.empty());
}

TEST(ListModelTest, TypeAheadSearchesTheSortColumnWithinItsPause)
{
    CTestList list(0);
    // The names are unsorted and in mixed case on purpose: the search has to walk the rows as they
    // stand and ignore case.
    list.names = {L"beta", L"Alpha", L"ANNA", L"angle", L"ARES", L"Bravo", L"Anchor", L"AREA"};
    list.UpdateScrollBars(kBothBars, -1, true);
    struct Step {
        wchar_t key;
        std::uint32_t tick;
        int expectedRow;
        const char* what;
    };
    // Keys up to 300 ms apart add to one text, keys 1200 ms or more apart begin a new one. The
    // rows with A are 1, 2, 3, 4, 6 and 7, so repeated A keys visit them in turn and go back to 1.
    // The A at 9000 stays on row 1, which matches already, while the A at 2500 left row 2; the
    // text before it was R here and AN there.
    const Step steps[] = {
        {L'A', 1000, 1, "A finds the first A row"},
        {L'N', 1300, 2, "AN within the pause finds ANNA"},
        {L'A', 2500, 3, "A after a pause: the next A row after the current one, ignoring case"},
        {L'A', 3700, 4, "and again"},
        {L'A', 3900, 6, "A repeated within the pause steps on"},
        {L'A', 4100, 7, "and on"},
        {L'A', 4300, 1, "and wraps to the top"},
        {L'R', 6000, 1, "R alone finds nothing and changes nothing"},
        // A word with its own first letter again is typed as it stands.
        {L'A', 9000, 1, "A"},
        {L'R', 9100, 4, "AR"},
        {L'E', 9200, 4, "ARE still matches the current row"},
        {L'A', 9300, 7, "AREA"},
    };
    for (const Step& step : steps) {
        // The list takes the time from here, so the pauses are exact and the test waits for
        // nothing.
        list.tick = step.tick;
        list.OnKeyDown(step.key, false, false);
        EXPECT_EQ(list.CurrentRow(), step.expectedRow) << step.what;
    }
    EXPECT_EQ(list.m_SearchText, L"AREA");

    // Digits and lower-case characters are no search keys; Ctrl is not typing.
    list.tick = 20000;
    // The tick is far past the pause, so a search key would begin a new text. The unchanged AREA
    // shows that neither key was taken as one.
    list.OnKeyDown('1', false, false);
    list.OnKeyDown('B', true, false);
    EXPECT_EQ(list.m_SearchText, L"AREA");
}

TEST(ListModelTest, ScrollBarsFollowTheRowsTheColumnsAndTheClient)
{
    CTestList list(30);
    list.client = ListSize{150, 220};
    list.UpdateScrollBars(kBothBars, -1, true);
    // The vertical range counts the header, 20 + 600 = 620, but the page does not: 220 - 20 = 200.
    // The horizontal maximum is the last pixel, 200 - 1 = 199, over a page of the full 150.
    EXPECT_EQ(list.m_VScrollMax, 20 + 30 * 20);
    EXPECT_EQ(list.m_VScrollPage, 200);
    EXPECT_EQ(list.m_HScrollMax, 199);
    EXPECT_EQ(list.m_HScrollPage, 150);
    EXPECT_TRUE(list.m_VScrollShown);
    EXPECT_TRUE(list.m_HScrollShown);

    struct Row {
        int position;
        int expected;
    };
    // The bar's own clamp: up to max - page + 1.
    for (const Row& row : {Row{-5, 0}, Row{100, 100}, Row{421, 421}, Row{422, 421}, Row{10000, 421}}) {
        // The farthest position is 620 - 200 + 1 = 421, so 421 stands and 422 is cut to it. A
        // negative position becomes 0.
        list.UpdateScrollBars(kVerticalBar, row.position, false);
        EXPECT_EQ(list.GetVScrollPos(), row.expected) << row.position;
    }
    // More room than rows: no bar, back to the top.
    list.client = ListSize{400, 800};
    // All 620 pixels of header and rows fit in 800, and 200 pixels of columns in 400. The position
    // left at 421 has to go back to 0, or the rows would stay scrolled with no bar to bring them
    // back.
    list.UpdateScrollBars(kBothBars, -1, false);
    EXPECT_EQ(list.GetVScrollPos(), 0);
    EXPECT_EQ(list.m_VScrollMax, 0);
    EXPECT_FALSE(list.m_VScrollShown);
    EXPECT_FALSE(list.m_HScrollShown);

    struct Clamp {
        int position;
        int maximum;
        int page;
        int expected;
    };
    // A page of 0 or 1 takes nothing off the maximum: both allow 100. A page of 30 allows 100 - 30
    // + 1 = 71. A page larger than the range would give a negative end and is held at 0.
    for (const Clamp& c : {Clamp{5, 0, 0, 0}, Clamp{50, 100, 0, 50}, Clamp{150, 100, 0, 100}, Clamp{150, 100, 1, 100},
                           Clamp{150, 100, 30, 71}, Clamp{10, 100, 200, 0}})
        EXPECT_EQ(CTestList::ScrollBarClamp(c.position, c.maximum, c.page), c.expected);
}

TEST(ListModelTest, EnsureItemVisibleScrollsTheLeastItCan)
{
    struct Row {
        const char* what;
        bool cellFocus;
        int startV;
        int startH;
        int row;
        int position;
        int expectedV;
        int expectedH;
    };
    // Client 150 x 220: page 10 rows; columns 0-60, 60-130, 130-200.
    const Row rows[] = {
        {"in view", false, 0, 0, 5, -1, 0, 0},
        {"below: becomes the last whole row", false, 0, 0, 15, -1, 120, 0},
        {"above: becomes the first row", false, 200, 0, 3, -1, 60, 0},
        {"cell right of the view", true, 0, 0, 2, 2, 0, 50},
        {"cell left of the view", true, 0, 100, 2, 0, 0, 0},
        {"row mode ignores columns", false, 0, 0, 2, 2, 0, 0},
    };
    for (const Row& row : rows) {
        CTestList list(30, row.cellFocus);
        list.client = ListSize{150, 220};
        list.UpdateScrollBars(kBothBars, -1, true);
        list.SetScrollPosition(kVerticalBar, row.startV);
        list.SetScrollPosition(kHorizontalBar, row.startH);
        EXPECT_TRUE(list.EnsureItemVisible(row.row, row.position)) << row.what;
        EXPECT_EQ(list.GetVScrollPos(), row.expectedV) << row.what;
        EXPECT_EQ(list.GetHScrollPos(), row.expectedH) << row.what;
    }
    CTestList list(30, true);
    EXPECT_FALSE(list.EnsureItemVisible(40, 7)) << "a column outside the array";
}

TEST(ListModelTest, ScrollCommandsAndTheHorizontalRightEnd)
{
    CTestList list(30);
    // With the animation off, each command puts the list at its final place at once.
    list.m_SmoothScroll = 0;
    list.client = ListSize{150, 220};
    list.UpdateScrollBars(kBothBars, -1, true);
    struct Row {
        int command;
        int track;
        int expected;
    };
    // Each command starts where the one before left the bar: 20, then 20 + 200, back 20, back 200,
    // the end at 421, the top, and the thumb's own 77.
    const Row vertical[] = {{kScrollLineDown, 0, 20}, {kScrollPageDown, 0, 220}, {kScrollLineUp, 0, 200},
                            {kScrollPageUp, 0, 0},    {kScrollBottom, 0, 421},   {kScrollTop, 0, 0},
                            {kScrollThumbTrack, 77, 77}};
    for (const Row& row : vertical) {
        list.OnVScroll(row.command, row.track);
        EXPECT_EQ(list.GetVScrollPos(), row.expected) << row.command;
    }
    // The right end shows the last column whole: total 500 - client 150,
    // farther right than the client width.
    list.SetColumnWidth(2, 370);
    list.UpdateScrollBars(kBothBars, -1, true);
    // A line sideways is 5 pixels and a page the client's 150. The maximum is 499, so the end is
    // 499 - 150 + 1 = 350, and the thumb at 400 is held there too.
    const Row horizontal[] = {{kScrollLineDown, 0, 5}, {kScrollBottom, 0, 350}, {kScrollLineUp, 0, 345},
                              {kScrollTop, 0, 0},      {kScrollPageDown, 0, 150}, {kScrollThumbTrack, 400, 350}};
    for (const Row& row : horizontal) {
        list.OnHScroll(row.command, row.track);
        EXPECT_EQ(list.GetHScrollPos(), row.expected) << row.command;
    }
    // Back to the left end first, so that the ten keys really have to travel the whole way.
    list.OnHScroll(kScrollTop, 0);
    for (int i = 0; i < 10; ++i)
        list.OnKeyDown(kKeyRight, true, false);
    EXPECT_EQ(list.GetHScrollPos(), 350) << "Ctrl+Right reaches the right end and stops there";
}

TEST(ListModelTest, WheelKeepsWhatIsBelowARowAndScrollsPagesWhenAsked)
{
    struct Step {
        int delta;
        int expected;
    };
    struct Row {
        const char* what;
        int lines;
        int start;
        std::vector<Step> steps;
    };
    // Client 300 x 220: a page of 10 rows.
    const Row rows[] = {
        {"one notch up from two rows down", 3, 40, {{120, 0}}},
        {"one notch down", 3, 0, {{-120, 60}}},
        {"fine wheel: 30 at a time", 3, 0, {{-30, 0}, {-30, 20}, {-30, 40}, {-30, 60}}},
        {"a turn back drops the remainder", 3, 100, {{-30, 100}, {30, 100}, {30, 80}, {30, 60}}},
        {"a screen at a time", -1, 0, {{-120, 200}, {-120, 400}, {120, 200}}},
        {"wheel scrolling off", 0, 40, {{-120, 40}}},
    };
    for (const Row& row : rows) {
        CTestList list(40);
        list.client = ListSize{300, 220};
        list.UpdateScrollBars(kBothBars, -1, true);
        list.m_WheelLines = row.lines;
        list.SetScrollPosition(kVerticalBar, row.start);
        for (const Step& step : row.steps) {
            // The message counts as handled even with wheel scrolling off, when the position does
            // not move.
            EXPECT_EQ(list.OnMouseWheel(step.delta), 1);
            EXPECT_EQ(list.GetVScrollPos(), step.expected) << row.what << ", delta " << step.delta;
        }
    }
}

TEST(ListModelTest, ScrollAnimationMovesInBigStepsThenPixelByPixel)
{
    // The remaining distance is noted after the start and after each tick. The start already makes
    // a step, so one row of 20 begins at 16, not at 20. Ten rows go from 200 in steps of 24 down
    // to 8 and then pixel by pixel.
    struct Row {
        const char* what;
        int rowHeight;
        int rows;
        std::vector<int> remaining;
    };
    const Row rows[] = {
        {"one line of 20", 20, 1, {16, 12, 8, 4, 3, 2, 1, 0}},
        {"ten rows of 20", 20, 10, {176, 152, 128, 104, 80, 56, 32, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        // (5 - 4) / 4 would be a step of nothing that never ends.
        {"one line of 5", 5, 1, {4, 3, 2, 1, 0}},
        {"six rows of 5", 5, 6, {26, 22, 18, 14, 10, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const Row& row : rows) {
        CTestList list(50);
        list.m_RowHeight = row.rowHeight;
        list.UpdateScrollBars(kBothBars, -1, true);
        std::vector<int> seen;
        ASSERT_EQ(list.AnimateScroll(0, row.rows), 1) << row.what;
        EXPECT_TRUE(list.TimerRuns(kTimerScroll));
        seen.push_back(list.m_ScrollRemaining);
        // The limit turns an animation that never ends into a failed check instead of a test that
        // hangs.
        for (int tick = 0; tick < 1000 && list.TimerRuns(kTimerScroll); ++tick) {
            list.OnTimer(kTimerScroll);
            // The timer still runs when 0 is reached and stops one tick later, so 0 is the last
            // number noted and the stopping tick adds none.
            if (list.TimerRuns(kTimerScroll))
                seen.push_back(list.m_ScrollRemaining);
        }
        EXPECT_FALSE(list.TimerRuns(kTimerScroll)) << row.what;
        EXPECT_FALSE(list.ListHasScrollFrames()) << row.what << ": the frames are freed at the end";
        EXPECT_EQ(seen, row.remaining) << row.what;
    }

    CTestList list(50);
    EXPECT_EQ(list.AnimateScroll(3, 3), 0) << "no rows to travel";
    // Scrolling down the frames are read from the bottom up: the last frame
    // is the rows from the new top.
    list.client = ListSize{300, 220};
    ASSERT_EQ(list.AnimateScroll(0, 1), 1);
    const int visible = 10;
    // One row scrolled away and the ten visible make 11 * 20 = 220 pixels of frames.
    EXPECT_EQ(list.framesHeight, (1 + visible) * 20);
    // 220 - 200 - 16 = 4: the first picture shown is already one step of 4 pixels below the old
    // top.
    EXPECT_EQ(list.blits.front(), list.framesHeight - visible * 20 - 16);
    list.OnKeyDown(kKeyDown, false, false);
    EXPECT_FALSE(list.TimerRuns(kTimerScroll)) << "a key stops the animation";
}

TEST(ListModelTest, LineCommandsAnimateOnlyTheFirstStepOfASequence)
{
    CTestList list(50);
    list.OnVScroll(kScrollLineDown, 0);
    // The mark of a running sequence stays until the scroll-end command. While it stands, further
    // line commands jump, so a held arrow does not queue up animations.
    EXPECT_TRUE(list.m_ScrollSequence);
    EXPECT_TRUE(list.TimerRuns(kTimerScroll));
    list.OnVScroll(kScrollLineDown, 0);
    EXPECT_FALSE(list.TimerRuns(kTimerScroll)) << "held arrow: drawn at once";
    // Both lines count in full, although the second one cut the first one's animation short.
    EXPECT_EQ(list.GetVScrollPos(), 40);
    list.OnVScroll(kScrollEnd, 0);
    EXPECT_FALSE(list.m_ScrollSequence);
}

TEST(ListModelTest, HitTestsAtBoundaryPixelsAndTheDividerZone)
{
    CTestList list(30);
    list.client = ListSize{300, 220};
    list.UpdateScrollBars(kBothBars, -1, true);
    list.SetScrollPosition(kVerticalBar, 40);
    struct Row {
        int x;
        int y;
        bool hit;
        int row;
        int position;
    };
    // With 40 pixels scrolled away, y 20 gives (20 - 20 + 40) / 20 = row 2 and y 219 gives 239 /
    // 20 = row 11. A column's left edge pixel belongs to no cell, so 0 and 60 miss while 61 hits.
    // On such a miss the row is still told, and only the position is -1.
    const Row cells[] = {
        {30, 19, false, -1, -1},  // the header's last line
        {30, 20, true, 2, 0},     // first row area pixel, two rows scrolled away
        {30, 39, true, 2, 0},
        {30, 40, true, 3, 0},
        {60, 40, false, 3, -1},   // where column 0 ends and 1 begins
        {61, 40, true, 3, 1},
        {0, 40, false, 3, -1},    // the first column's own left edge
        {199, 40, true, 3, 2},
        {200, 40, false, 3, -1},  // right of the columns
        {30, 219, true, 11, 0},
    };
    for (const Row& c : cells) {
        // Neither a valid index nor the -1 of a miss, so the checks show that HitTest writes both
        // values even when it answers false.
        int row = -9;
        int position = -9;
        EXPECT_EQ(list.HitTest(ListPoint{c.x, c.y}, row, position), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(position, c.position) << c.x << "," << c.y;
    }
    list.names.resize(3);
    int row = 0;
    int position = 0;
    // y 80 with 40 scrolled away would be row 5, and only three rows are left.
    EXPECT_FALSE(list.HitTest(ListPoint{30, 80}, row, position)) << "below the last row";

    struct Header {
        int x;
        int y;
        bool hit;
        int position;
        bool divider;
    };
    // The divider zone runs from 5 pixels left of an edge to 4 right of it, 55 to 64 for the edge
    // at 60. Within it the column left of the edge is the one found. The header takes y 20 as
    // well, one pixel more than its height, and ends before 21.
    const Header headers[] = {
        {30, 5, true, 0, false},  {54, 5, true, 0, false}, {55, 5, true, 0, true}, {64, 5, true, 0, true},
        {65, 5, true, 1, false},  {195, 5, true, 2, true}, {204, 5, true, 2, true}, {205, 5, false, -1, false},
        {30, 20, true, 0, false}, {30, 21, false, -1, false},
    };
    for (const Header& h : headers) {
        int found = -9;
        bool divider = false;
        EXPECT_EQ(list.HitTestHeader(ListPoint{h.x, h.y}, found, divider), h.hit) << h.x << "," << h.y;
        EXPECT_EQ(found, h.position) << h.x;
        EXPECT_EQ(divider, h.divider) << h.x;
    }
    // A collapsed middle column can be pulled open from its left divider.
    list.m_Columns[1].m_Width = 0;
    list.AddColumn(L"extra", 40);
    int found = -1;
    bool divider = false;
    // Edge 60 now ends column 0 and the collapsed column 1 alike. Right of it the collapsed one is
    // found; otherwise it could never be made wider again.
    ASSERT_TRUE(list.HitTestHeader(ListPoint{62, 5}, found, divider));
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(divider);
}

TEST(ListModelTest, HeaderHitTestPullsCollapsedColumnsOpenOnlyWithTwoColumnsToFollow)
{
    struct Row {
        const char* what;
        std::vector<int> widths;
        int scroll;
        int x;
        int position;
        bool divider;
    };
    // Right of the edge, or on it, the last column of the collapsed run is found, so of two
    // collapsed columns number 2 opens first. Left of the edge the visible column before them
    // keeps its divider. At the end of the list, with no column after the collapsed one, the
    // divider stays with column 0. Scrolled by 20 the edge lies at 40, so 42 is inside the zone
    // and 46 is past its last pixel, 44.
    const Row rows[] = {
        {"right of the edge, two collapsed columns then one", {60, 0, 0, 70}, 0, 62, 2, true},
        {"left of the edge stays on the column", {60, 0, 0, 70}, 0, 57, 0, true},
        {"on the edge itself", {60, 0, 0, 70}, 0, 60, 2, true},
        {"one collapsed column then one", {60, 0, 70}, 0, 64, 1, true},
        {"a collapsed last column is not reached", {60, 0}, 0, 62, 0, true},
        {"no collapsed column follows", {60, 70, 70}, 0, 62, 0, true},
        {"scrolled by 20", {60, 0, 0, 70}, 20, 42, 2, true},
        {"scrolled, in the column after the zone", {60, 0, 0, 70}, 20, 46, 3, false},
    };
    for (const Row& row : rows) {
        CTestList list(3);
        list.client = ListSize{100, 200};
        list.m_Columns.clear();
        for (int width : row.widths)
            list.AddColumn(L"c", width);
        list.SetScrollPosition(kHorizontalBar, row.scroll);
        // Checked before the hit test, because every x in the table counts on that scroll
        // position. The columns are 130 wide over a client of 100, so 20 is within the range.
        ASSERT_EQ(list.GetHScrollPos(), row.scroll) << row.what;
        int found = -9;
        bool divider = false;
        EXPECT_TRUE(list.HitTestHeader(ListPoint{row.x, 10}, found, divider)) << row.what;
        EXPECT_EQ(found, row.position) << row.what;
        EXPECT_EQ(divider, row.divider) << row.what;
    }
}

TEST(ListModelTest, PressMoveAndReleaseSelectAndNotify)
{
    CTestList list(30);
    list.client = ListSize{300, 220};
    list.UpdateScrollBars(kBothBars, -1, true);
    list.Select(Range(2, 5), 2, 5);
    // A press inside a multiple selection keeps it; the release without a
    // move reduces it to the row and reports the click after the change.
    list.OnLButtonDown(ListPoint{30, 20 + 3 * 20 + 5}, kMouseLeft);
    // y 85 lies in row 3. The press alone must not reduce the selection, so the choice between
    // keeping and reducing waits for the release.
    EXPECT_EQ(list.Selected(), Range(2, 5));
    EXPECT_TRUE(list.captured);
    EXPECT_TRUE(list.focused);
    list.OnLButtonUp(ListPoint{30, 20 + 3 * 20 + 5}, 0);
    EXPECT_EQ(list.Selected(), std::vector<int>{3});
    EXPECT_FALSE(list.captured);
    // The change comes first and the click second, so whoever hears of the click finds the new
    // selection in place.
    EXPECT_EQ(list.notified, (std::vector<RecordedNotify>{{3, 0, NotifySelectionChanged}, {3, 0, NotifyClick}}));

    // Right click below the rows.
    list.names.resize(5);
    list.notified.clear();
    // Five rows end at y 120, so 200 is below them. The press empties the selection without
    // reporting the change; only the right click is told, with row -1.
    list.OnRButtonDown(ListPoint{30, 200}, kMouseRight);
    list.OnRButtonUp(ListPoint{30, 200});
    EXPECT_TRUE(list.Selected().empty());
    EXPECT_EQ(list.notified, (std::vector<RecordedNotify>{{-1, 0, NotifyRightClick}}));

    // Double click: a plain press first, then the report.
    list.notified.clear();
    // y 45 is row 1 and x 100 the second column. Counting the presses shows that the double click
    // goes through the ordinary press, which selects the row and reports it.
    list.OnLButtonDblClk(ListPoint{100, 45});
    EXPECT_EQ(list.buttonDowns, 1);
    EXPECT_EQ(list.notified, (std::vector<RecordedNotify>{{1, 1, NotifySelectionChanged}, {1, 1, NotifyDoubleClick}}));
    list.OnLButtonUp(ListPoint{100, 45}, 0);
    // The release after a double click still reports a click, after the double click itself.
    EXPECT_EQ(list.notified.back(), (RecordedNotify{1, 1, NotifyClick}));
}

TEST(ListModelTest, HeaderClickSortsThenReversesAndClearsTheSelection)
{
    CTestList list(0);
    list.names = {L"c", L"a", L"b"};
    list.UpdateScrollBars(kBothBars, -1, true);
    list.Select({1}, 1, 1);
    // Area header (position 1, creation index 1).
    list.OnLButtonDown(ListPoint{100, 10}, kMouseLeft);
    EXPECT_EQ(list.m_PressedColumn, 1);
    // Released at 150, over the next header item, which begins at 130. The column that was pressed
    // decides, not the one under the release.
    list.OnLButtonUp(ListPoint{150, 10}, 0);
    EXPECT_EQ(list.sortedBy, std::vector<int>{1});
    EXPECT_EQ(list.m_SortColumn, 1);
    EXPECT_TRUE(list.m_SortAscending);
    EXPECT_TRUE(list.Selected().empty());
    EXPECT_EQ(list.m_PressedColumn, -1);
    // New rows put in after the sort, so the outcome shows what the second click does to rows it
    // has not sorted.
    list.names = {L"x", L"y", L"z"};
    list.OnLButtonDown(ListPoint{100, 10}, kMouseLeft);
    list.OnLButtonUp(ListPoint{100, 10}, 0);
    EXPECT_EQ(list.sortedBy.size(), 1u) << "the second click does not sort again";
    EXPECT_EQ(list.reversals, 1);
    EXPECT_EQ(list.names, (std::vector<std::wstring>{L"z", L"y", L"x"})) << "rows changed since are reversed as they are";
    EXPECT_FALSE(list.m_SortAscending);

    // After a reorder the creation index decides.
    std::swap(list.m_Columns[0], list.m_Columns[1]);
    // The area column, 70 wide, now covers 0 to 70, so x 30 hits it. Were the sort column kept as
    // a position, this click would sort afresh instead of reversing.
    list.OnLButtonDown(ListPoint{30, 10}, kMouseLeft);
    list.OnLButtonUp(ListPoint{30, 10}, 0);
    EXPECT_EQ(list.reversals, 2) << "the area column, now in front, is still the sort column";

    // With sorting off, a full press and release on the header leaves both counters as they were.
    list.m_SortEnabled = 0;
    list.OnLButtonDown(ListPoint{100, 10}, kMouseLeft);
    list.OnLButtonUp(ListPoint{100, 10}, 0);
    EXPECT_EQ(list.reversals, 2);
    EXPECT_EQ(list.sortedBy.size(), 1u);
}

TEST(ListModelTest, MarqueeSelectsTheRowsItTouches)
{
    struct Row {
        const char* what;
        ListPoint down;
        ListPoint move;
        std::vector<int> expected;
        int anchor;
        int focus;
    };
    // Ten rows of 20 under a header of 20: rows end at y = 220; client 300 x 300.
    const Row rows[] = {
        {"from below the rows up over the last three", {100, 280}, {110, 165}, Range(7, 9), 7, 9},
        {"downwards over two", {100, 25}, {110, 50}, Range(0, 1), 0, 1},
        {"from right of the columns", {250, 30}, {280, 100}, {}, -1, -1},
    };
    for (const Row& row : rows) {
        CTestList list(10);
        list.client = ListSize{300, 300};
        list.UpdateScrollBars(kBothBars, -1, true);
        // A row selected beforehand shows that the marquee replaces the old selection instead of
        // adding to it.
        list.Select({4}, 4, 4);
        list.OnLButtonDown(row.down, kMouseLeft);
        list.OnMouseMove(row.move, kMouseLeft);
        EXPECT_TRUE(list.m_MarqueeActive) << row.what;
        EXPECT_TRUE(list.TimerRuns(kTimerMarquee)) << row.what;
        EXPECT_EQ(list.Selected(), row.expected) << row.what;
        EXPECT_EQ(list.m_AnchorItem, row.anchor) << row.what;
        if (row.focus != -1) {
            EXPECT_EQ(list.m_FocusItem, row.focus) << row.what;
        }
        // Emptied after the move, so that only what the release sends is looked at.
        list.notified.clear();
        list.OnLButtonUp(row.move, 0);
        EXPECT_FALSE(list.m_MarqueeActive) << row.what;
        EXPECT_FALSE(list.TimerRuns(kTimerMarquee)) << row.what;
        EXPECT_TRUE(list.notified.empty()) << row.what << ": the marquee's end reports nothing";
    }
}

TEST(ListModelTest, MarqueeBelowTheRowAreaScrollsAndGrowsOnItsTimer)
{
    CTestList list(40);
    list.m_SmoothScroll = 0;
    list.client = ListSize{300, 220};
    list.UpdateScrollBars(kBothBars, -1, true);
    list.tick = 100;
    // y 150 is 130 pixels into the rows, in row 6. The start is tied to that row and not to the
    // screen, so it stays the first selected one while the list scrolls.
    list.OnLButtonDown(ListPoint{100, 150}, kMouseLeft);
    list.OnMouseMove(ListPoint{110, 230}, kMouseLeft);
    EXPECT_EQ(list.GetVScrollPos(), 20) << "the move itself scrolls a line";
    // In the unscrolled list y 230 is 210 pixels into the rows, which is row 10. After the tick,
    // with 40 scrolled away, it is 250, row 12.
    EXPECT_EQ(list.Selected(), Range(6, 10));
    // The timer asks for the cursor's position itself, since a mouse held still sends no moves.
    list.cursor = ListPoint{110, 230};
    list.OnTimer(kTimerMarquee);
    EXPECT_EQ(list.GetVScrollPos(), 40) << "and every tick of the timer one more";
    EXPECT_EQ(list.Selected(), Range(6, 12));
}

TEST(ListModelTest, MarqueeNeverOutlivesThePressNorStartsOnTheHeader)
{
    struct Row {
        const char* what;
        int ending;  // 0 cancel mode, 1 capture changed, 2 move without the button
    };
    for (const Row& row : {Row{"cancel mode", 0}, Row{"capture lost", 1}, Row{"button up elsewhere", 2}}) {
        CTestList list(10);
        list.client = ListSize{300, 300};
        list.UpdateScrollBars(kBothBars, -1, true);
        list.OnLButtonDown(ListPoint{100, 30}, kMouseLeft);
        list.OnMouseMove(ListPoint{110, 90}, kMouseLeft);
        ASSERT_TRUE(list.m_MarqueeActive) << row.what;
        if (row.ending == 0)
            list.OnCancelMode();
        else if (row.ending == 1)
            list.OnCaptureChanged();
        else
            list.OnMouseMove(ListPoint{100, 150}, 0);
        EXPECT_FALSE(list.m_MarqueeActive) << row.what;
        EXPECT_FALSE(list.TimerRuns(kTimerMarquee)) << row.what;
        EXPECT_FALSE(list.m_ButtonDown) << row.what;
        // A later tick of a timer message already queued changes nothing.
        const std::vector<int> kept = list.Selected();
        // Far below the last position: a marquee still alive would take in more rows here, so an
        // unchanged selection proves that it ended.
        list.cursor = ListPoint{100, 290};
        list.OnTimer(kTimerMarquee);
        EXPECT_EQ(list.Selected(), kept) << row.what;
    }

    CTestList list(10);
    list.client = ListSize{300, 300};
    list.UpdateScrollBars(kBothBars, -1, true);
    list.Select({2}, 2, 2);
    list.OnLButtonDown(ListPoint{100, 10}, kMouseLeft);
    // Two pixels across and four down are too little for a header drag, so the press is still
    // undecided after this move.
    list.OnMouseMove(ListPoint{102, 14}, kMouseLeft);
    EXPECT_FALSE(list.m_MarqueeActive) << "a header press does not start a marquee";
    list.OnMouseMove(ListPoint{100, 90}, kMouseLeft);
    EXPECT_FALSE(list.m_MarqueeActive);
    EXPECT_EQ(list.headerDrags, 1) << "far enough: a header drag";
    // The drag has used up the press: pressed column and button state are gone, so the release
    // that follows finds nothing to click.
    EXPECT_EQ(list.m_PressedColumn, -1);
    EXPECT_FALSE(list.m_ButtonDown);
    EXPECT_EQ(list.Selected(), std::vector<int>{2});
    list.OnLButtonUp(ListPoint{100, 90}, 0);
    EXPECT_TRUE(list.sortedBy.empty()) << "a drag is no click";
}

// A list 150 pixels wide over columns of 60, 70 and 70: the horizontal bar
// shows and its right end is at 50.
CTestList NarrowList(int scroll)
{
    CTestList list(5);
    list.client = ListSize{150, 200};
    list.UpdateScrollBars(kBothBars, -1, true);
    list.SetScrollPosition(kHorizontalBar, scroll);
    return list;
}

TEST(ListModelTest, DividerDragFollowsTheCursorUnlessNarrowingAtTheRightEnd)
{
    struct Row {
        const char* what;
        int client;
        int scroll;
        int position;
        int move;
        int width;
        bool armed;
    };
    // Without a bar at its right end the width simply follows the mouse: 60 + 30, 60 - 40, and 60
    // - 90 held at 0. Narrowing at the right end would shrink the range and shift the columns
    // under a still cursor, so there the move changes no width and arms the timer. That holds from
    // 49 on, one pixel short of the end at 50, but not at 48. Widening needs no timer.
    const Row rows[] = {
        {"widened without a bar", 300, 0, 0, 30, 90, false},
        {"narrowed without a bar", 300, 0, 0, -40, 20, false},
        {"never below nothing", 300, 0, 0, -90, 0, false},
        {"narrowed with the bar away from its right end", 150, 0, 1, -20, 50, false},
        {"narrowed with the bar one short of its right end", 150, 48, 1, -20, 50, false},
        {"narrowed at the right end: the timer takes over", 150, 50, 1, -10, 70, true},
        {"narrowed one pixel from the right end: the timer takes over", 150, 49, 1, -10, 70, true},
        {"widened at the right end", 150, 50, 1, 15, 85, false},
    };
    for (const Row& row : rows) {
        CTestList list(5);
        list.client = ListSize{row.client, 200};
        list.UpdateScrollBars(kBothBars, -1, true);
        list.SetScrollPosition(kHorizontalBar, row.scroll);
        // The rectangle takes the scrolling into account, so its right edge is where the divider
        // is seen and where the press has to go.
        ListRect item;
        ASSERT_TRUE(list.GetHeaderCellRect(row.position, item));
        list.OnLButtonDown(ListPoint{item.right, 10}, kMouseLeft);
        ASSERT_TRUE(list.m_ColumnResizing) << row.what;
        list.OnMouseMove(ListPoint{item.right + row.move, 10}, kMouseLeft);
        EXPECT_EQ(list.GetColumnWidth(row.position), row.width) << row.what;
        EXPECT_EQ(list.TimerRuns(kTimerResize), row.armed) << row.what;
        EXPECT_EQ(list.m_ResizeTimerArmed != 0, row.armed) << row.what;
        if (!row.armed) {
            const int before = row.position == 0 ? 60 : 70;
            // Total of the three columns with the old width taken out and the new one put in: 200
            // - 60 + 90 = 230 in the first row.
            EXPECT_EQ(list.m_TotalWidth, 200 - before + row.width) << row.what << ": the scroll range follows the width";
        }
        list.OnLButtonUp(ListPoint{item.right + row.move, 10}, 0);
        EXPECT_FALSE(list.m_ColumnResizing) << row.what;
        EXPECT_EQ(list.m_ResizeColumn, -1) << row.what;
        EXPECT_TRUE(list.sortedBy.empty()) << row.what << ": a divider drag does not sort";
    }
}

TEST(ListModelTest, TheNarrowingTimerNarrowsByTheCursorsDistanceAndHandsBackWithoutAJump)
{
    // Scrolled to the right end: the area divider is at 130 - 50 = 80.
    CTestList list = NarrowList(50);
    list.OnLButtonDown(ListPoint{80, 10}, kMouseLeft);
    list.OnMouseMove(ListPoint{70, 10}, kMouseLeft);
    ASSERT_TRUE(list.TimerRuns(kTimerResize));
    EXPECT_EQ(list.TimerRuns(kTimerResize) ? list.timers.at(kTimerResize) : 0u, 20u);
    // The place where narrowing began is kept; each tick measures the cursor's distance from it.
    EXPECT_EQ(list.m_ResizeTimerX, 70);
    struct Tick {
        int x;
        int width;
    };
    // Every tick narrows by as far as the cursor is left of 70.
    for (const Tick& tick : {Tick{70, 70}, Tick{65, 65}, Tick{65, 60}, Tick{62, 52}}) {
        list.cursor = ListPoint{tick.x, 10};
        list.OnTimer(kTimerResize);
        EXPECT_EQ(list.GetColumnWidth(1), tick.width) << tick.x;
        // After each tick the scroll position has followed the smaller total, 182 - 150 = 32 at
        // the last one, which keeps the divider at the visible right end.
        EXPECT_EQ(list.GetHScrollPos(), list.m_TotalWidth - 150) << "still at the right end";
    }
    // At 40 a plain drag would take 30 pixels off; while the timer is armed, a move must not
    // change the width, or both would narrow it.
    list.OnMouseMove(ListPoint{40, 10}, kMouseLeft);
    EXPECT_EQ(list.GetColumnWidth(1), 52) << "moves wait for the timer";
    // Right of where the narrowing began: the timer ends and the cursor leads
    // again from the width reached.
    list.cursor = ListPoint{75, 10};
    list.OnTimer(kTimerResize);
    EXPECT_FALSE(list.TimerRuns(kTimerResize));
    EXPECT_FALSE(list.m_ResizeTimerArmed);
    list.SetScrollPosition(kHorizontalBar, 0);
    // The drag was given a new start when the timer ended, x 75 with width 52, so 78 gives 52 + 3
    // = 55. Measured from the first press at 80 the width would jump back to 68.
    list.OnMouseMove(ListPoint{78, 10}, kMouseLeft);
    EXPECT_EQ(list.GetColumnWidth(1), 55);

    // Narrowed by moves first, then at the right end by the timer: when the
    // timer ends, the width the moves reached is where the drag goes on.
    CTestList moved = NarrowList(40);
    // At scroll 40 the divider is at 130 - 40 = 90. Twenty pixels left make the width 50 and the
    // total 180, so the right end moves to 30 and the next narrowing move meets it.
    moved.OnLButtonDown(ListPoint{90, 10}, kMouseLeft);
    moved.OnMouseMove(ListPoint{70, 10}, kMouseLeft);
    ASSERT_EQ(moved.GetColumnWidth(1), 50);
    ASSERT_EQ(moved.GetHScrollPos(), 30) << "the narrower columns scrolled the view to its new right end";
    moved.OnMouseMove(ListPoint{60, 10}, kMouseLeft);
    ASSERT_TRUE(moved.m_ResizeTimerArmed);
    // Right of 60, where the timer was armed, so its first tick ends it without narrowing. The
    // drag goes on from x 65 and width 50, not from the 70 at the press.
    moved.cursor = ListPoint{65, 10};
    moved.OnTimer(kTimerResize);
    ASSERT_FALSE(moved.m_ResizeTimerArmed);
    moved.OnMouseMove(ListPoint{66, 10}, kMouseLeft);
    EXPECT_EQ(moved.GetColumnWidth(1), 51) << "one pixel right, one pixel wider";

    // Released while narrowing: the next tick only ends the timer.
    CTestList released = NarrowList(50);
    released.OnLButtonDown(ListPoint{80, 10}, kMouseLeft);
    released.OnMouseMove(ListPoint{70, 10}, kMouseLeft);
    released.OnLButtonUp(ListPoint{70, 10}, 0);
    // Far left of 70: a timer that still narrowed would take 60 pixels off, so the width of 70
    // shows that the release ended the resize.
    released.cursor = ListPoint{10, 10};
    released.OnTimer(kTimerResize);
    EXPECT_FALSE(released.TimerRuns(kTimerResize));
    EXPECT_EQ(released.GetColumnWidth(1), 70);
}

TEST(ListModelTest, ALostPressLeavesNoResizeNoPressedColumnAndNoTimer)
{
    struct Row {
        const char* what;
        int ending;  // 0 cancel mode, 1 capture changed, 2 move without the button
        bool onDivider;
    };
    const Row rows[] = {
        {"cancel mode while narrowing", 0, true},   {"capture lost while narrowing", 1, true},
        {"button up elsewhere while narrowing", 2, true}, {"capture lost on a pressed header item", 1, false},
        {"cancel mode on a pressed header item", 0, false},
    };
    for (const Row& row : rows) {
        CTestList list = NarrowList(50);
        // With the view at 50, x 80 is the divider at 130 and x 40 lies inside the same column,
        // between 60 and 130. The move by one pixel on the header item is too short to begin a
        // drag.
        list.OnLButtonDown(ListPoint{row.onDivider ? 80 : 40, 10}, kMouseLeft);
        list.OnMouseMove(ListPoint{row.onDivider ? 70 : 41, 10}, kMouseLeft);
        ASSERT_EQ(list.m_ResizeTimerArmed != 0, row.onDivider) << row.what;
        if (row.ending == 0)
            list.OnCancelMode();
        else if (row.ending == 1)
            list.OnCaptureChanged();
        else
            list.OnMouseMove(ListPoint{70, 10}, 0);
        EXPECT_FALSE(list.m_ColumnResizing) << row.what;
        EXPECT_EQ(list.m_ResizeColumn, -1) << row.what;
        EXPECT_EQ(list.m_PressedColumn, -1) << row.what;
        EXPECT_FALSE(list.m_ResizeTimerArmed) << row.what;
        EXPECT_FALSE(list.TimerRuns(kTimerResize)) << row.what;
        // Further mouse messages after the loss must find nothing to go on with: the width stays
        // and the release does not count as a header click.
        list.OnMouseMove(ListPoint{20, 10}, kMouseLeft);
        list.OnLButtonUp(ListPoint{20, 10}, 0);
        EXPECT_EQ(list.GetColumnWidth(1), 70) << row.what;
        EXPECT_TRUE(list.sortedBy.empty()) << row.what;
    }
}

TEST(ListModelTest, AutoSizeFitsTheWidestTextOfTheColumn)
{
    struct Row {
        const char* what;
        int position;
        std::wstring caption;
        std::vector<std::wstring> names;
        bool fixed;
        bool done;
        int width;
    };
    // The layer measures 10 pixels a character and the column gets 20 more: 80 + 20, 120 + 20 for
    // the caption, 30 + 20 with no rows. The second column shows the row numbers, so the long name
    // does not count and the caption gives 40 + 20. If one text cannot be measured, the column
    // keeps its old width instead of fitting only part of its rows.
    const Row rows[] = {
        {"texts of 50 and 80, caption of 30", 0, L"abc", {L"xxxxx", L"xxxxxxxx"}, false, true, 100},
        {"the caption is the widest", 0, L"abcdefghijkl", {L"xxxxx"}, false, true, 140},
        {"no rows", 0, L"abc", {}, false, true, 50},
        {"texts asked by the creation index", 1, L"Area", {L"xxxxxxxxxxxxxxxx", L"y"}, false, true, 60},
        {"a fixed column", 0, L"abc", {L"xxxxx"}, true, false, 60},
        {"no such column", 3, L"abc", {L"xxxxx"}, false, false, 0},
        {"a text that cannot be measured", 0, L"abc", {L"xxxxx", L"?"}, false, false, 60},
    };
    for (const Row& row : rows) {
        CTestList list(0);
        list.names = row.names;
        list.unmeasurable = L"?";
        if (row.position < list.GetColumnCount()) {
            list.m_Columns[static_cast<std::size_t>(row.position)].m_Caption = row.caption;
            list.m_Columns[static_cast<std::size_t>(row.position)].m_Fixed = row.fixed ? 1 : 0;
        }
        EXPECT_EQ(list.AutoSizeColumn(row.position), row.done) << row.what;
        EXPECT_EQ(list.GetColumnWidth(row.position), row.width) << row.what;
        // The total moves by the same difference as the column, and stays at 200 when nothing was
        // fitted.
        EXPECT_EQ(list.m_TotalWidth, 200 + (row.position == 0 ? row.width - 60 : row.position == 1 ? row.width - 70 : 0))
            << row.what;
    }

    // A double click on a divider fits that column; elsewhere on the header
    // it fits none.  Both report the double click.
    CTestList list(0);
    list.names = {L"xxxxx", L"xxxxxxxx"};
    list.m_Columns[0].m_Caption = L"abc";
    list.OnLButtonDblClk(ListPoint{30, 10});
    EXPECT_EQ(list.GetColumnWidth(0), 60);
    list.OnLButtonUp(ListPoint{30, 10}, 0);
    // x 63 is in the divider zone of the edge at 60, which runs to 64, while 30 is inside the
    // item. The release after each double click is part of the case, as only the one on the item
    // sorts.
    list.OnLButtonDblClk(ListPoint{63, 10});
    EXPECT_EQ(list.GetColumnWidth(0), 100);
    list.OnLButtonUp(ListPoint{63, 10}, 0);
    EXPECT_FALSE(list.m_ColumnResizing);
    EXPECT_EQ(list.Count(NotifyDoubleClick), 2);
    EXPECT_EQ(list.sortedBy, std::vector<int>{0}) << "only the release of the press on the item sorts";
}

TEST(ListModelTest, TheTitleTipIsOfferedTheWholeTextOfTheCellUnderTheCursorInItsText)
{
    const std::wstring longText(60, L'x');
    struct Row {
        const char* what;
        std::wstring text;
        int kind;
        int x;
        int row;
        bool editing;
        int tipRow;
        bool shown;
        std::vector<std::wstring> offered;
        int tipAfter;
    };
    // The first column's text lies in [8, 56); the recording tip shows more
    // characters than that is wide.
    const Row rows[] = {
        {"cut off", longText, kCellText, 30, 2, false, -1, true, {longText}, 2},
        {"fits", L"short", kCellText, 30, 2, false, -1, false, {L"short"}, -1},
        {"the cell of the tip shown last", longText, kCellText, 30, 2, false, 2, false, {}, 2},
        {"while editing", longText, kCellText, 30, 2, true, -1, false, {}, -1},
        {"left of the text", longText, kCellText, 7, 2, false, 5, false, {}, 5},
        {"first text pixel", longText, kCellText, 8, 2, false, -1, true, {longText}, 2},
        {"right of the text", longText, kCellText, 56, 2, false, 5, false, {}, 5},
        {"a check box has no text", longText, kCellCheck, 30, 2, false, 5, false, {}, -1},
        {"a progress bar has no text", longText, kCellProgress, 30, 2, false, 5, false, {}, -1},
        {"a date as it is drawn", L"20260102", kCellDate, 30, 2, false, -1, false, {L"date 20260102 1024"}, -1},
        {"an empty text", L"", kCellText, 30, 2, false, 5, false, {}, -1},
        {"a row out of view", longText, kCellText, 30, 25, false, 5, false, {}, -1},
    };
    for (const Row& row : rows) {
        CTestList list(30);
        list.names[static_cast<std::size_t>(std::min(row.row, 29))] = row.text;
        list.m_Columns[0].m_Type = row.kind;
        list.m_Columns[0].m_Flags = row.kind == kCellDate ? 0x400u : 0u;
        list.m_Editing = row.editing ? 1 : 0;
        // Row 5 stands for a tip shown earlier on another cell; what is left of it afterwards
        // tells whether the call kept or forgot it.
        list.m_TipItem = row.tipRow;
        list.m_TipSubItem = row.tipRow == -1 ? -1 : 0;
        // The point is in the middle of row 2 as shown, also in the case that names row 25. There
        // the row passed in decides, and it is out of view.
        const ListPoint point{row.x, 20 + 2 * 20 + 10};
        EXPECT_EQ(list.ShowTitleTip(point, row.row, 0), row.shown) << row.what;
        EXPECT_EQ(list.tipOffers, row.offered) << row.what;
        EXPECT_EQ(list.tipShown, row.shown) << row.what;
        EXPECT_EQ(list.m_TipItem, row.tipAfter) << row.what;
        EXPECT_EQ(list.m_TipSubItem, row.tipAfter == -1 ? -1 : 0) << row.what;
    }

    struct Place {
        int measured;
        bool needed;
        ListRect tip;
    };
    // A text rectangle [108, 156) by [40, 60).
    for (const Place& place : {Place{47, false, {}}, Place{48, true, {104, 40, 163, 60}}, Place{120, true, {104, 40, 235, 60}}}) {
        ListRect tip;
        EXPECT_EQ(PlaceTitleTip(ListRect{108, 40, 156, 60}, place.measured, tip), place.needed) << place.measured;
        if (place.needed) {
            EXPECT_EQ(tip, place.tip) << place.measured;
        }
    }

    // Moving the mouse offers the tip; a cell that fits forgets it, so the
    // cut-off cell shows it again when visited next.
    CTestList list(30);
    list.names[2] = longText;
    list.OnMouseMove(ListPoint{30, 70}, 0);
    EXPECT_TRUE(list.tipShown);
    list.OnMouseMove(ListPoint{31, 71}, 0);
    EXPECT_EQ(list.tipOffers.size(), 1u) << "the same cell is not offered twice";
    // x 100 is the second column, whose short number fits. It is offered as well, which makes the
    // three offers counted below.
    list.OnMouseMove(ListPoint{100, 70}, 0);
    EXPECT_FALSE(list.tipShown);
    EXPECT_EQ(list.m_TipItem, -1);
    list.OnMouseMove(ListPoint{30, 70}, 0);
    EXPECT_TRUE(list.tipShown);
    EXPECT_EQ(list.tipOffers.size(), 3u);
    list.OnMouseMove(ListPoint{30, 10}, 0);
    EXPECT_FALSE(list.tipShown) << "the header hides it";
}

// Lists the creation index at each position, left to right, so {1, 2, 0} means that the first
// column was moved to the end.
std::vector<int> CreationOrder(const CTestList& list)
{
    std::vector<int> order;
    for (int position = 0; position < list.GetColumnCount(); ++position)
        order.push_back(list.GetColumnIndex(position));
    return order;
}

// Columns of 60, 70 and 70: edges at 0, 60, 130 and 200, middles at 30,
// 95 and 165.
TEST(ListModelTest, HeaderDropPositionsAndTheMovesTheyMake)
{
    struct Row {
        const char* what;
        int drag;
        ListPoint point;
        int drop;
        int arrowsX;  // -1: no marker
        std::vector<int> order;
    };
    // A drop is a gap between columns, 0 before the first and 3 after the last, and the marker
    // stands on that edge. The gaps on both sides of the dragged column would leave the order as
    // it is, so they count as no drop. Dragging column 0 to gap 2 puts it behind the second and
    // not behind the third, because taking it out moves the others up by one.
    const Row rows[] = {
        {"the first to the right half of the third goes last", 0, {180, 10}, 3, 200, {1, 2, 0}},
        {"the third to the left half of the first goes first", 2, {10, 10}, 0, 0, {2, 0, 1}},
        {"the first to the right half of the second", 0, {100, 10}, 2, 130, {1, 0, 2}},
        {"the third to the left half of the second", 2, {80, 10}, 1, 60, {0, 2, 1}},
        {"the second onto the divider zone right of the third", 1, {203, 10}, 3, 200, {0, 2, 1}},
        {"onto its own left half", 0, {20, 10}, -1, -1, {0, 1, 2}},
        {"onto its own right half", 1, {110, 10}, -1, -1, {0, 1, 2}},
        {"onto the right half of its left neighbour", 1, {40, 10}, -1, -1, {0, 1, 2}},
        {"onto the left half of its right neighbour", 1, {140, 10}, -1, -1, {0, 1, 2}},
        {"right of every column", 0, {260, 10}, -1, -1, {0, 1, 2}},
        {"below the header", 0, {180, 40}, -1, -1, {0, 1, 2}},
    };
    for (const Row& row : rows) {
        CTestList list(3);
        list.m_HeaderFormat = 0xC0DE;
        list.m_DragColumn = row.drag;
        // A marker left over from before, at a place no case expects, shows that a position
        // without a drop takes it away.
        list.arrows = ListPoint{-99, -99};
        EXPECT_EQ(list.OnHeaderDragOver(row.point), row.drop != -1) << row.what;
        EXPECT_EQ(list.m_DropColumn, row.drop) << row.what;
        if (row.arrowsX == -1) {
            EXPECT_FALSE(list.arrows.has_value()) << row.what;
        } else {
            ASSERT_TRUE(list.arrows.has_value()) << row.what;
            EXPECT_EQ(list.arrows->x, row.arrowsX) << row.what;
            EXPECT_EQ(list.arrows->y, 10) << row.what;
        }
        // Tried first, while drag and drop columns are still set: a foreign format has to be
        // refused without moving anything.
        EXPECT_FALSE(list.OnHeaderDrop(0xC0DF)) << row.what << ": another format";
        EXPECT_EQ(CreationOrder(list), (std::vector<int>{0, 1, 2})) << row.what;
        // Data in the list's own format is accepted even if no drop position was found; the order
        // then stays as it is.
        EXPECT_TRUE(list.OnHeaderDrop(0xC0DE)) << row.what;
        EXPECT_EQ(CreationOrder(list), row.order) << row.what;
        // A column keeps its record where it lands.
        for (int position = 0; position < 3; ++position) {
            const int index = list.GetColumnIndex(position);
            EXPECT_EQ(list.GetColumnWidth(position), index == 0 ? 60 : 70) << row.what;
            EXPECT_EQ(list.m_Columns[static_cast<std::size_t>(position)].m_Caption,
                      index == 0 ? L"Index" : index == 1 ? L"Area" : L"Perimeter")
                << row.what;
        }
    }

    // A drop with nothing found or nothing dragged changes nothing.
    CTestList list(3);
    list.m_HeaderFormat = 0xC0DE;
    list.m_DragColumn = 0;
    // Each half is tried alone: a dragged column without a place to go, then a place without a
    // dragged column.
    list.m_DropColumn = -1;
    EXPECT_TRUE(list.OnHeaderDrop(0xC0DE));
    list.m_DragColumn = -1;
    list.m_DropColumn = 2;
    EXPECT_TRUE(list.OnHeaderDrop(0xC0DE));
    EXPECT_EQ(CreationOrder(list), (std::vector<int>{0, 1, 2}));
    // Without a header nothing is found.
    list.m_DragColumn = 0;
    list.m_ShowHeader = 0;
    EXPECT_FALSE(list.OnHeaderDragOver(ListPoint{180, 10}));

    // Moved first to last, the index column still sorts by its creation
    // index, and the selection and the rows stay.
    CTestList moved(3);
    moved.m_HeaderFormat = 0xC0DE;
    // The selection is of rows, so moving a column must leave it alone.
    moved.Select({1}, 1, 1);
    moved.m_DragColumn = 0;
    ASSERT_TRUE(moved.OnHeaderDragOver(ListPoint{180, 10}));
    ASSERT_TRUE(moved.OnHeaderDrop(0xC0DE));
    EXPECT_EQ(moved.Selected(), std::vector<int>{1});
    EXPECT_EQ(moved.GetItemText(1, moved.GetColumnIndex(2)), L"Row1") << "the cell text follows its column";
    // The drop was called here without the drag loop around it, so the dragged column is cleared
    // by hand before the click.
    moved.m_DragColumn = -1;
    // The columns now run 70, 70, 60, so x 160 falls on the moved one, from 140 to 200. Its
    // creation index 0 is what gets sorted.
    moved.OnLButtonDown(ListPoint{160, 10}, kMouseLeft);
    moved.OnLButtonUp(ListPoint{160, 10}, 0);
    EXPECT_EQ(moved.sortedBy, std::vector<int>{0});
    EXPECT_EQ(moved.m_SortColumn, 0);
}

// The drag loop runs inside the hook: during it there is no marquee and no
// press outside the drag; however the loop ends, nothing of the drag is
// left: no pressed or dragged column, no marker, no timer, no sort.
TEST(ListModelTest, AHeaderDragEndsTheMarqueeAndLeavesNothingBehind)
{
    struct Row {
        const char* what;
        int ending;  // 0 dropped, 1 capture lost, 2 cancel mode
        std::vector<int> order;
    };
    for (const Row& row : {Row{"dropped", 0, {1, 2, 0}}, Row{"capture lost", 1, {0, 1, 2}},
                           Row{"cancel mode", 2, {0, 1, 2}}}) {
        CTestList list(10);
        list.client = ListSize{300, 300};
        list.m_HeaderFormat = 0xC0DE;
        list.UpdateScrollBars(kBothBars, -1, true);
        // A marquee left running when the press came (a release missed).
        list.m_MarqueeActive = 1;
        list.ListSetTimer(kTimerMarquee, 20);
        list.OnLButtonDown(ListPoint{20, 10}, kMouseLeft);
        // Called by the recording layer in place of the drag loop, in the middle of OnMouseMove
        // below. The checks in it therefore see the state during the drag, those after OnMouseMove
        // the state at its end.
        list.duringDrag = [&list, &row]() {
            EXPECT_FALSE(list.m_MarqueeActive) << row.what;
            EXPECT_FALSE(list.TimerRuns(kTimerMarquee)) << row.what;
            EXPECT_EQ(list.m_DragColumn, 0) << row.what;
            // A valid drop position is found in all three cases, so the unchanged order of the two
            // aborted ones is due to the abort.
            EXPECT_TRUE(list.OnHeaderDragOver(ListPoint{180, 10})) << row.what;
            EXPECT_TRUE(list.arrows.has_value()) << row.what;
            if (row.ending == 0) {
                list.OnHeaderDrop(0xC0DE);
                return;
            }
            if (row.ending == 1)
                list.OnCaptureChanged();
            else
                list.OnCancelMode();
            // An abort has to clear marker and pressed column at once, inside the loop, and not
            // only when the loop returns.
            EXPECT_FALSE(list.arrows.has_value()) << row.what;
            EXPECT_EQ(list.m_PressedColumn, -1) << row.what;
        };
        list.OnMouseMove(ListPoint{30, 12}, kMouseLeft);
        EXPECT_EQ(list.headerDrags, 1) << row.what;
        EXPECT_EQ(list.m_PressedColumn, -1) << row.what;
        EXPECT_EQ(list.m_DragColumn, -1) << row.what;
        EXPECT_FALSE(list.arrows.has_value()) << row.what;
        EXPECT_FALSE(list.m_ButtonDown) << row.what;
        EXPECT_FALSE(list.m_MarqueeActive) << row.what;
        // Neither the old marquee's timer nor one set during the drag may be left.
        EXPECT_TRUE(list.timers.empty()) << row.what;
        EXPECT_EQ(CreationOrder(list), row.order) << row.what;
        // The release arrives where the column was dropped, over a header item, and still must not
        // sort by it.
        list.OnLButtonUp(ListPoint{180, 10}, 0);
        EXPECT_TRUE(list.sortedBy.empty()) << row.what << ": a drag is no click";
    }

    // Leaving the list takes the marker away.
    CTestList list(3);
    list.m_DragColumn = 0;
    ASSERT_TRUE(list.OnHeaderDragOver(ListPoint{180, 10}));
    list.OnHeaderDragLeave();
    EXPECT_FALSE(list.arrows.has_value());
    EXPECT_EQ(list.m_DropColumn, -1);
}

TEST(ListModelTest, ColumnsAndTheirGetters)
{
    CTestList list(3);
    list.imageWidth = 16;
    list.AddColumn(L"", 200, 4);
    const ListColumn& icon = list.m_Columns.back();
    // 16 + 5 = 21; the 200 passed in is ignored, as the column takes its width from the image. The
    // next column has none and keeps its 50.
    EXPECT_EQ(icon.m_Width, 21) << "icon width + 5, whatever was passed";
    EXPECT_EQ(icon.m_Flags, static_cast<std::uint32_t>(kColumnCentred));
    EXPECT_EQ(icon.m_Index, 3);
    list.AddColumn(L"", 50);
    EXPECT_EQ(list.m_Columns.back().m_Width, 50) << "no image: the width stays";
    EXPECT_EQ(list.m_TotalWidth, 60 + 70 + 70 + 21 + 50);

    // Out of range the getters answer 0 and not -1, so a caller cannot tell a missing column from
    // the first one by its index alone.
    EXPECT_EQ(list.GetColumnIndex(9), 0);
    EXPECT_EQ(list.GetColumnWidth(-1), 0);
    EXPECT_EQ(list.GetColumnFlags(3), static_cast<std::uint32_t>(kColumnCentred));
    EXPECT_EQ(list.GetColumnFlags(42), 0u);
    std::vector<std::wstring> texts{L"x"};
    // Not a combo column: the answer is false, and the text put in beforehand is gone.
    EXPECT_FALSE(list.GetColumnComboTexts(1, texts));
    EXPECT_TRUE(texts.empty());
    ListRect rect;
    EXPECT_FALSE(list.GetHeaderCellRect(5, rect));
    ASSERT_TRUE(list.GetHeaderCellRect(2, rect));
    EXPECT_EQ(rect, (ListRect{130, 0, 200, 20}));
    ASSERT_TRUE(list.GetItemRect(1, 1, rect));
    EXPECT_EQ(rect, (ListRect{60, 40, 130, 60}));
    ASSERT_TRUE(list.GetItemRect(2, -1, rect));
    // Position -1 means the whole row. Its right edge is 270, one less than the total of 271,
    // while a single cell runs up to the start of the next.
    EXPECT_EQ(rect, (ListRect{0, 60, 270, 80}));
    EXPECT_FALSE(list.GetItemRect(3, -1, rect));

    struct Flags {
        std::uint32_t in;
        std::uint32_t out;
    };
    // Flags that exclude each other are reduced to one: of 4, 2 and 1 the largest stays, and 0x400
    // and 0x200 both win over 0x800. Others hold only in company: 0x80 is kept next to 0x20, which
    // drops 0x10, but without 0x20 it goes and 0x10 stays.
    for (const Flags& f : {Flags{4 | 2 | 1, 4}, Flags{2 | 1, 2}, Flags{0x400 | 0x800, 0x400}, Flags{0x80 | 0x100 | 0x10, 0x10},
                           Flags{0x20 | 0x80 | 0x10, 0x20 | 0x80}, Flags{0x200 | 0x800 | 0x1000, 0x200}})
        EXPECT_EQ(CTestList::NormaliseColumnFlags(f.in), f.out) << std::hex << f.in;
}

TEST(ListModelTest, PaintingGeometry)
{
    // The first column's text begins 8 pixels in, the others' 7, and all end 4 before the right
    // edge: 59 - 4 = 55 and 129 - 4 = 125.
    EXPECT_EQ(CTestList::CellTextRect(ListRect{0, 20, 59, 40}, true), (ListRect{8, 20, 55, 40}));
    EXPECT_EQ(CTestList::CellTextRect(ListRect{60, 20, 129, 40}, false), (ListRect{67, 20, 125, 40}));

    CTestList list(10);
    list.m_SortColumn = 1;
    // A header text ends 5 pixels before the edge, as 60 - 5 = 55 shows. The sort mark takes 15
    // more, so the sorted column's text ends at 130 - 20 = 110.
    EXPECT_EQ(list.HeaderContentRect(ListRect{60, 0, 130, 20}, list.m_Columns[1], false), (ListRect{67, 1, 110, 20}));
    EXPECT_EQ(list.HeaderContentRect(ListRect{0, 0, 60, 20}, list.m_Columns[0], true), (ListRect{8, 1, 55, 20}));
    list.m_Columns[1].m_Width = 15;
    EXPECT_FALSE(list.ShowsSortMark(list.m_Columns[1])) << "too narrow for the mark";
    // Wide enough again, so that the fixed flag alone is the reason for the missing mark.
    list.m_Columns[1].m_Width = 70;
    list.m_Columns[1].m_Fixed = 1;
    EXPECT_FALSE(list.ShowsSortMark(list.m_Columns[1]));

    // The marquee is pinned to the row area at the ends of the ranges.
    list.client = ListSize{300, 300};
    list.UpdateScrollBars(kBothBars, -1, true);
    // Reaches past the client on every side; its top has to stop at 20, below the header, and not
    // at 0.
    list.m_MarqueeRect = ListRect{-20, -10, 400, 500};
    EXPECT_EQ(list.MarqueeClientRect(), (ListRect{0, 20, 300, 300}));
}

}
