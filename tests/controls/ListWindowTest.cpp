// The two result lists as real windows in a dialog made from a template,
// as the result window holds them: their classes, scroll bars, messages,
// notifications and their picture, themed and plain.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "controls/CListAreaData.h"
#include "controls/CListReportData.h"
#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "tests/controls/ListTestResources.h"
#include "tests/core/ScreenCapture.h"
#include "tests/core/SettingsTestSupport.h"
#include "tests/engine/elements/EngineTestSupport.h"
#include "toolkit/CDialogImplBase.h"

namespace {

struct Received {
    int id;
    int item;
    int subItem;
    int code;
    bool operator==(const Received& other) const
    {
        return id == other.id && item == other.item && subItem == other.subItem && code == other.code;
    }
};

// Holds both lists as the result window does: subclassed from its
// template, set up by hand, themed or not.
class CListTestDialog : public tk::CDialogImplBase
{
public:
    explicit CListTestDialog(bool themed) : tk::CDialogImplBase(IDD_LIST_TEST), m_themed(themed) {}
    ~CListTestDialog() override
    {
        if (Hwnd() != nullptr)
            DestroyWindow(Hwnd());
    }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override
    {
        switch (message) {
        case WM_INITDIALOG:
            result = OnInitDialog(hwnd);
            return true;
        case WM_NOTIFY:
            OnNotify(tk::NotifyArguments(wParam, lParam));
            // The lists get their notifications back, as from the result
            // window, and do nothing with them.
            SetMsgHandled(false);
            return false;
        default:
            return false;
        }
    }

    CListAreaData area;
    CListReportData report;
    std::vector<Received> received;
    bool created = false;

private:
    LRESULT OnInitDialog(HWND hwnd)
    {
        created = area.AttachToDialogItem(hwnd, IDC_AREA_LIST) && report.AttachToDialogItem(hwnd, IDC_REPORT_LIST);
        area.m_Themed = m_themed ? 1 : 0;
        report.m_Themed = m_themed ? 1 : 0;
        created = created && area.Initialise() && report.Initialise();
        report.AddSummaryRows();
        return TRUE;
    }

    void OnNotify(const tk::NotifyArguments& notify)
    {
        if (notify.code <= NotifySelectionChanged && notify.code >= NotifyLinkClicked) {
            const auto* list = reinterpret_cast<const ListNotify*>(notify.header);
            received.push_back(Received{notify.id, list->item, list->subItem, notify.code});
        }
    }

    bool m_themed;
};

class ListWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(CListAreaData::RegisterListClass());
        ASSERT_TRUE(CListReportData::RegisterListClass());
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&s_gdiplus, &input, nullptr);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(s_gdiplus); }

    void SetUp() override
    {
        m_root = std::make_unique<ScratchSettingsRoot>();
        m_app = std::make_unique<CAppState>();
        g_settings = std::make_unique<CSettingsData>();
        g_settings->m_AreaUnit = L"m\u00B2";
        g_settings->m_DecimalPlaces = 2;
        g_settings->m_SuppressZeros = 0;
        g_nextIndex = 1;
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_app.reset();
        g_appState = nullptr;
    }

    CListTestDialog& Open(bool themed)
    {
        m_dialog = std::make_unique<CListTestDialog>(themed);
        HWND hwnd = m_dialog->Create(nullptr);
        EXPECT_NE(hwnd, nullptr);
        EXPECT_TRUE(m_dialog->created);
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        UpdateWindow(hwnd);
        return *m_dialog;
    }

    void AddRegions(CListAreaData& list, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_elements.push_back(MakeCircle(0.0, 0.0, 1.0 + i));
            m_loops.emplace_back(m_elements.back().get());
            m_loops.back().m_NetArea = 10.0 * ((i * 7) % 11) + 0.25;
            m_loops.back().m_PerimeterCache = 3.0 + i;
            list.AddRow(AreaRow{g_nextIndex++, &m_loops.back()});
        }
    }

    static LPARAM RowPoint(const CListAreaData& list, int row, int x)
    {
        return MAKELPARAM(x, list.m_HeaderHeight + row * list.m_RowHeight + list.m_RowHeight / 2);
    }

    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    static ULONG_PTR s_gdiplus;
    std::unique_ptr<ScratchSettingsRoot> m_root;
    std::unique_ptr<CAppState> m_app;
    std::vector<std::unique_ptr<CKrvElement>> m_elements;
    std::list<CKrvClosedLoop> m_loops;
    std::unique_ptr<CListTestDialog> m_dialog;
};

ULONG_PTR ListWindowTest::s_gdiplus = 0;

class CSilentPopup : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
};

bool SavePng(const ScreenPicture& picture, const wchar_t* path)
{
    Gdiplus::Bitmap bitmap(picture.width, picture.height, PixelFormat32bppRGB);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF c = picture.At(x, y);
            bitmap.SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    UINT count = 0;
    UINT size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<BYTE> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, encoders);
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(encoders[i].MimeType) == L"image/png")
            return bitmap.Save(path, &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
    return false;
}

int CountColour(const ScreenPicture& picture, RECT area, COLORREF colour)
{
    int count = 0;
    for (int y = std::max(0L, area.top); y < std::min<LONG>(picture.height, area.bottom); ++y)
        for (int x = std::max(0L, area.left); x < std::min<LONG>(picture.width, area.right); ++x)
            count += picture.At(x, y) == colour ? 1 : 0;
    return count;
}

// Pixels darker than the background: text and marks.
int CountDark(const ScreenPicture& picture, RECT area)
{
    int count = 0;
    for (int y = std::max(0L, area.top); y < std::min<LONG>(picture.height, area.bottom); ++y)
        for (int x = std::max(0L, area.left); x < std::min<LONG>(picture.width, area.right); ++x) {
            const COLORREF c = picture.At(x, y);
            count += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? 1 : 0;
        }
    return count;
}

TEST_F(ListWindowTest, BothListsComeFromTheTemplateWithTheirClassesAndChildWindows)
{
    CListTestDialog& dialog = Open(false);
    wchar_t name[64] = L"";
    GetClassNameW(dialog.area.Hwnd(), name, 64);
    EXPECT_STREQ(name, L"GeometryList");
    GetClassNameW(dialog.report.Hwnd(), name, 64);
    EXPECT_STREQ(name, L"ReportList");
    EXPECT_EQ(GetDlgCtrlID(dialog.area.Hwnd()), IDC_AREA_LIST);

    EXPECT_GT(dialog.area.m_RowHeight, 6);
    EXPECT_EQ(dialog.area.m_HeaderHeight, dialog.area.m_RowHeight);
    ASSERT_EQ(dialog.area.GetColumnCount(), 3);
    EXPECT_EQ(dialog.area.m_Columns[1].m_Caption, L"Area (m\u00B2)");
    EXPECT_EQ(dialog.area.ImageList().Count(), 12);
    EXPECT_EQ(dialog.area.ImageList().ImageSize().cx, 16);
    EXPECT_EQ(dialog.report.GetItemCount(), 2);
    EXPECT_EQ(dialog.report.GetItemText(1, 0), L"Selected:");

    for (HWND child : {dialog.area.TitleTipWindow(), dialog.area.DropArrowsWindow()}) {
        ASSERT_TRUE(IsWindow(child));
        EXPECT_FALSE(IsWindowVisible(child)) << "made with the list, shown by nobody yet";
        // A pop-up's owner is the top-level window of the list.
        EXPECT_EQ(GetWindow(child, GW_OWNER), GetAncestor(dialog.area.Hwnd(), GA_ROOT));
    }
    GetClassNameW(dialog.area.TitleTipWindow(), name, 64);
    EXPECT_STREQ(name, L"TitleTip");
    GetClassNameW(dialog.area.DropArrowsWindow(), name, 64);
    EXPECT_STREQ(name, L"DropArrows");
    GetClassNameW(dialog.area.ToolTipWindow(), name, 64);
    EXPECT_STREQ(name, L"tooltips_class32");
    RECT arrows{};
    GetWindowRect(dialog.area.DropArrowsWindow(), &arrows);
    EXPECT_EQ(arrows.right - arrows.left, 12);
    EXPECT_EQ(arrows.bottom - arrows.top, dialog.area.m_HeaderHeight + 20);

    const LONG_PTR style = GetWindowLongPtrW(dialog.area.Hwnd(), GWL_STYLE);
    EXPECT_EQ(style & WS_BORDER, 0) << "the border gives way to a static edge";
    EXPECT_NE(GetWindowLongPtrW(dialog.area.Hwnd(), GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
    EXPECT_EQ(SendMessageW(dialog.area.Hwnd(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS);

    HWND areaHwnd = dialog.area.Hwnd();
    m_dialog.reset();
    EXPECT_FALSE(IsWindow(areaHwnd));
}

TEST_F(ListWindowTest, TheModelKeepsToTheRealScrollBarsClamp)
{
    CListTestDialog& dialog = Open(false);
    CListAreaData& list = dialog.area;
    AddRegions(list, 40);
    for (int position : {-30, 0, 7, 150, 401, 5000, 100000}) {
        list.UpdateScrollBars(kVerticalBar, position, false);
        EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_VERT), list.GetVScrollPos()) << position;
    }
    for (int width : {10, 150, 400}) {
        list.SetColumnWidth(2, width);
        list.UpdateScrollBars(kBothBars, -1, true);
        for (int position : {-5, 3, 60, 300, 1000}) {
            list.UpdateScrollBars(kHorizontalBar, position, false);
            EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_HORZ), list.GetHScrollPos()) << width << ", " << position;
        }
    }
    // Both bars shown: the page the model keeps is the client that is left.
    RECT client{};
    GetClientRect(list.Hwnd(), &client);
    EXPECT_EQ(list.m_VScrollPage, client.bottom - list.m_HeaderHeight);
    EXPECT_EQ(list.m_HScrollPage, client.right);
    EXPECT_TRUE(list.m_VScrollShown);

    // The bar's own arrows reach the list as messages.
    list.m_SmoothScroll = 0;
    list.UpdateScrollBars(kVerticalBar, 0, false);
    SendMessageW(list.Hwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(list.Hwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_VERT), 2 * list.m_RowHeight);
    SendMessageW(list.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(10, 10));
    EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_VERT), 0);
}

TEST_F(ListWindowTest, MouseAndKeysReachTheParentAsNotifications)
{
    CListTestDialog& dialog = Open(false);
    CListAreaData& list = dialog.area;
    AddRegions(list, 8);
    HWND hwnd = list.Hwnd();
    dialog.received.clear();

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(list, 2, 100));
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, RowPoint(list, 2, 100));
    EXPECT_NE(GetCapture(), hwnd);
    EXPECT_EQ(dialog.received, (std::vector<Received>{{IDC_AREA_LIST, 2, 1, NotifySelectionChanged},
                                                      {IDC_AREA_LIST, 2, 1, NotifyClick}}));

    dialog.received.clear();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, RowPoint(list, 5, 100));
    SendMessageW(hwnd, WM_LBUTTONUP, MK_SHIFT, RowPoint(list, 5, 100));
    std::vector<int> selected;
    ASSERT_TRUE(list.GetSelectedItems(selected));
    EXPECT_EQ(selected, (std::vector<int>{2, 3, 4, 5}));

    SendMessageW(hwnd, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(list.CurrentRow(), 0);
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.CurrentRow(), 1);

    dialog.received.clear();
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(50, 400));
    SendMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(50, 400));
    EXPECT_FALSE(list.GetSelectedItems(selected)) << "a right click below the rows clears the selection";
    EXPECT_EQ(dialog.received, (std::vector<Received>{{IDC_AREA_LIST, -1, 0, NotifyRightClick}}));

    // A click on the area header sorts by area.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(100, 5));
    EXPECT_EQ(list.m_SortColumn, 1);
    double previous = -1.0;
    for (const AreaRow& row : list.Rows()) {
        EXPECT_GE(row.m_Loop->GetArea(), previous);
        previous = row.m_Loop->GetArea();
    }

    // The lower list reports as the control it is.
    dialog.received.clear();
    SendMessageW(dialog.report.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(20, dialog.report.m_HeaderHeight + 3));
    SendMessageW(dialog.report.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(20, dialog.report.m_HeaderHeight + 3));
    ASSERT_FALSE(dialog.received.empty());
    EXPECT_EQ(dialog.received.back(), (Received{IDC_REPORT_LIST, 0, 0, NotifyClick}));

    // A marquee that loses the capture ends there.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(list, 1, 100));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, RowPoint(list, 4, 120));
    EXPECT_TRUE(list.m_MarqueeActive);
    SetCapture(dialog.Hwnd());
    EXPECT_FALSE(list.m_MarqueeActive);
    ReleaseCapture();
}

TEST_F(ListWindowTest, ASystemChangeMeasuresAgainAndKeepsTheSelectionAndTheView)
{
    CListTestDialog& dialog = Open(true);
    CListAreaData& list = dialog.area;
    AddRegions(list, 40);
    list.SelectItem(30, 1, 0);
    ASSERT_TRUE(list.EnsureItemVisible(30, 1));
    const int rowHeight = list.m_RowHeight;
    const int position = list.GetVScrollPos();
    ASSERT_GT(position, 0) << "row 30 was brought into view";
    for (UINT message : {WM_THEMECHANGED, WM_SYSCOLORCHANGE, WM_SETTINGCHANGE, WM_FONTCHANGE}) {
        SendMessageW(list.Hwnd(), message, 0, 0);
        EXPECT_EQ(list.m_RowHeight, rowHeight) << message;
        EXPECT_EQ(list.CurrentRow(), 30) << message;
        EXPECT_EQ(list.m_FocusSubItem, 1) << message;
        EXPECT_EQ(list.GetVScrollPos(), position) << message;
        EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_VERT), position) << message;
        EXPECT_TRUE(IsWindow(list.TitleTipWindow())) << message;
        EXPECT_TRUE(IsWindow(list.DropArrowsWindow())) << message;
        EXPECT_EQ(list.m_BackColor, GetSysColor(COLOR_WINDOW)) << message;
    }
}

// The mouse as the user moves it: the cursor put on a client point of a
// window, the left button pressed and released through the input queue.
void MoveMouseTo(HWND hwnd, int x, int y)
{
    POINT screen{x, y};
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

void LeftButton(bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof input);
}

void PumpFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

TEST_F(ListWindowTest, DividerDragDoubleClickAndTheNarrowingTimerByTheMouse)
{
    CListTestDialog& dialog = Open(false);
    CListAreaData& list = dialog.area;
    AddRegions(list, 6);
    HWND hwnd = list.Hwnd();
    const int y = list.m_HeaderHeight / 2;
    PumpFor(50);

    // The index column's divider dragged 35 pixels right.
    MoveMouseTo(hwnd, 61, y);
    PumpFor(30);
    LeftButton(true);
    PumpFor(30);
    EXPECT_TRUE(list.m_ColumnResizing);
    EXPECT_EQ(GetCapture(), hwnd);
    MoveMouseTo(hwnd, 96, y);
    PumpFor(30);
    EXPECT_EQ(list.GetColumnWidth(0), 95);
    LeftButton(false);
    PumpFor(30);
    EXPECT_FALSE(list.m_ColumnResizing);
    EXPECT_NE(GetCapture(), hwnd);
    EXPECT_EQ(list.m_SortColumn, -1) << "a divider drag does not sort";
    EXPECT_EQ(list.m_TotalWidth, 95 + 70 + 70);

    // A double click on the perimeter divider fits the column to its widest
    // text in the list's font, with 20 pixels of room.
    dialog.received.clear();
    const int divider = 95 + 70 + 70;
    MoveMouseTo(hwnd, divider, y);
    PumpFor(30);
    for (int click = 0; click < 2; ++click) {
        LeftButton(true);
        LeftButton(false);
    }
    PumpFor(50);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    tk::CFont font(CreateFontIndirectW(&metrics.lfMessageFont));
    tk::CWindowDC dc(hwnd);
    tk::CSelectObject selected(dc.Get(), font.Get());
    int widest = 0;
    std::vector<std::wstring> texts{list.m_Columns[2].m_Caption};
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, 2));
    for (const std::wstring& text : texts) {
        SIZE size{};
        GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    EXPECT_EQ(list.GetColumnWidth(2), widest + 20);
    EXPECT_FALSE(list.m_ColumnResizing);
    EXPECT_EQ(std::count_if(dialog.received.begin(), dialog.received.end(),
                            [](const Received& r) { return r.code == NotifyDoubleClick; }),
              1);

    // A wide last column scrolled to the right end: dragging its divider
    // left narrows it on the timer while the button is held, and a capture
    // taken away ends it all.
    list.SetColumnWidth(2, 500);
    list.UpdateScrollBars(kBothBars, -1, true);
    SendMessageW(hwnd, WM_HSCROLL, SB_RIGHT, 0);
    PumpFor(30);
    ListRect last;
    ASSERT_TRUE(list.GetHeaderCellRect(2, last));
    ASSERT_GT(list.GetHScrollPos(), 0);
    MoveMouseTo(hwnd, last.right - 1, y);
    PumpFor(30);
    LeftButton(true);
    PumpFor(30);
    ASSERT_TRUE(list.m_ColumnResizing);
    MoveMouseTo(hwnd, last.right - 11, y);
    PumpFor(30);
    EXPECT_TRUE(list.m_ResizeTimerArmed);
    EXPECT_EQ(list.GetColumnWidth(2), 500) << "the cursor alone cannot narrow it here";
    // Held 10 pixels left of where the narrowing began.
    MoveMouseTo(hwnd, last.right - 21, y);
    PumpFor(200);
    const int narrowed = list.GetColumnWidth(2);
    EXPECT_LT(narrowed, 500 - 30) << "some ticks of 10 pixels each";
    EXPECT_EQ(list.GetHScrollPos(), list.m_TotalWidth - list.m_HScrollPage) << "the view stays at its right end";
    SetCapture(dialog.Hwnd());
    EXPECT_FALSE(list.m_ColumnResizing);
    EXPECT_FALSE(list.m_ResizeTimerArmed);
    PumpFor(100);
    EXPECT_EQ(list.GetColumnWidth(2), narrowed) << "no tick after the capture was lost";
    ReleaseCapture();
    LeftButton(false);
    PumpFor(30);
    EXPECT_EQ(list.GetColumnWidth(2), narrowed);
    EXPECT_EQ(list.m_PressedColumn, -1);
}

TEST_F(ListWindowTest, TheTitleTipShowsACutOffTextOverItsCellAndLeavesWithTheMouse)
{
    // The real cursor out of the way: only the test's moves reach the list.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    for (bool themed : {false, true}) {
        CListTestDialog& dialog = Open(themed);
        CListAreaData& list = dialog.area;
        AddRegions(list, 6);
        HWND hwnd = list.Hwnd();
        HWND tip = list.TitleTipWindow();
        list.SetColumnWidth(1, 34);
        list.UpdateScrollBars(kBothBars, -1, true);
        RedrawWindow(dialog.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();

        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 20));
        EXPECT_FALSE(IsWindowVisible(tip)) << "the index fits its cell";
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 75));
        ASSERT_TRUE(IsWindowVisible(tip)) << "the area is cut off";
        EXPECT_EQ(GetCapture(), tip);
        EXPECT_EQ(GetForegroundWindow(), dialog.Hwnd()) << "the tip is never activated";
        wchar_t shown[64] = L"";
        GetWindowTextW(tip, shown, 64);
        EXPECT_EQ(std::wstring(shown), list.GetItemText(1, 1));
        // Laid over the cell: 4 pixels left of where the cell's text starts,
        // as tall as the row, reaching beyond the cell.
        RECT cell{60, list.m_HeaderHeight + list.m_RowHeight, 94, list.m_HeaderHeight + 2 * list.m_RowHeight};
        MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&cell), 2);
        RECT placed{};
        GetWindowRect(tip, &placed);
        EXPECT_EQ(placed.left, cell.left + 7 - 4);
        EXPECT_EQ(placed.top, cell.top);
        EXPECT_EQ(placed.bottom, cell.bottom);
        EXPECT_GT(placed.right, cell.right);

        UpdateWindow(tip);
        const ScreenPicture picture = CaptureWindow(dialog.Hwnd());
        ASSERT_GT(picture.width, 0);
        EXPECT_TRUE(SavePng(picture, themed ? L"TitleTipThemed.png" : L"TitleTipPlain.png"));
        RECT dialogRect{};
        GetWindowRect(dialog.Hwnd(), &dialogRect);
        const RECT inPicture{placed.left - dialogRect.left, placed.top - dialogRect.top, placed.right - dialogRect.left,
                             placed.bottom - dialogRect.top};
        const int width = inPicture.right - inPicture.left;
        const int height = inPicture.bottom - inPicture.top;
        const RECT inside{inPicture.left + 2, inPicture.top + 2, inPicture.right - 2, inPicture.bottom - 2};
        // The text goes on beyond the cell's right edge.
        const RECT beyond{cell.right - dialogRect.left + 1, inside.top, inside.right, inside.bottom};
        EXPECT_GT(CountDark(picture, beyond), 3) << "the rest of the text, outside the cell";
        if (list.TitleTip().DrawsThemed()) {
            EXPECT_GT(CountColour(picture, inPicture, CTitleTip::kOuterFrame), width) << "the outer frame";
            int gradient = 0;
            for (int y = inside.top; y < inside.bottom; ++y)
                for (int x = inside.left; x < inside.right; ++x) {
                    const COLORREF c = picture.At(x, y);
                    gradient += GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) >= 235
                            && GetRValue(c) <= 250
                        ? 1
                        : 0;
                }
            EXPECT_GT(gradient, (width - 4) * (height - 4) / 2) << "the grey gradient behind the text";
        } else {
            if (themed)
                std::printf("visual styles are off here: the themed tip draws plain\n");
            const COLORREF frame = list.TitleTip().TextColour();
            EXPECT_EQ(CountColour(picture, RECT{inPicture.left, inPicture.top, inPicture.left + 1, inPicture.bottom}, frame),
                      height)
                << "the left edge of the frame";
            EXPECT_GT(CountColour(picture, inside, list.TitleTip().BackColour()), (width - 4) * (height - 4) / 2)
                << "the info background";
        }

        // Leaving the tip hides it; the same cell does not bring it back
        // until another cell was visited.
        SendMessageW(tip, WM_MOUSEMOVE, 0, MAKELPARAM(width + 5, height / 2));
        EXPECT_FALSE(IsWindowVisible(tip));
        EXPECT_NE(GetCapture(), tip);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 76));
        EXPECT_FALSE(IsWindowVisible(tip));
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 20));
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 76));
        EXPECT_TRUE(IsWindowVisible(tip));
        // A click on the tip is a click on the cell under it.
        dialog.received.clear();
        SendMessageW(tip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, height / 2));
        SendMessageW(tip, WM_LBUTTONUP, 0, MAKELPARAM(10, height / 2));
        Pump();
        EXPECT_FALSE(IsWindowVisible(tip));
        EXPECT_EQ(list.CurrentRow(), 1);
        m_dialog.reset();
    }
}

// A list of many rows that counts the cell texts its painting asks for.
class CCountingList : public CListImpl<CCountingList>
{
public:
    static constexpr const wchar_t* kClassName = L"CountingList";

    int GetItemCount() const { return rows; }
    std::wstring GetItemText(int row, int column) const
    {
        ++asked;
        return std::to_wstring(row) + L"." + std::to_wstring(column);
    }
    void SortByColumn(int column) { sortedBy = column; }
    void ReverseRows() { ++reversals; }
    bool OnCreate()
    {
        AddColumn(L"Row", 60);
        AddColumn(L"Column", 70);
        // An image without a caption: the column is as wide as the image
        // list's images and 5 more, which it needs before the resources.
        AddColumn(L"", 50, 4);
        return CreateResources();
    }

    int rows = 100000;
    mutable long asked = 0;
    int sortedBy = -1;
    int reversals = 0;
};

TEST_F(ListWindowTest, PaintingAsksOnlyForTheVisibleRowsAndAnImageColumnFitsItsImage)
{
    CSilentPopup parent;
    ASSERT_NE(parent.Create(nullptr, RECT{0, 0, 300, 300}, L"parent", WS_POPUP), nullptr);
    CCountingList list;
    ASSERT_NE(list.Create(parent.Hwnd(), RECT{0, 0, 200, 240}, L"", WS_CHILD | WS_VISIBLE, 0, 7), nullptr);
    ASSERT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnWidth(2), 16 + 5);
    EXPECT_EQ(list.GetColumnFlags(2), static_cast<std::uint32_t>(kColumnCentred));
    list.UpdateScrollBars(kBothBars, -1, true);
    RECT client{};
    GetClientRect(list.Hwnd(), &client);
    const long visible = (client.bottom - list.m_HeaderHeight) / list.m_RowHeight + 1;
    for (int top : {0, 50000, 99990}) {
        list.UpdateScrollBars(kVerticalBar, top * list.m_RowHeight, false);
        list.asked = 0;
        tk::CWindowDC screen(list.Hwnd());
        tk::CMemoryDC memory(screen.Get());
        tk::CBitmap bitmap(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
        tk::CSelectObject selection(memory.Get(), bitmap.Get());
        SendMessageW(list.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Get()), PRF_CLIENT);
        EXPECT_GT(list.asked, 0) << top;
        EXPECT_LE(list.asked, visible * 3) << "rows from " << top << ": three cells per visible row at most";
    }
}

TEST_F(ListWindowTest, ScreenshotShowsRowsSelectionFocusAndSortMark)
{
    for (bool themed : {false, true}) {
        CListTestDialog& dialog = Open(themed);
        CListAreaData& list = dialog.area;
        AddRegions(list, 12);
        list.SortRows(0, true);
        list.m_SortColumn = 1;
        list.m_SortAscending = 1;
        list.SelectItem(1, 1, 0);
        list.SelectItem(3, 1, kSelectToggle);
        list.m_FocusItem = 1;
        list.m_FocusSubItem = 1;
        dialog.report.SetRowValues(0, list.GetTotalArea(), list.GetTotalPerimeter());
        dialog.report.SelectItem(1, 0, 0);
        SetFocus(list.Hwnd());
        RedrawWindow(dialog.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        const ScreenPicture picture = CaptureWindow(dialog.Hwnd());
        ASSERT_GT(picture.width, 0);
        const wchar_t* file = themed ? L"ResultListsThemed.png" : L"ResultListsPlain.png";
        EXPECT_TRUE(SavePng(picture, file));

        // Where the lists are in the picture.
        RECT dialogRect{};
        GetWindowRect(dialog.Hwnd(), &dialogRect);
        POINT origin{0, 0};
        ClientToScreen(list.Hwnd(), &origin);
        const int ox = origin.x - dialogRect.left;
        const int oy = origin.y - dialogRect.top;
        const int rh = list.m_RowHeight;
        const int hh = list.m_HeaderHeight;
        RECT client{};
        GetClientRect(list.Hwnd(), &client);
        auto rowBand = [&](int row, int left, int right) {
            return RECT{ox + left, oy + hh + row * rh, ox + right, oy + hh + (row + 1) * rh};
        };
        const bool themedLook = list.IsThemedLook();
        if (themed && !themedLook)
            std::printf("visual styles are off here: the themed list draws plain\n");
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);

        // Every row shows its texts; the rows below the last are empty.
        for (int row = 0; row < 3; ++row)
            EXPECT_GT(CountDark(picture, rowBand(row, 8, 55)) + CountColour(picture, rowBand(row, 8, 55), GetSysColor(COLOR_HIGHLIGHTTEXT)), 5)
                << "index text of row " << row;
        if (!themedLook) {
            // Selected rows are highlight bands except the focus cell;
            // unselected rows are window colour.
            EXPECT_GT(CountColour(picture, rowBand(3, 61, 200), highlight), 70 * rh / 2) << "selected row 3";
            EXPECT_GT(CountColour(picture, rowBand(1, 0, 59), highlight), 30 * rh / 2) << "selected row 1, index cell";
            EXPECT_GT(CountColour(picture, rowBand(1, 61, 129), RGB(180, 190, 210)), 40 * rh / 2)
                << "the focus cell of row 1";
            EXPECT_EQ(CountColour(picture, rowBand(2, 0, 200), highlight), 0) << "row 2 is not selected";
            EXPECT_GT(CountColour(picture, RECT{ox, oy, ox + client.right, oy + hh}, GetSysColor(COLOR_BTNFACE)),
                      client.right * hh / 3)
                << "a button-face header";
        } else {
            EXPECT_EQ(CountColour(picture, rowBand(3, 61, 200), highlight), 0) << "themed selection is no solid band";
            EXPECT_GT(CountColour(picture, rowBand(3, 0, 200), RGB(170, 200, 245)), 40) << "the blue outer frame";
            // The focus cell of the active list: its own lighter gradient
            // inside the blue frame.
            int focusGradient = 0;
            const RECT cell = rowBand(1, 64, 126);
            for (int y = cell.top + 3; y < cell.bottom - 3; ++y)
                for (int x = cell.left; x < cell.right; ++x) {
                    const COLORREF c = picture.At(x, y);
                    focusGradient += GetRValue(c) >= 224 && GetRValue(c) <= 236 && GetBValue(c) == 245 ? 1 : 0;
                }
            EXPECT_GT(focusGradient, 20 * (rh - 6)) << "the focus cell";
            EXPECT_EQ(CountColour(picture, rowBand(2, 0, 200), RGB(170, 200, 245)), 0) << "row 2 is not selected";
        }
        // The sort mark: grey pixels right of the area caption.
        const RECT mark{ox + 130 - 20, oy, ox + 130 - 2, oy + hh};
        EXPECT_GT(CountColour(picture, mark, RGB(128, 128, 128)), 6) << "the sort mark of the area column";
        const RECT noMark{ox + 200 - 20, oy, ox + 200 - 2, oy + hh};
        EXPECT_EQ(CountColour(picture, noMark, RGB(128, 128, 128)), 0) << "no mark on the perimeter column";
        // The lower list shows its two rows with the total.
        POINT reportOrigin{0, 0};
        ClientToScreen(dialog.report.Hwnd(), &reportOrigin);
        const int rx = reportOrigin.x - dialogRect.left;
        const int ry = reportOrigin.y - dialogRect.top;
        const int reportHh = dialog.report.m_HeaderHeight;
        EXPECT_GT(CountDark(picture, RECT{rx + 8, ry + reportHh, rx + 55, ry + reportHh + 2 * rh}), 20)
            << "Total: and Selected:";
        EXPECT_GT(CountDark(picture, RECT{rx + 67, ry + reportHh, rx + 125, ry + reportHh + rh}), 5) << "the total area";
        // Its selected row while the upper list has the focus: inactive.
        const RECT selectedRow{rx, ry + reportHh + rh, rx + 199, ry + reportHh + 2 * rh};
        if (themedLook)
            EXPECT_GT(CountColour(picture, selectedRow, RGB(220, 220, 220)), 40) << "the grey frame of an inactive list";
        else
            EXPECT_GT(CountColour(picture, selectedRow, highlight), 100) << "a highlight band, active or not";
        SaveBmp(picture, themed ? "ResultListsThemed.bmp" : "ResultListsPlain.bmp");
        m_dialog.reset();
    }
}

}
