#pragma once
// The result list as tab-aligned text: the clipboard's text and the TXT
// file's.
#include <string>

#include "dialogs/ExportRows.h"

// The tabs after a text of the given length in a column whose longest text
// has longest code units, for tab stops every 8 characters: one more than
// the stops between the text's end and the column's widest end.
std::size_t TabsAfter(std::size_t length, std::size_t longest);

// One line per row (index, tabs, area, tabs, perimeter) with the separator
// between lines and nothing after the last; no header, no units.
std::wstring ListText(const ExportRows& rows, const LongestTexts& longest, const std::wstring& separator);
