/*
 * Edits the tolerance, island, spline, width and boundary colour settings of the working record.
 * Load fills the controls, Validate takes the two edits into the record, and Save takes the check
 * box, the radio buttons and the colour. The colour has a second way in: UpdateEnabled stores it
 * too, so each timer tick brings a newly picked colour into the record.
 */
#include "dialogs/CSettingsPage2.h"

#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/EditValidators.h"
#include "core/NumberFormat.h"
#include "dialogs/SettingsControlIds.h"
#include "dialogs/SettingsRadioMaps.h"

using namespace settings_ids;

CSettingsPage2::CSettingsPage2(CSettingsData& working, bool& accepted)
    : CSettingsPageBase(kAccuracyPageTemplate, SettingsText(kAccuracyPageTitleText), working, accepted)
{
}

void CSettingsPage2::OnInit()
{
    SetGroupCaption(kToleranceGroup, kToleranceGroupText);
    SetCaption(kAutomaticToleranceRadio, kAutomaticToleranceText);
    SetCaption(kCustomToleranceRadio, kCustomToleranceText);
    SetGroupCaption(kBoundaryGroup, kBoundaryGroupText);
    SetCaption(kIslandCheck, kIslandText);
    SetCaption(kPolylineWidthLabel, kPolylineWidthText);
    SetGroupCaption(kSplineGroup, kSplineGroupText);
    SetCaption(kStandardSplineRadio, kStandardSplineText);
    SetCaption(kAcceleratedSplineRadio, kAcceleratedSplineText);
    SetGroupCaption(kColorGroup, kColorGroupText);
    SetCaption(kCurrentColorRadio, kCurrentColorText);
    SetCaption(kRandomColorRadio, kRandomColorText);
    SetCaption(kFavoriteColorRadio, kFavoriteColorText);
    SetEditFont(kToleranceEdit);
    SetEditFont(kPolylineWidthEdit);
    // Attached here because Load, which runs next, sets the button's colour and reads it back.
    m_colourButton.Attach(Item(kColorButton));
}

void CSettingsPage2::Load(const CSettingsData& record)
{
    CheckDlgButton(m_hwnd, kIslandCheck, static_cast<UINT>(CheckStateToShow(record.m_IslandDetection)));
    SetRadioIndex({kAutomaticToleranceRadio, kCustomToleranceRadio}, ToleranceModeToIndex(record.m_ToleranceMode));
    SetRadioIndex({kStandardSplineRadio, kAcceleratedSplineRadio}, BinaryModeToIndex(record.m_SplineMode));
    // A negative index means the record holds a mode with no button. It is only logged, as
    // SetRadioIndex ignores such an index and leaves the three buttons unchanged.
    const int colourIndex = ColorModeToIndex(record.m_ColorMode);
    if (colourIndex < 0)
        WriteDebugText("\n---UNKNOWN");
    SetRadioIndex({kCurrentColorRadio, kRandomColorRadio, kFavoriteColorRadio}, colourIndex);
    SetEditText(kToleranceEdit, DoubleToText(record.m_CustomTolerance));
    SetEditText(kPolylineWidthEdit, DoubleToText(record.m_PolylineWidth));
    // The colour must be on the button before UpdateEnabled, which copies the shown colour into
    // the working record while the favourite radio is checked. In the other order the button's
    // earlier colour would replace the stored one.
    m_colourButton.SetColor(static_cast<COLORREF>(record.m_FavoriteColor));
    InvalidateRect(Item(kColorButton), nullptr, TRUE);
    UpdateEnabled();
}

void CSettingsPage2::Save()
{
    m_working.m_IslandDetection = IsChecked(kIslandCheck) ? 1 : 0;
    m_working.m_ToleranceMode = ToleranceModeFromIndex(
        RadioIndex({kAutomaticToleranceRadio, kCustomToleranceRadio}), m_working.m_ToleranceMode);
    m_working.m_SplineMode =
        BinaryModeFromIndex(RadioIndex({kStandardSplineRadio, kAcceleratedSplineRadio}), m_working.m_SplineMode);
    // The position in the list is the index handed to ColorModeFromIndex: 0 for current, 1 for
    // random, 2 for favourite. Load must list the buttons in this same order.
    m_working.m_ColorMode = static_cast<std::uint8_t>(ColorModeFromIndex(
        RadioIndex({kCurrentColorRadio, kRandomColorRadio, kFavoriteColorRadio}), m_working.m_ColorMode));
    StoreFavouriteColour();
}

void CSettingsPage2::Validate()
{
    ValidateDoubleEdit(Item(kToleranceEdit), m_working.m_CustomTolerance, -1);
    ValidateDoubleEdit(Item(kPolylineWidthEdit), m_working.m_PolylineWidth, -1);
}

// Validate takes in the edits and UpdateEnabled the colour; the radio choices and the island check
// wait for Save.
void CSettingsPage2::OnTimerTick()
{
    Validate();
    UpdateEnabled();
}

void CSettingsPage2::UpdateEnabled()
{
    EnableItem(kToleranceEdit, IsChecked(kCustomToleranceRadio));
    const bool favourite = IsChecked(kFavoriteColorRadio);
    EnableItem(kColorButton, favourite);
    StoreFavouriteColour();
}

void CSettingsPage2::StoreFavouriteColour()
{
    // With another colour mode chosen the stored favourite stays untouched, so it is still there
    // when the user switches back.
    if (!IsChecked(kFavoriteColorRadio))
        return;
    // The boundaries draw the stored colour as it stands, so "Automatic"
    // is stored as the colour the button shows for it.
    const auto shown = static_cast<std::int32_t>(m_colourButton.GetShownColor());
    if (shown != m_working.m_FavoriteColor)
        m_working.m_FavoriteColor = shown;
}

NeededValue CSettingsPage2::FindNeededValue() const
{
    // Reads the record, so Validate and Save must come first, as in OnKillActive.
    return FindNeededValueOnAccuracyPage(m_working);
}
