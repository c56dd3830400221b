#pragma once
// The result list as comma-separated lines: index, area, perimeter.
#include <string>

#include "dialogs/ExportRows.h"

// The text as it stands, or in double quotes with its quotes doubled when
// it holds a comma, a quote or a line break (an index prefix can): such a
// field would otherwise split the line.
std::wstring CsvField(const std::wstring& text);

// One line per row with the separator between lines and nothing after the
// last; no header.
std::wstring CsvText(const ExportRows& rows, const std::wstring& separator);
