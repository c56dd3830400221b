#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "toolkit/CWindowImplRoot.h"

namespace tk {

// One page of a property sheet, from a dialog template, bound to a C++
// object.  The sheet makes the page's window the first time the user
// selects the page, so a page never shown has no window, never hears of
// Apply and costs nothing; the object lives in the owner, the window only
// while the sheet shows it.
//
// Messages go to ProcessWindowMessage as for a dialog.  The sheet's
// notifications that the map leaves alone come to the virtual handlers.
class CPropertyPage : public CWindowImplRoot
{
public:
    CPropertyPage(UINT templateId, std::wstring title = {}) : m_templateId(templateId), m_title(std::move(title)) {}
    ~CPropertyPage() override;

    // The description the sheet makes the page from.  It points into this
    // object, which must outlive the sheet.
    PROPSHEETPAGEW Description();

    // Marks the page changed, which enables the sheet's Apply button.  A
    // page not made yet has nothing to mark.
    void SetModified(bool modified = true);

protected:
    // The page became the current one; false keeps it from being shown.
    virtual bool OnSetActive() { return true; }
    // The user leaves the page or presses OK; false (the page is not
    // valid) keeps the user on it.
    virtual bool OnKillActive() { return true; }
    // OK or Apply; false keeps the sheet open on this page.
    virtual bool OnApply() { return true; }
    // Cancel.
    virtual void OnReset() {}

private:
    static INT_PTR CALLBACK StartPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool OnSheetNotify(const NMHDR& header, LRESULT& result);

    UINT m_templateId;
    std::wstring m_title;
};

}
