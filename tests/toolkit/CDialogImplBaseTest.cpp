/*
 * Runs dialog objects from a template, modally with DoModal and modeless with Create, and checks
 * the codes they return and the state they leave behind. CTestDialog ends itself from its own
 * modal loop: WM_INITDIALOG posts kEndWith, whose handler passes wParam to EndDialog. The modeless
 * tests turn that off, send messages straight to the window and end the dialog by hand.
 */
#include "toolkit/CDialogImplBase.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include "tests/toolkit/CCountingWindow.h"
#include "tests/toolkit/ToolkitTestResources.h"
#include "toolkit/CWindowImplBase.h"

namespace {

const UINT kEndWith = WM_USER + 10;
const UINT kAnswer = WM_USER + 11;

class CTestDialog : public tk::CDialogImplBase
{
public:
    CTestDialog() : tk::CDialogImplBase(IDD_TEST_DIALOG) {}

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override
    {
        switch (message) {
        case WM_INITDIALOG:
            result = OnInitDialog(lParam);
            return IsMsgHandled();
        case kEndWith:
            result = OnEndWith(wParam);
            return IsMsgHandled();
        case kAnswer:
            // A dialog procedure's own return value only tells whether the message was handled, so
            // 77 reaches the sender only if the base class stores it as the dialog's message
            // result.
            result = 77;
            return true;
        default:
            return false;
        }
    }

    LPARAM initParam = 0;
    // Must be cleared before Create, because WM_INITDIALOG reads it while the window is still
    // being made.
    bool endOnInit = true;
    int finalMessages = 0;

protected:
    void OnFinalMessage(HWND) override { ++finalMessages; }

private:
    LRESULT OnInitDialog(LPARAM lParam)
    {
        initParam = lParam;
        // Ends from the modal loop, as a real dialog ends from a click.
        if (endOnInit)
            PostMessageW(Hwnd(), kEndWith, 1234, 0);
        return TRUE;
    }
    LRESULT OnEndWith(WPARAM code)
    {
        EndDialog(static_cast<INT_PTR>(code));
        return 0;
    }
};

TEST(CDialogImplBaseTest, DoModalReturnsTheEndDialogCode)
{
    CTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(nullptr, 55), 1234);
    EXPECT_EQ(dialog.initParam, 55);
    EXPECT_EQ(dialog.finalMessages, 1);
    EXPECT_EQ(dialog.Hwnd(), nullptr);
    // The object can run again.
    EXPECT_EQ(dialog.DoModal(nullptr, 56), 1234);
    EXPECT_EQ(dialog.initParam, 56);
}

TEST(CDialogImplBaseTest, ModelessDialogAnswersThroughTheMessageResult)
{
    CTestDialog dialog;
    dialog.endOnInit = false;
    HWND hwnd = dialog.Create(nullptr, 3);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_EQ(SendMessageW(hwnd, kAnswer, 0, 0), 77);
    EXPECT_NE(GetDlgItem(hwnd, IDC_TEST_EDIT), nullptr);
    // No modal loop is there to destroy the window later, so it has to be gone by the time
    // EndDialog returns.
    EXPECT_TRUE(dialog.EndDialog(0));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(dialog.finalMessages, 1);
}

TEST(CDialogImplBaseTest, AMissingTemplateFailsWithoutBinding)
{
    class CMissing : public tk::CDialogImplBase
    {
    public:
        CMissing() : tk::CDialogImplBase(4321) {}
        bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
    } missing;
    EXPECT_EQ(missing.DoModal(nullptr), -1);
    EXPECT_EQ(missing.Hwnd(), nullptr);
    // A failed run leaves no object waiting to be bound on this thread.
    CTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(nullptr), 1234);
}

}

TEST(CDialogImplBaseTest, NotificationsOfAToolkitControlComeBackToItWithoutTheDialogAsking)
{
    CTestDialog dialog;
    dialog.endOnInit = false;
    HWND hwnd = dialog.Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    tktest::CCountingWindow child;
    HWND childHwnd = child.Create(hwnd, RECT{0, 0, 20, 20}, L"", WS_CHILD, 0, 501);
    ASSERT_NE(childHwnd, nullptr);
    // CTestDialog returns false for WM_COMMAND, so an answer of 31 can only come from the child,
    // which got the message back as OCM_COMMAND.
    EXPECT_EQ(SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(501, BN_CLICKED), reinterpret_cast<LPARAM>(childHwnd)),
              tktest::CCountingWindow::kReflectedResult);
    EXPECT_EQ(child.reflectedCommands, 1);
    dialog.EndDialog(0);
}
