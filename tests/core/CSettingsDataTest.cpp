/*
 * Checks the settings record: comparing, copying and assigning it, and the limits put on the
 * column widths and the window placement. Comparison covers only the fields a user edits, while
 * assignment carries the layout as well, so two records that compare equal may still differ. Most
 * tests work on records of their own. The one for island detection needs the global record, and a
 * guard swaps that in and puts the previous one back.
 */
#include "core/CSettingsData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <sstream>

namespace {

// Turns a list into one string, so that a single comparison covers its length, order and values
// and a failure prints the whole list. An empty list gives an empty string.
std::string Join(const std::deque<std::int32_t>& values)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i != 0 ? "," : "") << values[i];
    return out.str();
}

// Puts a record of its own into g_settings and gives the previous one back.
class InstalledRecord
{
public:
    // The initialiser moves the old record out before the body installs a new one; the other way
    // round the old one would be destroyed. The destructor's move also works when a test has
    // emptied g_settings in between.
    InstalledRecord() : m_previous(std::move(g_settings)) { g_settings.reset(new CSettingsData()); }
    ~InstalledRecord() { g_settings = std::move(m_previous); }
    InstalledRecord(const InstalledRecord&) = delete;
    InstalledRecord& operator=(const InstalledRecord&) = delete;

private:
    std::unique_ptr<CSettingsData> m_previous;
};

// One change to a default record, and whether the result should still equal the defaults.
struct EqualityCase {
    const char* change;
    std::function<void(CSettingsData&)> apply;
    bool equal;
};

}

TEST(CSettingsDataTest, EqualityComparesTheTwentyThreeEditedFields)
{
    // The rows expected equal touch the version marker, the placement or the column widths; the
    // other 23 each touch one edited field. Each new value has to differ from the default, or its
    // row would fail. A newly added edited field needs a row here as well as a place in the
    // comparison.
    const EqualityCase cases[] = {
        {"nothing", [](CSettingsData&) {}, true},
        {"version marker", [](CSettingsData& r) { r.m_Version = 2.0; }, true},
        {"window x", [](CSettingsData& r) { r.m_WindowX = 40; }, true},
        {"window y", [](CSettingsData& r) { r.m_WindowY = 40; }, true},
        {"window width", [](CSettingsData& r) { r.m_WindowWidth = 400; }, true},
        {"window height", [](CSettingsData& r) { r.m_WindowHeight = 300; }, true},
        {"a column width", [](CSettingsData& r) { r.m_ColumnWidths[2] = 120; }, true},
        {"fewer column widths", [](CSettingsData& r) { r.m_ColumnWidths.pop_back(); }, true},
        {"colour mode", [](CSettingsData& r) { r.m_ColorMode = 2; }, false},
        {"custom tolerance", [](CSettingsData& r) { r.m_CustomTolerance = 0.002; }, false},
        {"layer mode", [](CSettingsData& r) { r.m_LayerMode = 0; }, false},
        {"favourite colour", [](CSettingsData& r) { r.m_FavoriteColor = 0x00FF00; }, false},
        {"layer name, case only", [](CSettingsData& r) { r.m_LayerName = L"zonimax"; }, false},
        {"polyline width", [](CSettingsData& r) { r.m_PolylineWidth = 0.2; }, false},
        {"tolerance mode", [](CSettingsData& r) { r.m_ToleranceMode = 1; }, false},
        {"island detection", [](CSettingsData& r) { r.m_IslandDetection = 0; }, false},
        {"reserved option 1", [](CSettingsData& r) { r.m_ReservedOption1 = 0; }, false},
        {"reserved option 2", [](CSettingsData& r) { r.m_ReservedOption2 = 0; }, false},
        {"reserved option 3", [](CSettingsData& r) { r.m_ReservedOption3 = 0; }, false},
        {"spline mode", [](CSettingsData& r) { r.m_SplineMode = 1; }, false},
        {"initial index", [](CSettingsData& r) { r.m_InitialIndex = 5; }, false},
        {"decimal places", [](CSettingsData& r) { r.m_DecimalPlaces = 4; }, false},
        {"scale factor", [](CSettingsData& r) { r.m_ScaleFactor = 1000.0; }, false},
        {"index prefix, longer", [](CSettingsData& r) { r.m_IndexPrefix = L"Area_1"; }, false},
        {"area unit", [](CSettingsData& r) { r.m_AreaUnit = L"m2"; }, false},
        {"perimeter unit from empty to m", [](CSettingsData& r) { r.m_PerimeterUnit = L"m"; }, false},
        {"zero suppression", [](CSettingsData& r) { r.m_SuppressZeros = 0; }, false},
        {"text height mode", [](CSettingsData& r) { r.m_TextHeightMode = 11; }, false},
        {"table height mode", [](CSettingsData& r) { r.m_TableHeightMode = 11; }, false},
        {"text height", [](CSettingsData& r) { r.m_TextHeight = 2.5; }, false},
        {"table height", [](CSettingsData& r) { r.m_TableHeight = 2.5; }, false},
    };
    const CSettingsData defaults;
    for (const EqualityCase& c : cases) {
        // A new record for each row, so that changes do not add up and hide a field missing from
        // the comparison.
        CSettingsData changed;
        c.apply(changed);
        EXPECT_EQ(changed == defaults, c.equal) << "changed: " << c.change << ", expected "
                                                << (c.equal ? "equal" : "different");
        // Both operators are checked, so that one cannot be changed without the other.
        EXPECT_EQ(changed != defaults, !c.equal) << "changed: " << c.change;
    }
}

TEST(CSettingsDataTest, NanToleranceNeverComparesEqual)
{
    CSettingsData first;
    // NaN is unequal even to itself, so such a record differs from its own copy. Code that
    // compares records to detect edits would see a change each time.
    first.m_CustomTolerance = std::numeric_limits<double>::quiet_NaN();
    CSettingsData second = first;
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(first == first);
}

TEST(CSettingsDataTest, CopyForcesTheVersionMarkerAndAssignmentKeepsIt)
{
    CSettingsData source;
    source.m_Version = 2.0;
    source.m_LayerName = L"Rooms";
    // Copy construction writes 1.5 whatever the source holds, while the other fields come across
    // as they are.
    const CSettingsData copied(source);
    EXPECT_EQ(copied.m_Version, 1.5);
    EXPECT_EQ(copied.m_LayerName, L"Rooms");

    // Built first and assigned on a separate line on purpose: written as one initialisation, it
    // would run the copy constructor and give 1.5.
    CSettingsData assigned;
    assigned = source;
    EXPECT_EQ(assigned.m_Version, 2.0);
}

TEST(CSettingsDataTest, AssigningTheDefaultsResetsPlacementAndColumnWidths)
{
    CSettingsData working;
    working.m_WindowX = 300;
    working.m_WindowWidth = 640;
    working.m_ColumnWidths = {1, 2, 3};
    // The comparison ignores these fields, but assignment does not. Resetting a record to the
    // defaults therefore also discards the window placement and column widths, and a caller that
    // wants to keep them has to save them first.
    working = CSettingsData();
    EXPECT_EQ(working.m_WindowX, 0);
    EXPECT_EQ(working.m_WindowWidth, 0);
    EXPECT_EQ(Join(working.m_ColumnWidths), "70,85,85,70,85,85");
}

TEST(CSettingsDataTest, IslandDetectionFollowsTheCurrentRecord)
{
    InstalledRecord installed;
    const struct {
        // Any value above zero counts as on; a negative value is off, just as zero is.
        std::int32_t value;
        bool on;
    } cases[] = {{1, true}, {2, true}, {0, false}, {-1, false}};
    for (const auto& c : cases) {
        g_settings->m_IslandDetection = c.value;
        EXPECT_EQ(CSettingsData::IsIslandDetectionOn(), c.on) << "m_IslandDetection " << c.value;
    }
    // Leaves no record at all, as before the settings are loaded. The guard still restores the
    // previous one afterwards.
    g_settings.reset();
    EXPECT_TRUE(CSettingsData::IsIslandDetectionOn()) << "no record installed: the default is on";
}

TEST(CSettingsDataTest, StoreListLayoutLimitsTheReportedWidths)
{
    // For a window of 250 a width under 10 becomes 10, and one of 250 or more becomes 0.7 x 250 =
    // 175. A width of 249 stays, although it is above 175, because only columns as wide as the
    // window are cut. For INT_MAX the product is 1503238552.9 and the fraction is dropped. A list
    // without exactly six widths, or a window width of zero or less, gives the default widths.
    const struct {
        const char* name;
        std::int32_t windowWidth;
        std::deque<std::int32_t> reported;
        std::string stored;
    } cases[] = {
        {"narrow, wide and fitting columns", 250, {5, 300, 120, 70, 85, 85}, "10,175,120,70,85,85"},
        {"limits exactly", 250, {9, 10, 249, 250, 251, 0}, "10,10,249,175,175,10"},
        {"widest window", INT_MAX, {INT_MAX, 20, 20, 20, 20, 20}, "1503238552,20,20,20,20,20"},
        {"five widths", 250, {70, 85, 85, 70, 85}, "70,85,85,70,85,85"},
        {"seven widths", 250, {70, 85, 85, 70, 85, 85, 85}, "70,85,85,70,85,85"},
        {"no widths", 250, {}, "70,85,85,70,85,85"},
        // Would otherwise store 0.7 x 0 for every column wider than 10.
        {"unknown window width", 0, {5, 300, 120, 70, 85, 85}, "70,85,85,70,85,85"},
        {"negative window width", -20, {50, 50, 50, 50, 50, 50}, "70,85,85,70,85,85"},
    };
    for (const auto& c : cases) {
        CSettingsData record;
        // Has to be set before the call, which takes the upper limit from the record and not from
        // an argument.
        record.m_WindowWidth = c.windowWidth;
        // A single odd width, so that default widths in the result must have been written by the
        // call and not left over from construction.
        record.m_ColumnWidths = {1};
        record.StoreListLayout(c.reported);
        EXPECT_EQ(Join(record.m_ColumnWidths), c.stored) << c.name;
    }
}

TEST(CSettingsDataTest, PlacementIsFittedToTheWorkArea)
{
    // Position and size are judged separately. An x above 1920 becomes half of it, 960; a y above
    // 1040 becomes a third, 346 after cutting. The edge value itself stays, and so do negative
    // positions. If either the width or the height is too big, both become 0, even when the other
    // would fit.
    const struct {
        const char* name;
        std::int32_t x, y, width, height;
        std::string fitted;
    } cases[] = {
        {"inside", 100, 200, 640, 480, "100,200,640,480"},
        {"x beyond the width", 2500, 200, 640, 480, "960,200,640,480"},
        {"x at the width", 1920, 200, 640, 480, "1920,200,640,480"},
        {"y beyond the height", 100, 1500, 640, 480, "100,346,640,480"},
        {"too wide", 100, 200, 2000, 480, "100,200,0,0"},
        {"too tall", 100, 200, 640, 1100, "100,200,0,0"},
        {"far off and too big", INT_MAX, INT_MAX, INT_MAX, INT_MAX, "960,346,0,0"},
        {"left of the monitor", -300, -20, 640, 480, "-300,-20,640,480"},
    };
    for (const auto& c : cases) {
        CSettingsData record;
        record.m_WindowX = c.x;
        record.m_WindowY = c.y;
        record.m_WindowWidth = c.width;
        record.m_WindowHeight = c.height;
        record.FitPlacementToWorkArea(1920, 1040);
        EXPECT_EQ(Join({record.m_WindowX, record.m_WindowY, record.m_WindowWidth, record.m_WindowHeight}), c.fitted)
            << c.name << " on a work area of 1920 x 1040";
    }
}

#if defined(_WIN32)
// Uses the work area of the machine it runs on, which the test does not know, so x is checked
// against bounds instead of an exact number.
TEST(CSettingsDataTest, GetWindowPlacementAppendsTheFittedPlacement)
{
    CSettingsData record;
    record.m_WindowX = INT_MAX;
    record.m_WindowY = 10;
    // Wider than any monitor, so the height of 10 is dropped along with it.
    record.m_WindowWidth = INT_MAX;
    record.m_WindowHeight = 10;
    // One entry beforehand shows that the call adds to the list and leaves what is there.
    std::deque<std::int32_t> placement = {7};
    record.GetWindowPlacement(placement);

    // Stops the test on a wrong count, because the lines below index up to entry 4.
    ASSERT_EQ(placement.size(), 5u) << "appended, not replaced: " << Join(placement);
    EXPECT_EQ(placement[0], 7);
    EXPECT_GT(record.m_WindowX, 0);
    EXPECT_LT(record.m_WindowX, INT_MAX) << "the left edge comes back onto the monitor";
    EXPECT_EQ(record.m_WindowY, 10);
    EXPECT_EQ(record.m_WindowWidth, 0);
    EXPECT_EQ(record.m_WindowHeight, 0);
    // The fitting changes the record itself, and the list receives the same four numbers in the
    // order x, y, width, height.
    EXPECT_EQ(Join({placement[1], placement[2], placement[3], placement[4]}),
              Join({record.m_WindowX, record.m_WindowY, record.m_WindowWidth, record.m_WindowHeight}));
}
#endif
