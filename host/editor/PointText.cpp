/*
 * Splits a typed line at its commas and turns each piece into a number, adding the base point when
 * the line starts with @. The output array is written only after every piece has parsed, so a
 * rejected line leaves the caller's values untouched.
 */
#include "host/editor/PointText.h"

#include <cmath>
#include <cwchar>
#include <vector>

namespace host {

namespace {

bool ParseNumber(const std::wstring& text, double& value)
{
    std::size_t first = text.find_first_not_of(L" \t");
    std::size_t last = text.find_last_not_of(L" \t");
    if (first == std::wstring::npos)
        return false;
    const std::wstring number = text.substr(first, last - first + 1);
    wchar_t* end = nullptr;
    value = std::wcstod(number.c_str(), &end);
    // wcstod stops at the first character it cannot use, so reaching the terminator proves that
    // the whole piece was a number. isfinite turns away inf, nan and overflow.
    return end != nullptr && *end == L'\0' && std::isfinite(value);
}

}

bool ParsePointText(const std::wstring& rawText, const double* base, double point[3])
{
    std::wstring text = rawText;
    bool relative = false;
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first != std::wstring::npos && text[first] == L'@') {
        if (base == nullptr)
            return false;
        relative = true;
        text = text.substr(first + 1);
    }
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        // Empty pieces are kept, so "1,,2" makes three pieces and fails at the middle one.
        parts.push_back(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    double values[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!ParseNumber(parts[i], values[i]))
            return false;
    // With base (10, 20, 5), "@1,2" gives (11, 22, 5): a z left out counts as an offset of 0.
    for (int i = 0; i < 3; ++i)
        point[i] = values[i] + (relative ? base[i] : 0.0);
    return true;
}

}
