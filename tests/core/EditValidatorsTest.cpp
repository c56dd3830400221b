/*
 * Checks the validators for number and text fields on a real Win32 edit control, created hidden
 * for each test. A test types a text, calls the validator with the stored value, then compares
 * that value, the text left in the control and, where it matters, the caret or the focus. The
 * validators change both the control and the variable passed to them, so the two are checked
 * together.
 */
#include "core/EditValidators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class EditValidatorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 24, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_edit, nullptr);
    }
    void TearDown() override { DestroyWindow(m_edit); }

    void Type(const wchar_t* text)
    {
        SetWindowTextW(m_edit, text);
        // Puts the caret at the start, so that finding it at the end later shows that the
        // validator moved it.
        SendMessageW(m_edit, EM_SETSEL, 0, 0);
    }
    std::wstring Shown() const
    {
        wchar_t text[300] = L"";
        GetWindowTextW(m_edit, text, 300);
        return text;
    }
    DWORD Caret() const
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // A selection has no single caret position; it yields the largest DWORD, which matches no
        // text length used here.
        return start == end ? start : static_cast<DWORD>(-1);
    }

    HWND m_edit = nullptr;
};

TEST_F(EditValidatorsTest, DoubleFieldFallsBackToZeroTheBoundOrTheOldValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double value;
        double bound;
        const wchar_t* typed;
        double expectedValue;
        const wchar_t* expectedText;
        bool caretAtEnd;
    };
    // A bound of -1 sets no upper limit, so 250000.25 passes, while 250 against 100 becomes 100.
    // Negative input gives 0, and unreadable input, including "7 " with its trailing space,
    // restores the old value, or 0 if that was NaN. A lone "." keeps the value 5 but shows "0.".
    const Row rows[] = {
        {5, 100, L"250", 100, L"100", true},
        {5, 100, L"12.5", 12.5, L"12.5", false},
        {5, -1, L"250000.25", 250000.25, L"250000.25", false},
        {5, 100, L"-3", 0, L"0", true},
        {5, 100, L"abc", 5, L"5", true},
        {2.5, 100, L"7 ", 2.5, L"2.5", true},
        {5, 100, L".", 5, L"0.", true},
        {5, 100, L"", 0, L"", true},
        {nan, 100, L"abc", 0, L"0", true},
        {5, 0.001, L"1", 0.001, L"0.001", true},
    };
    for (const Row& row : rows) {
        Type(row.typed);
        double value = row.value;
        EXPECT_EQ(ValidateDoubleEdit(m_edit, value, row.bound), 100);
        const std::wstring what = std::wstring(L"typed \"") + row.typed + L"\"";
        EXPECT_EQ(value, row.expectedValue) << testing::PrintToString(what);
        EXPECT_EQ(Shown(), row.expectedText) << testing::PrintToString(what);
        // In an empty field the caret is at the start and the end at once, so the row's flag
        // cannot apply there.
        EXPECT_EQ(Caret() == Shown().size(), row.caretAtEnd || Shown().empty()) << testing::PrintToString(what);
    }
}

TEST_F(EditValidatorsTest, IntFieldFallsBackToZeroTheBoundOrTheOldValue)
{
    struct Row {
        int value;
        int bound;
        const wchar_t* typed;
        int expectedValue;
        const wchar_t* expectedText;
    };
    // 99999999999 does not fit an int and counts as unreadable: the old 5 returns, not the bound
    // 100. The fraction in 7.5 is refused likewise.
    const Row rows[] = {
        {5, 100, L"42", 42, L"42"},
        {5, -1, L"100000", 100000, L"100000"},
        {5, 12, L"250", 12, L"12"},
        {5, 100, L"-3", 0, L"0"},
        {5, 100, L"7.5", 5, L"5"},
        {5, 100, L"99999999999", 5, L"5"},
        {5, 100, L".", 5, L"0."},
        {5, 100, L"", 0, L""},
    };
    for (const Row& row : rows) {
        Type(row.typed);
        int value = row.value;
        EXPECT_EQ(ValidateIntEdit(m_edit, value, row.bound), 100);
        const std::wstring what = std::wstring(L"typed \"") + row.typed + L"\"";
        EXPECT_EQ(value, row.expectedValue) << testing::PrintToString(what);
        EXPECT_EQ(Shown(), row.expectedText) << testing::PrintToString(what);
    }
}

TEST_F(EditValidatorsTest, AnEmptiedFieldNeverTakesTheFocusBack)
{
    // The user has moved on to another field of the page.
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 0, 40, 200, 24, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    ShowWindow(m_edit, SW_SHOWNOACTIVATE);
    SetFocus(other);
    // The later focus check proves something only if the other field really holds the focus now.
    ASSERT_EQ(GetFocus(), other);

    Type(L"");
    double number = 5;
    ValidateDoubleEdit(m_edit, number, -1);
    int whole = 5;
    ValidateIntEdit(m_edit, whole, -1);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(whole, 0);
    EXPECT_EQ(GetFocus(), other);

    // A text that had to be corrected does take it: the user sees why.
    Type(L"-3");
    ValidateDoubleEdit(m_edit, number, -1);
    EXPECT_EQ(GetFocus(), m_edit);
    DestroyWindow(other);
}

TEST_F(EditValidatorsTest, TextFieldLosesForbiddenCharactersWithTheCaretAtTheEnd)
{
    struct Row {
        const wchar_t* stored;
        const wchar_t* typed;
        const wchar_t* expected;
    };
    // Only the forbidden characters go: "a/b:c" loses two and becomes "abc". The old stored text
    // is no fallback here, so "x<y" is replaced by "ok", and a text of forbidden characters alone
    // ends empty.
    const Row rows[] = {
        {L"", L"a/b:c", L"abc"},
        {L"x<y", L"ok", L"ok"},
        {L"", L"<>/\\\":;?*|='", L""},
        {L"Layer 1", L"Layer 1", L"Layer 1"},
    };
    for (const Row& row : rows) {
        Type(row.typed);
        std::wstring stored = row.stored;
        EXPECT_EQ(ValidateTextEdit(m_edit, stored), 100);
        EXPECT_EQ(Shown(), row.expected);
        EXPECT_EQ(stored, row.expected);
        // The caret is checked only where the text had to be corrected.
        if (std::wstring(row.typed) != row.expected) {
            EXPECT_EQ(Caret(), Shown().size());
        }
    }
}

}
