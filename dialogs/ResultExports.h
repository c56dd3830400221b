#pragma once
// The Export menu of the result window: the upper list with its totals row
// to the clipboard as tab-aligned text, or to a TXT or CSV file the user
// names in the system's save dialog.
#include <windows.h>

#include "controls/CListAreaData.h"

// window is the result window, which owns the clipboard while the text is
// put there.  The notice that the text was copied comes only once it is on
// the clipboard; a failure shows a warning instead.
void ExportToClipboard(const CListAreaData& list, HWND window);

// Nothing happens when the user cancels the dialog; a file that cannot be
// written shows a warning and leaves what was there before.
void ExportToTxt(const CListAreaData& list);
void ExportToCsv(const CListAreaData& list);
