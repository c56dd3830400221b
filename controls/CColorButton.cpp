/*
 * Draws a button with a colour swatch and runs a pop-up picker when it is clicked. OnClicked
 * brackets the run with notifications, and ShowColourPicker does the work: it gathers system
 * colours, font and palette, creates and lays out the window, loops until the mouse capture is
 * gone, then tears everything down. The hot cell, the picked flag and the picked colour are the
 * state through which the loop hands its result back. Messages of both the button and the picker
 * arrive in ProcessWindowMessage, told apart by the map id.
 */
#include "controls/CColorButton.h"

#include <olectl.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "controls/ColourPickerTable.h"
#include "toolkit/CColorDialog.h"

namespace {

const wchar_t kPickerClass[] = L"ColorPicker";

// Null stays null. The copy comes from the C heap, so its owner must free it with std::free, not
// delete.
wchar_t* DuplicateText(const wchar_t* text)
{
    return text != nullptr ? _wcsdup(text) : nullptr;
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour)
{
    // With ETO_OPAQUE and no text, ExtTextOutW just fills the rectangle with the background
    // colour, so no brush has to be created and deleted. The old background colour goes back for
    // later drawing on the same context.
    const COLORREF previous = SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

// The mouse position of a message, in the client coordinates of its window.
POINT MessagePoint(LPARAM lParam)
{
    // The casts to short keep the sign. While the picker has the capture, the mouse can be left of
    // or above it: a low word of 0xFFFB must read as -5, not 65531.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

RECT ToRect(const PickerRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// The process keeps one colour dialog, so that the custom colours the user
// makes in one picker are there in the next.
tk::IColorDialog& SystemColourDialog()
{
    static tk::CColorDialog s_dialog;
    return s_dialog;
}

// The work area of the monitor nearest to the window, looked up at run time
// so that a system without monitor calls still places the picker on the
// whole screen.
PickerRect WorkAreaNear(HWND hwnd)
{
    using MonitorFromWindowFn = HMONITOR(WINAPI*)(HWND, DWORD);
    using GetMonitorInfoFn = BOOL(WINAPI*)(HMONITOR, LPMONITORINFO);
    // The primary screen is the answer for each early return below.
    PickerRect area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HMODULE user = GetModuleHandleW(L"USER32.DLL");
    if (user == nullptr)
        return area;
    auto monitorFromWindow = reinterpret_cast<MonitorFromWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "MonitorFromWindow")));
    auto getMonitorInfo = reinterpret_cast<GetMonitorInfoFn>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetMonitorInfoA")));
    if (monitorFromWindow == nullptr || getMonitorInfo == nullptr)
        return area;
    MONITORINFO info{};
    // GetMonitorInfo fails unless the size is filled in. Plain MONITORINFO holds no string, so the
    // "A" entry point serves a Unicode program as well.
    info.cbSize = sizeof(info);
    HMONITOR monitor = monitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    if (monitor == nullptr || !getMonitorInfo(monitor, &info))
        return area;
    return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

}

// The id 1 given to m_picker is the mapId that marks the picker's messages in
// ProcessWindowMessage. The two setters free the old text first, which works here because both
// pointers start as null.
CColorButton::CColorButton() : m_DefaultColor(GetSysColor(COLOR_APPWORKSPACE)), m_picker(this, 1)
{
    SetAutomaticText(L"Automatic");
    SetMoreColorsText(L"More Colors...");
}

CColorButton::~CColorButton()
{
    DestroyPicker();
    std::free(m_AutomaticText);
    std::free(m_MoreColorsText);
}

bool CColorButton::Attach(HWND button)
{
    if (!SubclassWindow(button))
        return false;
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    // The button type is a number in the low bits, not a set of flags, so the old type must be
    // cleared first. Otherwise a type of 7 combined with BS_OWNERDRAW (0xB) would give 0xF.
    SetWindowLongPtrW(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
    return true;
}

void CColorButton::SetAutomaticText(const wchar_t* text)
{
    std::free(m_AutomaticText);
    m_AutomaticText = DuplicateText(text);
}

void CColorButton::SetMoreColorsText(const wchar_t* text)
{
    std::free(m_MoreColorsText);
    m_MoreColorsText = DuplicateText(text);
}

bool CColorButton::HasAutomaticText() const
{
    return m_AutomaticText != nullptr && m_AutomaticText[0] != L'\0';
}

bool CColorButton::HasMoreColorsText() const
{
    return m_MoreColorsText != nullptr && m_MoreColorsText[0] != L'\0';
}

bool CColorButton::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    // Each path in this block returns, so a picker message never reaches the button's cases below.
    // Returning false leaves the message to further processing, even where work was done for it
    // here.
    if (mapId == 1) {
        switch (message) {
        case WM_PAINT:
            result = OnPickerPaint();
            return IsMsgHandled();
        case WM_QUERYNEWPALETTE:
            InvalidateRect(m_picker.Hwnd(), nullptr, FALSE);
            return false;
        case WM_PALETTECHANGED:
            result = OnPickerPaletteChanged(wParam);
            return false;
        default:
            return false;
        }
    }
    switch (message) {
    case WM_MOUSEMOVE:
        result = OnMouseMove();
        // Mouse messages are only observed: the button's own handling must still see them to track
        // presses.
        return false;
    case WM_MOUSELEAVE:
        result = OnMouseLeave();
        return false;
    case OCM_DRAWITEM:
        result = DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return IsMsgHandled();
    case OCM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return false;
        result = OnClicked();
        return IsMsgHandled();
    default:
        return false;
    }
}

LRESULT CColorButton::OnMouseMove()
{
    // TrackMouseEvent is good for one WM_MOUSELEAVE only, so the flag asks for it once per visit
    // and OnMouseLeave clears it. If the request fails, the flag stays false and the next move
    // tries again.
    if (!m_mouseTracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
        m_mouseTracking = TrackMouseEvent(&track) != FALSE;
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    return 0;
}

LRESULT CColorButton::OnMouseLeave()
{
    m_mouseTracking = false;
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return 0;
}

// Works from the right edge inwards: frame, focus rectangle, arrow, etched separator, then the
// swatch in what is left. The same rect is narrowed at each step, so the order matters.
LRESULT CColorButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const UINT inactive = disabled ? DFCS_INACTIVE : 0;
    if ((item.itemState & ODS_SELECTED) != 0) {
        DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_ADJUSTRECT | inactive);
        OffsetRect(&rect, 1, 1);
    } else {
        DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | inactive);
        // While the picker is open the contents stay shifted as if pressed, although the button is
        // no longer selected.
        if (m_PopupActive != 0)
            OffsetRect(&rect, 1, 1);
    }
    if (GetFocus() == m_hwnd || m_PopupActive != 0) {
        RECT focus = rect;
        focus.right -= 1;
        DrawFocusRect(dc, &focus);
    }

    const int edgeX = GetSystemMetrics(SM_CXEDGE);
    const int edgeY = GetSystemMetrics(SM_CYEDGE);
    InflateRect(&rect, -edgeX, -edgeY);
    // With an edge width of 2 and the inset right edge at 100, x0 is 99 and the arrow runs from 95
    // to 99. The separator then sits at 99 - 1 - 4 = 94, and the swatch ends at 94 - 5 = 89.
    const int x0 = rect.right - edgeX / 2;
    const int yc = (rect.top + rect.bottom) / 2;
    const POINT arrow[3] = {{x0 - 4, yc - 1}, {x0, yc - 1}, {x0 - 2, yc + 1}};
    const COLORREF arrowColour = disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
    HBRUSH arrowBrush = CreateSolidBrush(arrowColour);
    HPEN arrowPen = CreatePen(PS_SOLID, 1, arrowColour);
    HGDIOBJ oldBrush = SelectObject(dc, arrowBrush);
    HGDIOBJ oldPen = SelectObject(dc, arrowPen);
    const int oldFill = SetPolyFillMode(dc, WINDING);
    Polygon(dc, arrow, 3);
    SetPolyFillMode(dc, oldFill);
    // The old pen and brush must be back in the context before ours are deleted, as GDI objects
    // may not be deleted while selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(arrowPen);
    DeleteObject(arrowBrush);

    rect.right = x0 - edgeX / 2 - 4;
    DrawEdge(dc, &rect, EDGE_ETCHED, BF_RIGHT);
    rect.right -= 2 * edgeX + 1;

    // A disabled button shows no swatch, only the frame, the grey arrow and the separator.
    if (!disabled) {
        FillSolidRect(dc, rect, GetShownColor());
        FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    return 1;
}

// Sent, not posted: the parent has handled it before this returns, and the structure can live on
// the stack. The colour is the raw m_Color, so an automatic choice arrives as CLR_DEFAULT and not
// as the colour shown.
void CColorButton::Notify(UINT code)
{
    ColorButtonNotify notify{};
    notify.hdr.hwndFrom = m_hwnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    notify.hdr.code = code;
    notify.colourValid = 1;
    notify.colour = m_Color;
    SendMessageW(GetParent(m_hwnd), WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

LRESULT CColorButton::OnClicked()
{
    // Set before the repaint so that DrawItem shows the button held down while the picker is open.
    m_PopupActive = 1;
    InvalidateRect(m_hwnd, nullptr, TRUE);
    Notify(ColorNotifyDropDown);
    // Read after the drop-down notification, so a colour the parent sets while handling it does
    // not count as the user's change.
    const COLORREF before = m_Color;
    const bool picked = ShowColourPicker();
    m_PopupActive = 0;
    UINT final = ColorNotifyCancelled;
    if (picked) {
        // Picking the current colour again skips this one. The parent then gets DropDown, CloseUp,
        // Accepted; a new colour gives DropDown, Changed, CloseUp, Accepted; a cancel gives
        // DropDown, CloseUp, Cancelled.
        if (m_Color != before)
            Notify(ColorNotifyChanged);
        final = ColorNotifyAccepted;
    }
    Notify(ColorNotifyCloseUp);
    Notify(final);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return 1;
}

// Returns true only when a choice was accepted, and only then is m_Color written. The resources
// made here live for one run of the picker, and DestroyPicker frees them even if the window could
// not be created.
bool CColorButton::ShowColourPicker()
{
    BOOL flat = FALSE;
    // The call fails on systems that do not know flat menus. Those lack COLOR_MENUHILIGHT too, so
    // the hot fill below depends on whether the setting is known, not on whether it is on.
    const bool flatKnown = SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0) != FALSE;
    m_flatMenu = flatKnown && flat != FALSE;
    m_colours.menu = GetSysColor(COLOR_MENU);
    m_colours.frame = GetSysColor(COLOR_HIGHLIGHT);
    m_colours.hotFill = GetSysColor(flatKnown ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT);
    m_colours.hotText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_colours.text = GetSysColor(COLOR_MENUTEXT);
    m_colours.startFill = PickerStartCellFill(m_colours.menu, m_colours.frame);
    m_edgeX = GetSystemMetrics(SM_CXEDGE);
    m_edgeY = GetSystemMetrics(SM_CYEDGE);

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // On failure m_font stays null, and both measuring and drawing fall back to the default GUI
    // font.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        m_font = CreateFontIndirectW(&metrics.lfMessageFont);

    // LOGPALETTE ends in an array of entries, so the structure is built in a byte buffer long
    // enough for one entry per table colour.
    std::vector<BYTE> paletteBytes(sizeof(LOGPALETTE) + kColourPickerCount * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(paletteBytes.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = kColourPickerCount;
    for (int i = 0; i < kColourPickerCount; ++i) {
        const COLORREF colour = ColourPickerTable[static_cast<std::size_t>(i)].colour;
        logical->palPalEntry[i] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 0};
    }
    m_palette = CreatePalette(logical);

    // Start as "cancelled": if the loop ends without ClosePicker, for instance because another
    // window takes the capture, nothing is picked.
    m_picked = false;
    m_pickedColour = m_Color;
    m_hotCell = kPickerNoCell;
    if (CreatePicker()) {
        LayoutPicker();
        AddTooltips();
        // The layout must exist before the tooltips, which take their rectangles from it, and the
        // start cell must be known before the first paint, which marks it.
        m_startCell = StartPickerCell(m_Color, Rows());
        ShowWindow(m_picker.Hwnd(), SW_SHOWNOACTIVATE);
        UpdateWindow(m_picker.Hwnd());
        // The capture must be taken before the loop, because holding it is the loop's condition.
        SetCapture(m_picker.Hwnd());
        RunPickerLoop();
    }
    const bool picked = m_picked;
    const int hot = m_hotCell;
    const COLORREF chosen = m_pickedColour;
    // The picker is gone before the colour dialog opens, so neither its window nor its capture
    // gets in the dialog's way.
    DestroyPicker();
    if (!picked)
        return false;
    if (hot == kPickerMoreColorsCell) {
        tk::IColorDialog& dialog = m_colourDialog != nullptr ? *m_colourDialog : SystemColourDialog();
        // The dialog starts from the resolved colour, since CLR_DEFAULT is a marker and not a
        // colour to show. Cancelling the dialog cancels the whole choice.
        COLORREF colour = GetShownColor();
        if (!dialog.Show(m_hwnd, colour))
            return false;
        m_Color = colour;
        return true;
    }
    m_Color = chosen;
    return true;
}

bool CColorButton::CreatePicker()
{
    HINSTANCE instance = tk::ToolkitInstance();
    BOOL shadow = FALSE;
    SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &shadow, 0);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_CLASSDC | CS_SAVEBITS | (shadow ? CS_DROPSHADOW : 0);
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = GetSysColorBrush(COLOR_MENU);
    wc.lpszClassName = kPickerClass;
    // A class left by a picker of an earlier click (or another button) is
    // the same registration.
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;

    RECT button{};
    GetWindowRect(m_hwnd, &button);
    // The position and the 100 by 100 size are provisional. The window is created hidden, and
    // LayoutPicker places it before it is shown.
    HWND picker = CreateWindowExW(0, kPickerClass, L"", WS_POPUP, button.left, button.bottom, 100, 100,
                                  GetParent(m_hwnd), nullptr, instance, nullptr);
    if (picker == nullptr)
        return false;
    if (!m_picker.SubclassWindow(picker)) {
        ::DestroyWindow(picker);
        return false;
    }
    return true;
}

void CColorButton::LayoutPicker()
{
    HWND picker = m_picker.Hwnd();
    SIZE text{0, 0};
    if (HasAutomaticText() || HasMoreColorsText()) {
        HDC dc = GetDC(picker);
        HGDIOBJ previous = SelectObject(dc, m_font != nullptr ? m_font : GetStockObject(DEFAULT_GUI_FONT));
        // Both text rows share one size, the widest and highest of the two. A row without text is
        // passed as null and adds nothing.
        for (const wchar_t* row : {HasAutomaticText() ? m_AutomaticText : nullptr,
                                   HasMoreColorsText() ? m_MoreColorsText : nullptr}) {
            SIZE extent{0, 0};
            if (row != nullptr && GetTextExtentPoint32W(dc, row, static_cast<int>(wcslen(row)), &extent)) {
                text.cx = std::max(text.cx, extent.cx);
                text.cy = std::max(text.cy, extent.cy);
            }
        }
        SelectObject(dc, previous);
        ReleaseDC(picker, dc);
    }
    // The :: is needed because the member of the same name hides the free function.
    m_layout = ::LayoutPicker(Rows(), text.cx, text.cy, m_edgeX, m_edgeY);

    RECT button{};
    GetWindowRect(m_hwnd, &button);
    const PickerRect first{button.left, button.bottom, button.left + m_layout.windowWidth,
                           button.bottom + m_layout.windowHeight};
    const PickerRect placed = PlacePicker(first, WorkAreaNear(m_hwnd), button.top);
    SetWindowPos(picker, nullptr, placed.left, placed.top, placed.Width(), placed.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Needs a finished m_layout. Without a tooltip control the picker still works, just without colour
// names.
void CColorButton::AddTooltips()
{
    m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_picker.Hwnd(), nullptr,
                                tk::ToolkitInstance(), nullptr);
    if (m_tooltip == nullptr)
        return;
    // Each cell is a tool of its own, numbered as the cell.
    for (int cell = 0; cell < kColourPickerCount; ++cell) {
        TTTOOLINFOW tool{};
        // The shorter V2 size leaves out the last, reserved field; older common controls refuse
        // the full structure.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = m_picker.Hwnd();
        tool.uId = static_cast<UINT_PTR>(cell);
        tool.rect = ToRect(PickerCellRect(m_layout, cell));
        tool.hinst = nullptr;
        tool.lpszText = const_cast<wchar_t*>(ColourPickerTable[static_cast<std::size_t>(cell)].name);
        SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

int CColorButton::HitTestPicker(POINT point) const
{
    return ::HitTestPicker(m_layout, point.x, point.y);
}

// Modal loop that takes messages for the whole thread. The picker is shown without activation, so
// keys are addressed to whatever has the focus and are caught here before dispatch. Mouse messages
// come to the picker through the capture, in its client coordinates.
void CColorButton::RunPickerLoop()
{
    HWND picker = m_picker.Hwnd();
    MSG msg{};
    while (GetCapture() == picker) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // The quit belongs to the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            // The capture is still held at this point; DestroyPicker lets it go. m_picked is still
            // false, so the run counts as cancelled.
            break;
        }
        // Mouse moves are handled below without being dispatched, so the tooltip learns of them
        // only through this relay.
        if (m_tooltip != nullptr)
            SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        switch (msg.message) {
        case WM_KEYDOWN:
            switch (msg.wParam) {
            case VK_RETURN:
            case VK_SPACE:
                if (m_hotCell == kPickerNoCell)
                    m_pickedColour = m_Color;
                // Enter or Space with no hot cell closes the picker as a cancel.
                ClosePicker(m_hotCell != kPickerNoCell);
                break;
            case VK_ESCAPE:
                m_pickedColour = m_Color;
                ClosePicker(false);
                break;
            case VK_LEFT:
                SelectPickerCell(NextPickerCell(m_hotCell, -1, Rows()));
                break;
            case VK_RIGHT:
                SelectPickerCell(NextPickerCell(m_hotCell, 1, Rows()));
                break;
            case VK_UP:
                SelectPickerCell(NextPickerCell(m_hotCell, -kPickerColumns, Rows()));
                break;
            case VK_DOWN:
                SelectPickerCell(NextPickerCell(m_hotCell, kPickerColumns, Rows()));
                break;
            default:
                break;
            }
            break;
        // Swallowed so that the focused window does not get the release of a key whose press was
        // consumed here.
        case WM_KEYUP:
            break;
        case WM_MOUSEMOVE: {
            const int cell = HitTestPicker(MessagePoint(msg.lParam));
            if (cell != m_hotCell)
                SelectPickerCell(cell);
            break;
        }
        case WM_LBUTTONUP: {
            const int cell = HitTestPicker(MessagePoint(msg.lParam));
            // Selecting first makes m_hotCell and m_pickedColour match the release point, since
            // ShowColourPicker reads both afterwards. A release outside the cells cancels.
            if (cell != m_hotCell)
                SelectPickerCell(cell);
            ClosePicker(cell != kPickerNoCell);
            break;
        }
        case WM_RBUTTONDOWN:
            ClosePicker(false);
            break;
        // Paints and timers of other windows, and the picker's own WM_PAINT, keep running through
        // here.
        default:
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            break;
        }
    }
}

// Only records the outcome and drops the capture; RunPickerLoop then ends at its next test, and
// ShowColourPicker destroys the window.
void CColorButton::ClosePicker(bool picked)
{
    m_picked = picked;
    ReleaseCapture();
}

// Can be called at any stage, also from the destructor or after a failed CreatePicker: each
// resource is checked, and the tooltip, font and palette are reset to null so that they are not
// freed twice.
void CColorButton::DestroyPicker()
{
    // With no capture and no picker both handles are null and would compare equal, hence the
    // second test.
    if (GetCapture() == m_picker.Hwnd() && m_picker.Hwnd() != nullptr)
        ReleaseCapture();
    if (m_tooltip != nullptr) {
        ::DestroyWindow(m_tooltip);
        m_tooltip = nullptr;
    }
    if (m_picker.Hwnd() != nullptr) {
        HWND picker = m_picker.Hwnd();
        m_picker.UnsubclassWindow();
        ::DestroyWindow(picker);
        UnregisterClassW(kPickerClass, tk::ToolkitInstance());
    }
    if (m_font != nullptr) {
        DeleteObject(m_font);
        m_font = nullptr;
    }
    if (m_palette != nullptr) {
        DeleteObject(m_palette);
        m_palette = nullptr;
    }
}

void CColorButton::SelectPickerCell(int cell)
{
    HWND picker = m_picker.Hwnd();
    HDC dc = GetDC(picker);
    const int previous = m_hotCell;
    // The hot cell changes before any drawing, because DrawPickerCell compares against it: the
    // previous cell is then redrawn plain and the new one highlighted.
    m_hotCell = ClampPickerCell(cell);
    if (previous != kPickerNoCell)
        DrawPickerCell(dc, previous);
    if (m_hotCell != kPickerNoCell)
        DrawPickerCell(dc, m_hotCell);
    ReleaseDC(picker, dc);
    if (m_hotCell == kPickerAutomaticCell)
        m_pickedColour = CLR_DEFAULT;
    else if (m_hotCell >= 0)
        m_pickedColour = ColourPickerTable[static_cast<std::size_t>(m_hotCell)].colour;
}

// Draws one cell from its background up, so it can be called alone when the highlight moves. Rows
// without text are skipped.
void CColorButton::DrawPickerCell(HDC dc, int cell)
{
    const bool textRow = cell == kPickerAutomaticCell || cell == kPickerMoreColorsCell;
    if (cell == kPickerNoCell || (cell == kPickerAutomaticCell && !HasAutomaticText())
        || (cell == kPickerMoreColorsCell && !HasMoreColorsText()))
        return;
    RECT rect{};
    int outer = 0;
    int inner = 2;
    if (textRow) {
        rect = ToRect(cell == kPickerAutomaticCell ? m_layout.automatic : m_layout.moreColors);
        outer = 2;
        inner = 3;
    } else {
        rect = ToRect(PickerCellRect(m_layout, cell));
    }
    const bool hot = cell == m_hotCell;
    if (hot || cell == m_startCell) {
        if (outer != 0) {
            FillSolidRect(dc, rect, m_colours.menu);
            InflateRect(&rect, -outer, -outer);
        }
        FillSolidRect(dc, rect, m_colours.frame);
        InflateRect(&rect, -1, -1);
        FillSolidRect(dc, rect, hot ? m_colours.hotFill : m_colours.startFill);
        // Both branches end at the same inset, so the content does not jump when the highlight
        // changes. A text row gets 2 + 1 + 2 = 5 either way, a colour cell 0 + 1 + 1 = 2.
        InflateRect(&rect, -(inner - 1), -(inner - 1));
    } else {
        FillSolidRect(dc, rect, m_colours.menu);
        InflateRect(&rect, -(outer + inner), -(outer + inner));
    }

    if (textRow) {
        const wchar_t* text = cell == kPickerAutomaticCell ? m_AutomaticText : m_MoreColorsText;
        HGDIOBJ previousFont = SelectObject(dc, m_font != nullptr ? m_font : GetStockObject(DEFAULT_GUI_FONT));
        const int previousMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF previousColour = SetTextColor(dc, hot ? m_colours.hotText : m_colours.text);
        DrawTextW(dc, text, -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        SetTextColor(dc, previousColour);
        SetBkMode(dc, previousMode);
        SelectObject(dc, previousFont);
        return;
    }
    const bool paletteDevice = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0 && m_palette != nullptr;
    HPALETTE previousPalette = nullptr;
    if (paletteDevice) {
        // Only palette displays need this: without the realized palette the swatches would be
        // matched to whatever colours the system palette holds.
        previousPalette = SelectPalette(dc, m_palette, FALSE);
        RealizePalette(dc);
    }
    FillSolidRect(dc, rect, GetSysColor(COLOR_BTNSHADOW));
    InflateRect(&rect, -1, -1);
    FillSolidRect(dc, rect, ColourPickerTable[static_cast<std::size_t>(cell)].colour);
    if (paletteDevice)
        SelectPalette(dc, previousPalette, FALSE);
}

void CColorButton::DrawPicker(HDC dc)
{
    RECT client{};
    GetClientRect(m_picker.Hwnd(), &client);
    if (m_flatMenu) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
        HGDIOBJ previousPen = SelectObject(dc, pen);
        // The hollow brush limits Rectangle to the outline and leaves the background alone.
        HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
        SelectObject(dc, previousBrush);
        SelectObject(dc, previousPen);
        DeleteObject(pen);
    } else {
        DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    }
    if (HasAutomaticText())
        DrawPickerCell(dc, kPickerAutomaticCell);
    for (int cell = 0; cell < kColourPickerCount; ++cell)
        DrawPickerCell(dc, cell);
    if (HasMoreColorsText())
        DrawPickerCell(dc, kPickerMoreColorsCell);
}

LRESULT CColorButton::OnPickerPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_picker.Hwnd(), &paint);
    DrawPicker(dc);
    EndPaint(m_picker.Hwnd(), &paint);
    return 0;
}

LRESULT CColorButton::OnPickerPaletteChanged(WPARAM wParam)
{
    // wParam names the window that realized its palette. The picker does so itself while painting,
    // so reacting to its own change would repaint it without end.
    if (reinterpret_cast<HWND>(wParam) != m_picker.Hwnd())
        InvalidateRect(m_picker.Hwnd(), nullptr, FALSE);
    return 0;
}
