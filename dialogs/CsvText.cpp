/*
 * Turns export rows into comma-separated text, quoting just the fields that would break a line
 * apart.
 */
#include "dialogs/CsvText.h"

#include <boost/format.hpp>

std::wstring CsvField(const std::wstring& text)
{
    if (text.find_first_of(L",\"\r\n") == std::wstring::npos)
        return text;
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'"')
            quoted += L'"';
        quoted += c;
    }
    quoted += L'"';
    return quoted;
}

std::wstring CsvText(const ExportRows& rows, const std::wstring& separator)
{
    std::wstring text;
    bool first = true;
    for (const ExportRow& row : rows) {
        if (!first)
            text += separator;
        first = false;
        // The fields go in as arguments, so a percent sign in one is not read as a format. An area
        // of 12,5 gives 1,"12,5",7.
        text += (boost::wformat(L"%s,%s,%s", std::locale::classic()) % CsvField(row.m_Index) %
                 CsvField(row.m_Area) % CsvField(row.m_Perimeter))
                    .str();
    }
    return text;
}
