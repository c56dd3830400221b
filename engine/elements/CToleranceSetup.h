#pragma once
// The tolerances of one calculation, computed at its start from the lengths
// of the selected curves (automatic mode) or from the user's value (custom
// mode), and the record of what the lengths gave.
#include <vector>

class AcDbEntity;
class CSettingsData;

class CToleranceSetup {
public:
    // Nothing computed yet: status 0.
    CToleranceSetup() = default;
    // Sets g_exactTol and every value of g_fuzz, g_gridMargin and
    // g_engineTol.  The entities stay the caller's.
    CToleranceSetup(const std::vector<const AcDbEntity*>& curves, const CSettingsData& settings);

    int Status() const { return m_Status; }
    double LongestLength() const { return m_LongestLength; }
    double AverageLength() const { return m_AverageLength; }

    // [minimum, average, maximum] of the trimmed lengths; 700 when no length
    // is left.
    static int CollectCurveLengths(const std::vector<const AcDbEntity*>& curves, const CSettingsData& settings,
                                   std::vector<double>& statistics);

    // The custom tolerance the calculation uses: the user's value, or the
    // smallest value a settings file stores when that value is not a
    // positive number.
    static double UsableCustomTolerance(double custom);

private:
    int ComputeFuzzValues(const std::vector<const AcDbEntity*>& curves, const CSettingsData& settings);
    void TraceValues() const;

    double m_LongestLength = 0.0;
    double m_AverageLength = 0.0;
    int m_Status = 0;
};
