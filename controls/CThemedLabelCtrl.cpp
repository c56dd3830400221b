/*
 * Draws a static text label over a copy of whatever its top-level window paints behind it, so that
 * the label looks transparent. The copy is kept as a pattern brush, made at the first paint that
 * needs it and dropped when the label moves or changes size. Setup runs either from Attach, for a
 * window that already exists, or from WM_CREATE. Normal painting and printing into a given DC
 * share one drawing routine.
 */
#include "controls/CThemedLabelCtrl.h"

#include "toolkit/DeviceContexts.h"

// An existing window has had its WM_CREATE already, so the setup that OnCreate would do is done
// here, and only once the subclassing has succeeded.
bool CThemedLabelCtrl::Attach(HWND hwnd)
{
    if (!SubclassWindow(hwnd))
        return false;
    InitLabel();
    return true;
}

tk::WindowClassInfo CThemedLabelCtrl::GetWndClassInfo() const
{
    tk::WindowClassInfo info;
    info.name = L"ThemedLabel";
    info.baseClassName = L"STATIC";
    return info;
}

void CThemedLabelCtrl::InitLabel()
{
    // The root of the parent chain, not of the owner chain: a dialog is a
    // pop-up, and GetParent of a pop-up is its owner, whose painting has
    // nothing to do with what lies behind the label.
    m_BackgroundWindow = GetAncestor(m_hwnd, GA_ROOT);
    // Without prefix handling an ampersand in the text is drawn as it is instead of underlining
    // the next letter.
    m_LabelFormat = DT_SINGLELINE | DT_NOPREFIX;
    HWND parent = GetParent(m_hwnd);
    // The font is borrowed from the parent and not freed here; it stays null when there is no
    // parent or the parent names no font.
    m_LabelFont = parent != nullptr ? reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
    m_LabelTextColor = RGB(0, 0, 0);
    m_BackBrush.Reset();
}

// Call it after Attach or creation, because InitLabel sets the colour back to black. Before there
// is a window the colour is only stored.
void CThemedLabelCtrl::SetTextColor(COLORREF colour)
{
    m_LabelTextColor = colour;
    if (m_hwnd != nullptr)
        InvalidateRect(m_hwnd, nullptr, FALSE);
}

// Handlers that call SetMsgHandled(false) make this return false: the label takes note of the
// message but still reports it as unhandled.
bool CThemedLabelCtrl::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD)
{
    switch (message) {
    case WM_CREATE:
        result = OnCreate();
        return IsMsgHandled();
    case WM_MOVE:
    case WM_SIZE:
        result = OnMoveOrSize();
        return IsMsgHandled();
    case WM_ERASEBKGND:
        // The paint covers every pixel; erasing first would only flicker.
        result = 1;
        return true;
    case WM_SETTEXT:
        result = OnSetText(wParam, lParam);
        return IsMsgHandled();
    case WM_PAINT:
        result = OnPaint(reinterpret_cast<HDC>(wParam));
        return IsMsgHandled();
    case WM_PRINTCLIENT:
        result = OnPrintClient(reinterpret_cast<HDC>(wParam));
        return IsMsgHandled();
    case WM_SETFONT:
        result = OnSetFont(wParam);
        return IsMsgHandled();
    default:
        return DefaultReflectionHandler(hwnd, message, wParam, lParam, result);
    }
}

LRESULT CThemedLabelCtrl::OnCreate()
{
    InitLabel();
    SetMsgHandled(false);
    return 0;
}

LRESULT CThemedLabelCtrl::OnMoveOrSize()
{
    // What lies behind the label has changed with its place or size.
    m_BackBrush.Reset();
    return 1;
}

LRESULT CThemedLabelCtrl::OnSetText(WPARAM wParam, LPARAM lParam)
{
    // The text has to be stored before the redraw, as DoPaint reads it back from the window.
    // RDW_UPDATENOW paints before this returns.
    const LRESULT result = DefWindowProc(WM_SETTEXT, wParam, lParam);
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return result;
}

LRESULT CThemedLabelCtrl::OnPaint(HDC dc)
{
    // A DC passed in wParam belongs to the sender and is drawn on directly; only a paint without
    // one goes through the window's own paint DC.
    if (dc != nullptr) {
        DoPaint(dc);
        return 0;
    }
    tk::CPaintDC paint(m_hwnd);
    if (paint.Get() != nullptr)
        DoPaint(paint.Get());
    return 0;
}

LRESULT CThemedLabelCtrl::OnPrintClient(HDC dc)
{
    if (dc != nullptr)
        DoPaint(dc);
    return 0;
}

LRESULT CThemedLabelCtrl::OnSetFont(WPARAM wParam)
{
    m_LabelFont = reinterpret_cast<HFONT>(wParam);
    SetMsgHandled(false);
    return 0;
}

void CThemedLabelCtrl::DoPaint(HDC dc)
{
    // When no brush can be made the member stays empty: this paint draws the text without a
    // background, and the next one tries again.
    if (!m_BackBrush && m_BackgroundWindow != nullptr)
        m_BackBrush.Reset(MakeParentBackgroundBrush(m_hwnd, m_BackgroundWindow));
    RECT client{};
    GetClientRect(m_hwnd, &client);
    if (m_BackBrush) {
        tk::CSelectObject brush(dc, m_BackBrush.Get());
        PatBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top, PATCOPY);
    }
    wchar_t text[kMaxTextLength + 1] = L"";
    // Text beyond kMaxTextLength characters is cut off; the extra element holds the terminating
    // null.
    const int length = GetWindowTextW(m_hwnd, text, kMaxTextLength + 1);
    // The DC may be the caller's, so its text colour and background mode are restored on return.
    // The font selection, declared later, is undone first.
    tk::CSaveDC state(dc);
    tk::CSelectObject font(dc, m_LabelFont);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_LabelTextColor);
    DrawTextW(dc, text, length, &client, m_LabelFormat);
}

// Returns a new brush that the caller must own, or null if the label has no area or a GDI object
// cannot be had.
HBRUSH CThemedLabelCtrl::MakeParentBackgroundBrush(HWND label, HWND background)
{
    RECT windowRect{};
    RECT labelRect{};
    if (!GetWindowRect(background, &windowRect) || !GetWindowRect(label, &labelRect))
        return nullptr;
    const int labelWidth = labelRect.right - labelRect.left;
    const int labelHeight = labelRect.bottom - labelRect.top;
    if (labelWidth <= 0 || labelHeight <= 0)
        return nullptr;
    tk::CWindowDC screen(background);
    if (screen.Get() == nullptr)
        return nullptr;
    tk::CMemoryDC whole(screen.Get());
    tk::CBitmap wholeBitmap(
        CreateCompatibleBitmap(screen.Get(), windowRect.right - windowRect.left, windowRect.bottom - windowRect.top));
    tk::CMemoryDC part(screen.Get());
    tk::CBitmap partBitmap(CreateCompatibleBitmap(screen.Get(), labelWidth, labelHeight));
    if (whole.Get() == nullptr || part.Get() == nullptr || !wholeBitmap || !partBitmap)
        return nullptr;
    {
        tk::CSelectObject wholeSelection(whole.Get(), wholeBitmap.Get());
        // The background window paints itself into the memory bitmap. PRF_CHILDREN is not among
        // the flags, so child controls, this label included, are not asked for.
        SendMessageW(background, WM_ERASEBKGND, reinterpret_cast<WPARAM>(whole.Get()), 0);
        SendMessageW(background, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(whole.Get()),
                     PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        // The rectangle is converted as two points from screen to client coordinates, in which the
        // window has just painted: with the client corner at (108, 231), a label at (130, 240) is
        // copied from (22, 9). The size was taken earlier and stays valid.
        MapWindowPoints(nullptr, background, reinterpret_cast<POINT*>(&labelRect), 2);
        tk::CSelectObject partSelection(part.Get(), partBitmap.Get());
        BitBlt(part.Get(), 0, 0, labelWidth, labelHeight, whole.Get(), labelRect.left, labelRect.top, SRCCOPY);
    }
    // The brush copies the bitmap, which must be out of its DC by now.
    return CreatePatternBrush(partBitmap.Get());
}
