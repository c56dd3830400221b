/*
 * Runs a message loop over keys queued in advance and checks what reaches the windows: a
 * WM_COMMAND where an accelerator table or a dialog took the key, the plain WM_KEYDOWN where none
 * did. RunKeys puts the keys and a quit message in the queue before the loop starts, so a run ends
 * by itself. The windows keep what they receive in public vectors, which add up over the runs of a
 * test. Registration goes by window handle and can change between two runs of the same loop.
 */
#include "toolkit/CMessageLoop.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/ToolkitTestResources.h"
#include "toolkit/CAccelerator.h"
#include "toolkit/CDialogImplBase.h"
#include "toolkit/CWindowImplBase.h"

namespace {

// Records the commands and the keys that reach it.
class CCommandWindow : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD) override
    {
        switch (message) {
        case WM_COMMAND:
            result = OnCommand(wParam);
            return true;
        case WM_KEYDOWN:
            result = OnKeyDown(wParam);
            return true;
        default:
            return false;
        }
    }

    std::vector<UINT> commands;
    std::vector<WPARAM> keys;

private:
    LRESULT OnCommand(WPARAM wParam)
    {
        // The high word only tells where the command came from (1 for an accelerator), so the id
        // alone is kept.
        commands.push_back(LOWORD(wParam));
        return 0;
    }
    LRESULT OnKeyDown(WPARAM key)
    {
        keys.push_back(key);
        return 0;
    }
};

// Posts the keys to the window, then quits, and runs the loop over them.
int RunKeys(const tk::CMessageLoop& loop, HWND target, const std::vector<WPARAM>& keys)
{
    // Posting needs no running loop: the keys wait in this thread's queue in the order given, and
    // the lParam of 1 is a repeat count of one.
    for (WPARAM key : keys)
        PostMessageW(target, WM_KEYDOWN, key, 1);
    // GetMessage yields the quit only when no posted message is left, so the keys above are all
    // handled first. The 7 travels in WM_QUIT and comes back from Run.
    PostQuitMessage(7);
    return loop.Run();
}

TEST(UpdateUiAcceleratorTest, TheLoopTranslatesTheKeysOfARegisteredWindow)
{
    CCommandWindow window;
    CCommandWindow other;
    ASSERT_NE(window.Create(nullptr, RECT{0, 0, 100, 100}, L"", WS_OVERLAPPEDWINDOW), nullptr);
    ASSERT_NE(other.Create(nullptr, RECT{0, 0, 100, 100}, L"", WS_OVERLAPPEDWINDOW), nullptr);
    tk::CAccelerator table;
    ASSERT_TRUE(table.Load(tk::ToolkitInstance(), IDR_TEST_ACCELERATORS));

    tk::CMessageLoop loop;
    loop.AddAccelerator(window.Hwnd(), &table);
    EXPECT_EQ(RunKeys(loop, window.Hwnd(), {VK_F5, 'A'}), 7);
    // F5 must show up here only; the exact comparison of keys below would fail if it were
    // dispatched as well as translated.
    EXPECT_EQ(window.commands, std::vector<UINT>{ID_TEST_REFRESH});
    // A key the table does not hold is dispatched as it came.
    EXPECT_EQ(window.keys, std::vector<WPARAM>{'A'});

    // Another window's keys are its own.
    EXPECT_EQ(RunKeys(loop, other.Hwnd(), {VK_F5}), 7);
    EXPECT_TRUE(other.commands.empty());
    EXPECT_EQ(other.keys, std::vector<WPARAM>{VK_F5});

    // Without the registration F5 stays a plain key, so the size below is still 1, left from the
    // first run.
    loop.Remove(window.Hwnd());
    RunKeys(loop, window.Hwnd(), {VK_F5});
    EXPECT_EQ(window.commands.size(), 1u);
}

TEST(UpdateUiAcceleratorTest, ATableBuiltFromEntriesTranslates)
{
    CCommandWindow window;
    ASSERT_NE(window.Create(nullptr, RECT{0, 0, 100, 100}, L"", WS_OVERLAPPEDWINDOW), nullptr);
    tk::CAccelerator table;
    // An empty list gives no table, and the object can still be filled afterwards.
    EXPECT_FALSE(table.Create({}));
    ASSERT_TRUE(table.Create({ACCEL{FVIRTKEY, VK_F2, 501}, ACCEL{FVIRTKEY, VK_F3, 502}}));

    tk::CMessageLoop loop;
    loop.AddAccelerator(window.Hwnd(), &table);
    // The keys come in another order than the entries, so 502 before 501 shows that the key picks
    // the command and not its place in the table.
    RunKeys(loop, window.Hwnd(), {VK_F3, VK_F2, VK_F4});
    EXPECT_EQ(window.commands, (std::vector<UINT>{502, 501}));
    EXPECT_EQ(window.keys, std::vector<WPARAM>{VK_F4});
}

// Records the commands that reach it.
class CCommandDialog : public tk::CDialogImplBase
{
public:
    CCommandDialog() : tk::CDialogImplBase(IDD_TEST_DIALOG) {}

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD) override
    {
        switch (message) {
        case WM_COMMAND:
            result = OnCommand(wParam);
            return true;
        default:
            return false;
        }
    }

    std::vector<UINT> commands;

private:
    LRESULT OnCommand(WPARAM wParam)
    {
        commands.push_back(LOWORD(wParam));
        return 0;
    }
};

TEST(UpdateUiAcceleratorTest, ARegisteredModelessDialogGetsItsKeyboardNavigation)
{
    CCommandDialog dialog;
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    HWND edit = GetDlgItem(dialog.Hwnd(), IDC_TEST_EDIT);

    // Unregistered, Enter in the edit is only a key of the edit.
    tk::CMessageLoop loop;
    // The key is addressed to the edit, a child of the dialog, as it would be with the focus
    // there.
    RunKeys(loop, edit, {VK_RETURN});
    EXPECT_TRUE(dialog.commands.empty());

    // Registered, Enter presses the default button.
    loop.AddDialog(dialog.Hwnd());
    RunKeys(loop, edit, {VK_RETURN});
    EXPECT_EQ(dialog.commands, std::vector<UINT>{IDOK});
}

}
