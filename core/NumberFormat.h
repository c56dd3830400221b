#pragma once
// The number texts of the program.  Every area, perimeter and length reaches
// the user through FormatNumber; the settings pages write their doubles with
// DoubleToText.
#include <string>

// By the current record's m_DecimalPlaces (1 to 12 decimals, any other value
// none) and m_SuppressZeros (trailing zeros of the fraction removed, then a
// point left at the end).
std::wstring FormatNumber(double value);

// At most nine decimals, without trailing zeros.
std::wstring DoubleToText(double value);

std::wstring IntToText(int value);
