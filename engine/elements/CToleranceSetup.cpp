/*
 * Turns the lengths of the selected curves and the tolerance mode into the fuzz values, sampling
 * steps and grid margin that live in globals. The constructor sets g_exactTol, then
 * ComputeFuzzValues has CollectCurveLengths reduce the lengths to a shortest, an average and a
 * longest figure and derives the rest from them. Constructing a second object overwrites the
 * global results of the first; the object itself keeps just the status and two lengths.
 */
#include "engine/elements/CToleranceSetup.h"

#include <algorithm>
#include <cmath>

#include <boost/format.hpp>

#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/database/AcDbCurve.h"

namespace {

constexpr int kCustomMode = 1;
constexpr int kAutomaticMode = 10;
constexpr double kBaseElementalFuzz = 1e-5;
// Below this main tolerance, m_SubFuzz is smaller than kBaseElementalFuzz.
constexpr double kSmallMainFuzz = 1e-4;
constexpr double kExactTolerance = 1e-8;
// Automatic mode without any curve length falls back to this.
constexpr double kFallbackMainFuzz = 0.01;

// The range is half open and must not be empty, as the sum is divided by its size. The calls below
// keep to this: k is at least 4 from 200 lengths on and at least 33 above 100.
double Mean(const std::vector<double>& values, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += values[i];
    return sum / static_cast<double>(to - from);
}

}  // namespace

double CToleranceSetup::UsableCustomTolerance(double custom)
{
    // A custom value of 0, below 0 or not a number would make every sampling
    // step 0: the run would never end, or exhaust memory.
    return IsFiniteValue(custom) && custom > 0.0 ? custom : CSettingsData::kMinStoredTolerance;
}

CToleranceSetup::CToleranceSetup(const std::vector<const AcDbEntity*>& curves, const CSettingsData& settings)
{
    g_exactTol.setEqualPoint(kExactTolerance);
    g_exactTol.setEqualVector(kExactTolerance);
    m_Status = ComputeFuzzValues(curves, settings);
}

int CToleranceSetup::CollectCurveLengths(const std::vector<const AcDbEntity*>& curves,
                                         const CSettingsData& settings, std::vector<double>& statistics)
{
    statistics.assign(3, 0.0);
    std::vector<double> lengths;
    for (const AcDbEntity* entity : curves) {
        const AcDbCurve* curve = entity == nullptr ? nullptr : AcDbCurve::cast(entity);
        if (curve == nullptr)
            continue;
        double endParam = 0.0;
        double length = 0.0;
        if (curve->getEndParam(endParam) != Acad::eOk || curve->getDistAtParam(endParam, length) != Acad::eOk) {
            WriteDebugText("\nError Length");
            length = 0.0;
        }
        // NaN fails the test as well: a broken curve takes no part.
        if (length > 0.0 && IsFiniteValue(length))
            lengths.push_back(length);
    }
    std::sort(lengths.begin(), lengths.end());
    std::size_t first = 0;
    // The lengths are sorted, so those at or below m_ElementalFuzz form a prefix that can be cut
    // off in one piece.
    if (settings.m_ToleranceMode == kCustomMode) {
        while (first < lengths.size() && lengths[first] <= g_fuzz.m_ElementalFuzz)
            ++first;
    }
    lengths.erase(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(first));
    if (lengths.empty())
        return kKrvFailed;
    const std::size_t n = lengths.size();
    // With many curves, single extremes no longer decide: n = 1000 gives k = 20 and v = 5, so the
    // shortest figure is the mean of places 0 to 19 and the longest that of 975 to 994, leaving
    // out the five longest.
    if (n >= 200) {
        const std::size_t k = n / 50;
        const std::size_t v = n / 200;
        statistics[0] = Mean(lengths, 0, k);
        statistics[2] = Mean(lengths, n - v - k, n - v);
    } else {
        statistics[0] = lengths.front();
        statistics[2] = lengths.back();
    }
    // The middle third by rank keeps very short and very long curves from pulling the average; n =
    // 300 takes places 100 to 199.
    if (n > 100) {
        const std::size_t k = n / 3;
        statistics[1] = Mean(lengths, k, 2 * k);
    } else {
        statistics[1] = Mean(lengths, 0, n);
    }
    return kKrvDone;
}

int CToleranceSetup::ComputeFuzzValues(const std::vector<const AcDbEntity*>& curves, const CSettingsData& settings)
{
    CFuzzValues& f = g_fuzz;
    // Must precede CollectCurveLengths, which trims by this value in custom mode; a value left by
    // an earlier run would otherwise decide which curves count.
    f.m_ElementalFuzz = kBaseElementalFuzz;
    const int mode = settings.m_ToleranceMode;
    const double custom = UsableCustomTolerance(settings.m_CustomTolerance);
    std::vector<double> statistics;
    int status = kKrvDone;
    if (CollectCurveLengths(curves, settings, statistics) == kKrvDone) {
        const double minimum = statistics[0];
        const double average = statistics[1];
        const double maximum = statistics[2];
        m_LongestLength = maximum;
        m_AverageLength = average;
        // The average cancels out and leaves maximum / 1800: a longest length of 1800 gives
        // m_AbsoluteFuzz 1, m_DivPolygonLength 9 and m_DivCurveLength 7.
        f.m_AbsoluteFuzz = average * (maximum / average) / 120.0 / 15.0;
        f.m_DivPolygonLength = maximum / 200.0;
        f.m_DivCurveLength = 7.0 * f.m_AbsoluteFuzz;
        // A custom tolerance that is fine against the curves shortens the sampling step: with
        // m_AbsoluteFuzz 1 and custom 0.1 the ratio 10 exceeds 7, and m_DivCurveLength drops from
        // 7 to 1.
        if (mode == kCustomMode) {
            f.m_MainFuzz = custom;
            if (f.m_AbsoluteFuzz / custom > 7.0)
                f.m_DivCurveLength = f.m_AbsoluteFuzz;
        } else if (mode == kAutomaticMode) {
            f.m_MainFuzz = f.m_AbsoluteFuzz;
        }
        if (g_debugTrace) {
            WriteDebugText((boost::format("\nMinLen: %f, \nAvrLen: %f, \nMaxLen: %f, \nDiv1: %f, \nDiv2: %f.") %
                            minimum % average % maximum % (average / minimum) % (maximum / average)).str());
        }
    } else {
        // Without lengths the steps follow from m_MainFuzz alone. A custom value is enough to go
        // on, so just automatic mode reports failure, though the values are still filled in.
        if (mode == kCustomMode) {
            f.m_MainFuzz = custom;
        } else if (mode == kAutomaticMode) {
            f.m_MainFuzz = kFallbackMainFuzz;
            status = kKrvFailed;
        }
        f.m_AbsoluteFuzz = f.m_MainFuzz;
        f.m_DivPolygonLength = 6.0 * f.m_MainFuzz;
        f.m_DivCurveLength = 7.0 * f.m_MainFuzz;
    }
    f.m_SubFuzz = f.m_MainFuzz / 10.0;
    g_gridMargin = 2.0 * f.m_DivCurveLength;
    // m_SubFuzz below m_ElementalFuzz (1e-5), asked of m_MainFuzz itself:
    // the quotient would decide the boundary case differently on x87.
    if (f.m_MainFuzz < kSmallMainFuzz)
        f.m_ElementalFuzz = f.m_SubFuzz * 0.1;
    // Has to follow the adjustment above so that small tolerances reach the comparisons:
    // m_MainFuzz 5e-5 gives m_SubFuzz 5e-6 and m_ElementalFuzz 5e-7.
    g_engineTol.setEqualPoint(f.m_ElementalFuzz);
    g_engineTol.setEqualVector(f.m_ElementalFuzz);
    if (g_debugTrace)
        TraceValues();
    return status;
}

void CToleranceSetup::TraceValues() const
{
    const CFuzzValues& f = g_fuzz;
    WriteDebugText((boost::format("\nm_ElementalFuzz: %f") % f.m_ElementalFuzz).str());
    WriteDebugText((boost::format("\nm_AverageLength: %f") % m_AverageLength).str());
    WriteDebugText((boost::format("\nm_AbsoluteFuzz: %f") % f.m_AbsoluteFuzz).str());
    WriteDebugText((boost::format("\nm_MainFuzz: %f") % f.m_MainFuzz).str());
    WriteDebugText((boost::format("\nm_SubFuzz: %f") % f.m_SubFuzz).str());
    WriteDebugText((boost::format("\nm_DivCurveLength: %f") % f.m_DivCurveLength).str());
    WriteDebugText((boost::format("\nm_DivPolygonLength: %f") % f.m_DivPolygonLength).str());
}
