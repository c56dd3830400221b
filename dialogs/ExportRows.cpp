/*
 * Supplies the totals row, the column access and the longest-text search that the exports share.
 */
#include "dialogs/ExportRows.h"

#include <cstdint>

namespace {

constexpr int kTotalText = 12010;

}

const std::wstring& ExportRow::Text(int column) const
{
    switch (column) {
    case 0:
        return m_Index;
    case 1:
        return m_Area;
    default:
        return m_Perimeter;
    }
}

ExportRow TotalsExportRow(double totalArea, double totalPerimeter)
{
    return ExportRow{ListUiText(kTotalText), ScaledAreaText(totalArea), ScaledLengthText(totalPerimeter)};
}

std::size_t Utf16Length(const std::wstring& text)
{
    // Where wchar_t holds UTF-16 already the count is the size; with 32-bit
    // characters one beyond the basic plane takes two code units.
    std::size_t length = 0;
    // A character such as U+1D11E shifted right by 16 gives 1 and counts 2, while a plain letter
    // gives 0 and counts 1.
    for (wchar_t c : text)
        length += (static_cast<std::uint32_t>(c) >> 16) != 0 ? 2 : 1;
    return length;
}

void FindLongestTexts(const ExportRows& rows, LongestTexts& longest)
{
    const ExportRow* first = rows.empty() ? nullptr : &rows.front();
    // Starting from the first row means no entry is null inside the loop. The strict comparison
    // keeps the earlier row on a tie: lengths 3, 5, 5 select the second.
    longest = {first, first, first};
    for (const ExportRow& row : rows) {
        for (int column = 0; column < 3; ++column) {
            const ExportRow*& entry = longest[static_cast<std::size_t>(column)];
            if (Utf16Length(row.Text(column)) > Utf16Length(entry->Text(column)))
                entry = &row;
        }
    }
}
