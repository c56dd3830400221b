#include "controls/ListEditFilter.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

constexpr wchar_t kBackspace = 0x08;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (const char* p = text; *p != '\0'; ++p)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return wide;
}

// The field's value with the other sign, written as a number of the
// column's kind; a zero stays unsigned.
std::wstring NegatedText(const std::wstring& text, bool decimal)
{
    char buffer[64] = "";
    if (decimal) {
        const double value = std::wcstod(text.c_str(), nullptr);
        std::snprintf(buffer, sizeof(buffer), "%f", value == 0.0 ? 0.0 : -value);
    } else {
        const long long value = std::wcstoll(text.c_str(), nullptr, 10);
        std::snprintf(buffer, sizeof(buffer), "%lld", value == LLONG_MIN ? value : -value);
    }
    return Widen(buffer);
}

bool StartsWithMinus(const std::wstring& text) { return !text.empty() && text[0] == L'-'; }

}

bool IsAcceptableNumericText(const std::wstring& text, std::uint32_t flags)
{
    const bool decimal = (flags & kEditDecimal) != 0;
    const bool comparison = (flags & kEditComparison) != 0;
    for (wchar_t c : text) {
        const bool allowed = IsDigit(c) || c == L'-' || (decimal && c == L'.')
            || (comparison && (c == L'<' || c == L'=' || c == L'>'));
        if (!allowed)
            return false;
    }
    for (wchar_t single : {L'.', L'<', L'=', L'>'})
        if (std::count(text.begin(), text.end(), single) > 1)
            return false;
    const std::size_t equals = text.find(L'=');
    if (equals != std::wstring::npos) {
        const std::size_t less = text.find(L'<');
        const std::size_t greater = text.find(L'>');
        if ((less != std::wstring::npos && equals < less) || (greater != std::wstring::npos && equals < greater))
            return false;
    }
    const auto firstDigit = std::find_if(text.begin(), text.end(), IsDigit);
    if (firstDigit == text.end())
        return true;
    return std::none_of(firstDigit, text.end(),
                        [](wchar_t c) { return c == L'<' || c == L'=' || c == L'>' || c == L'-'; });
}

EditCharResult FilterEditChar(const std::wstring& text, int selectionStart, int selectionEnd, wchar_t ch,
                              std::uint32_t flags)
{
    EditCharResult result;
    const bool decimal = (flags & kEditDecimal) != 0;
    if (!(flags & (kEditInteger | kEditDecimal)) || ch == kBackspace)
        return result;
    if (ch == L'-' && (flags & kEditSignToggle)) {
        result.action = EditCharResult::kReplace;
        result.text = NegatedText(text, decimal);
        const bool before = StartsWithMinus(text);
        const bool after = StartsWithMinus(result.text);
        result.selectionShift = after && !before ? 1 : (before && !after ? -1 : 0);
        return result;
    }
    const std::size_t size = text.size();
    const std::size_t start = std::min(static_cast<std::size_t>(std::max(0, std::min(selectionStart, selectionEnd))), size);
    const std::size_t end = std::min(static_cast<std::size_t>(std::max(0, std::max(selectionStart, selectionEnd))), size);
    const std::wstring candidate = text.substr(0, start) + ch + text.substr(end);
    if (!IsAcceptableNumericText(candidate, flags))
        result.action = EditCharResult::kRefuse;
    return result;
}
