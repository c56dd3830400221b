/*
 * Checks how one typed character is judged against a field's text, selection and flags, and how a
 * whole numeric text is judged. FilterEditChar answers type, refuse or replace; in the cases here
 * a new text and a caret shift come only with a replace. IsAcceptableNumericText takes a finished
 * or half-typed text, so a lone sign passes. Both are plain calls without a window or shared
 * state.
 */
#include "controls/ListEditFilter.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

constexpr std::uint32_t kNumberSigns = kEditDecimal | kEditComparison;

TEST(ListEditFilterTest, TypedCharactersInNumericFields)
{
    struct Case {
        const char* what;
        std::wstring text;
        int start;
        int end;
        wchar_t ch;
        std::uint32_t flags;
        EditCharResult::Action action;
    };
    // The text that would result counts, not the character alone. A point typed at the end of
    // "1.2" would give "1.2." and is refused; typed over the selection from 1 to 2 it gives "1.2"
    // again and is let through.
    const Case cases[] = {
        {"a digit", L"12", 2, 2, L'3', kEditInteger, EditCharResult::kType},
        {"a letter", L"12", 2, 2, L'a', kEditInteger, EditCharResult::kRefuse},
        {"a point in an integer field", L"12", 2, 2, L'.', kEditInteger, EditCharResult::kRefuse},
        {"a point in a decimal field", L"12", 2, 2, L'.', kEditDecimal, EditCharResult::kType},
        {"a second point", L"1.2", 3, 3, L'.', kEditDecimal, EditCharResult::kRefuse},
        {"a point over the selected point", L"1.2", 1, 2, L'.', kEditDecimal, EditCharResult::kType},
        {"a minus in front", L"12", 0, 0, L'-', kEditInteger, EditCharResult::kType},
        {"a minus after a digit", L"12", 2, 2, L'-', kEditInteger, EditCharResult::kRefuse},
        {"a sign without comparisons", L"", 0, 0, L'>', kEditDecimal, EditCharResult::kRefuse},
        {"a sign in front", L"10", 0, 0, L'>', kNumberSigns, EditCharResult::kType},
        {"an equals after the greater", L">10", 1, 1, L'=', kNumberSigns, EditCharResult::kType},
        {"an equals before the less", L"<10", 0, 0, L'=', kNumberSigns, EditCharResult::kRefuse},
        {"a second greater", L">10", 0, 0, L'>', kNumberSigns, EditCharResult::kRefuse},
        {"a sign after the first digit", L"10", 1, 1, L'<', kNumberSigns, EditCharResult::kRefuse},
        {"a minus after the less", L"<2", 1, 1, L'-', kNumberSigns, EditCharResult::kType},
        {"signs without digits", L"<", 1, 1, L'=', kNumberSigns, EditCharResult::kType},
        {"a digit replacing the selection", L"1.5", 0, 3, L'7', kEditDecimal, EditCharResult::kType},
        {"backspace", L"", 0, 0, L'\b', kEditInteger, EditCharResult::kType},
        {"a letter in a text field", L"ab", 2, 2, L'c', kEditUpperCase, EditCharResult::kType},
        {"a point in a text field", L"1.2", 3, 3, L'.', 0, EditCharResult::kType},
    };
    for (const Case& c : cases) {
        const EditCharResult result = FilterEditChar(c.text, c.start, c.end, c.ch, c.flags);
        EXPECT_EQ(result.action, c.action) << c.what;
        // Typing and refusing both leave the text empty, since the field itself does the typing; a
        // caller may read it only after kReplace.
        EXPECT_TRUE(result.text.empty()) << c.what;
    }
    // Beginnings such as "<" or "-" have to pass, or a user could never type the first character
    // of "<-2".
    for (const wchar_t* text : {L"12", L"-3.5", L">=10", L"<-2", L"", L"<", L"-"})
        EXPECT_TRUE(IsAcceptableNumericText(text, kNumberSigns)) << std::string(text, text + std::wcslen(text));
    // A comparison sign may only lead, in the order ">=", and a minus may only stand before the
    // digits.
    for (const wchar_t* text : {L"1-2", L"=>1", L"2>", L"1..2", L"1.2.", L"<<1", L"1 2", L"+1"})
        EXPECT_FALSE(IsAcceptableNumericText(text, kNumberSigns)) << std::string(text, text + std::wcslen(text));
}

TEST(ListEditFilterTest, AMinusTogglesTheSignWhereTheColumnSaysSo)
{
    struct Case {
        std::wstring text;
        std::uint32_t flags;
        std::wstring after;
        int shift;
    };
    // A decimal text is written anew with six places, so "3.5" becomes "-3.500000". The shift
    // counts only the sign gained or lost, not the added zeros, and is 0 where the result is a
    // zero.
    const Case cases[] = {
        {L"12", kEditInteger | kEditSignToggle, L"-12", 1},
        {L"-12", kEditInteger | kEditSignToggle, L"12", -1},
        {L"3.5", kEditDecimal | kEditSignToggle, L"-3.500000", 1},
        {L"-0.25", kEditDecimal | kEditSignToggle, L"0.250000", -1},
        // Nothing to negate: a plain zero, not "-0".
        {L"", kEditInteger | kEditSignToggle, L"0", 0},
        {L"0", kEditDecimal | kEditSignToggle, L"0.000000", 0},
    };
    for (const Case& c : cases) {
        const EditCharResult result = FilterEditChar(c.text, 0, 0, L'-', c.flags);
        EXPECT_EQ(result.action, EditCharResult::kReplace);
        EXPECT_EQ(result.text, c.after);
        EXPECT_EQ(result.selectionShift, c.shift);
    }
    // Twice is the text it started from.
    const EditCharResult once = FilterEditChar(L"12", 2, 2, L'-', kEditInteger | kEditSignToggle);
    // The caret stands at 3 because the first toggle made the text "-12"; the place of the caret
    // does not matter to a toggle.
    EXPECT_EQ(FilterEditChar(once.text, 3, 3, L'-', kEditInteger | kEditSignToggle).text, L"12");
    // Without the numeric flags a minus is only typed.
    EXPECT_EQ(FilterEditChar(L"12", 0, 0, L'-', kEditSignToggle).action, EditCharResult::kType);
}

}
