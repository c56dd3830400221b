#pragma once
#include <windows.h>

#include <string>

// Puts the text on the clipboard as CF_UNICODETEXT, with owner (a window of
// the caller, or none) as the clipboard's owner.  100 once the text is on
// the clipboard and the clipboard is closed again, otherwise the system
// error code of the step that failed.
int CopyToClipboard(const std::wstring& text, HWND owner = nullptr);
