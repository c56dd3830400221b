#include "controls/CDropArrows.h"

tk::WindowClassInfo CDropArrows::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"DropArrows";
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    info.background = nullptr;
    return info;
}

bool CDropArrows::Create(HWND owner, int headerHeight)
{
    m_height = headerHeight + 20;
    m_brush.Reset(CreateSolidBrush(RGB(255, 0, 0)));
    if (tk::CWindowImplBase::Create(owner, RECT{0, 0, kWidth, m_height}, L"", WS_POPUP | WS_DISABLED,
                                    WS_EX_TOOLWINDOW) == nullptr)
        return false;
    const int l = m_height;
    // The upper arrow points down, the lower one up; their tips touch the
    // header's top and bottom edges.
    const POINT points[14] = {{8, 0}, {8, 4},     {11, 4},     {6, 9},       {1, 4},      {4, 4},      {4, 0},
                              {4, l}, {4, l - 4}, {0, l - 4}, {6, l - 10}, {12, l - 4}, {8, l - 4}, {8, l}};
    const INT counts[2] = {7, 7};
    HRGN region = CreatePolyPolygonRgn(points, counts, 2, ALTERNATE);
    // The window owns the region from here on.
    if (region != nullptr && SetWindowRgn(m_hwnd, region, FALSE) == 0)
        DeleteObject(region);
    return true;
}

bool CDropArrows::Show(POINT point)
{
    if (m_hwnd == nullptr)
        return false;
    return SetWindowPos(m_hwnd, nullptr, point.x - 7, point.y - m_height / 2, 0, 0,
                        SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW)
        != FALSE;
}

void CDropArrows::Hide()
{
    if (m_hwnd != nullptr && IsWindowVisible(m_hwnd))
        ShowWindow(m_hwnd, SW_HIDE);
}

bool CDropArrows::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD)
{
    switch (message) {
    case WM_ERASEBKGND:
        result = OnEraseBackground(reinterpret_cast<HDC>(wParam));
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(m_hwnd, &paint);
        EndPaint(m_hwnd, &paint);
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

LRESULT CDropArrows::OnEraseBackground(HDC dc)
{
    RECT all{0, 0, kWidth, m_height};
    FillRect(dc, &all, m_brush.Get());
    return 1;
}
