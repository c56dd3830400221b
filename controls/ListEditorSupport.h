#pragma once
// What the list's three in-place editors share: their font, their ending
// keys, the end-of-edit notification and the character rules of an edit
// field.
#include <windows.h>

#include <cstdint>
#include <string>

// The system message font, owned by the caller; null when it cannot be had.
HFONT CreateEditorFont();

// Tab, Enter and Escape end an edit: the key that did is reported.
bool IsEndingKey(WPARAM ch);

// The end-of-edit notification to the editor's parent, the list.
void SendEndEdit(HWND editor, int row, int position, WORD key, const std::wstring& text,
                 const SYSTEMTIME* date);

// The text of a window (an edit field, a combo box).
std::wstring WindowText(HWND hwnd);

// Whether ch may be typed into the edit field of a column of the flags.  A
// sign toggle is applied here: the field gets the negated value and the
// selection moves with the sign, and the typed minus is not typed.
bool FilterEditFieldChar(HWND edit, wchar_t ch, std::uint32_t flags);
