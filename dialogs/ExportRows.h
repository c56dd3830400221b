#pragma once
// The rows every export of the result window starts from: the upper list's
// texts as shown, then the totals row.  The clipboard text, the TXT and CSV
// files and the drawing's results table are all written from them.
#include <array>
#include <deque>
#include <string>

#include "controls/ListTexts.h"

struct ExportRow {
    std::wstring m_Index;
    std::wstring m_Area;
    std::wstring m_Perimeter;

    // Column 0, 1 or 2.
    const std::wstring& Text(int column) const;
};

using ExportRows = std::deque<ExportRow>;

// For each column, the row whose text in it is the longest: the first of
// them on equal lengths.  The rows are kept in a deque, so the pointers stay
// valid while rows are only appended.
using LongestTexts = std::array<const ExportRow*, 3>;

// "TOTAL:" with the totals in the user's units, as the rows above it.
ExportRow TotalsExportRow(double totalArea, double totalPerimeter);

// Lengths are counted in UTF-16 code units, as the list shows them; every
// entry is null when there are no rows.
void FindLongestTexts(const ExportRows& rows, LongestTexts& longest);

// The length of the text in UTF-16 code units, whatever wchar_t is.
std::size_t Utf16Length(const std::wstring& text);

// The rows of the list in display order (its cell texts of columns 0 to 2),
// with the totals row last when asked for.  List is the upper result list
// (its window, or the list without one in tests).  Always 100.
template <class List>
int BuildExportRows(const List& list, ExportRows& rows, bool withTotals, LongestTexts& longest)
{
    rows.clear();
    const int count = list.GetItemCount();
    for (int row = 0; row < count; ++row)
        rows.push_back(ExportRow{list.GetItemText(row, 0), list.GetItemText(row, 1), list.GetItemText(row, 2)});
    if (withTotals)
        rows.push_back(TotalsExportRow(list.GetTotalArea(), list.GetTotalPerimeter()));
    FindLongestTexts(rows, longest);
    return 100;
}
