#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/CSettingsData.h"
#include "dialogs/SettingsControlIds.h"
#include "dialogs/SettingsRadioMaps.h"
#include "dialogs/SettingsValueCheck.h"

namespace {

using ToIndex = int (*)(std::int32_t);
using FromIndex = std::int32_t (*)(int, std::int32_t);

struct RadioMap {
    const char* name;
    ToIndex toIndex;
    FromIndex fromIndex;
    // The code of each radio index.
    std::vector<std::int32_t> codes;
    // Codes the group does not know.
    std::vector<std::int32_t> unknown;
};

TEST(SettingsRulesTest, RadioMapsGoBothWaysAndLeaveUnknownValuesAlone)
{
    const RadioMap maps[] = {
        {"height mode", HeightModeToIndex, HeightModeFromIndex, {10, 11}, {0, 1, 12, -1}},
        {"tolerance mode", ToleranceModeToIndex, ToleranceModeFromIndex, {10, 1}, {0, 11, 2}},
        {"colour mode", ColorModeToIndex, ColorModeFromIndex, {0, 2, 1}, {3, 255, -1}},
        {"layer and spline mode", BinaryModeToIndex, BinaryModeFromIndex, {0, 1}, {2, 10, -1}},
    };
    for (const RadioMap& map : maps) {
        SCOPED_TRACE(map.name);
        for (std::size_t index = 0; index < map.codes.size(); ++index) {
            EXPECT_EQ(map.toIndex(map.codes[index]), static_cast<int>(index));
            EXPECT_EQ(map.fromIndex(static_cast<int>(index), 77), map.codes[index]);
        }
        for (std::int32_t code : map.unknown)
            EXPECT_EQ(map.toIndex(code), -1) << code;
        // Nothing checked, or an index beyond the group: the field stays.
        EXPECT_EQ(map.fromIndex(-1, 77), 77);
        EXPECT_EQ(map.fromIndex(static_cast<int>(map.codes.size()), 77), 77);
    }
    // Favourite is the last button though its code is 1.
    EXPECT_EQ(ColorModeToIndex(1), 2);
    EXPECT_EQ(ColorModeFromIndex(1, 0), 2);
}

TEST(SettingsRulesTest, CheckBoxesShowOnlyTheirThreeStates)
{
    const std::pair<std::int32_t, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckStateToShow(c.first), c.second) << c.first;
}

TEST(SettingsRulesTest, ValuesOfZeroInUseAreRefusedAndNamed)
{
    using namespace settings_ids;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        void (*change)(CSettingsData&, double);
        double value;
        bool generalPage;
        int editId;
        int captionTextId;
    } const cases[] = {
        {"scale factor 0", [](CSettingsData& r, double v) { r.m_ScaleFactor = v; }, 0, true, kScaleFactorEdit,
         kScaleFactorText},
        {"scale factor NaN", [](CSettingsData& r, double v) { r.m_ScaleFactor = v; }, nan, true, kScaleFactorEdit,
         kScaleFactorText},
        {"scale factor tiny but above 0", [](CSettingsData& r, double v) { r.m_ScaleFactor = v; }, 1e-9, true, 0, 0},
        {"custom text height 0",
         [](CSettingsData& r, double v) {
             r.m_TextHeightMode = 11;
             r.m_TextHeight = v;
         },
         0, true, kTextHeightEdit, kCustomTextHeightText},
        {"text height 0 while the style's height is used", [](CSettingsData& r, double v) { r.m_TextHeight = v; }, 0,
         true, 0, 0},
        {"custom table height 0",
         [](CSettingsData& r, double v) {
             r.m_TableHeightMode = 11;
             r.m_TableHeight = v;
         },
         0, true, kTableHeightEdit, kCustomTableHeightText},
        {"custom tolerance 0",
         [](CSettingsData& r, double v) {
             r.m_ToleranceMode = 1;
             r.m_CustomTolerance = v;
         },
         0, false, kToleranceEdit, kCustomToleranceText},
        {"tolerance 0 while automatic", [](CSettingsData& r, double v) { r.m_CustomTolerance = v; }, 0, false, 0, 0},
        {"polyline width 0 is a thin line", [](CSettingsData& r, double v) { r.m_PolylineWidth = v; }, 0, false, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSettingsData record;
        c.change(record, c.value);
        const NeededValue needed =
            c.generalPage ? FindNeededValueOnGeneralPage(record) : FindNeededValueOnAccuracyPage(record);
        EXPECT_EQ(needed.editId, c.editId);
        EXPECT_EQ(needed.captionTextId, c.captionTextId);
        // The other page does not look at it.
        const NeededValue other =
            c.generalPage ? FindNeededValueOnAccuracyPage(record) : FindNeededValueOnGeneralPage(record);
        EXPECT_EQ(other.editId, 0);
    }
}

}
