#pragma once
// The texts the drawing marks carry: the area and perimeter of a region in
// the user's units with their unit names, the two-line or three-line
// contents of a multi-line mark, and the escapes that keep the user's own
// characters (a prefix, a unit name) from being read as format codes.
#include <string>

// The net area (the scale factor squared) and the perimeter (the scale
// factor once) as the list shows them, then a blank and the unit name when
// the settings give one.
std::wstring MarkAreaText(double netArea);
std::wstring MarkPerimeterText(double perimeter);

// Multi-line text reads "\", "{" and "}" as format codes: each becomes a
// literal by a backslash before it.
std::wstring EscapeMultilineText(const std::wstring& text);
// Single-line text reads "%%" as the start of a control code (%%d, %%u,
// %%nnn): each such pair becomes two literal percent signs ("%%%" each).
std::wstring EscapeSingleLineText(const std::wstring& text);

// The contents of a multi-line mark of the texts (escaped here): a centred
// paragraph with the first and the second line, the rule between them
// drawn under the first line when it is at least as long as the second, or
// over the second when that one is longer, so that it spans the longer
// line; a non-empty third text follows as a further line without a rule.
std::wstring FormatMarkText(const std::wstring& first, const std::wstring& second, const std::wstring& third);
