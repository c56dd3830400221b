#include "dialogs/SettingsValueCheck.h"

#include "core/CSettingsData.h"
#include "dialogs/SettingsControlIds.h"

namespace {

// Not above 0, a NaN included.
bool NeedsValue(double value)
{
    return !(value > 0);
}

}

NeededValue FindNeededValueOnGeneralPage(const CSettingsData& record)
{
    using namespace settings_ids;
    if (NeedsValue(record.m_ScaleFactor))
        return {kScaleFactorEdit, kAreaGroupText, kScaleFactorText};
    if (record.m_TextHeightMode == kCustomHeightMode && NeedsValue(record.m_TextHeight))
        return {kTextHeightEdit, kTextGroupText, kCustomTextHeightText};
    if (record.m_TableHeightMode == kCustomHeightMode && NeedsValue(record.m_TableHeight))
        return {kTableHeightEdit, kTableGroupText, kCustomTableHeightText};
    return {};
}

NeededValue FindNeededValueOnAccuracyPage(const CSettingsData& record)
{
    using namespace settings_ids;
    if (record.m_ToleranceMode == kCustomToleranceMode && NeedsValue(record.m_CustomTolerance))
        return {kToleranceEdit, kToleranceGroupText, kCustomToleranceText};
    return {};
}
