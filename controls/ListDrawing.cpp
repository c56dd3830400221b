#include "controls/ListDrawing.h"

#include "toolkit/CGdiObject.h"
#include "toolkit/DeviceContexts.h"

void DrawRoundFrame(HDC dc, const RECT& rect, COLORREF outer, COLORREF inner, COLORREF fill)
{
    tk::CBrush brush(CreateSolidBrush(fill));
    tk::CPen outerPen(CreatePen(PS_SOLID, 1, outer));
    tk::CPen innerPen(CreatePen(PS_SOLID, 1, inner));
    tk::CSelectObject brushSelection(dc, brush.Get());
    {
        tk::CSelectObject penSelection(dc, outerPen.Get());
        RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 5, 5);
    }
    tk::CSelectObject penSelection(dc, innerPen.Get());
    RoundRect(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1, 2, 2);
}

void DrawGradientRect(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom)
{
    TRIVERTEX vertices[2] = {};
    vertices[0].x = rect.left;
    vertices[0].y = rect.top;
    vertices[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
    vertices[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
    vertices[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
    vertices[1].x = rect.right;
    vertices[1].y = rect.bottom;
    vertices[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
    vertices[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
    vertices[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour)
{
    // An opaque empty text output fills with the background colour without
    // a brush.
    const COLORREF previous = SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

void Draw3dRect(HDC dc, const RECT& rect, COLORREF highlight, COLORREF shadow)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    FillSolidRect(dc, RECT{rect.left, rect.top, rect.left + width - 1, rect.top + 1}, highlight);
    FillSolidRect(dc, RECT{rect.left, rect.top, rect.left + 1, rect.top + height - 1}, highlight);
    FillSolidRect(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, shadow);
    FillSolidRect(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, shadow);
}

void DrawVerticalLine(HDC dc, int x, int y1, int y2, COLORREF colour)
{
    if (y2 > y1)
        FillSolidRect(dc, RECT{x, y1, x + 1, y2}, colour);
}

void TintRect(HDC dc, const RECT& rect, COLORREF colour, BYTE alpha)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    tk::CMemoryDC copy(dc);
    tk::CBitmap copyBitmap(CreateCompatibleBitmap(dc, width, height));
    tk::CMemoryDC tint(dc);
    tk::CBitmap tintBitmap(CreateCompatibleBitmap(dc, width, height));
    if (copy.Get() == nullptr || tint.Get() == nullptr || !copyBitmap || !tintBitmap)
        return;
    tk::CSelectObject copySelection(copy.Get(), copyBitmap.Get());
    tk::CSelectObject tintSelection(tint.Get(), tintBitmap.Get());
    BitBlt(copy.Get(), 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
    FillSolidRect(tint.Get(), RECT{0, 0, width, height}, colour);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
    AlphaBlend(tint.Get(), 0, 0, width, height, copy.Get(), 0, 0, width, height, blend);
    BitBlt(dc, rect.left, rect.top, width, height, tint.Get(), 0, 0, SRCCOPY);
}

std::wstring FormatShortDate(const SYSTEMTIME& time)
{
    if (time.wYear == 0)
        return std::wstring();
    wchar_t text[32] = L"";
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 32) == 0)
        return std::wstring();
    return text;
}
