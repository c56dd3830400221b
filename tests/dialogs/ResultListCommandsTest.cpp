// The result window's list commands on a list without a window, over real
// regions with their previews and the picking index: Add all to the list
// across the batches it adds its rows in, and the rows of a merge's results.
#include "dialogs/ResultListCommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "controls/CListAreaDataT.h"
#include "host/display/AcGiTransientManager.h"
#include "host/editor/SystemVariables.h"
#include "tests/controls/RecordingListLayer.h"
#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

using CTestAreaList = CListAreaDataT<CRecordingListLayer>;

class ResultListCommandsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        host::SystemVariables::instance().reset();
        acgiGetTransientManager()->clear();
        g_settings = std::make_unique<CSettingsData>();
        g_settings->m_InitialIndex = 7;
        g_nextIndex = 1;
        m_List.m_RowHeight = 20;
        m_List.m_HeaderHeight = 20;
        ASSERT_TRUE(m_List.OnCreate());
        m_Previews = std::make_unique<CAreaPreviews>(AcGePlane::kXYPlane, m_Viewports);
    }
    void TearDown() override
    {
        m_Previews.reset();
        acgiGetTransientManager()->clear();
        g_settings.reset();
        EngineTest::TearDown();
    }

    // A row of rooms side by side, 1 to 5 units wide by turns: many equal
    // areas, as a drawing of equal rooms has.
    void TraceRooms(int count)
    {
        double x = 0.0;
        for (int i = 0; i < count; ++i) {
            const double width = 1.0 + i % 5;
            AddRectangle(m_Elements, x, 0.0, x + width, 1.0);
            x += width;
        }
        TraceRegions(m_Elements, m_Closed, m_Traced);
        ASSERT_EQ(m_Traced.m_Regions.size(), static_cast<std::size_t>(count));
        m_Index.Build(m_Traced.m_Regions);
    }

    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const AreaRow& row : m_List.Rows())
            numbers.push_back(row.m_Number);
        return numbers;
    }

    static std::vector<int> Count(int from, int count)
    {
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i)
            numbers.push_back(from + i);
        return numbers;
    }

    ElementList m_Elements;
    ElementList m_Closed;
    CTracedRegions m_Traced;
    CRegionIndex m_Index;
    AcArray<int> m_Viewports;
    std::unique_ptr<CAreaPreviews> m_Previews;
    CTestAreaList m_List;
};

}

// 1,203 rooms, one listed already: the others come in batches of 500, each
// with one view refresh and one update of the scroll bars, and end sorted by
// area from the largest, numbered from the initial index, each with its
// preview and found by its serial.  A second Add all adds nothing.
TEST_F(ResultListCommandsTest, AddAllListsEveryRoomOnceInBatchesSortedAndNumbered)
{
    TraceRooms(1203);
    CKrvClosedLoop& listed = m_Traced.m_Regions.front();
    listed.m_Mark = 1;
    m_List.AddRow(AreaRow{NextRowNumber(m_List.GetItemCount()), &listed});
    m_List.SelectItem(0, 0, 0);
    const int setsBefore = m_List.scrollBarSets;
    int refreshes = 0;
    EXPECT_EQ(AddAllRows(m_List, m_Index, m_Previews.get(), [&refreshes] { ++refreshes; }), 1202);
    EXPECT_EQ(refreshes, 2) << "after rows 500 and 1000";
    EXPECT_LE(m_List.scrollBarSets - setsBefore, 2 * 3) << "both bars once per batch, not once per row";
    EXPECT_TRUE(m_List.m_Selection.empty());
    ASSERT_EQ(m_List.GetItemCount(), 1203);
    EXPECT_EQ(Numbers(), Count(7, 1203));
    const std::deque<AreaRow>& rows = m_List.Rows();
    for (std::size_t row = 1; row < rows.size(); ++row)
        ASSERT_GE(rows[row - 1].m_Loop->GetArea(), rows[row].m_Loop->GetArea()) << "row " << row;
    EXPECT_EQ(m_List.m_SortColumn, 1);
    EXPECT_EQ(m_List.m_SortAscending, 0);
    EXPECT_EQ(m_Previews->Size(), 1202u) << "the room listed before has its preview from its pick";
    for (std::size_t row = 0; row < rows.size(); ++row) {
        ASSERT_EQ(m_List.FindRowOfSerial(rows[row].m_Loop->m_Serial), static_cast<int>(row));
        ASSERT_EQ(rows[row].m_Loop->m_Mark, 1);
    }

    EXPECT_EQ(AddAllRows(m_List, m_Index, m_Previews.get(), [&refreshes] { ++refreshes; }), 0);
    EXPECT_EQ(m_List.GetItemCount(), 1203);
    EXPECT_EQ(Numbers(), Count(7, 1203));
}

// The rows of the merged rooms go with their previews and index entries,
// the new regions enter the index, and those not listed come as rows
// numbered on from the running number, or from the initial index when the
// merged rows were all the list had.
TEST_F(ResultListCommandsTest, AMergesResultsReplaceTheRowsOfTheMergedRooms)
{
    TraceRooms(6);
    for (const bool mergeAll : {false, true}) {
        SCOPED_TRACE(mergeAll ? "every row merged" : "two rows merged");
        m_List.ClearSelection();
        std::vector<int> serials;
        m_List.RemoveRowsOfLoops({}, serials);
        for (CKrvClosedLoop& room : m_Traced.m_Regions)
            room.m_Mark = 0;
        m_Index.Build(m_Traced.m_Regions);
        AddAllRows(m_List, m_Index, m_Previews.get(), [] {});
        std::vector<CKrvClosedLoop*> merged;
        for (const AreaRow& row : m_List.Rows())
            if (mergeAll || merged.size() < 2)
                merged.push_back(row.m_Loop);
        // Two regions as a merge's results: stand-ins traced apart.
        ElementList elements;
        ElementList closed;
        CTracedRegions made;
        AddRectangle(elements, 0, 5, 2, 6);
        AddRectangle(elements, 3, 5, 4, 6);
        TraceRegions(elements, closed, made);
        std::deque<LoopRef> results;
        for (LoopRef region = made.m_Regions.begin(); region != made.m_Regions.end(); ++region)
            results.push_back(region);
        g_nextIndex = 40;
        int refreshes = 0;
        const std::vector<int> rows = AddMergedRows(m_List, m_Index, m_Previews.get(), results, merged,
                                                    [&refreshes] { ++refreshes; });
        const int kept = mergeAll ? 0 : 4;
        ASSERT_EQ(m_List.GetItemCount(), kept + 2);
        EXPECT_EQ(rows, (std::vector<int>{kept, kept + 1}));
        const int first = mergeAll ? 7 : 40;
        EXPECT_EQ(m_List.Rows()[kept].m_Number, first);
        EXPECT_EQ(m_List.Rows()[kept + 1].m_Number, first + 1);
        for (CKrvClosedLoop* loop : merged) {
            EXPECT_FALSE(m_Index.Holds(*loop));
            EXPECT_EQ(m_Previews->Find(loop->m_Serial), nullptr);
            EXPECT_EQ(m_List.FindRowOfSerial(loop->m_Serial), -1);
            EXPECT_EQ(loop->m_Mark, 0);
        }
        for (const LoopRef& region : results) {
            EXPECT_TRUE(m_Index.Holds(*region));
            EXPECT_NE(m_Previews->Find(region->m_Serial), nullptr);
        }
        EXPECT_EQ(refreshes, 0);
        // The stand-ins go before their elements.
        m_List.RemoveRowsOfLoops({&*results[0], &*results[1]}, serials);
        for (const LoopRef& region : results) {
            m_Index.Remove(*region);
            m_Previews->Remove(region->m_Serial);
        }
    }
}
