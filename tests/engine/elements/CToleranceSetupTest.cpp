// Tolerances from curve lengths (automatic) and from the user's value
// (custom), against values worked out by hand.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/CSettingsData.h"
#include "core/Globals.h"
#include "engine/elements/CToleranceSetup.h"
#include "engine/elements/FuzzValues.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPoint.h"
#include "tests/engine/elements/EngineTestSupport.h"

namespace {

// One row of the table: the inputs first, then the values expected from them. Rows are filled by
// position, so a field moved or inserted here shifts each number after it in kCases.
struct ToleranceCase {
    const char* name;
    std::vector<double> lengths;
    // 10 in the automatic rows, where m_CustomTolerance has no effect on the results, and 1 in the
    // custom rows.
    int mode;
    double custom;
    double mainFuzz;
    double subFuzz;
    double elementalFuzz;
    double divCurveLength;
    double divPolygonLength;
    int status;
    // Not always the plain maximum: for lengths 1 to 200 it is the mean of 196 to 199, which is
    // 197.5. Lengths up to 1e-5 do not count, so a row with no others expects 0.
    double longest;
    // For 101 lengths the positions 33 to 65 count from zero, so they hold the lengths 34 to 66,
    // whose mean is 50.
    double average;
};

// Both ends are included: Range(1, 10) gives ten values with the mean 5.5.
std::vector<double> Range(int from, int to)
{
    std::vector<double> values;
    for (int i = from; i <= to; ++i)
        values.push_back(i);
    return values;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// In automatic mode the main tolerance is the longest length divided by 1800, here about 0.00556.
const double kA10 = 10.0 / 1800.0;

// With usable lengths m_DivPolygonLength is the longest length / 200, and m_DivCurveLength is
// 7/1800 of it in automatic mode but 1/1800 in custom mode. Without them both follow the main
// tolerance, as 6 and 7 times its value: 0.002 gives 0.012 and 0.014.
const ToleranceCase kCases[] = {
    {"automatic, lengths 1 to 10", Range(1, 10), 10, 0.001, kA10, kA10 / 10, 1e-5, 7 * kA10, 0.05, 100, 10, 5.5},
    // 100 lengths: the mean of all; 101: the middle third, positions 33 to 65.
    {"automatic, 100 lengths", Range(1, 100), 10, 0.001, 100 / 1800.0, 10 / 1800.0, 1e-5, 700 / 1800.0, 0.5, 100, 100, 50.5},
    {"automatic, 101 lengths", Range(1, 101), 10, 0.001, 101 / 1800.0, 10.1 / 1800.0, 1e-5, 707 / 1800.0, 0.505, 100, 101, 50},
    // 199 lengths: plain extremes; 200: means of 4, the largest one skipped.
    {"automatic, 199 lengths", Range(1, 199), 10, 0.001, 199 / 1800.0, 19.9 / 1800.0, 1e-5, 1393 / 1800.0, 0.995, 100, 199, 99.5},
    {"automatic, 200 lengths", Range(1, 200), 10, 0.001, 197.5 / 1800.0, 19.75 / 1800.0, 1e-5, 1382.5 / 1800.0, 0.9875, 100, 197.5, 99.5},
    {"custom 0.0005, max 1800", {1800}, 1, 0.0005, 0.0005, 0.00005, 1e-5, 1, 9, 100, 1800, 1800},
    {"custom 5e-5", {1800}, 1, 5e-5, 5e-5, 5e-6, 5e-7, 1, 9, 100, 1800, 1800},
    {"custom, only lengths up to 1e-5", {1e-6, 1e-5}, 1, 0.002, 0.002, 0.0002, 1e-5, 0.014, 0.012, 100, 0, 0},
    {"automatic, no lengths", {}, 10, 0.001, 0.01, 0.001, 1e-5, 0.07, 0.06, 700, 0, 0},
    // A degenerate custom value falls back to the smallest stored one, 1e-4.
    {"custom 0", Range(1, 10), 1, 0.0, 1e-4, 1e-5, 1e-5, kA10, 0.05, 100, 10, 5.5},
    {"custom negative", Range(1, 10), 1, -3.0, 1e-4, 1e-5, 1e-5, kA10, 0.05, 100, 10, 5.5},
    {"custom NaN, no lengths", {}, 1, kNaN, 1e-4, 1e-5, 1e-5, 7e-4, 6e-4, 100, 0, 0},
};

// The margin is relative above 1 and a flat 1e-12 below it. A NaN result fails, because a
// comparison with NaN is false.
bool Near(double expected, double obtained)
{
    return std::fabs(expected - obtained) <= 1e-12 * std::max(1.0, std::fabs(expected));
}

class CToleranceSetupTest : public EngineTest {
};

TEST_F(CToleranceSetupTest, TableOfLengthsAndModes)
{
    for (const ToleranceCase& c : kCases) {
        // Owns the entities for one row, while curves holds bare pointers to them. The heap
        // objects stay where they are when this vector grows.
        std::vector<std::unique_ptr<AcDbEntity>> owned;
        std::vector<const AcDbEntity*> curves;
        for (double length : c.lengths) {
            owned.push_back(std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(length, 0, 0)));
            curves.push_back(owned.back().get());
        }
        // A point is no curve and counts for nothing.
        owned.push_back(std::make_unique<AcDbPoint>(AcGePoint3d(5, 5, 0)));
        curves.push_back(owned.back().get());
        CSettingsData settings;
        settings.m_ToleranceMode = c.mode;
        settings.m_CustomTolerance = c.custom;
        // The constructor writes its results to the global tolerances, so they have to be read
        // before the next row overwrites them.
        const CToleranceSetup setup(curves, settings);
        const double obtained[] = {g_fuzz.m_MainFuzz, g_fuzz.m_SubFuzz, g_fuzz.m_ElementalFuzz, g_fuzz.m_DivCurveLength,
                                   g_fuzz.m_DivPolygonLength, g_gridMargin, setup.LongestLength(), setup.AverageLength(),
                                   g_engineTol.equalPoint(), g_exactTol.equalPoint()};
        // Same order as obtained and names; the loop count of 10 has to change with all three. The
        // grid margin is twice m_DivCurveLength, and the exact tolerance is 1e-8 whatever the row.
        const double expected[] = {c.mainFuzz, c.subFuzz, c.elementalFuzz, c.divCurveLength, c.divPolygonLength,
                                   2 * c.divCurveLength, c.longest, c.average, c.elementalFuzz, 1e-8};
        const char* names[] = {"main", "sub", "elemental", "divCurve", "divPolygon", "grid", "longest", "average",
                               "engineTol", "exactTol"};
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(Near(expected[i], obtained[i]))
                << c.name << ": " << names[i] << " expected " << expected[i] << " obtained " << obtained[i];
        // Having no lengths gives 700 in automatic mode only; a custom value still yields 100.
        EXPECT_EQ(c.status, setup.Status()) << c.name;
    }
}

}  // namespace
