// The script's box answerer: message boxes shown on another thread, and
// task dialogs, are answered with their default button and recorded;
// dialogs that are not boxes (labels with the message box text's id beside
// other controls, or labels alone, as the progress dialog has) are left
// alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "host/program/BoxAnswerer.h"

namespace {

constexpr int kLabelId = 0xFFFF;

void PumpFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

// Scans until a box has been recorded or the limit passes.
void ScanUntilRecorded(host::BoxAnswerer& answerer, std::size_t count)
{
    const DWORD start = GetTickCount();
    while (answerer.Boxes().size() < count && GetTickCount() - start < 10000) {
        answerer.Scan();
        Sleep(20);
    }
}

int g_commands = 0;

INT_PTR CALLBACK CountCommands(HWND, UINT message, WPARAM, LPARAM)
{
    if (message == WM_COMMAND)
        ++g_commands;
    return message == WM_COMMAND ? TRUE : FALSE;
}

HWND MakeDialog(const wchar_t* title)
{
    HWND dialog = CreateWindowExW(0, L"#32770", title, WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 150,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&CountCommands));
    return dialog;
}

void AddChild(HWND dialog, const wchar_t* className, const wchar_t* text, int id, int y)
{
    CreateWindowW(className, text, WS_CHILD | WS_VISIBLE, 10, y, 200, 20, dialog,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

}

TEST(BoxAnswerer, AnswersMessageBoxesWithTheirDefaultButton)
{
    struct Case {
        const char* name;
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {"OK alone", MB_OK | MB_ICONWARNING, IDOK},
        {"OK where there is one", MB_OKCANCEL | MB_DEFBUTTON2, IDOK},
        {"the default button", MB_YESNO | MB_DEFBUTTON2, IDNO},
    };
    for (const Case& c : cases) {
        host::BoxAnswerer answerer;
        answerer.SetEnabled(true);
        std::future<int> shown = std::async(std::launch::async, [&c] {
            return MessageBoxW(nullptr, L"Something to say", L"A box", c.type);
        });
        ScanUntilRecorded(answerer, 1);
        ASSERT_EQ(shown.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.name;
        EXPECT_EQ(shown.get(), c.answer) << c.name;
        ASSERT_EQ(answerer.Boxes().size(), 1u) << c.name;
        EXPECT_EQ(answerer.Boxes()[0].title, L"A box") << c.name;
        EXPECT_NE(answerer.Boxes()[0].text.find(L"Something to say"), std::wstring::npos) << c.name;
    }
}

TEST(BoxAnswerer, LeavesOtherDialogsAlone)
{
    // A dialog whose labels carry the id -1 of resource files, beside an
    // edit and an OK button; and one of labels alone, as the progress
    // dialog is.  A real box shown meanwhile shows the answerer at work.
    HWND form = MakeDialog(L"A form");
    AddChild(form, L"Static", L"Name:", kLabelId, 10);
    AddChild(form, L"Edit", L"", 100, 40);
    AddChild(form, L"Button", L"OK", IDOK, 70);
    HWND progress = MakeDialog(L"Progress");
    AddChild(progress, L"Static", L"Status:", kLabelId, 10);
    AddChild(progress, L"Static", L"Working", 1234, 40);
    g_commands = 0;

    host::BoxAnswerer answerer;
    answerer.SetEnabled(true);
    std::future<int> shown =
        std::async(std::launch::async, [] { return MessageBoxW(nullptr, L"Meanwhile", L"A box", MB_OK); });
    ScanUntilRecorded(answerer, 1);
    ASSERT_EQ(shown.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(shown.get(), IDOK);
    answerer.Scan();
    PumpFor(200);

    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_NE(answerer.Boxes()[0].text.find(L"Meanwhile"), std::wstring::npos);
    EXPECT_EQ(g_commands, 0);
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_TRUE(IsWindowVisible(progress));
    DestroyWindow(form);
    DestroyWindow(progress);
}

TEST(BoxAnswerer, AnswersATaskDialogWhoseLabelsHaveNoId)
{
    // As Wine builds a task dialog with a main instruction and no content:
    // an icon and the instruction as labels without an id, and Close.  A
    // dialog whose labels have ids of their own beside one without is a
    // form, left alone.
    HWND task = MakeDialog(L"Zonimax Message");
    AddChild(task, L"Static", L"", 0, 10);
    AddChild(task, L"Static", L"The data has been copied.", 0, 40);
    AddChild(task, L"Button", L"Close", IDCLOSE, 70);
    HWND form = MakeDialog(L"A form");
    AddChild(form, L"Static", L"", 0, 10);
    AddChild(form, L"Static", L"Name:", 1234, 40);
    AddChild(form, L"Button", L"OK", IDOK, 70);
    g_commands = 0;

    host::BoxAnswerer answerer;
    answerer.SetEnabled(true);
    ScanUntilRecorded(answerer, 1);
    answerer.Scan();
    PumpFor(200);

    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].title, L"Zonimax Message");
    EXPECT_EQ(answerer.Boxes()[0].text, L"The data has been copied.");
    EXPECT_EQ(g_commands, 1) << "Close clicked once, the form untouched";
    DestroyWindow(task);
    DestroyWindow(form);
}
