// The host's message loop gives a plug-in's modeless dialog the messages
// first through the message filters: its accelerators fire and Tab moves
// the focus while one of its controls has it, and neither happens once the
// filter is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "host/editor/acedFilterWinMsg.h"
#include "host/program/MessageLoop.h"
#include "toolkit/CAccelerator.h"

namespace {

constexpr int kFirstEdit = 101;
constexpr int kSecondEdit = 102;
constexpr WORD kSelectAll = 1325;
constexpr WORD kRemove = 1310;

HWND g_dialog = nullptr;
std::vector<WORD> g_commands;
tk::CAccelerator g_keys;

INT_PTR CALLBACK RecordCommands(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_COMMAND || HIWORD(wParam) != 1)
        return FALSE;
    g_commands.push_back(LOWORD(wParam));
    return TRUE;
}

// What a plug-in's window registers: its accelerators, then the dialog
// keys, for messages to the window or its controls.
bool DialogFilter(MSG* message)
{
    if (g_dialog == nullptr || (message->hwnd != g_dialog && IsChild(g_dialog, message->hwnd) == FALSE))
        return false;
    if (g_keys.Translate(g_dialog, *message))
        return true;
    return IsDialogMessageW(g_dialog, message) != FALSE;
}

int g_selfRemovingCalls = 0;

bool RemovesItself(MSG*)
{
    ++g_selfRemovingCalls;
    acedRemoveFilterWinMsg(&RemovesItself);
    return false;
}

HWND AddEdit(HWND dialog, int id, int y)
{
    return CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, y, 200, 22, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

void SetControl(bool down)
{
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    keys[VK_CONTROL] = keys[VK_LCONTROL] = down ? 0x80 : 0x00;
    SetKeyboardState(keys);
}

// A key as the system queues it for the control with the focus, then one
// round of the host's loop.
void PressKey(UINT key, bool control)
{
    SetControl(control);
    HWND target = GetFocus();
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    host::MessageLoop::Pump();
    SetControl(false);
}

class MessageFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host::MessageLoop::Install();
        g_commands.clear();
        ASSERT_TRUE(g_keys.Create({{FVIRTKEY | FCONTROL, 'A', kSelectAll}, {FVIRTKEY, VK_DELETE, kRemove}}));
        g_dialog = CreateWindowExW(WS_EX_CONTROLPARENT, L"#32770", L"Modeless", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   100, 100, 300, 120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(g_dialog, nullptr);
        SetWindowLongPtrW(g_dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&RecordCommands));
        m_first = AddEdit(g_dialog, kFirstEdit, 10);
        m_second = AddEdit(g_dialog, kSecondEdit, 40);
        SetForegroundWindow(g_dialog);
        SetFocus(m_first);
        ASSERT_EQ(GetFocus(), m_first);
    }
    void TearDown() override
    {
        acedRemoveFilterWinMsg(&DialogFilter);
        DestroyWindow(g_dialog);
        g_dialog = nullptr;
        g_keys.Reset();
    }

    HWND m_first = nullptr;
    HWND m_second = nullptr;
};

}

TEST_F(MessageFilterTest, AModelessDialogGetsItsAcceleratorsAndDialogKeys)
{
    ASSERT_TRUE(acedRegisterFilterWinMsg(&DialogFilter));
    PressKey('A', true);
    PressKey(VK_DELETE, false);
    EXPECT_EQ(g_commands, (std::vector<WORD>{kSelectAll, kRemove}));
    PressKey(VK_TAB, false);
    EXPECT_EQ(GetFocus(), m_second);
    // A plain A is the edit's own: no command.
    PressKey('A', false);
    EXPECT_EQ(g_commands.size(), 2u);
}

TEST_F(MessageFilterTest, WithoutItsFilterTheDialogGetsNoKeys)
{
    ASSERT_TRUE(acedRegisterFilterWinMsg(&DialogFilter));
    ASSERT_TRUE(acedRemoveFilterWinMsg(&DialogFilter));
    PressKey('A', true);
    PressKey(VK_DELETE, false);
    PressKey(VK_TAB, false);
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(GetFocus(), m_first);
}

TEST_F(MessageFilterTest, RegistrationIsOncePerFunctionAndAFilterMayRemoveItself)
{
    EXPECT_FALSE(acedRegisterFilterWinMsg(nullptr));
    EXPECT_FALSE(acedRemoveFilterWinMsg(&DialogFilter));
    ASSERT_TRUE(acedRegisterFilterWinMsg(&RemovesItself));
    EXPECT_FALSE(acedRegisterFilterWinMsg(&RemovesItself));
    ASSERT_TRUE(acedRegisterFilterWinMsg(&DialogFilter));
    g_selfRemovingCalls = 0;
    // The first filter goes while it runs; the one after it still gets the
    // key, and the next key finds only that one.
    PressKey(VK_DELETE, false);
    PressKey(VK_DELETE, false);
    EXPECT_EQ(g_selfRemovingCalls, 1);
    EXPECT_EQ(g_commands, (std::vector<WORD>{kRemove, kRemove}));
    EXPECT_FALSE(acedRemoveFilterWinMsg(&RemovesItself));
}
