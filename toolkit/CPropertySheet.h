#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/CWindowImplBase.h"

namespace tk {

class CPropertyPage;

// A modal property sheet over pages owned elsewhere.  While it runs, the
// sheet window is subclassed by this object: messages to the sheet go to
// ProcessWindowMessage (map 0) before the sheet's own procedure, and
// OnInitialized runs once the sheet and its first page exist.
class CPropertySheet : public CWindowImplBase
{
public:
    enum class Result {
        kFailed,
        // Closed without saving: Cancel, or OK with nothing changed.
        kCancelled,
        kSaved,
        // Saved, and a page asked for Windows to restart or the system to
        // reboot for the change to take effect.
        kRestartWindows,
        kRebootSystem,
    };

    explicit CPropertySheet(std::wstring title) : m_title(std::move(title)) {}

    // The page must outlive the sheet's run.
    void AddPage(CPropertyPage& page) { m_pages.push_back(&page); }
    // A sheet whose pages take effect on OK alone has no Apply button.
    void SetApplyButton(bool shown) { m_applyButton = shown; }
    Result DoModal(HWND parent, int startPage = 0);

    // From the return value of a modal run.
    static Result ResultFromCode(INT_PTR code);

    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }

protected:
    virtual void OnInitialized() {}

private:
    static int CALLBACK SheetCallback(HWND hwnd, UINT message, LPARAM lParam);

    std::wstring m_title;
    std::vector<CPropertyPage*> m_pages;
    bool m_applyButton = true;
};

}
