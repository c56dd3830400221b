#pragma once
#include "dialogs/CSettingsPageBase.h"

// The "General Settings" page (dialog 215): scale factor, units and number
// format of the results, index prefix and start, text and table heights of
// the marks, and the layer of inserted objects.
class CSettingsPage1 : public CSettingsPageBase
{
public:
    CSettingsPage1(CSettingsData& working, bool& accepted);

    void Load(const CSettingsData& record) override;
    void Save() override;
    void Validate() override;

    static constexpr double kMaxScaleFactor = 99999.0;
    static constexpr int kMaxDecimalPlaces = 12;

protected:
    void OnInit() override;
    void OnTimerTick() override;
    NeededValue FindNeededValue() const override;

private:
    // The edits of the custom heights and the layer name follow their radio
    // buttons.
    void UpdateEnabled();
};
