#pragma once
#include <windows.h>

#include <string>

#include "core/CSettingsData.h"
#include "dialogs/CSettingsPage1.h"
#include "dialogs/CSettingsPage2.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/CPropertySheet.h"

// The modal "Program Settings" sheet: two pages editing a working copy of
// the current settings, and a "Defaults" button that is enabled exactly
// while the working copy differs from the defaults.  The caller copies the
// working copy back after OK; nothing else of the program changes while the
// sheet runs.  The pages are made when first shown, and only made pages
// take part in the checks and in "Defaults": a page never shown keeps the
// values of the working copy.
class CSettingsSheet : public tk::CPropertySheet
{
public:
    // The working copy starts as the current record (the defaults when none
    // is installed).
    CSettingsSheet(const std::wstring& caption, HWND parent);

    // True when the user ended with OK.
    bool Run();

    const CSettingsData& WorkingCopy() const { return m_working; }

    // While the sheet runs (tests drive it).
    CSettingsPage1& GeneralPage() { return m_page1; }
    CSettingsPage2& AccuracyPage() { return m_page2; }
    HWND DefaultsButton() const { return m_defaultsButton; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    void OnInitialized() override;

private:
    static constexpr UINT_PTR kSheetTimer = 1;
    static constexpr UINT kSheetPeriod = 100;

    // Once, when the first page is there: bold tabs, centred over the
    // parent, the "Defaults" button, the timer.
    void Initialise();
    void CreateDefaultsButton();
    void CentreOverParent();
    LRESULT OnTimer(WPARAM id);
    LRESULT OnDefaults();

    CSettingsData m_working;
    const CSettingsData m_defaults;
    bool m_accepted = false;
    CSettingsPage1 m_page1;
    CSettingsPage2 m_page2;
    HWND m_parent;
    HWND m_defaultsButton = nullptr;
    tk::CFont m_tabFont;
    bool m_initialised = false;
};
