#pragma once
// Checks of the settings pages' edit fields, run on every change.  None
// reports an error: a bad input is replaced in the field at once, and the
// value falls back to 0, to the bound or to what it was.
#include <windows.h>

#include <string>

// A non-negative double; bound -1 means none.  Always 100.
int ValidateDoubleEdit(HWND edit, double& value, double bound);
// A non-negative int; bound -1 means none.  Always 100.
int ValidateIntEdit(HWND edit, int& value, int bound);
// Removes the characters a name may not hold (< > / \ " : ; ? * | = ') from
// the field and from the stored text.  Always 100.
int ValidateTextEdit(HWND edit, std::wstring& text);
// Focus stays where it is; the caret goes after the last character.
void SelectEditEnd(HWND edit);
