/*
 * Checks a save dialog by the filter string it builds, by driving the real system dialog through a
 * CModalCloser action, and through a fake behind ISaveFileDialog. The path argument of Show works
 * both ways: it brings the proposed name in and, when Show returns true, the chosen one out. Show
 * blocks, so the tests that open the system dialog create their closer first.
 */
#include "toolkit/CSaveFileDialog.h"

#include <gtest/gtest.h>
#include <commdlg.h>
#include <dlgs.h>

#include <string>

#include "tests/toolkit/CModalCloser.h"

namespace {

std::wstring TempPath(const wchar_t* name)
{
    // GetTempPathW ends the folder with a backslash, so the name can be appended directly.
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// Types the name into the dialog's file name field and presses OK.
void SaveAs(HWND dialog, const std::wstring& name)
{
    // The name field is a combo box in newer dialogs, an edit in older ones.
    HWND field = GetDlgItem(dialog, cmb13);
    if (field == nullptr)
        field = GetDlgItem(dialog, edt1);
    // A full path in this field decides the folder as well, whichever folder the dialog opened in.
    SetWindowTextW(field, name.c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(FileDialogTest, TheFilterIsInTheSystemsForm)
{
    const tk::CSaveFileDialog dialog({{L"Text", L"*.txt;*.log"}, {L"All files", L"*.*"}}, L"txt");
    // Each name and pattern ends in its own null, and one more ends the list. The literal's own
    // terminator is that last one, so the length is taken from sizeof; a plain conversion would
    // stop after "Text".
    const wchar_t expected[] = L"Text\0*.txt;*.log\0All files\0*.*\0";
    EXPECT_EQ(dialog.FilterString(), std::wstring(expected, sizeof(expected) / sizeof(wchar_t)));
    EXPECT_EQ(tk::CSaveFileDialog({}, L"").FilterString(), std::wstring(1, L'\0'));
}

TEST(FileDialogTest, ANameWithoutExtensionGetsTheDefaultOne)
{
    const std::wstring base = TempPath(L"tk_save_test");
    // A leftover file could bring up a question about overwriting, which the closer's single
    // action does not answer.
    DeleteFileW((base + L".tkt").c_str());
    tk::CSaveFileDialog dialog({{L"Test files (*.tkt)", L"*.tkt"}}, L"tkt", L"Save test");
    std::wstring path = L"proposed";
    tktest::CModalCloser closer([&base](HWND hwnd) { SaveAs(hwnd, base); });
    ASSERT_TRUE(dialog.Show(nullptr, path));
    EXPECT_TRUE(closer.Acted());
    // Compared without regard to case, as Windows file names are.
    EXPECT_EQ(lstrcmpiW(path.c_str(), (base + L".tkt").c_str()), 0) << testing::PrintToString(path);
}

TEST(FileDialogTest, CancelLeavesThePathAlone)
{
    tk::CSaveFileDialog dialog({{L"Test files (*.tkt)", L"*.tkt"}}, L"tkt");
    std::wstring path = TempPath(L"kept.tkt");
    const std::wstring before = path;
    tktest::CModalCloser closer([](HWND hwnd) { PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_FALSE(dialog.Show(nullptr, path));
    EXPECT_TRUE(closer.Acted());
    EXPECT_EQ(path, before);
}

// What product code sees: any implementation behind the interface.
class CFakeSaveFileDialog : public tk::ISaveFileDialog
{
public:
    bool Show(HWND, std::wstring& path) override
    {
        // Kept before the next line overwrites it, so a test can see what the caller proposed.
        proposed = path;
        path = L"C:\\chosen.tkt";
        return true;
    }
    std::wstring proposed;
};

TEST(FileDialogTest, AFakeStandsInForTheSystemDialog)
{
    CFakeSaveFileDialog fake;
    tk::ISaveFileDialog& dialog = fake;
    std::wstring path = L"draft";
    EXPECT_TRUE(dialog.Show(nullptr, path));
    EXPECT_EQ(fake.proposed, L"draft");
    EXPECT_EQ(path, L"C:\\chosen.tkt");
}

}
