#pragma once
#include <functional>
#include <string>

// Every numbered error and notice outside the program's own windows goes
// through here.  The caption joins the product name and the word "Message"
// from the text table.
void ShowWarning(const std::wstring& text);
// Only while g_debugTrace is on.
void ShowDebugWarning(const std::wstring& text);
// "Closed area was not found!"
void ShowNoClosedAreaWarning();

// Where a warning goes.  The program shows a warning box on the host's main
// window and waits for the user; tests put a recorder here, since nobody
// closes a box under a test.  Returns the presenter it replaces.
using WarningPresenter = std::function<void(const std::wstring& caption, const std::wstring& text)>;
WarningPresenter SetWarningPresenter(WarningPresenter presenter);

std::wstring WarningCaption();

// Where the texts of the captions and of the fixed warnings come from: the
// application's text table in the language of the host, once the
// application object is linked in (it sets itself here); without one the
// English fallback stands.  A plain function, so that it outlives every
// application object it asks.
using WarningTextSource = std::wstring (*)(int id, const std::wstring& fallback);
void SetWarningTextSource(WarningTextSource source);
