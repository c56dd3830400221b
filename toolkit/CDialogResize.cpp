#include "toolkit/CDialogResize.h"

#include "toolkit/CGdiObject.h"

namespace tk {

void CDialogResize::AddControl(int id, unsigned flags)
{
    m_items.push_back(Item{id, flags, RECT{0, 0, 0, 0}});
}

void CDialogResize::Init(HWND dialog, bool sizeGrip, bool minimumTrackSize)
{
    m_dialog = dialog;
    RECT client{};
    GetClientRect(dialog, &client);
    m_initialClient = SIZE{client.right, client.bottom};
    RECT window{};
    GetWindowRect(dialog, &window);
    // The whole window rather than the client area, because the minimum tracking size includes
    // frame and caption.
    m_minimumTrack = SIZE{window.right - window.left, window.bottom - window.top};
    m_hasMinimumTrack = minimumTrackSize;
    for (Item& item : m_items) {
        HWND control = GetDlgItem(dialog, item.id);
        if (control == nullptr)
            continue;
        GetWindowRect(control, &item.original);
        // GetWindowRect answers in screen coordinates, while child windows are placed in the
        // parent's client coordinates. The rectangle is converted as two points.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&item.original), 2);
    }
    // The null test keeps a second Init from creating another grip.
    if (sizeGrip && m_grip == nullptr) {
        const RECT grip = GripRect(client.right, client.bottom);
        m_grip = CreateWindowExW(0, L"SCROLLBAR", nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                                 grip.left, grip.top, grip.right - grip.left, grip.bottom - grip.top, dialog,
                                 nullptr, nullptr, nullptr);
    }
}

RECT CDialogResize::GripRect(int width, int height) const
{
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    return RECT{width - cx, height - cy, width, height};
}

void CDialogResize::OnSize()
{
    if (m_dialog == nullptr)
        return;
    RECT client{};
    GetClientRect(m_dialog, &client);
    // A minimised dialog reports an empty client area; laying out for it
    // would crush every control.
    if (client.right == 0 && client.bottom == 0)
        return;
    const int dx = client.right - m_initialClient.cx;
    const int dy = client.bottom - m_initialClient.cy;
    HDWP positions = BeginDeferWindowPos(static_cast<int>(m_items.size()) + 1);
    for (const Item& item : m_items) {
        HWND control = GetDlgItem(m_dialog, item.id);
        if (control == nullptr)
            continue;
        RECT r = item.original;
        if (item.flags & kMoveX)
            OffsetRect(&r, dx, 0);
        if (item.flags & kMoveY)
            OffsetRect(&r, 0, dy);
        if (item.flags & kSizeX)
            r.right += dx;
        if (item.flags & kSizeY)
            r.bottom += dy;
        if (positions != nullptr)
            positions = DeferWindowPos(positions, control, nullptr, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_grip != nullptr && positions != nullptr) {
        const RECT grip = GripRect(client.right, client.bottom);
        positions = DeferWindowPos(positions, m_grip, nullptr, grip.left, grip.top, grip.right - grip.left,
                                   grip.bottom - grip.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (positions != nullptr)
        EndDeferWindowPos(positions);
    InvalidateBackground();
}

void CDialogResize::InvalidateBackground() const
{
    // Only the dialog's own background around its controls is erased: a
    // control repaints itself when it grows, and erasing under a control
    // that paints every pixel through a buffer would make it flicker.
    RECT client{};
    GetClientRect(m_dialog, &client);
    CRgn background(CreateRectRgnIndirect(&client));
    if (!background)
        return;
    for (HWND child = GetWindow(m_dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&r), 2);
        CRgn control(CreateRectRgnIndirect(&r));
        if (control)
            CombineRgn(background.Get(), background.Get(), control.Get(), RGN_DIFF);
    }
    RedrawWindow(m_dialog, nullptr, background.Get(), RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
}

void CDialogResize::OnGetMinMaxInfo(MINMAXINFO* info) const
{
    // The system can ask for the limits while the window is still being created, before Init has
    // recorded a size.
    if (info == nullptr || !m_hasMinimumTrack || m_dialog == nullptr)
        return;
    info->ptMinTrackSize.x = m_minimumTrack.cx;
    info->ptMinTrackSize.y = m_minimumTrack.cy;
}

}
