// The rows of the two result lists without their windows: texts in the
// user's units, sorting, removal and renumbering, totals.
#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "controls/CListAreaDataT.h"
#include "controls/CListReportDataT.h"
#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "tests/controls/RecordingListLayer.h"
#include "tests/core/SettingsTestSupport.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

using CTestAreaList = CListAreaDataT<CRecordingListLayer>;
using CTestReportList = CListReportDataT<CRecordingListLayer>;

// An application object with English texts and settings the test sets.
class ResultListsTest : public ::testing::Test
{
protected:
    // m_area is a member, so it is constructed before this runs, while the application object and
    // the settings of the test exist only from here on. OnCreate therefore comes last, after both
    // of them and after the row and header heights.
    void SetUp() override
    {
        m_app = std::make_unique<CAppState>();
        g_settings = std::make_unique<CSettingsData>();
        // The counter is global and AddRows advances it. Starting again from 1 lets each test name
        // its rows by number, whatever ran before it.
        g_nextIndex = 1;
        m_area.m_RowHeight = 20;
        m_area.m_HeaderHeight = 20;
        ASSERT_TRUE(m_area.OnCreate());
    }
    // Runs before the fixture's members are destroyed, so m_area and the loops outlive the
    // application object. g_settings keeps its object until the next SetUp replaces it.
    void TearDown() override
    {
        m_app.reset();
        g_appState = nullptr;
    }

    // A region with the measures given: its caches hold them.
    CKrvClosedLoop* Region(double area, double perimeter)
    {
        // The circle only gives the loop an element to refer to. The measures the tests compare
        // come from the two values stored below, not from a radius of 1.
        m_elements.push_back(MakeCircle(0.0, 0.0, 1.0));
        m_loops.emplace_back(m_elements.back().get());
        CKrvClosedLoop& loop = m_loops.back();
        loop.m_NetArea = area;
        loop.m_PerimeterCache = perimeter;
        // Set to 1 so that the removal test can tell a cleared mark, 0, from one left alone.
        loop.m_Mark = 1;
        return &loop;
    }

    // Each row takes the next number, and its perimeter is twice its area: {5.0, 2.0} gives row 1
    // with 5 and 10, then row 2 with 2 and 4. Equal areas thus have equal perimeters too, and both
    // columns sort alike.
    void AddRows(const std::vector<double>& areas)
    {
        for (double area : areas)
            m_area.AddRow(AreaRow{g_nextIndex++, Region(area, area * 2.0)});
    }

    // A number stays with its row when the rows move, so this list shows the order after a sort
    // and which rows are left after a removal.
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const AreaRow& row : m_area.Rows())
            numbers.push_back(row.m_Number);
        return numbers;
    }

    ScratchSettingsRoot m_root;
    std::unique_ptr<CAppState> m_app;
    // The loops hold raw pointers to these elements. The vector may reallocate, but that moves the
    // unique_ptrs and not the elements. Being declared before m_loops, it is destroyed after it.
    std::vector<std::unique_ptr<CKrvElement>> m_elements;
    // A std::list, because Region returns the address of an entry and the rows keep it: adding
    // more loops must not move the earlier ones. The fixture owns the loops, so a test can still
    // read one after its row is removed.
    std::list<CKrvClosedLoop> m_loops;
    CTestAreaList m_area;
};

TEST_F(ResultListsTest, ColumnsAndCellTextsFollowTheSettings)
{
    struct Row {
        const char* what;
        double scale;
        int decimals;
        // With 1 the trailing zeros are dropped, as in 2.5; with 0 they are kept up to the number
        // of decimals, as in 2.500.
        int suppress;
        std::wstring prefix;
        // When empty, the caption is the bare word, without parentheses.
        std::wstring areaUnit;
        std::wstring areaCaption;
        std::wstring index;
        std::wstring area;
        std::wstring perimeter;
    };
    // Row 7: a net area of 2 500 000 and a perimeter of 6000 drawing units.
    const Row rows[] = {
        {"defaults", 1.0, 3, 1, L"Area_", L"", L"Area", L"Area_7", L"2500000", L"6000"},
        {"scale 1000", 1000.0, 3, 0, L"Area_", L"m\u00B2", L"Area (m\u00B2)", L"Area_7", L"2.500", L"6.000"},
        {"scale 1000 without zeros", 1000.0, 3, 1, L"", L"ha", L"Area (ha)", L"7", L"2.5", L"6"},
    };
    for (const Row& row : rows) {
        g_settings->m_ScaleFactor = row.scale;
        g_settings->m_DecimalPlaces = row.decimals;
        g_settings->m_SuppressZeros = row.suppress;
        g_settings->m_IndexPrefix = row.prefix;
        g_settings->m_AreaUnit = row.areaUnit;
        // A new list for each case, made once the settings are in place, since the caption checked
        // below carries the unit.
        CTestAreaList list;
        list.m_RowHeight = 20;
        ASSERT_TRUE(list.OnCreate());
        ASSERT_EQ(list.GetColumnCount(), 3);
        EXPECT_EQ(list.m_Columns[0].m_Caption, L"Index") << row.what;
        EXPECT_EQ(list.m_Columns[1].m_Caption, row.areaCaption) << row.what;
        EXPECT_EQ(list.m_Columns[2].m_Caption, L"Perimeter") << row.what;
        EXPECT_EQ(list.m_Columns[1].m_Image, 10);
        EXPECT_EQ(list.m_Columns[2].m_Width, 70);
        EXPECT_TRUE(list.m_CellFocusMode) << "the upper list moves between cells";
        // Lengths are divided by the scale and areas by its square: at scale 1000, 6000 becomes 6
        // and 2 500 000 becomes 2.5.
        list.AddRow(AreaRow{7, Region(2500000.0, 6000.0)});
        EXPECT_EQ(list.GetItemText(0, 0), row.index) << row.what;
        EXPECT_EQ(list.GetItemText(0, 1), row.area) << row.what;
        EXPECT_EQ(list.GetItemText(0, 2), row.perimeter) << row.what;
        // The columns are 0 to 2, so 3 is the first index past the end; it gives an empty text, as
        // a row out of range does.
        EXPECT_EQ(list.GetItemText(0, 3), L"");
        EXPECT_EQ(list.GetItemText(1, 0), L"") << "no such row";
        EXPECT_EQ(list.GetItemText(-1, 1), L"");
    }

    CTestReportList report;
    report.m_RowHeight = 20;
    ASSERT_TRUE(report.OnCreate());
    EXPECT_EQ(report.m_Columns[0].m_Caption, L"");
    EXPECT_FALSE(report.m_CellFocusMode) << "the lower list keeps row focus";
    report.AddSummaryRows();
    EXPECT_EQ(report.GetItemText(0, 0), L"Total:");
    EXPECT_EQ(report.GetItemText(1, 0), L"Selected:");
    // The settings of the last case still apply here, with zeros suppressed, so an untouched value
    // reads as a plain 0.
    EXPECT_EQ(report.GetItemText(1, 1), L"0");
}

TEST_F(ResultListsTest, HeaderClicksSortByAreaThenReverseWithTiesKeptInOrder)
{
    AddRows({5.0, 2.0, 9.0, 2.0, 1.0});
    // This x falls in the header of column 1, the area. A click is a press and a release at the
    // same point, with y 5 inside the header's 20 pixels.
    const int areaHeaderX = 60 + 35;
    m_area.OnLButtonDown(ListPoint{areaHeaderX, 5}, kMouseLeft);
    m_area.OnLButtonUp(ListPoint{areaHeaderX, 5}, 0);
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 2, 4, 1, 3})) << "ascending; the equal areas 2 and 4 keep their order";
    m_area.OnLButtonDown(ListPoint{areaHeaderX, 5}, kMouseLeft);
    m_area.OnLButtonUp(ListPoint{areaHeaderX, 5}, 0);
    // The second click turns the whole order round. A stable descending sort would have kept 2
    // before 4 and given 3, 1, 2, 4, 5.
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 1, 4, 2, 5})) << "reversed: largest first, the tie swapped";
    EXPECT_EQ(m_area.m_SortColumn, 1);
    EXPECT_FALSE(m_area.m_SortAscending);

    // The result window's own sort leaves the header's state alone.
    m_area.SortRows(0, false);
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 4, 3, 2, 1}));
    m_area.SortRows(2, true);
    // The sort starts from 5, 4, 3, 2, 1, where 4 stands before 2. Both have a perimeter of 4, so
    // a stable sort leaves them that way round, unlike the first click on the area.
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 4, 2, 1, 3})) << "the tie as the rows stood";
    m_area.SortRows(7, true);
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 4, 2, 1, 3})) << "an unknown column orders nothing";
    EXPECT_EQ(m_area.m_SortColumn, 1);
    EXPECT_FALSE(m_area.m_SortAscending);

    CTestReportList report;
    report.m_RowHeight = 20;
    report.m_HeaderHeight = 20;
    ASSERT_TRUE(report.OnCreate());
    report.AddSummaryRows();
    // Puts the second summary row on top, so the first click has something to put right.
    report.ReverseRows();
    report.OnLButtonDown(ListPoint{30, 5}, kMouseLeft);
    report.OnLButtonUp(ListPoint{30, 5}, 0);
    // The order tells the two possible keys apart: sorted by text, "Selected:" would come before
    // "Total:".
    EXPECT_EQ(report.GetItemText(0, 0), L"Total:") << "by row id";
    report.OnLButtonDown(ListPoint{30, 5}, kMouseLeft);
    report.OnLButtonUp(ListPoint{30, 5}, 0);
    EXPECT_EQ(report.GetItemText(0, 0), L"Selected:");
}

TEST_F(ResultListsTest, RemovingTheSelectedRowsClearsTheirMarksAndReportsTheirIds)
{
    AddRows({1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    // Taken before any removal, while index and row still agree: serials[i] belongs to the row
    // numbered i + 1.
    std::vector<int> serials;
    for (const AreaRow& row : m_area.Rows())
        serials.push_back(row.m_Loop->m_Serial);
    // Row 4 is selected first and rows 1 and 2 are toggled in after it, so ascending results
    // cannot come from the order of selection.
    m_area.SelectItem(4, 0, 0);
    m_area.SelectItem(1, 0, kSelectToggle);
    m_area.SelectItem(2, 0, kSelectToggle);
    std::vector<CKrvClosedLoop*> loops;
    m_area.GetSelectedLoops(loops);
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_EQ(loops[0]->m_Serial, serials[1]) << "ascending row order";

    std::vector<int> ids;
    m_area.RemoveSelectedRows(ids);
    EXPECT_EQ(ids, (std::vector<int>{serials[1], serials[2], serials[4]}));
    EXPECT_TRUE(m_area.m_Selection.empty());
    EXPECT_EQ(m_area.m_AnchorItem, -1);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 4, 6}));
    for (CKrvClosedLoop* loop : loops)
        EXPECT_EQ(loop->m_Mark, 0);
    EXPECT_EQ(m_area.Rows()[0].m_Loop->m_Mark, 1) << "rows that stay keep their mark";

    // Loops given by the caller, in its order; one no longer listed is skipped.
    std::vector<CKrvClosedLoop*> given{m_area.Rows()[2].m_Loop, loops[0], m_area.Rows()[0].m_Loop};
    m_area.RemoveRowsOfLoops(given, ids);
    // ids held three serials from the call before and now holds two, so each call replaces the
    // contents instead of appending. Rows 6 and 1 go, in the caller's order.
    EXPECT_EQ(ids, (std::vector<int>{serials[5], serials[0]}));
    EXPECT_EQ(Numbers(), (std::vector<int>{4}));

    // A region shown in two rows goes one row per mention, the first first.
    CKrvClosedLoop* twice = Region(9.0, 1.0);
    m_area.AddRow(AreaRow{50, twice});
    m_area.AddRow(AreaRow{51, twice});
    m_area.RemoveRowsOfLoops({twice}, ids);
    EXPECT_EQ(ids, std::vector<int>{twice->m_Serial});
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 51}));
    // Only row 51 still shows the region, so the second mention finds nothing and adds no id.
    m_area.RemoveRowsOfLoops({twice, twice}, ids);
    EXPECT_EQ(ids, std::vector<int>{twice->m_Serial});
    EXPECT_EQ(Numbers(), (std::vector<int>{4}));
}

TEST_F(ResultListsTest, RenumberingAndRowAccess)
{
    AddRows({1.0, 2.0, 3.0});
    // Leaves just the notices of the renumbering for the comparison below.
    m_area.notified.clear();
    g_nextIndex = 40;
    for (int row = 0; row < m_area.GetItemCount(); ++row) {
        // RenumberRow gives the row the current g_nextIndex without advancing it, so the caller
        // does that. Were both to advance it, the numbers would run 40, 42, 44.
        EXPECT_EQ(m_area.RenumberRow(row), 100);
        ++g_nextIndex;
    }
    EXPECT_EQ(Numbers(), (std::vector<int>{40, 41, 42}));
    // Row 3 is one past the end: the call returns -1 and, as the next check shows, sends no
    // notice.
    EXPECT_EQ(m_area.RenumberRow(3), -1);
    EXPECT_EQ(m_area.notified, (std::vector<RecordedNotify>{
                                   {0, 0, NotifyItemChanged}, {1, 0, NotifyItemChanged}, {2, 0, NotifyItemChanged}}));
    AreaRow row;
    EXPECT_TRUE(m_area.GetRow(1, row));
    EXPECT_EQ(row.m_Number, 41);
    EXPECT_FALSE(m_area.GetRow(3, row));
    EXPECT_EQ(m_area.DeleteRow(0), 1);
    EXPECT_EQ(Numbers(), (std::vector<int>{41, 42}));
}

// A pick of a listed region finds its row by the region's serial: the
// first row showing it, after every way the rows change, and -1 for a region
// not listed.
TEST_F(ResultListsTest, TheRowOfARegionIsFoundAfterEveryChangeOfTheRows)
{
    const auto expectFound = [this](const char* after) {
        const std::deque<AreaRow>& rows = m_area.Rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            std::size_t first = 0;
            // Needs no bound: the scan stops at the row itself at the latest, since its serial
            // equals its own.
            while (rows[first].m_Loop->m_Serial != rows[row].m_Loop->m_Serial)
                ++first;
            EXPECT_EQ(m_area.FindRowOfSerial(rows[row].m_Loop->m_Serial), static_cast<int>(first))
                << after << ", row " << row;
        }
    };
    AddRows({3.0, 1.0, 2.0});
    expectFound("added");
    // This loop exists but never gets a row, so its serial must not be found.
    const int unlisted = Region(7.0, 1.0)->m_Serial;
    EXPECT_EQ(m_area.FindRowOfSerial(unlisted), -1);
    AddRows({5.0});
    expectFound("one more added after a lookup");
    m_area.SortByColumn(1);
    expectFound("sorted");
    m_area.ReverseRows();
    expectFound("reversed");
    m_area.SortRows(1, false);
    expectFound("sorted descending");
    // The areas now stand as 5, 3, 2, 1, so this is the region with area 2. Its second row is
    // added at the end, as row 4.
    CKrvClosedLoop* twice = m_area.Rows()[2].m_Loop;
    m_area.AddRow(AreaRow{9, twice});
    expectFound("a region in a second row");
    EXPECT_EQ(m_area.FindRowOfSerial(twice->m_Serial), 2);
    m_area.SelectItem(0, 0, 0);
    std::vector<int> ids;
    m_area.RemoveSelectedRows(ids);
    expectFound("the top row removed");
    m_area.RemoveRowsOfLoops({twice}, ids);
    expectFound("the first of the two rows removed");
    // Removing the top row moved the region's rows from 2 and 4 to 1 and 3. With the first of them
    // gone, the other is row 2 of three, the last.
    EXPECT_EQ(m_area.FindRowOfSerial(twice->m_Serial), m_area.GetItemCount() - 1);
    m_area.DeleteRow(0);
    expectFound("a row deleted");
    EXPECT_EQ(m_area.FindRowOfSerial(unlisted), -1);
}

TEST_F(ResultListsTest, TotalsReachTheLowerListThroughSetRowValues)
{
    AddRows({1.5, 2.25, 4.0});
    EXPECT_DOUBLE_EQ(m_area.GetTotalArea(), 7.75);
    EXPECT_DOUBLE_EQ(m_area.GetTotalPerimeter(), 15.5);

    CTestReportList report;
    report.m_RowHeight = 20;
    ASSERT_TRUE(report.OnCreate());
    report.AddSummaryRows();
    report.notified.clear();
    EXPECT_EQ(report.SetRowValues(0, m_area.GetTotalArea(), m_area.GetTotalPerimeter()), 100);
    EXPECT_EQ(report.GetItemText(0, 1), L"7.75");
    EXPECT_EQ(report.GetItemText(0, 2), L"15.5");
    // One notice for each value column, 1 and 2, and none for the label in column 0.
    EXPECT_EQ(report.notified,
              (std::vector<RecordedNotify>{{0, 1, NotifyItemChanged}, {0, 2, NotifyItemChanged}}));
    report.notified.clear();
    // The return value is 100 for an unknown id as well, so it does not tell whether a row was
    // found; the missing notices do.
    EXPECT_EQ(report.SetRowValues(5, 1.0, 1.0), 100);
    EXPECT_TRUE(report.notified.empty()) << "an unknown id changes nothing";
    ReportRow row;
    ASSERT_TRUE(report.GetRow(1, row));
    EXPECT_EQ(row.m_Area, 0.0);
    EXPECT_EQ(report.GetItemText(0, 1), L"7.75");
}

}
