#pragma once
// The texts of the result lists: column captions with their units, and
// areas and lengths in the user's units, as the settings ask.
#include <string>

// The running row number of the result window's upper list: the number the
// next new row gets.  The result window sets it from the settings'
// m_InitialIndex and advances it.
extern int g_nextIndex;

// The UI text of the id in the language of the run; empty between runs.
std::wstring ListUiText(int id);

// "Area" or "Area (m²)": the caption and, when the unit has a name, the
// unit in parentheses after a blank.
std::wstring CaptionWithUnit(const std::wstring& caption, const std::wstring& unit);
std::wstring AreaColumnCaption();
std::wstring PerimeterColumnCaption();

// A value in drawing units turned into the user's units (the scale factor
// squared for areas, once for lengths) and formatted.
std::wstring ScaledAreaText(double area);
std::wstring ScaledLengthText(double length);

// The prefix of the settings and the row number.
std::wstring RowIndexText(int number);
