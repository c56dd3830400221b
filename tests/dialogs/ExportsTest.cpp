// The exports of the result list without their windows: the rows with the
// totals, the tab-aligned text, the CSV lines and the file's bytes.
#include <gtest/gtest.h>

#include <list>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "controls/CListAreaDataT.h"
#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "dialogs/CsvText.h"
#include "dialogs/ExportRows.h"
#include "dialogs/ListText.h"
#include "dialogs/TextFileBytes.h"
#include "tests/controls/RecordingListLayer.h"
#include "tests/core/SettingsTestSupport.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

using CTestAreaList = CListAreaDataT<CRecordingListLayer>;

// A row of the list: its number and the region's measures in drawing units.
struct Row {
    int number;
    double area;
    double perimeter;
};

// A decimal comma and digit groups, as some users' locales have them.
class CommaPunct : public std::numpunct<wchar_t>
{
protected:
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    std::string do_grouping() const override { return "\3"; }
};

class CommaPunctNarrow : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// An application object with English texts and the settings the test sets.
class ExportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = std::make_unique<CAppState>();
        g_settings = std::make_unique<CSettingsData>();
        g_settings->m_IndexPrefix = L"Area_";
    }
    void TearDown() override
    {
        m_app.reset();
        g_appState = nullptr;
    }

    // A new list with these rows, in this order.
    CTestAreaList& List(const std::vector<Row>& rows)
    {
        m_lists.emplace_back();
        CTestAreaList& list = m_lists.back();
        list.m_RowHeight = 20;
        EXPECT_TRUE(list.OnCreate());
        for (const Row& row : rows) {
            m_elements.push_back(MakeCircle(0.0, 0.0, 1.0));
            m_loops.emplace_back(m_elements.back().get());
            CKrvClosedLoop& loop = m_loops.back();
            loop.m_NetArea = row.area;
            loop.m_PerimeterCache = row.perimeter;
            list.AddRow(AreaRow{row.number, &loop});
        }
        return list;
    }

    std::wstring ClipboardText(const std::vector<Row>& rows)
    {
        ExportRows exportRows;
        LongestTexts longest{};
        EXPECT_EQ(BuildExportRows(List(rows), exportRows, true, longest), 100);
        return ListText(exportRows, longest, L"\r\n");
    }

    std::wstring CsvLines(const std::vector<Row>& rows)
    {
        ExportRows exportRows;
        LongestTexts longest{};
        BuildExportRows(List(rows), exportRows, true, longest);
        return CsvText(exportRows, L"\n");
    }

    ScratchSettingsRoot m_root;
    std::unique_ptr<CAppState> m_app;
    std::vector<std::unique_ptr<CKrvElement>> m_elements;
    std::list<CKrvClosedLoop> m_loops;
    std::list<CTestAreaList> m_lists;
};

TEST_F(ExportsTest, TheListTextLinesUpItsColumnsForTabStopsEvery8)
{
    struct Case {
        const char* what;
        std::wstring prefix;
        double scale;
        std::vector<Row> rows;
        std::wstring text;
    };
    const Case cases[] = {
        // Area_10 and "TOTAL:" are shorter than 8: one tab after every
        // index.  1234.567 and the total area are 8 long: 12.5 gets two.
        {"Area_1 and Area_10", L"Area_", 1.0, {{1, 12.5, 14.2}, {10, 1234.567, 150.0}},
         L"Area_1\t12.5\t\t14.2\r\nArea_10\t1234.567\t150\r\nTOTAL:\t1247.067\t164.2"},
        {"an index of 8 characters: one more tab after the shorter ones", L"Area_", 1.0,
         {{1, 12.5, 14.2}, {100, 3.0, 7.0}},
         L"Area_1\t\t12.5\t14.2\r\nArea_100\t3\t7\r\nTOTAL:\t\t15.5\t21.2"},
        {"an index of 16 characters: two more", L"Staircase_12345_", 1.0, {{7, 1.0, 4.0}},
         L"Staircase_12345_7\t1\t4\r\nTOTAL:\t\t\t1\t4"},
        // Lengths in UTF-16 code units, as the list counts them: three
        // characters beyond the basic plane, "_" and "1" make 8.
        {"characters of two code units", L"\U0001F3E0\U0001F3E0\U0001F3E0_", 1.0, {{1, 12.5, 14.2}},
         L"\U0001F3E0\U0001F3E0\U0001F3E0_1\t12.5\t14.2\r\nTOTAL:\t\t12.5\t14.2"},
        // The totals in the units of the rows: the area by the scale
        // squared, the perimeter by the scale.
        {"scale 10", L"Area_", 10.0, {{1, 1250.0, 142.0}, {2, 300.0, 70.0}},
         L"Area_1\t12.5\t14.2\r\nArea_2\t3\t7\r\nTOTAL:\t15.5\t21.2"},
        {"an empty list gives the totals alone", L"Area_", 1.0, {}, L"TOTAL:\t0\t0"},
    };
    for (const Case& c : cases) {
        g_settings->m_IndexPrefix = c.prefix;
        g_settings->m_ScaleFactor = c.scale;
        EXPECT_EQ(ClipboardText(c.rows), c.text) << c.what;
    }
}

TEST_F(ExportsTest, TheLongestTextsAreTheFirstOfTheirLengthWithTheTotalsCounted)
{
    // Column 0: Area_2 and "TOTAL:" are as long as Area_1, which stays.
    // Column 1: 12.5, 99.25, then the longer total 111.75.  Column 2: 14.2
    // is longer than 150, the total 164.2 longer still.
    ExportRows rows;
    LongestTexts longest{};
    BuildExportRows(List({{1, 12.5, 14.2}, {2, 99.25, 150.0}}), rows, true, longest);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(longest[0], &rows[0]);
    EXPECT_EQ(longest[1], &rows[2]);
    EXPECT_EQ(longest[2], &rows[2]);

    BuildExportRows(List({{1, 12.5, 14.2}, {2, 99.25, 150.0}}), rows, false, longest);
    ASSERT_EQ(rows.size(), 2u) << "no totals row when not asked for";
    EXPECT_EQ(longest[0], &rows[0]);
    EXPECT_EQ(longest[1], &rows[1]);
    EXPECT_EQ(longest[2], &rows[0]);

    rows.clear();
    FindLongestTexts(rows, longest);
    EXPECT_EQ(longest[0], nullptr);
}

TEST_F(ExportsTest, CsvLinesAreTheRowsWithCommasAndAFieldThatNeedsItIsQuoted)
{
    struct Case {
        const char* what;
        std::wstring prefix;
        std::wstring lines;
    };
    const Case cases[] = {
        {"two rows: three lines, none ended after the last", L"Area_",
         L"Area_1,12.5,14.2\nArea_2,1234.567,150\nTOTAL:,1247.067,164.2"},
        {"a comma in the prefix", L"Room, ", L"\"Room, 1\",12.5,14.2\n\"Room, 2\",1234.567,150\nTOTAL:,1247.067,164.2"},
        {"a quote in the prefix", L"\"A\"", L"\"\"\"A\"\"1\",12.5,14.2\n\"\"\"A\"\"2\",1234.567,150\nTOTAL:,1247.067,164.2"},
        {"a line break in the prefix", L"A\n", L"\"A\n1\",12.5,14.2\n\"A\n2\",1234.567,150\nTOTAL:,1247.067,164.2"},
    };
    for (const Case& c : cases) {
        g_settings->m_IndexPrefix = c.prefix;
        EXPECT_EQ(CsvLines({{1, 12.5, 14.2}, {2, 1234.567, 150.0}}), c.lines) << c.what;
    }
}

TEST_F(ExportsTest, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    const std::locale previous =
        std::locale::global(std::locale(std::locale(std::locale::classic(), new CommaPunct), new CommaPunctNarrow));
    const std::wstring text = ClipboardText({{1, 12.5, 14.2}, {2, 1234.567, 1500.0}});
    const std::wstring csv = CsvLines({{1, 12.5, 14.2}});
    std::locale::global(previous);
    EXPECT_EQ(text, L"Area_1\t12.5\t\t14.2\r\nArea_2\t1234.567\t1500\r\nTOTAL:\t1247.067\t1514.2");
    EXPECT_EQ(csv, L"Area_1,12.5,14.2\nTOTAL:,12.5,14.2");
}

TEST(TextFileBytesTest, Utf8WithoutAMarkAndCrLfForEachLineFeed)
{
    EXPECT_EQ(TextFileBytes(L"Area_1,12.5\nTOTAL:,12.5"), "Area_1,12.5\r\nTOTAL:,12.5");
    EXPECT_EQ(TextFileBytes(L"\u041F\u043E\u043C_1\t3\n"), "\xD0\x9F\xD0\xBE\xD0\xBC_1\t3\r\n");
    EXPECT_EQ(TextFileBytes(L"\u00B2"), "\xC2\xB2");
    EXPECT_EQ(TextFileBytes(L""), "");
}

TEST(ListTextTest, TabsAfterATextFollowTheStopsOfTheLongest)
{
    struct Case {
        std::size_t length;
        std::size_t longest;
        std::size_t tabs;
    };
    const Case cases[] = {{0, 0, 1}, {6, 7, 1}, {7, 7, 1}, {6, 8, 2}, {8, 8, 1}, {3, 16, 3}, {9, 16, 2}, {16, 23, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(TabsAfter(c.length, c.longest), c.tabs) << c.length << " of " << c.longest;
}

}
