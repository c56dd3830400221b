// The script's answer to the system's save dialog: the next dialog takes
// the name set before it came up and returns it as the chosen path, or is
// cancelled; its title and file types are recorded; a dialog without an
// answer set is left alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/program/SaveDialogAnswerer.h"
#include "toolkit/CSaveFileDialog.h"

namespace {

host::SaveDialogAnswerer* g_answerer = nullptr;
bool g_gaveUp = false;
DWORD g_started = 0;

// The script runner's pace, on a thread timer, so that it runs inside the
// dialog's own loop as the runner's does.  A dialog nobody answers is
// closed after a limit, and the test fails on the flag.
void CALLBACK ScanTick(HWND, UINT, UINT_PTR, DWORD)
{
    g_answerer->Scan();
    if (GetTickCount() - g_started < 3000)
        return;
    HWND dialog = FindWindowW(L"#32770", L"Save data as *.TXT");
    if (dialog != nullptr && !g_gaveUp) {
        g_gaveUp = true;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

bool ShowTxtDialog(host::SaveDialogAnswerer& answerer, std::wstring& path)
{
    g_answerer = &answerer;
    g_gaveUp = false;
    g_started = GetTickCount();
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &ScanTick);
    tk::CSaveFileDialog dialog({{L"Normal text file (*.txt)", L"*.txt"}, {L"All files (*.*)", L"*.*"}}, L"txt",
                               L"Save data as *.TXT");
    const bool chosen = dialog.Show(nullptr, path);
    KillTimer(nullptr, timer);
    return chosen;
}

std::wstring TempFolder()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

}

TEST(SaveDialogAnswerer, GivesTheNameSetBeforeTheDialogCameUp)
{
    const std::wstring target = TempFolder() + L"answered-export.txt";
    DeleteFileW(target.c_str());
    host::SaveDialogAnswerer answerer;
    answerer.Answer(target);
    std::wstring path = L"proposed.txt";
    ASSERT_TRUE(ShowTxtDialog(answerer, path));
    EXPECT_FALSE(g_gaveUp);
    EXPECT_EQ(CompareStringOrdinal(path.c_str(), -1, target.c_str(), -1, TRUE), CSTR_EQUAL) << path.c_str();
    EXPECT_FALSE(answerer.Armed());
    ASSERT_EQ(answerer.Dialogs().size(), 1u);
    EXPECT_EQ(answerer.Dialogs()[0].title, L"Save data as *.TXT");
    EXPECT_EQ(answerer.Dialogs()[0].types, (std::vector<std::wstring>{L"Normal text file (*.txt)", L"All files (*.*)"}));
    EXPECT_EQ(answerer.Dialogs()[0].answer, target);
}

TEST(SaveDialogAnswerer, CancelsOnceAndLeavesTheNextDialogToTheUser)
{
    host::SaveDialogAnswerer answerer;
    answerer.Cancel();
    std::wstring path = L"kept.txt";
    EXPECT_FALSE(ShowTxtDialog(answerer, path));
    EXPECT_FALSE(g_gaveUp);
    EXPECT_EQ(path, L"kept.txt");
    ASSERT_EQ(answerer.Dialogs().size(), 1u);
    EXPECT_TRUE(answerer.Dialogs()[0].answer.empty());
    // No answer set: the dialog stays up until the limit closes it.
    EXPECT_FALSE(ShowTxtDialog(answerer, path));
    EXPECT_TRUE(g_gaveUp);
    EXPECT_EQ(answerer.Dialogs().size(), 1u);
}

TEST(SaveDialogAnswerer, ARelativeNameIsTakenFromTheWorkingDirectory)
{
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    host::SaveDialogAnswerer answerer;
    answerer.Answer(L"relative-export.txt");
    std::wstring path;
    ASSERT_TRUE(ShowTxtDialog(answerer, path));
    const std::wstring expected = std::wstring(folder) + L"\\relative-export.txt";
    EXPECT_EQ(CompareStringOrdinal(path.c_str(), -1, expected.c_str(), -1, TRUE), CSTR_EQUAL) << path.c_str();
}
