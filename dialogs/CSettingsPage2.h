#pragma once
#include "controls/CColorButton.h"
#include "dialogs/CSettingsPageBase.h"

// The "Accuracy and Boundary" page (dialog 204): tolerance, island
// detection, polyline width, spline processing and the colour of inserted
// boundaries with the favourite-colour button.
class CSettingsPage2 : public CSettingsPageBase
{
public:
    CSettingsPage2(CSettingsData& working, bool& accepted);

    void Load(const CSettingsData& record) override;
    void Save() override;
    void Validate() override;

    // While the page is shown (tests drive it).
    CColorButton& ColourButton() { return m_colourButton; }

protected:
    void OnInit() override;
    void OnTimerTick() override;
    NeededValue FindNeededValue() const override;

private:
    void UpdateEnabled();
    // The button's colour, while the favourite colour is chosen.
    void StoreFavouriteColour();

    CColorButton m_colourButton;
};
