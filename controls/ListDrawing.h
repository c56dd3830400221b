#pragma once
// Drawing operations of the list control's painter.
#include <windows.h>

#include <string>

// A rounded double frame: the outer colour with 5 x 5 corners, the inner
// colour one pixel in with 2 x 2 corners, the inside filled with the brush
// colour.
void DrawRoundFrame(HDC dc, const RECT& rect, COLORREF outer, COLORREF inner, COLORREF fill);

// A vertical gradient from the top colour to the bottom colour.
void DrawGradientRect(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);

// A one-pixel three-dimensional frame: highlight on the top and left,
// shadow on the right and bottom.
void Draw3dRect(HDC dc, const RECT& rect, COLORREF highlight, COLORREF shadow);

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);

// A vertical line from y1 up to, not including, y2.
void DrawVerticalLine(HDC dc, int x, int y1, int y2, COLORREF colour);

// Tints the rectangle: the drawing under it blended over the colour with
// the source alpha given (of 255).
void TintRect(HDC dc, const RECT& rect, COLORREF colour, BYTE alpha);

// The date of a date cell's text as the user writes it, and its time.
std::wstring FormatShortDate(const SYSTEMTIME& time);
