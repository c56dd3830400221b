#include "dialogs/MarkTexts.h"

#include <boost/format.hpp>

#include "controls/ListTexts.h"
#include "core/CSettingsData.h"
#include "dialogs/ExportRows.h"

namespace {

std::wstring WithUnit(const std::wstring& value, const std::wstring& unit)
{
    if (unit.empty())
        return value;
    return (boost::wformat(L"%s %s") % value % unit).str();
}

}

std::wstring MarkAreaText(double netArea)
{
    return WithUnit(ScaledAreaText(netArea), CurrentSettings().m_AreaUnit);
}

std::wstring MarkPerimeterText(double perimeter)
{
    return WithUnit(ScaledLengthText(perimeter), CurrentSettings().m_PerimeterUnit);
}

std::wstring EscapeMultilineText(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'{' || c == L'}')
            escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

std::wstring EscapeSingleLineText(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'%') {
            escaped += L"%%%%%%";
            ++i;
            continue;
        }
        escaped += text[i];
    }
    return escaped;
}

std::wstring FormatMarkText(const std::wstring& first, const std::wstring& second, const std::wstring& third)
{
    // The lengths of the texts as the user wrote them decide the rule, not
    // those of their escapes.
    const std::wstring one = EscapeMultilineText(first);
    const std::wstring two = EscapeMultilineText(second);
    std::wstring contents = Utf16Length(first) < Utf16Length(second)
                                ? (boost::wformat(L"\\pxqc;%s\\P{\\O%s}") % one % two).str()
                                : (boost::wformat(L"\\pxqc;{\\L%s}\\P%s") % one % two).str();
    if (!third.empty())
        contents = (boost::wformat(L"%s\\P%s") % contents % EscapeMultilineText(third)).str();
    return contents;
}
