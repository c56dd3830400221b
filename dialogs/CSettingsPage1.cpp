/*
 * Moves the general settings between the working record and the controls of one property page.
 * Load fills the controls; the way back is split, with Validate taking the edits into the record
 * and Save the check box and radio buttons. The base class calls OnInit and then Load when the
 * page is created, and its timer calls OnTimerTick while the page exists. That tick keeps the
 * record's edit values and the enabled state of the dependent edits current.
 */
#include "dialogs/CSettingsPage1.h"

#include "core/CSettingsData.h"
#include "core/EditValidators.h"
#include "core/NumberFormat.h"
#include "dialogs/SettingsControlIds.h"
#include "dialogs/SettingsRadioMaps.h"

using namespace settings_ids;

namespace {

// The "Defaults" button lives on the sheet; the first page asks for it.
const UINT kMakeSheetControls = WM_APP;

}

CSettingsPage1::CSettingsPage1(CSettingsData& working, bool& accepted)
    : CSettingsPageBase(kGeneralPageTemplate, SettingsText(kGeneralPageTitleText), working, accepted)
{
}

void CSettingsPage1::OnInit()
{
    // The group captions send the bold font and SetEditFont the larger one, so both fonts must
    // exist by now; the base makes them just before it calls OnInit.
    SetGroupCaption(kAreaGroup, kAreaGroupText);
    SetCaption(kScaleFactorLabel, kScaleFactorText);
    SetCaption(kAreaUnitLabel, kAreaUnitText);
    SetCaption(kPerimeterUnitLabel, kPerimeterUnitText);
    SetCaption(kDecimalPlacesLabel, kDecimalPlacesText);
    SetCaption(kSuppressZerosCheck, kSuppressZerosText);
    SetGroupCaption(kIndexGroup, kIndexGroupText);
    SetCaption(kIndexPrefixLabel, kIndexPrefixText);
    SetCaption(kInitialIndexLabel, kInitialIndexText);
    SetGroupCaption(kTextGroup, kTextGroupText);
    SetCaption(kCurrentTextStyleRadio, kCurrentTextStyleText);
    SetCaption(kCustomTextHeightRadio, kCustomTextHeightText);
    SetGroupCaption(kTableGroup, kTableGroupText);
    SetCaption(kCurrentTableStyleRadio, kCurrentTableStyleText);
    SetCaption(kCustomTableHeightRadio, kCustomTableHeightText);
    SetGroupCaption(kLayerGroup, kLayerGroupText);
    SetCaption(kCurrentLayerRadio, kCurrentLayerText);
    SetCaption(kCustomLayerRadio, kCustomLayerText);
    for (int edit : {kScaleFactorEdit, kAreaUnitEdit, kPerimeterUnitEdit, kDecimalPlacesEdit, kIndexPrefixEdit,
                     kInitialIndexEdit, kTextHeightEdit, kTableHeightEdit, kLayerNameEdit})
        SetEditFont(edit);
    // Sent, not posted: the sheet has dealt with the request before OnInit returns, and so before
    // Load fills this page.
    SendMessageW(GetParent(m_hwnd), kMakeSheetControls, 0, 0);
}

void CSettingsPage1::Load(const CSettingsData& record)
{
    CheckDlgButton(m_hwnd, kSuppressZerosCheck, static_cast<UINT>(CheckStateToShow(record.m_SuppressZeros)));
    // An index outside the pair leaves both buttons as they are. Index 1 checks
    // kCustomTextHeightRadio, and UpdateEnabled below then enables kTextHeightEdit.
    SetRadioIndex({kCurrentTextStyleRadio, kCustomTextHeightRadio}, HeightModeToIndex(record.m_TextHeightMode));
    SetRadioIndex({kCurrentTableStyleRadio, kCustomTableHeightRadio}, HeightModeToIndex(record.m_TableHeightMode));
    SetRadioIndex({kCurrentLayerRadio, kCustomLayerRadio}, BinaryModeToIndex(record.m_LayerMode));
    SetEditText(kScaleFactorEdit, DoubleToText(record.m_ScaleFactor));
    SetEditText(kTextHeightEdit, DoubleToText(record.m_TextHeight));
    SetEditText(kTableHeightEdit, DoubleToText(record.m_TableHeight));
    SetEditText(kDecimalPlacesEdit, IntToText(record.m_DecimalPlaces));
    SetEditText(kInitialIndexEdit, IntToText(record.m_InitialIndex));
    SetEditText(kAreaUnitEdit, record.m_AreaUnit);
    SetEditText(kPerimeterUnitEdit, record.m_PerimeterUnit);
    SetEditText(kIndexPrefixEdit, record.m_IndexPrefix);
    SetEditText(kLayerNameEdit, record.m_LayerName);
    // Must follow the radio buttons set above, since the enabled state is read from them and not
    // from the record.
    UpdateEnabled();
}

// Leaves the edits out, so a caller that needs their latest text in the record runs Validate
// first, as OnKillActive and OnApply do. OnDestroy calls Save alone and relies on the values of
// the last Validate.
void CSettingsPage1::Save()
{
    m_working.m_SuppressZeros = IsChecked(kSuppressZerosCheck) ? 1 : 0;
    // RadioIndex gives 0 or 1 for the pair and -1 when neither is checked; the present mode goes
    // along as the second argument.
    m_working.m_TextHeightMode =
        HeightModeFromIndex(RadioIndex({kCurrentTextStyleRadio, kCustomTextHeightRadio}), m_working.m_TextHeightMode);
    m_working.m_TableHeightMode = HeightModeFromIndex(RadioIndex({kCurrentTableStyleRadio, kCustomTableHeightRadio}),
                                                      m_working.m_TableHeightMode);
    m_working.m_LayerMode = static_cast<std::uint8_t>(
        BinaryModeFromIndex(RadioIndex({kCurrentLayerRadio, kCustomLayerRadio}), m_working.m_LayerMode));
}

void CSettingsPage1::Validate()
{
    ValidateDoubleEdit(Item(kScaleFactorEdit), m_working.m_ScaleFactor, kMaxScaleFactor);
    ValidateDoubleEdit(Item(kTextHeightEdit), m_working.m_TextHeight, -1);
    ValidateDoubleEdit(Item(kTableHeightEdit), m_working.m_TableHeight, -1);
    // The validator works on a local int, and the field takes the result after the call. The
    // initial index below goes the same way.
    int decimals = m_working.m_DecimalPlaces;
    ValidateIntEdit(Item(kDecimalPlacesEdit), decimals, kMaxDecimalPlaces);
    m_working.m_DecimalPlaces = decimals;
    int initial = m_working.m_InitialIndex;
    ValidateIntEdit(Item(kInitialIndexEdit), initial, -1);
    m_working.m_InitialIndex = initial;
    ValidateTextEdit(Item(kAreaUnitEdit), m_working.m_AreaUnit);
    ValidateTextEdit(Item(kPerimeterUnitEdit), m_working.m_PerimeterUnit);
    ValidateTextEdit(Item(kIndexPrefixEdit), m_working.m_IndexPrefix);
    ValidateTextEdit(Item(kLayerNameEdit), m_working.m_LayerName);
}

// The page has no handler for button clicks, so this tick is what makes the edits follow a newly
// chosen radio button. It doesn't call Save: the radio choice itself reaches the record later.
void CSettingsPage1::OnTimerTick()
{
    Validate();
    UpdateEnabled();
}

void CSettingsPage1::UpdateEnabled()
{
    EnableItem(kTextHeightEdit, IsChecked(kCustomTextHeightRadio));
    EnableItem(kTableHeightEdit, IsChecked(kCustomTableHeightRadio));
    EnableItem(kLayerNameEdit, IsChecked(kCustomLayerRadio));
}

NeededValue CSettingsPage1::FindNeededValue() const
{
    // Looks at the record and not at the controls, so the answer is current only after Validate
    // and Save.
    return FindNeededValueOnGeneralPage(m_working);
}
