#pragma once
#include <string>

// Puts the text on the clipboard as CF_UNICODETEXT.  100 on success,
// otherwise the system error code of the step that failed.
int CopyToClipboard(const std::wstring& text);
