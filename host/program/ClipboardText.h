#pragma once
#include <string>

namespace host {

// The Unicode text on the clipboard, as a script reads it back after a
// command copied it.  False, with the reason, when the clipboard cannot be
// opened or holds no text.
bool ReadClipboardText(std::wstring& text, std::wstring& error);

}
