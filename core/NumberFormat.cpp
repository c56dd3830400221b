#include "core/NumberFormat.h"

#include <locale>

#include <boost/format.hpp>

#include "core/CSettingsData.h"

namespace {

constexpr int kMaxDecimalPlaces = 12;
// Written with one decimal more than shown, which is then cut, so the ninth
// decimal is never rounded up into view.
constexpr int kEditDecimalPlaces = 10;

// "12.500" becomes "12.5" and "12.000" becomes "12".  Only a fraction is
// touched: "100" keeps its zeros.
void TrimFraction(std::wstring& text)
{
    if (text.find(L'.') == std::wstring::npos)
        return;
    const std::size_t last = text.find_last_not_of(L'0');
    text.erase(last + 1);
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
}

std::wstring FixedText(double value, int places)
{
    // The classic locale whatever the process installed: a decimal comma or
    // digit groups would break the lists, their exports and the CSV.
    return (boost::wformat(L"%." + std::to_wstring(places) + L"f", std::locale::classic()) % value).str();
}

}

std::wstring FormatNumber(double value)
{
    const CSettingsData& settings = CurrentSettings();
    const int decimalPlaces = settings.m_DecimalPlaces;
    const int places = decimalPlaces >= 1 && decimalPlaces <= kMaxDecimalPlaces ? decimalPlaces : 0;
    std::wstring text = FixedText(value, places);
    if (settings.m_SuppressZeros > 0)
        TrimFraction(text);
    return text;
}

std::wstring DoubleToText(double value)
{
    std::wstring text = FixedText(value, kEditDecimalPlaces);
    // "nan" and "inf" have no tenth decimal to cut.
    if (text.find(L'.') == std::wstring::npos)
        return text;
    text.pop_back();
    TrimFraction(text);
    return text;
}

std::wstring IntToText(int value)
{
    return (boost::wformat(L"%d", std::locale::classic()) % value).str();
}
