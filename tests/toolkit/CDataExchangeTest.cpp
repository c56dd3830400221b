/*
 * Moves values between variables and the controls of a real dialog window, in both directions. A
 * CDataExchange is made for one direction, load or save, and its Check, Radio, Text, Int and
 * Double calls report success one by one while the object remembers a failure. The tests write or
 * type something into the controls, read it back through a second object, and check that a
 * variable stays untouched when its control cannot be read.
 */
#include "toolkit/CDataExchange.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/toolkit/ToolkitTestResources.h"
#include "toolkit/CDialogImplBase.h"

namespace {

class CPlainDialog : public tk::CDialogImplBase
{
public:
    CPlainDialog() : tk::CDialogImplBase(IDD_TEST_DIALOG) {}
    // Handles no message itself; the tests only need the window and its controls.
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
};

class DdxTest : public ::testing::Test
{
protected:
    // When this assertion fails, the test body is not run, so the tests can rely on a valid
    // window.
    void SetUp() override { ASSERT_NE(m_dialog.Create(nullptr), nullptr); }
    HWND Dialog() const { return m_dialog.Hwnd(); }
    bool IsChecked(int id) const { return IsDlgButtonChecked(Dialog(), id) == BST_CHECKED; }

private:
    CPlainDialog m_dialog;
};

TEST_F(DdxTest, ValuesGoIntoTheControlsAndComeBack)
{
    bool check = true;
    // The index counts from zero within the group of three, so 2 checks the third button.
    int radio = 2;
    std::wstring text = L"caf\u00e9 \u2713";
    tk::CDataExchange load(Dialog(), tk::CDataExchange::kLoad);
    EXPECT_TRUE(load.Check(IDC_TEST_CHECK, check));
    EXPECT_TRUE(load.Radio(IDC_TEST_RADIO1, 3, radio));
    EXPECT_TRUE(load.Text(IDC_TEST_EDIT, text));
    EXPECT_FALSE(load.Failed());
    EXPECT_TRUE(IsChecked(IDC_TEST_CHECK));
    EXPECT_FALSE(IsChecked(IDC_TEST_RADIO1));
    EXPECT_FALSE(IsChecked(IDC_TEST_RADIO2));
    EXPECT_TRUE(IsChecked(IDC_TEST_RADIO3));

    // The user changes the check box and the radio button.
    CheckDlgButton(Dialog(), IDC_TEST_CHECK, BST_UNCHECKED);
    CheckRadioButton(Dialog(), IDC_TEST_RADIO1, IDC_TEST_RADIO3, IDC_TEST_RADIO2);

    // The start values differ from what the controls hold, so a call that reports success without
    // writing is noticed: true must become false, and -5 must become 1.
    bool checkBack = true;
    int checkState = -1;
    int radioBack = -5;
    std::wstring textBack;
    tk::CDataExchange save(Dialog(), tk::CDataExchange::kSave);
    EXPECT_TRUE(save.Check(IDC_TEST_CHECK, checkBack));
    // The same box read into an int gives the button state and not a bool.
    EXPECT_TRUE(save.Check(IDC_TEST_CHECK, checkState));
    EXPECT_TRUE(save.Radio(IDC_TEST_RADIO1, 3, radioBack));
    EXPECT_TRUE(save.Text(IDC_TEST_EDIT, textBack));
    EXPECT_FALSE(save.Failed());
    EXPECT_FALSE(checkBack);
    EXPECT_EQ(checkState, BST_UNCHECKED);
    EXPECT_EQ(radioBack, 1);
    EXPECT_EQ(textBack, text);
}

TEST_F(DdxTest, ARadioGroupWithNothingCheckedIsMinusOne)
{
    int none = -1;
    tk::CDataExchange(Dialog(), tk::CDataExchange::kLoad).Radio(IDC_TEST_RADIO1, 3, none);
    // Starts as 0, a valid index, so the -1 below must really have been written.
    int back = 0;
    EXPECT_TRUE(tk::CDataExchange(Dialog(), tk::CDataExchange::kSave).Radio(IDC_TEST_RADIO1, 3, back));
    EXPECT_EQ(back, -1);
}

TEST_F(DdxTest, AMissingControlFailsAndIsNamed)
{
    bool value = true;
    tk::CDataExchange save(Dialog(), tk::CDataExchange::kSave);
    EXPECT_FALSE(save.Check(4711, value));
    EXPECT_TRUE(value);
    // The first failure stays the one named.
    int number = 0;
    // A second, different failure: the control exists, but its text is no number. The id reported
    // must still be that of the missing control.
    SetDlgItemTextW(Dialog(), IDC_TEST_EDIT, L"x");
    EXPECT_FALSE(save.Int(IDC_TEST_EDIT, number));
    EXPECT_EQ(save.FailedId(), 4711);
}

// The value is a double so that one row type serves both tables; a double holds every 32-bit int
// exactly. In rows that do not read, it repeats the variable's start value.
struct NumberRow {
    const wchar_t* text;
    bool reads;
    double value;
};

TEST_F(DdxTest, IntsAreReadWholeOrNotAtAll)
{
    const int kUntouched = 12345;
    // Blanks around a number are allowed, other trailing characters are not. 2147483648 is one
    // above the largest int and is refused, not clamped. Empty or blank text is a failure and not
    // a zero.
    const NumberRow rows[] = {
        {L"42", true, 42},
        {L"  -7 ", true, -7},
        {L"-2147483648", true, INT_MIN},
        {L"2147483647", true, INT_MAX},
        {L"2147483648", false, kUntouched},
        {L"12x", false, kUntouched},
        {L"1.5", false, kUntouched},
        {L"", false, kUntouched},
        {L"   ", false, kUntouched},
    };
    for (const NumberRow& row : rows) {
        SetDlgItemTextW(Dialog(), IDC_TEST_EDIT, row.text);
        int value = kUntouched;
        tk::CDataExchange save(Dialog(), tk::CDataExchange::kSave);
        EXPECT_EQ(save.Int(IDC_TEST_EDIT, value), row.reads) << "text \"" << testing::PrintToString(row.text) << "\"";
        EXPECT_EQ(value, static_cast<int>(row.value)) << testing::PrintToString(row.text);
        EXPECT_EQ(save.FailedId(), row.reads ? 0 : IDC_TEST_EDIT) << testing::PrintToString(row.text);
    }
}

TEST_F(DdxTest, DoublesAreReadWholeOrNotAtAll)
{
    const double kUntouched = -99.0;
    // Only the point is a decimal sign, so "2,5" is refused and not read as 2. "1.5.2" would give
    // 1.5 if the rest of the text were ignored.
    const NumberRow rows[] = {
        {L"2.5", true, 2.5},
        {L"1e3", true, 1000.0},
        {L" -0.125 ", true, -0.125},
        {L"7", true, 7.0},
        {L"2,5", false, kUntouched},
        {L"1.5.2", false, kUntouched},
        {L"abc", false, kUntouched},
        {L"", false, kUntouched},
    };
    for (const NumberRow& row : rows) {
        SetDlgItemTextW(Dialog(), IDC_TEST_EDIT, row.text);
        double value = kUntouched;
        tk::CDataExchange save(Dialog(), tk::CDataExchange::kSave);
        EXPECT_EQ(save.Double(IDC_TEST_EDIT, value), row.reads) << testing::PrintToString(row.text);
        EXPECT_EQ(value, row.value) << testing::PrintToString(row.text);
    }
}

TEST_F(DdxTest, NumbersComeBackExactlyAsTheyWent)
{
    // The comparison is exact, so the text must carry enough digits to give the same double again;
    // one third needs many of them.
    const double doubles[] = {0.1, 1.0 / 3.0, -2.5e10, 1e-300, 0.0, 123456789.125};
    for (double original : doubles) {
        double value = original;
        tk::CDataExchange(Dialog(), tk::CDataExchange::kLoad).Double(IDC_TEST_EDIT, value);
        double back = 0.0;
        EXPECT_TRUE(tk::CDataExchange(Dialog(), tk::CDataExchange::kSave).Double(IDC_TEST_EDIT, back));
        EXPECT_EQ(back, original) << testing::PrintToString(tk::CDataExchange::FormatDouble(original));
    }
    // Digits that are not needed must not show: printing 17 for every value would give
    // 0.10000000000000001 here.
    EXPECT_EQ(tk::CDataExchange::FormatDouble(0.1), L"0.1");
    int number = -31;
    tk::CDataExchange(Dialog(), tk::CDataExchange::kLoad).Int(IDC_TEST_EDIT, number);
    int back = 0;
    EXPECT_TRUE(tk::CDataExchange(Dialog(), tk::CDataExchange::kSave).Int(IDC_TEST_EDIT, back));
    EXPECT_EQ(back, -31);
}

}
