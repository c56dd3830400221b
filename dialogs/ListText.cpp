/*
 * Lays the rows out as text whose columns line up at tab stops, using the longest texts found
 * beforehand for the same rows.
 */
#include "dialogs/ListText.h"

namespace {

constexpr std::size_t kTabStop = 8;

}

std::size_t TabsAfter(std::size_t length, std::size_t longest)
{
    // A longer text than the longest only comes from a caller's mistake; it
    // still gets its one tab.
    const std::size_t stops = longest / kTabStop;
    const std::size_t own = length / kTabStop;
    // With a longest text of 17, a text of 3 gets 1 + (2 - 0) = 3 tabs and the longest gets 1,
    // both ending at column 24. The comparison keeps the unsigned subtraction from wrapping.
    return 1 + (stops > own ? stops - own : 0);
}

std::wstring ListText(const ExportRows& rows, const LongestTexts& longest, const std::wstring& separator)
{
    // The entries of longest are null without rows, so this must come before they are used.
    if (rows.empty())
        return std::wstring();
    const std::size_t longest0 = Utf16Length(longest[0]->m_Index);
    const std::size_t longest1 = Utf16Length(longest[1]->m_Area);
    std::wstring text;
    bool first = true;
    for (const ExportRow& row : rows) {
        if (!first)
            text += separator;
        first = false;
        text += row.m_Index;
        text.append(TabsAfter(Utf16Length(row.m_Index), longest0), L'\t');
        text += row.m_Area;
        text.append(TabsAfter(Utf16Length(row.m_Area), longest1), L'\t');
        text += row.m_Perimeter;
    }
    return text;
}
