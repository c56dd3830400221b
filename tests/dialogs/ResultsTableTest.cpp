// The results table without the window: its rows, its cell styles and
// heights by the height mode, and its column widths and row heights by the
// texts they hold.
#include "dialogs/ResultsTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbExtents.h"
#include "host/database/AcDbMText.h"
#include "host/database/AcDbTableStyle.h"

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The extents of the text as the host measures a multi-line text.
AcDbExtents Measured(const wchar_t* text, double height)
{
    AcDbMText mtext;
    mtext.setTextHeight(height);
    mtext.setContents(text);
    AcDbExtents extents;
    mtext.getGeomExtents(extents);
    return extents;
}

class ResultsTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_App = std::make_unique<CAppState>();
        g_settings = std::make_unique<CSettingsData>();
        m_Database = std::make_unique<AcDbDatabase>(true);
        // A style whose rows differ, so that the mode's effect shows.
        AcDbTableStyle* style = nullptr;
        ASSERT_EQ(acdbOpenObject(style, m_Database->tablestyle(), AcDb::kForWrite), Acad::eOk);
        style->setTextHeight(6.0, L"_TITLE");
        style->setTextHeight(4.0, L"_HEADER");
        style->setTextHeight(2.0, L"_DATA");
        style->close();
        m_Rows = {{L"Area_1", L"12.5", L"14.2"}, {L"Area_10", L"1234.567", L"150"}, {L"Area_2", L"3", L"7"},
                  {L"TOTAL:", L"1250.067", L"171.2"}};
        FindLongestTexts(m_Rows, m_Longest);
    }
    void TearDown() override
    {
        m_Database.reset();
        m_App.reset();
        g_appState = nullptr;
    }

    std::unique_ptr<CAppState> m_App;
    std::unique_ptr<AcDbDatabase> m_Database;
    ExportRows m_Rows;
    LongestTexts m_Longest{};
};

TEST_F(ResultsTableTest, ATitleRowOneRowPerRegionAndTheTotalsLast)
{
    const std::unique_ptr<AcDbTable> table = BuildResultsTable(m_Rows, m_Longest, m_Database.get(), m_Database->clayer());
    ASSERT_EQ(table->numRows(), 5);
    ASSERT_EQ(table->numColumns(), 3);
    EXPECT_EQ(table->tableStyle(), m_Database->tablestyle());
    EXPECT_EQ(table->layerId(), m_Database->clayer());
    EXPECT_EQ(Narrow(table->textString(0, 0)), "TABLE");
    for (std::size_t i = 0; i < m_Rows.size(); ++i)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(Narrow(table->textString(static_cast<int>(i) + 1, column)), Narrow(m_Rows[i].Text(column)));
}

// Mode 10 keeps the style: each row its own cell style and height, and the
// columns sized by the data row's height (row 2).
TEST_F(ResultsTableTest, HeightMode10KeepsTheStylesRowsAndSizesColumnsByTheDataRow)
{
    const std::unique_ptr<AcDbTable> table = BuildResultsTable(m_Rows, m_Longest, m_Database.get(), m_Database->clayer());
    EXPECT_EQ(table->textHeight(0, 0), 6.0);
    EXPECT_EQ(table->textHeight(1, 0), 4.0);
    EXPECT_EQ(table->textHeight(2, 0), 2.0);
    const wchar_t* longest[] = {L"Area_10", L"1234.567", L"171.2"};
    for (int column = 0; column < 3; ++column) {
        const AcDbExtents extents = Measured(longest[column], 2.0);
        EXPECT_NEAR(table->columnWidth(column), 1.7 * (extents.maxPoint().x - extents.minPoint().x), 1e-9)
            << Narrow(longest[column]);
    }
}

// Mode 11: every row the data row's cell style, the settings' height and
// centred cells; every row 1.7 times as high as the longest index text.
TEST_F(ResultsTableTest, HeightMode11GivesEveryRowTheDataLookAndTheSettingsHeight)
{
    g_settings->m_TableHeightMode = 11;
    g_settings->m_TableHeight = 3.0;
    const std::unique_ptr<AcDbTable> table = BuildResultsTable(m_Rows, m_Longest, m_Database.get(), m_Database->clayer());
    const AcDbExtents index = Measured(L"Area_10", 3.0);
    for (int row = 0; row < table->numRows(); ++row) {
        EXPECT_EQ(Narrow(table->cellStyle(row, 0)), "_DATA") << row;
        EXPECT_EQ(table->textHeight(row, 0), 3.0) << row;
        EXPECT_EQ(table->alignment(row, 0), AcDb::kMiddleCenterCell) << row;
        EXPECT_NEAR(table->rowHeight(row), 1.7 * (index.maxPoint().y - index.minPoint().y), 1e-9) << row;
    }
    EXPECT_NEAR(table->columnWidth(0), 1.7 * (index.maxPoint().x - index.minPoint().x), 1e-9);
}

// With one region the table has three rows and row 2 (the totals) is the
// data row; with no region at all (only the totals) it is row 1.
TEST_F(ResultsTableTest, TheDataRowOfSmallTables)
{
    g_settings->m_TableHeightMode = 10;
    ExportRows one{m_Rows.front(), m_Rows.back()};
    LongestTexts longest{};
    FindLongestTexts(one, longest);
    const std::unique_ptr<AcDbTable> table = BuildResultsTable(one, longest, m_Database.get(), m_Database->clayer());
    ASSERT_EQ(table->numRows(), 3);
    const AcDbExtents data = Measured(L"Area_1", 2.0);
    EXPECT_NEAR(table->columnWidth(0), 1.7 * (data.maxPoint().x - data.minPoint().x), 1e-9);

    ExportRows totals{m_Rows.back()};
    FindLongestTexts(totals, longest);
    const std::unique_ptr<AcDbTable> small = BuildResultsTable(totals, longest, m_Database.get(), m_Database->clayer());
    ASSERT_EQ(small->numRows(), 2);
    const AcDbExtents header = Measured(L"TOTAL:", 4.0);
    EXPECT_NEAR(small->columnWidth(0), 1.7 * (header.maxPoint().x - header.minPoint().x), 1e-9);
}

}
