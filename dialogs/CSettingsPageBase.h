#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

#include "dialogs/SettingsValueCheck.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/CPropertyPage.h"

class CSettingsData;

// What the two settings pages share: the working copy they edit, their
// fonts, the page timer and the checks that keep a value of 0 out of the
// record.  A page loads its controls from a record, writes its radio
// buttons and check boxes into the working copy (its save), and runs its
// edit validators, which write the edit fields straight into the working
// copy.
class CSettingsPageBase : public tk::CPropertyPage
{
public:
    CSettingsPageBase(UINT templateId, std::wstring title, CSettingsData& working, bool& accepted);

    // Record to controls.
    virtual void Load(const CSettingsData& record) = 0;
    // Radio buttons and check boxes to the working copy.
    virtual void Save() = 0;
    // The edit fields to the working copy, each corrected in place.
    virtual void Validate() = 0;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    static constexpr UINT_PTR kPageTimer = 1;
    static constexpr UINT kPagePeriod = 100;

    virtual void OnInit() = 0;
    virtual void OnTimerTick() = 0;
    virtual NeededValue FindNeededValue() const = 0;

    // Page leave and OK: what was typed last is in the working copy before
    // the sheet goes on, and a field that needs a value keeps the user.
    bool OnKillActive() override;
    bool OnApply() override;

    void SetCaption(int controlId, int textId);
    void SetGroupCaption(int controlId, int textId);
    void SetEditFont(int controlId);
    HWND Item(int controlId) const { return GetDlgItem(m_hwnd, controlId); }
    // The radio group of these buttons, in index order; -1 when none is
    // checked.
    int RadioIndex(std::initializer_list<int> ids) const;
    // An index outside the group leaves the group as it is.
    void SetRadioIndex(std::initializer_list<int> ids, int index);
    bool IsChecked(int controlId) const;
    void SetEditText(int controlId, const std::wstring& text);
    // Enables or disables, only when the state changes.
    void EnableItem(int controlId, bool enabled);

    CSettingsData& m_working;

private:
    LRESULT OnInitDialog();
    LRESULT OnTimer(WPARAM id);
    LRESULT OnDestroy();
    void MakeFonts();

    bool& m_accepted;
    tk::CFont m_boldFont;
    tk::CFont m_editFont;
};

std::wstring SettingsText(int id);
