/*
 * Runs the colour dialog modally and checks what comes back after OK, after Cancel and after
 * adding a custom colour. Show does not return until the dialog closes, so the CModalCloser has to
 * exist before the call; its function receives the dialog's window and presses the button.
 */
#include "toolkit/CColorDialog.h"

#include <gtest/gtest.h>

#include "tests/toolkit/CModalCloser.h"

namespace {

// The dialog's "Add to custom colours" button.
const int kAddCustomColour = 712;

// Posted, not sent, so the dialog's own message loop handles the press after this function has
// returned.
void PressOk(HWND dialog)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(ColorDialogTest, OkReturnsTheColourItOpenedWith)
{
    tk::CColorDialog dialog;
    COLORREF colour = RGB(10, 120, 230);
    tktest::CModalCloser closer(&PressOk);
    ASSERT_TRUE(dialog.Show(nullptr, colour));
    EXPECT_TRUE(closer.Acted());
    EXPECT_EQ(colour, RGB(10, 120, 230));
}

TEST(ColorDialogTest, CancelLeavesTheColourAlone)
{
    tk::CColorDialog dialog;
    COLORREF colour = RGB(1, 2, 3);
    tktest::CModalCloser closer([](HWND hwnd) { PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_FALSE(dialog.Show(nullptr, colour));
    EXPECT_TRUE(closer.Acted());
    EXPECT_EQ(colour, RGB(1, 2, 3));
}

TEST(ColorDialogTest, CustomColoursLiveInTheObject)
{
    tk::CColorDialog dialog;
    tk::CColorDialog::CustomColours custom{};
    custom.fill(RGB(200, 200, 200));
    custom[15] = RGB(5, 6, 7);
    dialog.SetCustomColours(custom);

    COLORREF colour = RGB(40, 80, 160);
    tktest::CModalCloser closer([](HWND hwnd) {
        // Sent, not posted: the colour has been added by the time OK is queued.
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kAddCustomColour, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, kAddCustomColour)));
        PressOk(hwnd);
    });
    ASSERT_TRUE(dialog.Show(nullptr, colour));
    // The colour the user added is in the first slot; the others are as they were.
    EXPECT_EQ(dialog.GetCustomColours()[0], RGB(40, 80, 160));
    EXPECT_EQ(dialog.GetCustomColours()[1], RGB(200, 200, 200));
    EXPECT_EQ(dialog.GetCustomColours()[15], RGB(5, 6, 7));
}

}
