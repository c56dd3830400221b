/*
 * Compares number-to-text conversions with exact expected strings. FormatNumber takes its decimal
 * places and zero suppression from the global g_settings, so the tests that call it move the
 * current record aside and put it back at the end. DoubleToText and IntToText are called with
 * their value alone.
 */
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>

#include "core/CSettingsData.h"

namespace {

// Cuts each wchar_t to a char, which is enough for the digits and signs in failure messages.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

}

TEST(NumberFormatTest, FormatNumberFollowsDecimalPlacesAndZeroSuppression)
{
    // Suppression 1 or 2 drops zeros after the point, 0 or -1 keeps them: 3.0 at two places is "3"
    // or "3.00". Zeros before the point stay, so 100 remains "100". Places outside 0 to 12 act as
    // 0, so 2.75 at 13 places gives "3".
    const struct {
        std::int32_t places;
        std::int32_t suppress;
        double value;
        const wchar_t* expected;
    } cases[] = {
        {3, 1, 12.5, L"12.5"},
        {3, 1, 12.0, L"12"},
        {3, 1, 0.0004, L"0"},
        {3, 1, 1234.5678, L"1234.568"},
        {3, 1, 100.0, L"100"},
        {0, 1, 100.0, L"100"},
        {0, 1, 0.4, L"0"},
        {0, 0, 2500.0, L"2500"},
        {2, 0, 3.0, L"3.00"},
        {2, 1, 3.0, L"3"},
        {2, 2, 3.10, L"3.1"},
        {2, -1, 3.10, L"3.10"},
        {1, 0, 0.26, L"0.3"},
        {12, 0, 1.0 / 3.0, L"0.333333333333"},
        {12, 1, 0.5, L"0.5"},
        {13, 0, 2.75, L"3"},
        {15, 0, 2.75, L"3"},
        {-2, 0, 2.25, L"2"},
        {3, 1, -7.25, L"-7.25"},
    };
    // Only EXPECT checks stand between this move and the one that restores it; an ASSERT could
    // return early and leave the test's record in place.
    std::unique_ptr<CSettingsData> previous = std::move(g_settings);
    g_settings.reset(new CSettingsData());
    for (const auto& c : cases) {
        g_settings->m_DecimalPlaces = c.places;
        g_settings->m_SuppressZeros = c.suppress;
        const std::wstring obtained = FormatNumber(c.value);
        EXPECT_EQ(obtained, c.expected) << "places " << c.places << ", suppression " << c.suppress << ", value "
                                        << c.value << ": expected " << Narrow(c.expected) << ", obtained "
                                        << Narrow(obtained);
    }
    g_settings = std::move(previous);
}

TEST(NumberFormatTest, FormatNumberUsesTheDefaultsBeforeAnyCommand)
{
    // Moving from the pointer leaves g_settings null, and the results then match three places with
    // zeros suppressed.
    std::unique_ptr<CSettingsData> previous = std::move(g_settings);
    EXPECT_EQ(FormatNumber(1234.5678), L"1234.568");
    EXPECT_EQ(FormatNumber(12.0), L"12");
    g_settings = std::move(previous);
}

TEST(NumberFormatTest, DoubleToTextKeepsNineDecimalsWithoutTrailingZeros)
{
    // Digits past the ninth decimal are lost, so 1e-10 becomes "0". When no decimals remain the
    // point goes too, and trimming stops there: 100.0 keeps its zeros.
    const struct {
        double value;
        const wchar_t* expected;
    } cases[] = {
        {0.001, L"0.001"},
        {12.0, L"12"},
        {1e-10, L"0"},
        {-2.5, L"-2.5"},
        {0.123456789, L"0.123456789"},
        // The tenth decimal is cut, not rounded into the ninth.
        {0.0000000019, L"0.000000001"},
        {100.0, L"100"},
        {1e15, L"1000000000000000"},
        // No fraction to cut: not "in".
        {std::numeric_limits<double>::infinity(), L"inf"},
    };
    for (const auto& c : cases) {
        const std::wstring obtained = DoubleToText(c.value);
        EXPECT_EQ(obtained, c.expected) << "value " << c.value << ": expected " << Narrow(c.expected)
                                        << ", obtained " << Narrow(obtained);
    }
}

TEST(NumberFormatTest, IntToTextWritesDecimalIntegers)
{
    EXPECT_EQ(IntToText(0), L"0");
    EXPECT_EQ(IntToText(-15), L"-15");
    EXPECT_EQ(IntToText(INT_MAX), L"2147483647");
    // INT_MIN has no positive counterpart in int, so a conversion that negated the value first
    // would overflow.
    EXPECT_EQ(IntToText(INT_MIN), L"-2147483648");
}
