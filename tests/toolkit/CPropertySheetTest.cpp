/*
 * Opens real property sheets and checks which pages are created, which of them apply or reset, and
 * how a run's end becomes a result. DoModal blocks, so a CModalCloser is set up before it; its
 * action runs from a timer inside the modal loop, where it can inspect the sheet, switch pages and
 * post the closing button. What can be seen only while the sheet is open is copied into Seen, and
 * the expectations are checked after DoModal has returned. Pages and sheets count their callbacks
 * for that purpose.
 */
#include "toolkit/CPropertySheet.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "tests/toolkit/CModalCloser.h"
#include "tests/toolkit/ToolkitTestResources.h"
#include "toolkit/CPropertyPage.h"

namespace {

// Taken from the WM_APP range because a property sheet's own PSM_ messages lie in the WM_USER
// range.
const UINT kPing = WM_APP + 1;

// Counts what the sheet tells it and can refuse to be left.
class CCountingPage : public tk::CPropertyPage
{
public:
    explicit CCountingPage(const wchar_t* title) : tk::CPropertyPage(IDD_TEST_PAGE, title) {}

    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD) override
    {
        switch (message) {
        case WM_INITDIALOG:
            result = OnInitDialog();
            return true;
        default:
            return false;
        }
    }

    int initialised = 0;
    int activations = 0;
    int applied = 0;
    int resets = 0;
    bool valid = true;

protected:
    bool OnSetActive() override
    {
        ++activations;
        return true;
    }
    // The flag is read at each call, so a test can change the answer while the sheet is open.
    bool OnKillActive() override { return valid; }
    bool OnApply() override
    {
        ++applied;
        return true;
    }
    void OnReset() override { ++resets; }

private:
    LRESULT OnInitDialog()
    {
        ++initialised;
        // TRUE leaves the initial focus to the dialog manager.
        return TRUE;
    }
};

// Answers kPing on the sheet window it subclassed.
class CTestSheet : public tk::CPropertySheet
{
public:
    CTestSheet() : tk::CPropertySheet(L"Sheet test") {}

    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD) override
    {
        switch (message) {
        case kPing:
            result = OnPing();
            return true;
        default:
            return false;
        }
    }

    int initialisedCalls = 0;

protected:
    void OnInitialized() override { ++initialisedCalls; }

private:
    LRESULT OnPing() { return 42; }
};

// What the action saw while the sheet was open.
struct Seen {
    HWND sheet = nullptr;
    bool subclassedSheet = false;
    LRESULT ping = 0;
    bool firstHadWindow = false;
    bool secondHadWindow = false;
    bool secondMadeOnSelection = false;
    // Starts as true because the test expects false: if the action never ran, the check would
    // fail.
    bool leftInvalidPage = true;
};

TEST(PropertySheetTest, PagesAreMadeWhenSelectedAndOnlyMadeOnesApply)
{
    CCountingPage first(L"First");
    CCountingPage second(L"Second");
    CCountingPage third(L"Third");
    CTestSheet sheet;
    sheet.AddPage(first);
    sheet.AddPage(second);
    sheet.AddPage(third);

    Seen seen;
    // Has to exist before DoModal blocks. The captured locals are declared earlier in the same
    // scope, so they outlive the closer.
    tktest::CModalCloser closer([&](HWND hwnd) {
        seen.sheet = hwnd;
        seen.subclassedSheet = sheet.Hwnd() == hwnd;
        // Goes through the sheet's window procedure, so the 42 proves that messages reach
        // CTestSheet's map and not only that the handle is known.
        seen.ping = SendMessageW(hwnd, kPing, 0, 0);
        seen.firstHadWindow = first.Hwnd() != nullptr;
        seen.secondHadWindow = second.Hwnd() != nullptr;
        // Sent and not posted: the switch is complete when the call returns, so the new page's
        // handle can be read at once.
        SendMessageW(hwnd, PSM_SETCURSEL, 1, 0);
        seen.secondMadeOnSelection = second.Hwnd() != nullptr;
        // An invalid page keeps the user on it.
        second.valid = false;
        // OnKillActive now returns false, so this request for page 0 must leave the second page
        // current.
        SendMessageW(hwnd, PSM_SETCURSEL, 0, 0);
        seen.leftInvalidPage = PropSheet_GetCurrentPageHwnd(hwnd) != second.Hwnd();
        // OK asks the active page for permission too. Were it still invalid, the sheet would stay
        // open until the closer cancelled it.
        second.valid = true;
        second.SetModified();
        // Posted, so that the sheet closes after this action and its timer callback have returned.
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(sheet.DoModal(nullptr), tk::CPropertySheet::Result::kSaved);
    ASSERT_TRUE(closer.Acted());

    EXPECT_TRUE(seen.subclassedSheet);
    EXPECT_EQ(seen.ping, 42);
    EXPECT_EQ(sheet.initialisedCalls, 1);
    EXPECT_TRUE(seen.firstHadWindow);
    EXPECT_FALSE(seen.secondHadWindow);
    EXPECT_TRUE(seen.secondMadeOnSelection);
    EXPECT_FALSE(seen.leftInvalidPage);

    EXPECT_EQ(first.initialised, 1);
    EXPECT_EQ(second.initialised, 1);
    EXPECT_EQ(third.initialised, 0);
    // The first page applies although it is no longer the active one: having been created is what
    // counts. The third was never selected, so it gets neither call.
    EXPECT_EQ(first.applied, 1);
    EXPECT_EQ(second.applied, 1);
    EXPECT_EQ(third.applied, 0);
    // After the run nothing is bound: not the sheet, not the pages.
    EXPECT_EQ(sheet.Hwnd(), nullptr);
    EXPECT_EQ(first.Hwnd(), nullptr);
    EXPECT_EQ(second.Hwnd(), nullptr);
}

TEST(PropertySheetTest, CancelResetsTheMadePagesAndSavesNothing)
{
    CCountingPage first(L"First");
    CCountingPage second(L"Second");
    CTestSheet sheet;
    sheet.AddPage(first);
    sheet.AddPage(second);
    tktest::CModalCloser closer(
        [](HWND hwnd) { PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    // The run starts on the second page: only it is made.
    EXPECT_EQ(sheet.DoModal(nullptr, 1), tk::CPropertySheet::Result::kCancelled);
    EXPECT_TRUE(closer.Acted());
    EXPECT_EQ(first.initialised, 0);
    EXPECT_EQ(second.initialised, 1);
    // Cancel reaches a created page as a reset and not as an apply.
    EXPECT_EQ(second.resets, 1);
    EXPECT_EQ(second.applied, 0);

    // The closer above is still alive. It has already acted, so a sheet that opened here by
    // mistake would be cancelled after 100 ticks of 50 ms, about 5 seconds.
    CTestSheet empty;
    EXPECT_EQ(empty.DoModal(nullptr), tk::CPropertySheet::Result::kFailed);
}

TEST(PropertySheetTest, ModalCodesMapToResults)
{
    using Result = tk::CPropertySheet::Result;
    // IDOK is 1, and both ID_PS codes are positive as well, so a mere test for a positive code
    // would take a restart or a reboot for a plain save.
    const struct {
        INT_PTR code;
        Result result;
    } rows[] = {
        {-1, Result::kFailed},         {0, Result::kCancelled},
        {IDOK, Result::kSaved},        {ID_PSRESTARTWINDOWS, Result::kRestartWindows},
        {ID_PSREBOOTSYSTEM, Result::kRebootSystem},
    };
    for (const auto& row : rows)
        EXPECT_EQ(tk::CPropertySheet::ResultFromCode(row.code), row.result) << "code " << row.code;
}

}
