/*
 * Resizes a real dialog and checks where its controls end up, how small it may be tracked and what
 * gets repainted. CResizingDialog lists three controls with their flags in its constructor, then
 * hands WM_INITDIALOG, WM_SIZE and WM_GETMINMAXINFO to its CDialogResize member. The tests compare
 * rectangles taken before and after SetWindowPos, or count the messages that reach an unlisted
 * child.
 */
#include "toolkit/CDialogResize.h"

#include <gtest/gtest.h>

#include "tests/toolkit/CCountingWindow.h"
#include "tests/toolkit/ToolkitTestResources.h"
#include "toolkit/CDialogImplBase.h"
#include "toolkit/CWindowImplBase.h"

namespace {

class CResizingDialog : public tk::CDialogImplBase
{
public:
    CResizingDialog() : tk::CDialogImplBase(IDD_TEST_DIALOG)
    {
        m_resize.AddControl(IDC_TEST_GROW, tk::CDialogResize::kSizeX | tk::CDialogResize::kSizeY);
        m_resize.AddControl(IDOK, tk::CDialogResize::kMoveX | tk::CDialogResize::kMoveY);
        m_resize.AddControl(IDC_TEST_EDIT, tk::CDialogResize::kSizeX);
    }

    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD) override
    {
        switch (message) {
        case WM_INITDIALOG:
            // The template's controls exist by the time WM_INITDIALOG arrives, so the starting
            // layout can be measured here.
            m_resize.Init(Hwnd(), true);
            result = TRUE;
            return true;
        case WM_SIZE:
            m_resize.OnSize();
            result = 0;
            return true;
        case WM_GETMINMAXINFO:
            m_resize.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
            result = 0;
            return true;
        default:
            return false;
        }
    }

private:
    tk::CDialogResize m_resize;
};

// Gives the control's rectangle in client coordinates of the dialog, so results don't depend on
// where the dialog is on the screen. MapWindowPoints takes the RECT as two points, hence the count
// of 2.
RECT ControlRect(HWND dialog, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}

TEST(CDialogResizeTest, ControlsFollowTheClientSizeAsTheirFlagsSay)
{
    CResizingDialog dialog;
    HWND hwnd = dialog.Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    const RECT grow = ControlRect(hwnd, IDC_TEST_GROW);
    const RECT ok = ControlRect(hwnd, IDOK);
    const RECT edit = ControlRect(hwnd, IDC_TEST_EDIT);
    const RECT check = ControlRect(hwnd, IDC_TEST_CHECK);
    RECT window{};
    GetWindowRect(hwnd, &window);
    // The frame keeps its thickness, so 40 more pixels of window width and 30 of height are also
    // 40 and 30 more of client area. SWP_NOMOVE makes the two zeros for the position count for
    // nothing.
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + 40, window.bottom - window.top + 30,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const RECT grown = ControlRect(hwnd, IDC_TEST_GROW);
    EXPECT_EQ(grown.left, grow.left);
    EXPECT_EQ(grown.right - grown.left, grow.right - grow.left + 40);
    EXPECT_EQ(grown.bottom - grown.top, grow.bottom - grow.top + 30);
    const RECT moved = ControlRect(hwnd, IDOK);
    EXPECT_EQ(moved.left, ok.left + 40);
    EXPECT_EQ(moved.top, ok.top + 30);
    EXPECT_EQ(moved.right - moved.left, ok.right - ok.left);
    const RECT widened = ControlRect(hwnd, IDC_TEST_EDIT);
    EXPECT_EQ(widened.right - widened.left, edit.right - edit.left + 40);
    EXPECT_EQ(widened.top, edit.top);
    const RECT untouched = ControlRect(hwnd, IDC_TEST_CHECK);
    EXPECT_TRUE(EqualRect(&untouched, &check)) << "a control not listed stays where it was";

    // Back to the first size: every control is where it started.
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT back = ControlRect(hwnd, IDOK);
    EXPECT_TRUE(EqualRect(&back, &ok));
    dialog.EndDialog(0);
}

TEST(CDialogResizeTest, TheSizeAtCreationIsTheSmallestTrackingSize)
{
    CResizingDialog dialog;
    HWND hwnd = dialog.Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    RECT window{};
    GetWindowRect(hwnd, &window);
    MINMAXINFO info{};
    // The structure starts zeroed, so the sizes checked below come from the handling of this
    // message.
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, window.right - window.left);
    EXPECT_EQ(info.ptMinTrackSize.y, window.bottom - window.top);
    dialog.EndDialog(0);
}

TEST(CDialogResizeTest, ResizeErasesTheDialogBackgroundButNotItsControls)
{
    CResizingDialog dialog;
    HWND hwnd = dialog.Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    tktest::CCountingWindow pane;
    ASSERT_NE(pane.Create(hwnd, RECT{2, 2, 40, 30}, L"", WS_CHILD | WS_VISIBLE), nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    // Gets the first painting done now, so that the counters reset below see only what the resize
    // causes.
    UpdateWindow(hwnd);
    pane.erases = 0;
    pane.paints = 0;
    RECT window{};
    GetWindowRect(hwnd, &window);
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + 40, window.bottom - window.top + 30,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT update{};
    // FALSE asks only for the pending region and erases nothing, so the check doesn't disturb what
    // it measures.
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE)) << "the dialog background is repainted";
    // Delivers the pending paint messages of the dialog and its children at once. Without it the
    // counters could be zero merely because no painting had happened yet.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(pane.erases, 0) << "a control that neither moved nor grew is not erased";
    EXPECT_EQ(pane.paints, 0) << "nor repainted";
    dialog.EndDialog(0);
}
