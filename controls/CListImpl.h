#pragma once
// The window of the owner-drawn list control.  CListModel holds the state
// and the rules; this layer gives them their inputs and effects through a
// real window and draws the list: header, row bands, selection, focus
// cell, sort mark, marquee and the frames of the scroll animation, themed
// where visual styles load and plain otherwise.
#include <windows.h>
#include <commctrl.h>
#include <vsstyle.h>

#include <algorithm>
#include <new>
#include <string>

#include "controls/CDataObjectT.h"
#include "controls/CDragDrop.h"
#include "controls/CDropArrows.h"
#include "controls/CDropSource.h"
#include "controls/CDropTargetT.h"
#include "controls/CListCombo.h"
#include "controls/CListDate.h"
#include "controls/CListEdit.h"
#include "controls/CListModel.h"
#include "controls/CTitleTip.h"
#include "controls/ListNotify.h"
#include "controls/ListDrawing.h"
#include "toolkit/CDoubleBufferImpl.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/CImageList.h"
#include "toolkit/CToolTipCtrl.h"
#include "toolkit/CVisualStyles.h"
#include "toolkit/CWindowImplBase.h"
#include "toolkit/DeviceContexts.h"
#include "toolkit/MessageArguments.h"


// Resources of the list: the header and cell images and two cursors.
enum ListResource : UINT {
    kDividerCursorResource = 302,
    kLinkCursorResource = 303,
    kListImagesResource = 304,
};

// Images of the list's image list.
enum ListImage : int {
    kImageSortUp = 0,
    kImageSortDown = 1,
    kImageCheckEmpty = 2,
    kImageCheckBlue = 3,
    kImageCheckGreen = 4,
    kImageCheckRed = 5,
};

template <typename T>
class CListImpl : public CListModel<T>, public tk::CWindowImplBase, public tk::CDoubleBufferImpl<T>
{
    using Model = CListModel<T>;

public:
    // The window class of the list (T::kClassName), registered for dialog
    // templates that name it.
    static tk::WindowClassInfo ListClassInfo()
    {
        tk::WindowClassInfo info;
        info.name = T::kClassName;
        return info;
    }
    static bool RegisterListClass() { return tk::CWindowImplBase::RegisterWindowClass(ListClassInfo()); }

    // A list control of a dialog: subclassed and set up as a list made as
    // a window of its own would be in WM_CREATE.
    bool AttachToDialogItem(HWND dialog, int id)
    {
        if (!SubclassDlgItem(dialog, id))
            return false;
        return Self().OnCreate();
    }

    // --- Creation ----------------------------------------------------------

    bool Initialise()
    {
        FillColourTable();
        this->m_HeaderFormat = static_cast<std::uint16_t>(RegisterClipboardFormatW(L"HEADERCLIPBOARDFORMAT"));
        UINT lines = 3;
        if (SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
            this->m_WheelLines = lines == WHEEL_PAGESCROLL ? Model::kWheelPageScroll : static_cast<int>(lines);
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
            return false;
        m_UnderlineFont.Reset();
        m_Font.Reset(CreateFontIndirectW(&metrics.lfMessageFont));
        LOGFONTW underlined = metrics.lfMessageFont;
        underlined.lfUnderline = TRUE;
        m_UnderlineFont.Reset(CreateFontIndirectW(&underlined));
        if (!m_Font || !m_UnderlineFont)
            return false;
        SIZE text{0, 0};
        {
            tk::CWindowDC dc(m_hwnd);
            tk::CSelectObject font(dc.Get(), m_Font.Get());
            if (dc.Get() == nullptr || !GetTextExtentPoint32W(dc.Get(), L"Height", 6, &text))
                return false;
        }
        const int oldRowHeight = this->m_RowHeight;
        this->m_RowHeight = text.cy + 6;
        this->m_HeaderHeight = text.cy + 6;
        if (this->m_RowHeight != oldRowHeight || m_DropArrows.Hwnd() == nullptr) {
            m_DropArrows.DestroyWindow();
            if (!m_DropArrows.Create(m_hwnd, this->m_HeaderHeight))
                return false;
        }
        m_HeaderTheme.Close();
        m_ProgressTheme.Close();
        if (tk::CVisualStyles::Instance().IsAvailable()) {
            m_HeaderTheme.Open(m_hwnd, L"HEADER");
            m_ProgressTheme.Open(m_hwnd, L"PROGRESS");
        }
        m_TitleTip.DestroyWindow();
        return m_TitleTip.Create(m_hwnd, this->m_Themed != 0);
    }

    bool CreateResources()
    {
        if (!LoadImages())
            return false;
        m_DividerCursor = LoadCursorW(tk::ToolkitInstance(), MAKEINTRESOURCEW(kDividerCursorResource));
        m_LinkCursor = LoadCursorW(tk::ToolkitInstance(), MAKEINTRESOURCEW(kLinkCursorResource));
        if (m_DividerCursor == nullptr || m_LinkCursor == nullptr)
            return false;
        if (!Initialise())
            return false;
        const LONG_PTR style = GetWindowLongPtrW(m_hwnd, GWL_STYLE);
        SetWindowLongPtrW(m_hwnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_BORDER)) | WS_CLIPCHILDREN);
        const LONG_PTR exStyle = GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE);
        const LONG_PTR newExStyle = (exStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE)) | WS_EX_STATICEDGE;
        if (newExStyle != exStyle) {
            SetWindowLongPtrW(m_hwnd, GWL_EXSTYLE, newExStyle);
            SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
        SetUpDragDrop();
        if (!m_ToolTip.Create(m_hwnd))
            return false;
        m_ToolTip.SetMaxTipWidth(32767);
        this->UpdateScrollBars(kBothBars, -1, true);
        return true;
    }

    // --- Hooks of the model ------------------------------------------------

    ListSize ListClientSize() const
    {
        RECT client{};
        if (m_hwnd != nullptr)
            GetClientRect(m_hwnd, &client);
        return ListSize{client.right, client.bottom};
    }
    std::uint32_t ListTickCount() const { return GetTickCount(); }
    ListPoint ListCursorPos() const
    {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(m_hwnd, &p);
        return ListPoint{p.x, p.y};
    }
    bool ListHasFocus() const { return m_hwnd != nullptr && GetFocus() == m_hwnd; }
    bool ListHasHeaderTheme() const { return static_cast<bool>(m_HeaderTheme); }
    int ListImageWidth()
    {
        LoadImages();
        return m_ImageList.ImageSize().cx;
    }

    void ListRedraw()
    {
        if (m_hwnd != nullptr)
            InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    void ListRedrawNow()
    {
        if (m_hwnd != nullptr)
            RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    void ListRedrawRect(const ListRect& rect)
    {
        if (m_hwnd != nullptr) {
            const RECT r = ToRect(rect);
            InvalidateRect(m_hwnd, &r, FALSE);
        }
    }
    void ListRedrawHeader()
    {
        if (m_hwnd != nullptr)
            InvalidateHeader();
    }
    // Repaints the header band; a hidden header has nothing to repaint,
    // which counts as done.
    BOOL InvalidateHeader()
    {
        if (!this->m_ShowHeader)
            return TRUE;
        const ListSize client = ListClientSize();
        const RECT r{0, 0, client.cx, this->m_HeaderHeight};
        return InvalidateRect(m_hwnd, &r, TRUE);
    }
    void ListSetScrollBar(int bar, int maximum, int page, int position)
    {
        if (m_hwnd == nullptr)
            return;
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = maximum;
        info.nPage = static_cast<UINT>(page);
        info.nPos = position;
        SetScrollInfo(m_hwnd, bar == kVerticalBar ? SB_VERT : SB_HORZ, &info, TRUE);
    }
    // The widest of count texts in the list's font, in pixels.
    template <typename TextOf>
    bool ListMeasureWidest(int count, TextOf textOf, int& widest) const
    {
        widest = 0;
        tk::CWindowDC dc(m_hwnd);
        if (dc.Get() == nullptr)
            return false;
        tk::CSelectObject font(dc.Get(), m_Font.Get());
        for (int i = 0; i < count; ++i) {
            const std::wstring text = textOf(i);
            if (text.empty())
                continue;
            SIZE size{0, 0};
            if (!GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size))
                return false;
            widest = std::max(widest, static_cast<int>(size.cx));
        }
        return true;
    }
    void ListSetTimer(unsigned id, unsigned ms)
    {
        if (m_hwnd != nullptr)
            SetTimer(m_hwnd, id, ms, nullptr);
    }
    void ListKillTimer(unsigned id)
    {
        if (m_hwnd != nullptr)
            KillTimer(m_hwnd, id);
    }
    void ListSetCapture() { SetCapture(m_hwnd); }
    void ListReleaseCapture()
    {
        if (m_hwnd != nullptr && GetCapture() == m_hwnd)
            ReleaseCapture();
    }
    void ListSetFocus()
    {
        if (m_hwnd != nullptr && GetFocus() != m_hwnd)
            SetFocus(m_hwnd);
    }
    void ListSendNotify(int item, int subItem, int code)
    {
        if (m_hwnd == nullptr)
            return;
        ListNotify notify{};
        notify.hdr.hwndFrom = m_hwnd;
        notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
        notify.hdr.code = static_cast<UINT>(code);
        notify.item = item;
        notify.subItem = subItem;
        HWND parent = GetParent(m_hwnd);
        if (parent != nullptr)
            SendMessageW(parent, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
    }
    void ListSetCursor(ListCursor cursor)
    {
        switch (cursor) {
        case ListCursor::kDivider:
            SetCursor(m_DividerCursor);
            break;
        case ListCursor::kLink:
            SetCursor(m_LinkCursor);
            break;
        case ListCursor::kWait:
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
            break;
        case ListCursor::kArrow:
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
            break;
        }
    }
    void ListHideTitleTip() { m_TitleTip.Hide(); }
    bool ListShowTitleTip(const ListRect& text, const std::wstring& whole)
    {
        RECT screen = ToRect(text);
        MapWindowPoints(m_hwnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
        return m_TitleTip.Show(screen, whole, std::wstring());
    }
    std::wstring ListDateText(const std::wstring& value, std::uint32_t flags) const
    {
        SYSTEMTIME time{};
        if (value.empty() || !GetItemDate(value, time))
            return std::wstring();
        wchar_t clock[64] = L"";
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, 64);
        if (flags & 0x400u)
            return FormatShortDate(time);
        if (flags & 0x800u)
            return clock;
        return FormatShortDate(time) + L" " + clock;
    }
    bool ListOpenEditor(int kind, int row, int position, const ListRect& cell, std::uint32_t flags,
                        const std::wstring& value, const std::vector<std::wstring>& texts)
    {
        const RECT rect = ToRect(cell);
        switch (kind) {
        case kCellEdit:
            return m_ListEdit.Create(m_hwnd, row, position, rect, flags, value);
        case kCellDate: {
            SYSTEMTIME date{};
            if (!GetItemDate(value, date))
                date = SYSTEMTIME{};
            return m_ListDate.Create(m_hwnd, row, position, rect, flags, date);
        }
        case kCellCombo:
            return m_ListCombo.Create(m_hwnd, row, position, rect, flags, value, this->m_Themed != 0, texts);
        default:
            return false;
        }
    }
    void ListHideDropArrows() { m_DropArrows.Hide(); }
    void ListShowDropArrows(ListPoint point)
    {
        POINT screen{point.x, point.y};
        ClientToScreen(m_hwnd, &screen);
        m_DropArrows.Show(screen);
    }
    void ListTrackMouseLeave()
    {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
        TrackMouseEvent(&track);
    }
    void ListDeactivateToolTip()
    {
        m_ToolTip.Activate(false);
        m_ToolTip.DelTool(0);
    }
    // The drag of a header item through the system's drag loop, with the
    // shell's picture of the item under the cursor where the shell has
    // one.  Without a data object the column is not dragged: only the press
    // ends.
    void ListRunHeaderDrag(int position)
    {
        m_LastDragHadPicture = false;
        if (!m_DragDrop.CanDrag())
            return;
        IDragSourceHelper* helper = nullptr;
        void* created = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                                       &created)))
            helper = static_cast<IDragSourceHelper*>(created);
        ListRect item;
        if (helper != nullptr && this->GetHeaderCellRect(position, item)) {
            SHDRAGIMAGE image{};
            image.sizeDragImage = SIZE{item.right - item.left, item.bottom - item.top};
            image.ptOffset = POINT{image.sizeDragImage.cx / 2, image.sizeDragImage.cy / 2};
            image.hbmpDragImage = MakeHeaderDragPicture(position, image.sizeDragImage);
            image.crColorKey = this->m_BackColor;
            // The helper owns the picture once it took it.
            if (image.hbmpDragImage != nullptr) {
                if (SUCCEEDED(helper->InitializeFromBitmap(&image, m_DragDrop.Data())))
                    m_LastDragHadPicture = true;
                else
                    DeleteObject(image.hbmpDragImage);
            }
        }
        m_DragDrop.Run();
        if (helper != nullptr)
            helper->Release();
    }
    void ListPostKey(unsigned key) { PostMessageW(m_hwnd, WM_KEYDOWN, key, 0); }
    void ListSendButtonDown(ListPoint point)
    {
        SendMessageW(m_hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
    }
    bool ListRenderScrollFrames(int firstRow, int height)
    {
        m_ScrollBitmap.Reset();
        const ListSize client = ListClientSize();
        if (client.cx <= 0 || height <= 0)
            return false;
        tk::CWindowDC screen(m_hwnd);
        tk::CMemoryDC memory(screen.Get());
        m_ScrollBitmap.Reset(CreateCompatibleBitmap(screen.Get(), client.cx, height));
        if (memory.Get() == nullptr || !m_ScrollBitmap)
            return false;
        tk::CSelectObject selection(memory.Get(), m_ScrollBitmap.Get());
        IntersectClipRect(memory.Get(), 0, 0, client.cx, height);
        DrawBackground(memory.Get());
        const int count = Self().GetItemCount();
        for (int row = firstRow, y = 0; row < count && y < height; ++row, y += this->m_RowHeight)
            DrawItem(memory.Get(), row, RECT{-this->m_HScrollPos, y, this->m_TotalWidth - 1, y + this->m_RowHeight});
        return true;
    }
    bool ListHasScrollFrames() const { return static_cast<bool>(m_ScrollBitmap); }
    void ListBlitScrollFrame(int sourceY)
    {
        const ListSize client = ListClientSize();
        const int header = this->VisibleHeaderHeight();
        tk::CWindowDC screen(m_hwnd);
        tk::CMemoryDC memory(screen.Get());
        tk::CSelectObject selection(memory.Get(), m_ScrollBitmap.Get());
        BitBlt(screen.Get(), 0, header, client.cx, client.cy - header, memory.Get(), 0, sourceY, SRCCOPY);
    }
    void ListFreeScrollFrames() { m_ScrollBitmap.Reset(); }

    // --- Messages ----------------------------------------------------------

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD) override
    {
        if (message >= WM_MOUSEFIRST && message <= 0x20E)
            m_ToolTip.RelayEvent(hwnd, message, wParam, lParam);
        const ListPoint point = ToPoint(tk::PointArgument(lParam));
        const unsigned keys = static_cast<unsigned>(GET_KEYSTATE_WPARAM(wParam));
        switch (message) {
        case WM_CREATE:
            result = Self().OnCreate() ? 0 : -1;
            return true;
        case WM_DESTROY:
            OnDestroy();
            return false;
        case WM_SIZE:
            this->OnBufferResize();
            this->OnSize();
            result = 0;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            ListRedraw();
            return false;
        case WM_GETDLGCODE:
            result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
            return true;
        case WM_VSCROLL:
            this->OnVScroll(LOWORD(wParam), TrackPosition(SB_VERT));
            result = 0;
            return true;
        case WM_HSCROLL:
            this->OnHScroll(LOWORD(wParam), TrackPosition(SB_HORZ));
            result = 0;
            return true;
        case WM_CANCELMODE:
            this->OnCancelMode();
            return false;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd)
                this->OnCaptureChanged();
            return false;
        case WM_LBUTTONDOWN:
            this->OnLButtonDown(point, keys);
            result = 0;
            return true;
        case WM_LBUTTONUP:
            this->OnLButtonUp(point, keys);
            result = 0;
            return true;
        case WM_MOUSEMOVE:
            this->OnMouseMove(point, keys);
            result = 0;
            return true;
        case WM_LBUTTONDBLCLK:
            this->OnLButtonDblClk(point);
            result = 0;
            return true;
        case WM_RBUTTONDOWN:
            this->OnRButtonDown(point, keys);
            result = 0;
            return true;
        case WM_RBUTTONUP:
            this->OnRButtonUp(point);
            result = 0;
            return true;
        case WM_MOUSEWHEEL:
            result = this->OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return true;
        case WM_MOUSELEAVE:
            this->OnMouseLeave();
            result = 0;
            return true;
        case WM_KEYDOWN:
            this->OnKeyDown(static_cast<unsigned>(wParam), GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0);
            result = 0;
            return true;
        case WM_SYSKEYDOWN:
            this->HideTitleTip();
            return false;
        case WM_TIMER:
            this->OnTimer(static_cast<unsigned>(wParam));
            result = 0;
            return true;
        case WM_SYSCOLORCHANGE:
        case WM_WININICHANGE:
        case WM_FONTCHANGE:
        case WM_THEMECHANGED:
            Initialise();
            this->UpdateScrollBars(kBothBars, -1, true);
            ListRedraw();
            result = 0;
            return true;
        case WM_NOTIFY: {
            const tk::NotifyArguments notify(wParam, lParam);
            if (notify.code != NotifyEndEdit)
                return false;
            result = this->OnEndEdit(reinterpret_cast<const ListNotify*>(notify.header)->key);
            return true;
        }
        case WM_PAINT:
            result = this->OnBufferedPaint(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_PRINTCLIENT:
            result = this->OnBufferedPrintClient(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_ERASEBKGND:
            result = 1;
            return true;
        default:
            return false;
        }
    }

    // --- Painting ----------------------------------------------------------

    // The layers in client coordinates: the background, the rows, the
    // marquee, and the header over whatever the rows drew under it.
    void DoPaint(HDC dc)
    {
        tk::CSaveDC state(dc);
        DrawBackground(dc);
        DrawRows(dc);
        DrawMarquee(dc);
        DrawHeader(dc);
    }

    void DrawBackground(HDC dc)
    {
        RECT clip{};
        GetClipBox(dc, &clip);
        FillSolidRect(dc, clip, this->m_BackColor);
    }

    void DrawRows(HDC dc)
    {
        RECT clip{};
        if (GetClipBox(dc, &clip) == NULLREGION || IsRectEmpty(&clip) || this->m_RowHeight <= 0)
            return;
        const int count = Self().GetItemCount();
        int y = this->VisibleHeaderHeight();
        for (int row = this->FirstVisibleRow(); row < count; ++row, y += this->m_RowHeight) {
            const RECT band{-this->m_HScrollPos, y, this->m_TotalWidth - 1, y + this->m_RowHeight};
            if (band.bottom < clip.top || band.right < clip.left)
                continue;
            if (band.top > clip.bottom || band.left > clip.right)
                break;
            DrawItem(dc, row, band);
        }
    }

    void DrawItem(HDC dc, int row, const RECT& band)
    {
        RECT clip{};
        if (GetClipBox(dc, &clip) == NULLREGION || IsRectEmpty(&clip))
            return;
        const bool themed = IsThemedLook();
        const bool active = ListHasFocus() || this->m_Editing;
        const bool selected = this->IsSelected(row);
        const int focusColumn =
            this->m_CellFocusMode && this->FocusCellRow() == row ? this->m_FocusSubItem : -1;
        if (selected) {
            if (themed) {
                DrawRoundFrame(dc, band, active ? this->m_SelectOuterColor : this->m_InactiveOuterColor,
                               active ? this->m_SelectInnerColor : this->m_InactiveInnerColor, this->m_BackColor);
                const RECT inner{band.left + 2, band.top + 2, band.right - 2, band.bottom - 2};
                DrawGradientRect(dc, inner, active ? this->m_SelectTopColor : this->m_InactiveTopColor,
                                 active ? this->m_SelectBottomColor : this->m_InactiveBottomColor);
            } else {
                FillSolidRect(dc, band, this->m_SelectedBackColor);
            }
        }
        int left = band.left;
        for (int position = 0; position < this->GetColumnCount(); ++position) {
            const ListColumn& column = this->m_Columns[static_cast<std::size_t>(position)];
            const RECT cell{left, band.top, left + column.m_Width - 1, band.bottom};
            left = cell.right + 1;
            if (cell.right < clip.left)
                continue;
            if (cell.left > clip.right)
                break;
            const bool isFocusCell = position == focusColumn;
            if (isFocusCell)
                DrawFocusCell(dc, cell, themed, active);
            const ListRect text = Model::CellTextRect(ToListRect(cell), position == 0);
            if (text.IsEmpty())
                continue;
            const COLORREF colour =
                selected && !themed && !isFocusCell ? this->m_SelectedTextColor : this->m_TextColor;
            DrawCell(dc, row, position, column, cell, ToRect(text), colour);
        }
    }

    void DrawMarquee(HDC dc)
    {
        if (!this->m_MarqueeActive)
            return;
        const RECT r = ToRect(this->MarqueeClientRect());
        const ListSize client = ListClientSize();
        const RECT area{0, this->VisibleHeaderHeight(), client.cx, client.cy};
        const bool themed = IsThemedLook();
        RECT tinted{};
        if (IntersectRect(&tinted, &r, &area))
            TintRect(dc, tinted, themed ? this->m_SelectedBackColor : this->m_FocusCellColor, 180);
        tk::CBrush frame(CreateSolidBrush(themed ? this->m_SelectedBackColor : this->m_TextColor));
        FrameRect(dc, &r, frame.Get());
    }

    void DrawHeader(HDC dc)
    {
        RECT clip{};
        GetClipBox(dc, &clip);
        if (!this->m_ShowHeader || clip.top >= this->m_HeaderHeight)
            return;
        const bool themed = IsThemedLook();
        const ListSize client = ListClientSize();
        const int height = this->m_HeaderHeight;
        if (!themed)
            FillSolidRect(dc, RECT{0, 0, client.cx, height}, this->m_HeaderBackColor);
        tk::CSelectObject font(dc, m_Font.Get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, this->m_HeaderTextColor);
        int left = -this->m_HScrollPos;
        int summed = 0;
        for (int position = 0; position < this->GetColumnCount(); ++position) {
            const ListColumn& column = this->m_Columns[static_cast<std::size_t>(position)];
            const RECT item{left, 0, left + column.m_Width, height};
            left = item.right;
            summed += column.m_Width;
            if (item.left > clip.right)
                break;
            if (item.right < clip.left)
                continue;
            DrawHeaderItem(dc, position, column, item, themed);
        }
        if (themed) {
            if (summed < client.cx)
                tk::CVisualStyles::Instance().DrawThemeBackground(m_HeaderTheme.Get(), dc, HP_HEADERITEM, HIS_NORMAL,
                                                                  RECT{summed, 0, client.cx + 2, height}, nullptr);
        } else if (summed > 0) {
            Draw3dRect(dc, RECT{0, 0, client.cx + 2, height}, this->m_HeaderHighlightColor, this->m_HeaderShadowColor);
        }
    }

    bool IsThemedLook() const { return this->m_Themed && m_HeaderTheme; }

    const tk::CImageList& ImageList() const { return m_ImageList; }
    HFONT Font() const { return m_Font.Get(); }
    HWND TitleTipWindow() const { return m_TitleTip.Hwnd(); }
    const CTitleTip& TitleTip() const { return m_TitleTip; }
    HWND EditWindow() const { return m_ListEdit.Hwnd(); }
    const CListCombo& ComboEditor() const { return m_ListCombo; }
    HWND DateWindow() const { return m_ListDate.Hwnd(); }
    HWND DropArrowsWindow() const { return m_DropArrows.Hwnd(); }
    const CDragDrop& DragDrop() const { return m_DragDrop; }
    bool LastDragHadPicture() const { return m_LastDragHadPicture; }

    // The picture of a header item as it is dragged: pressed, with its
    // image and caption and without the sort mark.  Null when it cannot be
    // made.
    HBITMAP MakeHeaderDragPicture(int position, SIZE size)
    {
        if (position < 0 || position >= this->GetColumnCount() || size.cx <= 0 || size.cy <= 0)
            return nullptr;
        tk::CWindowDC screen(m_hwnd);
        tk::CMemoryDC memory(screen.Get());
        tk::CBitmap picture(CreateCompatibleBitmap(screen.Get(), size.cx, size.cy));
        if (memory.Get() == nullptr || !picture)
            return nullptr;
        {
            tk::CSelectObject selection(memory.Get(), picture.Get());
            const RECT item{0, 0, size.cx, size.cy};
            const bool themed = IsThemedLook();
            if (themed) {
                tk::CVisualStyles::Instance().DrawThemeBackground(m_HeaderTheme.Get(), memory.Get(), HP_HEADERITEM,
                                                                  HIS_PRESSED, item, nullptr);
            } else {
                FillSolidRect(memory.Get(), item, this->m_HeaderBackColor);
                Draw3dRect(memory.Get(), item, this->m_HeaderHighlightColor, this->m_HeaderShadowColor);
            }
            tk::CSelectObject font(memory.Get(), m_Font.Get());
            SetBkMode(memory.Get(), TRANSPARENT);
            SetTextColor(memory.Get(), this->m_HeaderTextColor);
            IntersectClipRect(memory.Get(), 0, 0, size.cx, size.cy);
            DrawHeaderContent(memory.Get(), position, this->m_Columns[static_cast<std::size_t>(position)], item,
                              themed, false);
        }
        return picture.Release();
    }
    HWND ToolTipWindow() const { return m_ToolTip.Hwnd(); }

protected:
    CListImpl() = default;
    ~CListImpl() override = default;

    tk::WindowClassInfo GetWndClassInfo() const override { return ListClassInfo(); }

    T& Self() { return static_cast<T&>(*this); }
    const T& Self() const { return static_cast<const T&>(*this); }

private:
    static RECT ToRect(const ListRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
    static ListRect ToListRect(const RECT& r) { return ListRect{r.left, r.top, r.right, r.bottom}; }
    static ListPoint ToPoint(POINT p) { return ListPoint{p.x, p.y}; }

    bool LoadImages()
    {
        if (m_ImageList)
            return true;
        return m_ImageList.CreateFromResource(tk::ToolkitInstance(), kListImagesResource, 16, RGB(255, 0, 255));
    }

    void FillColourTable()
    {
        this->m_BackColor = GetSysColor(COLOR_WINDOW);
        this->m_HeaderBackColor = GetSysColor(COLOR_BTNFACE);
        this->m_HeaderHighlightColor = GetSysColor(COLOR_BTNHIGHLIGHT);
        this->m_HeaderShadowColor = GetSysColor(COLOR_BTNSHADOW);
        this->m_HeaderTextColor = GetSysColor(COLOR_WINDOWTEXT);
        this->m_HeaderPressedColor = RGB(130, 140, 180);
        this->m_SelectedBackColor = GetSysColor(COLOR_HIGHLIGHT);
        this->m_SelectedTextColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
        this->m_TextColor = GetSysColor(COLOR_WINDOWTEXT);
    }

    int TrackPosition(int bar) const
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(m_hwnd, bar, &info);
        return info.nTrackPos;
    }

    // The list is its own drop source and drop target.  A window that
    // cannot take drops (no OLE on this thread) keeps header items in
    // place, and all else works.
    void SetUpDragDrop()
    {
        if (m_DragDrop.Target() != nullptr)
            return;
        auto* target = new (std::nothrow) CDropTargetT<T>(&Self());
        if (!m_DragDrop.Register(m_hwnd, target))
            return;
        auto* source = new (std::nothrow) CDropSource();
        auto* data = source != nullptr ? new (std::nothrow) CDataObjectT<T>(&Self(), source) : nullptr;
        if (data == nullptr) {
            if (source != nullptr)
                source->Release();
            m_DragDrop.Revoke();
            return;
        }
        m_DragDrop.Adopt(source, data);
        FORMATETC format{static_cast<CLIPFORMAT>(this->m_HeaderFormat), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        m_DragDrop.Target()->AddAcceptedFormat(format);
        // Stored empty: the block is made only when a drop target asks.
        STGMEDIUM empty{};
        data->SetData(&format, &empty, TRUE);
    }

    void OnDestroy()
    {
        m_DragDrop.Revoke();
        KillTimer(m_hwnd, kTimerResize);
        KillTimer(m_hwnd, kTimerEdit);
        KillTimer(m_hwnd, kTimerMarquee);
        KillTimer(m_hwnd, kTimerScroll);
        m_DropArrows.DestroyWindow();
        m_TitleTip.DestroyWindow();
        m_ListEdit.DestroyWindow();
        m_ListCombo.DestroyWindow();
        m_ListDate.DestroyWindow();
        m_ToolTip.Destroy();
    }

    void DrawFocusCell(HDC dc, const RECT& cell, bool themed, bool active)
    {
        if (themed) {
            if (!active)
                return;
            DrawRoundFrame(dc, cell, this->m_SelectOuterColor, this->m_SelectInnerColor, this->m_BackColor);
            const RECT inner{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
            if (this->m_Editing)
                FillSolidRect(dc, inner, this->m_BackColor);
            else
                DrawGradientRect(dc, inner, this->m_FocusTopColor, this->m_FocusBottomColor);
        } else if (this->m_Editing) {
            FillSolidRect(dc, cell, this->m_BackColor);
            tk::CBrush frame(CreateSolidBrush(this->m_FocusCellColor));
            FrameRect(dc, &cell, frame.Get());
        } else {
            FillSolidRect(dc, cell, this->m_FocusCellColor);
        }
    }

    static UINT TextFormat(std::uint32_t flags)
    {
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        if (flags & kColumnCentred)
            format |= DT_CENTER;
        else if (flags & kColumnRight)
            format |= DT_RIGHT;
        return format;
    }

    void DrawCell(HDC dc, int row, int position, const ListColumn& column, const RECT& cell, RECT text,
                  COLORREF colour)
    {
        const std::wstring value = Self().GetItemText(row, column.m_Index);
        const bool link = column.m_Type == kCellLink && row == this->m_HotItem && position == this->m_HotSubItem
            && !(column.m_Flags & kColumnReadOnly);
        tk::CSelectObject font(dc, link ? m_UnderlineFont.Get() : m_Font.Get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, link ? this->m_LinkColor : colour);
        switch (column.m_Type) {
        case kCellCheck:
        case kCellThreeState: {
            const int number = _wtoi(value.c_str());
            int image = kImageCheckEmpty;
            if (column.m_Type == kCellCheck)
                image = number > 0 ? kImageCheckBlue : kImageCheckEmpty;
            else
                image = number < 0 ? kImageCheckRed : (number > 0 ? kImageCheckGreen : kImageCheckEmpty);
            const SIZE size = m_ImageList.ImageSize();
            const int x = (text.left + text.right) / 2 - size.cx / 2 - 1;
            const int y = (cell.top + cell.bottom) / 2 - size.cy / 2;
            tk::CSaveDC state(dc);
            IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
            m_ImageList.Draw(dc, image, x, y, ILD_TRANSPARENT);
            break;
        }
        case kCellProgress:
            DrawProgress(dc, cell, value, column.m_Flags);
            break;
        case kCellDate: {
            const std::wstring shown = ListDateText(value, column.m_Flags);
            if (!shown.empty())
                DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text, TextFormat(column.m_Flags));
            break;
        }
        default:
            if (!value.empty())
                DrawTextW(dc, value.c_str(), static_cast<int>(value.size()), &text, TextFormat(column.m_Flags));
            break;
        }
    }

    // A date cell holds fourteen digits: year, month, day, hour, minute,
    // second.
    static bool GetItemDate(const std::wstring& text, SYSTEMTIME& time)
    {
        if (text.empty())
            return false;
        auto part = [&text](std::size_t start, std::size_t length) {
            return start < text.size() ? static_cast<WORD>(_wtoi(text.substr(start, length).c_str())) : WORD{0};
        };
        time = SYSTEMTIME{};
        time.wYear = part(0, 4);
        time.wMonth = part(4, 2);
        time.wDay = part(6, 2);
        time.wHour = part(8, 2);
        time.wMinute = part(10, 2);
        time.wSecond = part(12, 2);
        FILETIME file{};
        SYSTEMTIME normalised{};
        // The day of the week comes from the calendar.
        if (SystemTimeToFileTime(&time, &file) && FileTimeToSystemTime(&file, &normalised))
            time.wDayOfWeek = normalised.wDayOfWeek;
        return true;
    }

    void DrawProgress(HDC dc, const RECT& cell, const std::wstring& value, std::uint32_t flags)
    {
        int percent = _wtoi(value.c_str());
        percent = percent > 0 ? std::min(percent, 100) : 0;
        const RECT bar{cell.left + 3, cell.top + 2, cell.right - 3, cell.bottom - 2};
        if (this->m_Themed && m_ProgressTheme && !(flags & 0x2000u)) {
            const tk::CVisualStyles& styles = tk::CVisualStyles::Instance();
            styles.DrawThemeBackground(m_ProgressTheme.Get(), dc, PP_BAR, 0, bar, nullptr);
            RECT chunk{bar.left + 3, bar.top + 3, bar.right - 2, bar.bottom - 3};
            chunk.right = chunk.left + (chunk.right - chunk.left) * percent / 100;
            styles.DrawThemeBackground(m_ProgressTheme.Get(), dc, PP_CHUNK, 0, chunk, nullptr);
        } else {
            DrawRoundFrame(dc, bar, this->m_HeaderShadowColor, this->m_HeaderBackColor, this->m_BackColor);
            RECT fill{bar.left + 3, bar.top + 3, bar.right - 3, bar.bottom - 3};
            fill.right = fill.left + (fill.right - fill.left) * percent / 100;
            DrawGradientRect(dc, fill, this->m_ProgressTopColor, this->m_ProgressBottomColor);
        }
    }

    void DrawHeaderItem(HDC dc, int position, const ListColumn& column, const RECT& item, bool themed)
    {
        if (themed) {
            const int state = position == this->m_PressedColumn ? HIS_PRESSED
                : position == this->m_HotColumn                  ? HIS_HOT
                                                                 : HIS_NORMAL;
            tk::CVisualStyles::Instance().DrawThemeBackground(m_HeaderTheme.Get(), dc, HP_HEADERITEM, state, item,
                                                              nullptr);
        } else {
            if (position == this->m_PressedColumn)
                FillSolidRect(dc, item, this->m_HeaderPressedColor);
            DrawVerticalLine(dc, item.right - 1, item.top + 4, this->m_HeaderHeight - 4, this->m_HeaderShadowColor);
            DrawVerticalLine(dc, item.right, item.top + 4, this->m_HeaderHeight - 4, this->m_HeaderHighlightColor);
        }
        DrawHeaderContent(dc, position, column, item, themed, true);
    }

    // The image, the caption and, when asked, the sort mark of a header
    // item.
    void DrawHeaderContent(HDC dc, int position, const ListColumn& column, const RECT& item, bool themed,
                           bool sortMark)
    {
        RECT content = ToRect(this->HeaderContentRect(ToListRect(item), column, position == 0));
        const SIZE image = m_ImageList.ImageSize();
        if (column.m_Image != -1) {
            int x = content.left;
            if (column.m_Caption.empty())
                x = (content.left + content.right) / 2 - image.cx / 2 - (themed ? 1 : 0);
            const int y = (item.top + item.bottom) / 2 - image.cy / 2;
            tk::CSaveDC state(dc);
            IntersectClipRect(dc, item.left, item.top, item.right - 2, item.bottom);
            m_ImageList.Draw(dc, column.m_Image, x, y, ILD_TRANSPARENT);
            content.left += image.cx + 4;
        }
        if (!IsRectEmpty(&content) && !column.m_Caption.empty())
            DrawTextW(dc, column.m_Caption.c_str(), static_cast<int>(column.m_Caption.size()), &content,
                      TextFormat(column.m_Flags));
        if (sortMark && this->ShowsSortMark(column)) {
            tk::CSaveDC state(dc);
            IntersectClipRect(dc, item.left, item.top, item.right, item.bottom);
            m_ImageList.Draw(dc, this->m_SortAscending ? kImageSortDown : kImageSortUp, content.right + 4,
                             (item.bottom - item.top) / 2 - 3, ILD_TRANSPARENT);
        }
    }

    tk::CBitmap m_ScrollBitmap;
    tk::CTheme m_HeaderTheme;
    tk::CTheme m_ProgressTheme;
    HCURSOR m_DividerCursor = nullptr;
    HCURSOR m_LinkCursor = nullptr;
    tk::CFont m_Font;
    tk::CFont m_UnderlineFont;
    tk::CImageList m_ImageList;
    tk::CToolTipCtrl m_ToolTip;
    CDropArrows m_DropArrows;
    CDragDrop m_DragDrop;
    bool m_LastDragHadPicture = false;
    CTitleTip m_TitleTip;
    CListEdit m_ListEdit;
    CListCombo m_ListCombo;
    CListDate m_ListDate;
};
