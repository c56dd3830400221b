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
#include <thread>
#include <vector>

#include "controls/CListAreaData.h"
#include "controls/CListReportData.h"
#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "tests/controls/CTimerSteps.h"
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
    // Lets whole vectors of notifications be compared, so that a missing, extra or reordered one
    // fails as well as a wrong field.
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
    // The window goes while the list members are still alive: this body runs before they are
    // destroyed, and the messages sent during DestroyWindow reach them. The handle is null if
    // Create never succeeded.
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
    // Carries the outcome of the set-up out of WM_INITDIALOG, whose result cannot tell it; Open
    // checks it once Create has returned.
    bool created = false;

private:
    // Attach, set the look, initialise, then add the summary rows, in that order. The && chain
    // stops at the first failure, so Initialise never runs on a list without its window. TRUE
    // leaves the first focus to the dialog manager.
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
        // The lists' codes run downward, from NotifySelectionChanged as the highest to
        // NotifyLinkClicked as the lowest. Only inside that range may the header be read as a
        // ListNotify; other controls send WM_NOTIFY with structures of their own.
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
        // OLE on this thread, as the host has it: the lists take part in
        // drag and drop.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        // GDI+ has to be started before SavePng makes a bitmap, and its token is kept in a static
        // because the matching shutdown is in the static teardown.
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&s_gdiplus, &input, nullptr);
    }
    static void TearDownTestSuite()
    {
        // Undone in the reverse order of the start, and on the same thread, as OleUninitialize
        // requires.
        Gdiplus::GdiplusShutdown(s_gdiplus);
        OleUninitialize();
    }

    void SetUp() override
    {
        m_root = std::make_unique<ScratchSettingsRoot>();
        m_app = std::make_unique<CAppState>();
        g_settings = std::make_unique<CSettingsData>();
        g_settings->m_AreaUnit = L"m\u00B2";
        g_settings->m_DecimalPlaces = 2;
        g_settings->m_SuppressZeros = 0;
        // Numbers start again at 1 for each test, so a row's index text does not depend on the
        // tests run before.
        g_nextIndex = 1;
    }
    void TearDown() override
    {
        // The dialog goes first, while the application state and the loops its rows point to still
        // exist. The global pointer is cleared last, so that nothing is left pointing to the
        // destroyed state.
        m_dialog.reset();
        m_app.reset();
        g_appState = nullptr;
    }

    // Creates the dialog in one look and brings it to the front, since pictures and real mouse
    // input need it uncovered. EXPECT is used because ASSERT cannot leave a function that returns
    // a value. The reference is valid until m_dialog is reset or replaced.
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

    // Adds rows whose order by area differs from their order of creation: the areas begin 0.25,
    // 70.25, 30.25, 100.25, 60.25, 20.25. They are distinct for the first eleven rows and then
    // repeat. A sort that did nothing would therefore be noticed.
    void AddRegions(CListAreaData& list, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_elements.push_back(MakeCircle(0.0, 0.0, 1.0 + i));
            m_loops.emplace_back(m_elements.back().get());
            // Written straight into the loop, so the figures have nothing to do with the circle:
            // the first has radius 1 but area 0.25.
            m_loops.back().m_NetArea = 10.0 * ((i * 7) % 11) + 0.25;
            m_loops.back().m_PerimeterCache = 3.0 + i;
            // The row keeps the loop's address. That is why m_loops is a std::list, whose elements
            // stay where they are as more are added; a vector would move them and leave earlier
            // rows dangling.
            list.AddRow(AreaRow{g_nextIndex++, &m_loops.back()});
        }
    }

    // The client point at half the height of a row, packed as a mouse message carries it. Row 2
    // lies at the header height plus two and a half row heights. The scroll position is not
    // counted, so it holds only while the view is at the top.
    static LPARAM RowPoint(const CListAreaData& list, int row, int x)
    {
        return MAKELPARAM(x, list.m_HeaderHeight + row * list.m_RowHeight + list.m_RowHeight / 2);
    }

    // Dispatches what is waiting and returns at once. Messages sent with SendMessageW do not need
    // it; queued mouse input and timers need the waiting PumpFor instead.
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
    // Members are destroyed from the last to the first: the dialog, then the loops, then the
    // elements the loops were built from. Reordering them would leave raw pointers to freed
    // objects.
    std::vector<std::unique_ptr<CKrvElement>> m_elements;
    std::list<CKrvClosedLoop> m_loops;
    std::unique_ptr<CListTestDialog> m_dialog;
};

ULONG_PTR ListWindowTest::s_gdiplus = 0;

// A bare parent that handles no message itself, for lists that are made without the dialog.
class CSilentPopup : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
};

// Writes the picture through the GDI+ encoder for PNG and tells whether it was saved. Without such
// an encoder it answers false. GDI+ must be running.
bool SavePng(const ScreenPicture& picture, const wchar_t* path)
{
    Gdiplus::Bitmap bitmap(picture.width, picture.height, PixelFormat32bppRGB);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // COLORREF keeps red in the lowest byte and a GDI+ colour keeps blue there, so the
            // channels are taken apart and put together again.
            const COLORREF c = picture.At(x, y);
            bitmap.SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    UINT count = 0;
    UINT size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // Sized by the byte count GDI+ asked for, not by the number of encoders: the strings the
    // entries point to, MimeType among them, lie behind the array in the same buffer.
    std::vector<BYTE> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, encoders);
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(encoders[i].MimeType) == L"image/png")
            return bitmap.Save(path, &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
    return false;
}

// Counts exact matches only, so smoothed text edges are not included. The area is cut to the
// picture, its right and bottom edges are exclusive, and an empty area gives 0.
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
            // The three channels add up to less than 200: black gives 0 and counts, the grey of
            // the sort mark gives 384 and pure red 255, and neither counts.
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
    // The header starts out as tall as a row, which later tests lean on when they turn row numbers
    // into points.
    EXPECT_EQ(dialog.area.m_HeaderHeight, dialog.area.m_RowHeight);
    ASSERT_EQ(dialog.area.GetColumnCount(), 3);
    EXPECT_EQ(dialog.area.m_Columns[1].m_Caption, L"Area (m\u00B2)");
    EXPECT_EQ(dialog.area.ImageList().Count(), 12);
    EXPECT_EQ(dialog.area.ImageList().ImageSize().cx, 16);
    // The two rows come from AddSummaryRows in the dialog's set-up; none was added here.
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
    // The marker is taller than the header by 20 pixels, 10 above it and 10 below, so that its
    // arrows stand outside the header and point at it.
    EXPECT_EQ(arrows.right - arrows.left, 12);
    EXPECT_EQ(arrows.bottom - arrows.top, dialog.area.m_HeaderHeight + 20);

    const LONG_PTR style = GetWindowLongPtrW(dialog.area.Hwnd(), GWL_STYLE);
    EXPECT_EQ(style & WS_BORDER, 0) << "the border gives way to a static edge";
    EXPECT_NE(GetWindowLongPtrW(dialog.area.Hwnd(), GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
    // Compared as a whole: with these three bits the dialog manager passes arrows, Tab and
    // characters to the list instead of moving the focus, and any further bit would fail.
    EXPECT_EQ(SendMessageW(dialog.area.Hwnd(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS);

    // The handle is copied first because the list object dies with the dialog; only the handle can
    // be asked about afterwards.
    HWND areaHwnd = dialog.area.Hwnd();
    m_dialog.reset();
    EXPECT_FALSE(IsWindow(areaHwnd));
}

// The list keeps its own scroll position beside the one in the Windows scroll bar. If their limits
// differed by a pixel, the rows would be drawn at one place and the thumb would show another.
TEST_F(ListWindowTest, TheModelKeepsToTheRealScrollBarsClamp)
{
    CListTestDialog& dialog = Open(false);
    CListAreaData& list = dialog.area;
    AddRegions(list, 40);
    // Covers values below the start, inside the range and far past its end; -30 and 100000 both
    // have to be cut the same way by the model and by the bar.
    for (int position : {-30, 0, 7, 150, 401, 5000, 100000}) {
        list.UpdateScrollBars(kVerticalBar, position, false);
        EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_VERT), list.GetVScrollPos()) << position;
    }
    // With the first two columns at 60 and 70 pixels the total becomes 140, 280 and 530, so the
    // horizontal range is tried at different sizes.
    for (int width : {10, 150, 400}) {
        list.SetColumnWidth(2, width);
        // The range is worked out again after the width changed and before positions are set;
        // otherwise they would be held to the limits of the old width.
        list.UpdateScrollBars(kBothBars, -1, true);
        for (int position : {-5, 3, 60, 300, 1000}) {
            list.UpdateScrollBars(kHorizontalBar, position, false);
            EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_HORZ), list.GetHScrollPos()) << width << ", " << position;
        }
    }
    // Both bars shown: the page the model keeps is the client that is left.
    RECT client{};
    GetClientRect(list.Hwnd(), &client);
    // Only the rows scroll up and down, so the header is taken off the vertical page; sideways the
    // header moves along with them and the whole width counts. GetClientRect already leaves out
    // the bars that are shown.
    EXPECT_EQ(list.m_VScrollPage, client.bottom - list.m_HeaderHeight);
    EXPECT_EQ(list.m_HScrollPage, client.right);
    EXPECT_TRUE(list.m_VScrollShown);

    // The bar's own arrows reach the list as messages.
    list.m_SmoothScroll = 0;
    // Begins at the top, so that two line steps come to exactly two row heights.
    list.UpdateScrollBars(kVerticalBar, 0, false);
    SendMessageW(list.Hwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(list.Hwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_VERT), 2 * list.m_RowHeight);
    // A positive delta in the high word turns the wheel forward, which scrolls up. From two rows
    // down, one notch has to stop at 0.
    SendMessageW(list.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(10, 10));
    EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_VERT), 0);
}

TEST_F(ListWindowTest, MouseAndKeysReachTheParentAsNotifications)
{
    CListTestDialog& dialog = Open(false);
    CListAreaData& list = dialog.area;
    AddRegions(list, 8);
    HWND hwnd = list.Hwnd();
    // Drops whatever was recorded while the list was opened and filled, so the comparison below
    // sees this click alone.
    dialog.received.clear();

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(list, 2, 100));
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, RowPoint(list, 2, 100));
    EXPECT_NE(GetCapture(), hwnd);
    // The change of selection comes before the click. Both carry column 1, since x = 100 lies
    // between the column edges at 60 and 130.
    EXPECT_EQ(dialog.received, (std::vector<Received>{{IDC_AREA_LIST, 2, 1, NotifySelectionChanged},
                                                      {IDC_AREA_LIST, 2, 1, NotifyClick}}));

    dialog.received.clear();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, RowPoint(list, 5, 100));
    SendMessageW(hwnd, WM_LBUTTONUP, MK_SHIFT, RowPoint(list, 5, 100));
    std::vector<int> selected;
    ASSERT_TRUE(list.GetSelectedItems(selected));
    // The plain click on row 2 set the anchor and Shift extends from it to row 5, both ends
    // included.
    EXPECT_EQ(selected, (std::vector<int>{2, 3, 4, 5}));

    SendMessageW(hwnd, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(list.CurrentRow(), 0);
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.CurrentRow(), 1);

    dialog.received.clear();
    // y = 400 is below the eight rows, so the item is -1, while x = 50 still falls into the first
    // column and gives column 0.
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(50, 400));
    SendMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(50, 400));
    EXPECT_FALSE(list.GetSelectedItems(selected)) << "a right click below the rows clears the selection";
    EXPECT_EQ(dialog.received, (std::vector<Received>{{IDC_AREA_LIST, -1, 0, NotifyRightClick}}));

    // A click on the area header sorts by area.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 5));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(100, 5));
    EXPECT_EQ(list.m_SortColumn, 1);
    // Lower than any area, so that the first row, with 0.25, passes the comparison.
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
    // Moving with the button down, from row 1 to row 4, is what turns the press into a marquee.
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, RowPoint(list, 4, 120));
    EXPECT_TRUE(list.m_MarqueeActive);
    // Windows sends WM_CAPTURECHANGED to the old owner inside this call, so the marquee must be
    // over when it returns, without any pumping.
    SetCapture(dialog.Hwnd());
    EXPECT_FALSE(list.m_MarqueeActive);
    ReleaseCapture();
}

// Each of the four messages makes the list measure and build its resources again. Nothing in the
// system has really changed, so every measured value must come out as before; a difference would
// mean that the list lost state on the way.
TEST_F(ListWindowTest, ASystemChangeMeasuresAgainAndKeepsTheSelectionAndTheView)
{
    CListTestDialog& dialog = Open(true);
    CListAreaData& list = dialog.area;
    AddRegions(list, 40);
    list.SelectItem(30, 1, 0);
    ASSERT_TRUE(list.EnsureItemVisible(30, 1));
    // Taken before the messages, because afterwards there would be nothing left to compare with.
    const int rowHeight = list.m_RowHeight;
    const int position = list.GetVScrollPos();
    ASSERT_GT(position, 0) << "row 30 was brought into view";
    for (UINT message : {WM_THEMECHANGED, WM_SYSCOLORCHANGE, WM_SETTINGCHANGE, WM_FONTCHANGE}) {
        SendMessageW(list.Hwnd(), message, 0, 0);
        EXPECT_EQ(list.m_RowHeight, rowHeight) << message;
        EXPECT_EQ(list.CurrentRow(), 30) << message;
        EXPECT_EQ(list.m_FocusSubItem, 1) << message;
        EXPECT_EQ(list.GetVScrollPos(), position) << message;
        // The bar is asked as well as the model: a new measurement sets the range again, and
        // either of the two could fall back to 0 alone.
        EXPECT_EQ(GetScrollPos(list.Hwnd(), SB_VERT), position) << message;
        EXPECT_TRUE(IsWindow(list.TitleTipWindow())) << message;
        EXPECT_TRUE(IsWindow(list.DropArrowsWindow())) << message;
        // Colours are read from the system again, so the list's copy has to agree with the current
        // window colour.
        EXPECT_EQ(list.m_BackColor, GetSysColor(COLOR_WINDOW)) << message;
    }
}

// The mouse as the user moves it: the cursor put on a client point of a
// window, the left button pressed and released through the input queue.
void MoveMouseTo(HWND hwnd, int x, int y)
{
    // Goes through the system's input queue, so the press that follows lands on whatever window is
    // under the cursor; the target has to be visible there. Nothing arrives until messages are
    // pumped.
    POINT screen{x, y};
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input measures the primary screen from 0 to 65535. On a screen 1920 wide, x = 960
    // becomes 960 * 65535 / 1919 = 32784.
    input.mi.dx = screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// Acts where the cursor is now, so MoveMouseTo comes first. Each press needs its release, or the
// button stays down for the tests that follow.
void LeftButton(bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof input);
}

// Pumps at least once and then goes on until the time is up, sleeping in between so that timers
// can come due. The unsigned subtraction stays right when the tick count wraps. A message that
// starts a modal loop, such as a drag, keeps it from returning until that loop ends.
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
    // The column was 60 wide and the cursor went from 61 to 96, which adds 35.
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
    // The right edge of the last column: the widened first column and two of 70 make 235.
    const int divider = 95 + 70 + 70;
    MoveMouseTo(hwnd, divider, y);
    PumpFor(30);
    // Both clicks are queued without pumping in between, so they fall well inside the system's
    // double-click time and become one double click.
    for (int click = 0; click < 2; ++click) {
        LeftButton(true);
        LeftButton(false);
    }
    PumpFor(50);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // Measures the texts independently with the message font, so the expected width follows the
    // user's settings instead of being a fixed number.
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    tk::CFont font(CreateFontIndirectW(&metrics.lfMessageFont));
    tk::CWindowDC dc(hwnd);
    // Declared after the font and the device context, so it is undone first; the font is no longer
    // selected when it is deleted.
    tk::CSelectObject selected(dc.Get(), font.Get());
    int widest = 0;
    // The caption takes part in the fitting: a column of short values must still show its heading.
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
    // The new width makes the total 95 + 70 + 500 = 665; the range has to know that before
    // SB_RIGHT can go to the real end.
    list.UpdateScrollBars(kBothBars, -1, true);
    SendMessageW(hwnd, WM_HSCROLL, SB_RIGHT, 0);
    PumpFor(30);
    ListRect last;
    // Asked after scrolling, since the mouse needs the place where the divider is shown now.
    ASSERT_TRUE(list.GetHeaderCellRect(2, last));
    ASSERT_GT(list.GetHScrollPos(), 0);
    MoveMouseTo(hwnd, last.right - 1, y);
    PumpFor(30);
    LeftButton(true);
    PumpFor(30);
    ASSERT_TRUE(list.m_ColumnResizing);
    // Ten pixels to the left start the narrowing but do not narrow yet. At the right end a
    // narrower column would pull the content along under the cursor, so the width is left to the
    // timer.
    MoveMouseTo(hwnd, last.right - 11, y);
    PumpFor(30);
    EXPECT_TRUE(list.m_ResizeTimerArmed);
    EXPECT_EQ(list.GetColumnWidth(2), 500) << "the cursor alone cannot narrow it here";
    // Held 10 pixels left of where the narrowing began.
    MoveMouseTo(hwnd, last.right - 21, y);
    PumpFor(200);
    const int narrowed = list.GetColumnWidth(2);
    // More than three steps of 10 must have passed in the 200 milliseconds. The exact number is
    // left open because timers are not punctual.
    EXPECT_LT(narrowed, 500 - 30) << "some ticks of 10 pixels each";
    // As the total shrinks, the position has to shrink with it, or empty space would open beyond
    // the last column.
    EXPECT_EQ(list.GetHScrollPos(), list.m_TotalWidth - list.m_HScrollPage) << "the view stays at its right end";
    SetCapture(dialog.Hwnd());
    EXPECT_FALSE(list.m_ColumnResizing);
    EXPECT_FALSE(list.m_ResizeTimerArmed);
    PumpFor(100);
    // The button is still down here, so only the lost capture can have stopped the timer.
    EXPECT_EQ(list.GetColumnWidth(2), narrowed) << "no tick after the capture was lost";
    ReleaseCapture();
    // Matches the press above; the resize is already over, and the release must neither change the
    // width nor count as a click.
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
        // The area cell now runs from 60 to 94. Its text starts 7 pixels in, which leaves 27
        // pixels and cuts the area off.
        list.SetColumnWidth(1, 34);
        list.UpdateScrollBars(kBothBars, -1, true);
        RedrawWindow(dialog.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();

        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 20));
        EXPECT_FALSE(IsWindowVisible(tip)) << "the index fits its cell";
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 75));
        ASSERT_TRUE(IsWindowVisible(tip)) << "the area is cut off";
        // The tip takes the capture so that it hears of the mouse leaving it; without it, moves
        // outside its window would go elsewhere and it would stay up.
        EXPECT_EQ(GetCapture(), tip);
        EXPECT_EQ(GetForegroundWindow(), dialog.Hwnd()) << "the tip is never activated";
        wchar_t shown[64] = L"";
        GetWindowTextW(tip, shown, 64);
        EXPECT_EQ(std::wstring(shown), list.GetItemText(1, 1));
        // Laid over the cell: 4 pixels left of where the cell's text starts,
        // as tall as the row, reaching beyond the cell.
        RECT cell{60, list.m_HeaderHeight + list.m_RowHeight, 94, list.m_HeaderHeight + 2 * list.m_RowHeight};
        // A RECT is two points to this call, and a null target means the screen, where the tip's
        // own rectangle is given.
        MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&cell), 2);
        RECT placed{};
        GetWindowRect(tip, &placed);
        EXPECT_EQ(placed.left, cell.left + 7 - 4);
        EXPECT_EQ(placed.top, cell.top);
        EXPECT_EQ(placed.bottom, cell.bottom);
        EXPECT_GT(placed.right, cell.right);

        // Paints the tip now; the picture is taken next and would otherwise show a window not yet
        // drawn.
        UpdateWindow(tip);
        const ScreenPicture picture = CaptureWindow(dialog.Hwnd());
        ASSERT_GT(picture.width, 0);
        EXPECT_TRUE(SavePng(picture, themed ? L"TitleTipThemed.png" : L"TitleTipPlain.png"));
        RECT dialogRect{};
        GetWindowRect(dialog.Hwnd(), &dialogRect);
        // The picture begins at the dialog's outer corner, so that corner is taken off every
        // screen coordinate.
        const RECT inPicture{placed.left - dialogRect.left, placed.top - dialogRect.top, placed.right - dialogRect.left,
                             placed.bottom - dialogRect.top};
        const int width = inPicture.right - inPicture.left;
        const int height = inPicture.bottom - inPicture.top;
        // Two pixels in on each side leave the frame out, so that what is counted inside is
        // background and text.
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
                    // Equal channels mean grey, and 235 to 250 is the range accepted for the
                    // gradient. The text covers a part, so half of the inside area is enough.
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
            // A strip one pixel wide and as tall as the tip: each of its pixels must have the
            // frame colour, hence the exact count.
            EXPECT_EQ(CountColour(picture, RECT{inPicture.left, inPicture.top, inPicture.left + 1, inPicture.bottom}, frame),
                      height)
                << "the left edge of the frame";
            EXPECT_GT(CountColour(picture, inside, list.TitleTip().BackColour()), (width - 4) * (height - 4) / 2)
                << "the info background";
        }

        // Leaving the tip hides it; the same cell does not bring it back
        // until another cell was visited.
        SendMessageW(tip, WM_MOUSEMOVE, 0, MAKELPARAM(width + 5, height / 2));
        // The point lay 5 pixels past the tip's right edge, in the tip's own coordinates, and
        // reached it through the capture.
        EXPECT_FALSE(IsWindowVisible(tip));
        EXPECT_NE(GetCapture(), tip);
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 76));
        EXPECT_FALSE(IsWindowVisible(tip));
        // A visit to the index cell makes the list forget the cell it last showed, so the next
        // move may bring the tip up again.
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 20));
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, RowPoint(list, 1, 76));
        EXPECT_TRUE(IsWindowVisible(tip));
        // A click on the tip is a click on the cell under it.
        dialog.received.clear();
        // Coordinates are the tip's own here. The click has to be translated and passed on, or the
        // tip would keep the user from selecting the cell it covers.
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
        // Counts each text asked for; the counter is mutable because the list reads its texts
        // through a const method.
        ++asked;
        return std::to_wstring(row) + L"." + std::to_wstring(column);
    }
    // Sorts nothing and only notes the column; -1 means that no sort was ever asked for.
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
    // The 50 given to AddColumn does not count for a column with an image and no caption: 16 for
    // the image and 5 more make 21.
    EXPECT_EQ(list.GetColumnWidth(2), 16 + 5);
    EXPECT_EQ(list.GetColumnFlags(2), static_cast<std::uint32_t>(kColumnCentred));
    list.UpdateScrollBars(kBothBars, -1, true);
    RECT client{};
    GetClientRect(list.Hwnd(), &client);
    // Whole rows that fit, plus one for a row cut off at the bottom. With 222 pixels below the
    // header and rows of 17, that is 13 + 1.
    const long visible = (client.bottom - list.m_HeaderHeight) / list.m_RowHeight + 1;
    for (int top : {0, 50000, 99990}) {
        list.UpdateScrollBars(kVerticalBar, top * list.m_RowHeight, false);
        // Set to zero only after scrolling, so that texts asked for while scrolling are not blamed
        // on the painting.
        list.asked = 0;
        tk::CWindowDC screen(list.Hwnd());
        tk::CMemoryDC memory(screen.Get());
        tk::CBitmap bitmap(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
        // The last to be declared and so the first to be undone: the bitmap leaves the device
        // context before either is destroyed.
        tk::CSelectObject selection(memory.Get(), bitmap.Get());
        // Paints the whole client area into the given device context. It works although the parent
        // is never shown, where no WM_PAINT would come.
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
        // Puts the rows in index order. The sort column set next by hand brings up the mark on the
        // area column without another sort, so the rows stay where they are expected.
        list.SortRows(0, true);
        list.m_SortColumn = 1;
        list.m_SortAscending = 1;
        list.SelectItem(1, 1, 0);
        // The toggle adds row 3 to the selection and takes the focus with it; the focus is put
        // back on row 1 by hand, so that a selected row with the focus cell and one without can
        // both be looked at.
        list.SelectItem(3, 1, kSelectToggle);
        list.m_FocusItem = 1;
        list.m_FocusSubItem = 1;
        dialog.report.SetRowValues(0, list.GetTotalArea(), list.GetTotalPerimeter());
        dialog.report.SelectItem(1, 0, 0);
        // Makes the upper list the active one and thereby the lower one inactive, which the last
        // checks rely on.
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
        // The offset of the list's client area from the dialog's outer corner, caption and border
        // included, as in the picture.
        const int ox = origin.x - dialogRect.left;
        const int oy = origin.y - dialogRect.top;
        const int rh = list.m_RowHeight;
        const int hh = list.m_HeaderHeight;
        RECT client{};
        GetClientRect(list.Hwnd(), &client);
        auto rowBand = [&](int row, int left, int right) {
            return RECT{ox + left, oy + hh + row * rh, ox + right, oy + hh + (row + 1) * rh};
        };
        // Asking for the themed look is not enough, as visual styles may be off; the checks below
        // follow what the list really draws.
        const bool themedLook = list.IsThemedLook();
        if (themed && !themedLook)
            std::printf("visual styles are off here: the themed list draws plain\n");
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);

        // Every row shows its texts; the rows below the last are empty.
        for (int row = 0; row < 3; ++row)
            EXPECT_GT(CountDark(picture, rowBand(row, 8, 55)) + CountColour(picture, rowBand(row, 8, 55), GetSysColor(COLOR_HIGHLIGHTTEXT)), 5)
                << "index text of row " << row;
        // The counts ask for much less than the full band, since text and frames cover some of it:
        // the strip from 61 to 200 is 139 pixels wide, and row 3 needs more than 35 per line.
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
            // Leaves out three lines at the top and bottom, where the blue frame is drawn; the
            // strip is already inset at the sides.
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
        // The same strip at the end of the next column, whose right edge is at 200 as the area
        // column's is at 130.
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

// --- Header drag and drop ------------------------------------------------

template <typename List>
std::vector<int> ColumnOrder(const List& list)
{
    // Lists the creation index found at each place from left to right. After the first of three
    // columns went last, the result is 1, 2, 0.
    std::vector<int> order;
    for (int position = 0; position < list.GetColumnCount(); ++position)
        order.push_back(list.GetColumnIndex(position));
    return order;
}

// Drop targets are given their points in screen coordinates, as a POINTL.
POINTL ScreenPointL(HWND hwnd, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return POINTL{p.x, p.y};
}

// With no pUnkForRelease, ReleaseStgMedium frees the block itself, so whoever ends up with this
// medium owns the memory.
STGMEDIUM GlobalMedium(HGLOBAL block)
{
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    medium.pUnkForRelease = nullptr;
    return medium;
}

TEST_F(ListWindowTest, TheDragObjectsAreRealComObjectsWithTheirResults)
{
    CListTestDialog& dialog = Open(false);
    CListAreaData& list = dialog.area;
    const CDragDrop& drag = list.DragDrop();
    ASSERT_TRUE(drag.CanDrag()) << "with OLE on the thread the list registers its drop target";
    ASSERT_NE(drag.Target(), nullptr);
    ASSERT_TRUE(dialog.report.DragDrop().CanDrag());

    // Interfaces and reference counts: the list holds one of each.
    IDataObject* data = drag.Data();
    IUnknown* unknown = nullptr;
    // COM asks that IUnknown always come back as the same pointer. The list's reference and this
    // one make 2, so AddRef gives 3, and the two releases lead back to the list's single one.
    ASSERT_EQ(data->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown, static_cast<IUnknown*>(data));
    EXPECT_EQ(data->AddRef(), 3u);
    EXPECT_EQ(data->Release(), 2u);
    EXPECT_EQ(unknown->Release(), 1u);
    // Starts with a pointer that is not null, to show that a refused interface also clears the
    // output.
    void* other = &unknown;
    EXPECT_EQ(data->QueryInterface(IID_IDropTarget, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    IDropSource* source = drag.Source();
    IDropSource* asked = nullptr;
    ASSERT_EQ(source->QueryInterface(IID_IDropSource, reinterpret_cast<void**>(&asked)), S_OK);
    EXPECT_EQ(asked->Release(), 1u);
    EXPECT_EQ(source->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
    EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_SHIFT), DRAGDROP_S_DROP);
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
    IDropTarget* target = drag.Target();
    IDropTarget* targetAsked = nullptr;
    ASSERT_EQ(target->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(&targetAsked)), S_OK);
    // Only a lower limit: how many references the registration keeps is up to OLE.
    EXPECT_GE(targetAsked->Release(), 1u) << "the registration holds the target";

    // The header block, rendered when asked: the list's window handle.
    EXPECT_EQ(list.m_HeaderFormat, RegisterClipboardFormatW(L"HEADERCLIPBOARDFORMAT"));
    FORMATETC header{static_cast<CLIPFORMAT>(list.m_HeaderFormat), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&header), S_OK);
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&header, &medium), S_OK);
    ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(GlobalSize(medium.hGlobal), sizeof(HWND));
    // The block holds the handle itself. A target can compare it with its own window and so tell
    // its own header item from another list's.
    EXPECT_EQ(*static_cast<HWND*>(GlobalLock(medium.hGlobal)), list.Hwnd());
    GlobalUnlock(medium.hGlobal);
    // What GetData returned belongs to the caller, so it is released here after each success.
    ReleaseStgMedium(&medium);
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // GetData has one answer for every format it cannot serve; QueryGetData below names the field
    // that did not match.
    EXPECT_EQ(data->GetData(&text, &medium), DV_E_FORMATETC);
    EXPECT_EQ(data->GetData(nullptr, &medium), E_INVALIDARG);
    EXPECT_EQ(data->QueryGetData(&text), DV_E_CLIPFORMAT);
    EXPECT_EQ(data->QueryGetData(nullptr), E_INVALIDARG);
    // Copies of the good descriptor with one field changed, so that each refusal has a single
    // cause.
    FORMATETC stream = header;
    stream.tymed = TYMED_ISTREAM;
    EXPECT_EQ(data->QueryGetData(&stream), DV_E_TYMED);
    FORMATETC icon = header;
    icon.dwAspect = DVASPECT_ICON;
    EXPECT_EQ(data->QueryGetData(&icon), DV_E_DVASPECT);
    EXPECT_EQ(data->GetDataHere(&header, &medium), E_NOTIMPL);
    FORMATETC canonical{};
    EXPECT_EQ(data->GetCanonicalFormatEtc(&header, &canonical), DATA_S_SAMEFORMATETC);
    EXPECT_EQ(data->GetCanonicalFormatEtc(&header, nullptr), E_INVALIDARG);
    DWORD connection = 0;
    EXPECT_EQ(data->DAdvise(&header, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(data->DUnadvise(connection), E_NOTIMPL);
    EXPECT_EQ(data->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);

    // The format enumerator over the one descriptor.
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    EXPECT_EQ(formats, nullptr);
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, nullptr), E_POINTER);
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC got[2]{};
    ULONG fetched = 9;
    // Two are asked for and one is there: it is delivered, yet the answer is S_FALSE.
    EXPECT_EQ(formats->Next(2, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, header.cfFormat);
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE) << "at the end";
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(1), S_FALSE) << "skipping to the end moves nothing";
    IEnumFORMATETC* clone = nullptr;
    EXPECT_EQ(formats->Clone(nullptr), E_POINTER);
    // The clone starts where the original stands. That it can still read the descriptor shows that
    // the refused skip left the position at 0.
    ASSERT_EQ(formats->Clone(&clone), S_OK);
    EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
    // The count reaches 0, so the object has deleted itself and must not be touched again.
    EXPECT_EQ(clone->Release(), 0u);
    EXPECT_EQ(formats->Release(), 0u);

    // A data object of its own: a medium given without release is kept as
    // a copy, one given with release is kept itself.
    auto* own = new CDataObject();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(int));
    ASSERT_NE(block, nullptr);
    *static_cast<int*>(GlobalLock(block)) = 1234;
    GlobalUnlock(block);
    STGMEDIUM given = GlobalMedium(block);
    EXPECT_EQ(own->SetData(&text, nullptr, FALSE), E_INVALIDARG);
    // FALSE leaves the block with the caller, which is why the object needs a copy and why the
    // given medium is released separately below.
    EXPECT_EQ(own->SetData(&text, &given, FALSE), S_OK);
    ASSERT_EQ(own->GetData(&text, &medium), S_OK);
    EXPECT_NE(medium.hGlobal, block) << "a copy";
    EXPECT_EQ(*static_cast<int*>(GlobalLock(medium.hGlobal)), 1234);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    ReleaseStgMedium(&given);
    EXPECT_EQ(own->Release(), 0u);

    // The drop target of the upper list: its own header item at a place
    // where it moves, with the marker at the column edge.
    list.m_DragColumn = 0;
    const int y = list.m_HeaderHeight / 2;
    // x = 180 is in the right half of the third column, from 130 to 200, so the place found is
    // behind it and the marker belongs at 200.
    const POINTL over = ScreenPointL(list.Hwnd(), 180, y);
    DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(nullptr, MK_LBUTTON, over, &effect), E_INVALIDARG);
    ASSERT_EQ(target->DragEnter(data, MK_LBUTTON, over, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    HWND arrows = list.DropArrowsWindow();
    EXPECT_TRUE(IsWindowVisible(arrows));
    RECT marker{};
    GetWindowRect(arrows, &marker);
    const POINTL edge = ScreenPointL(list.Hwnd(), 200, y);
    EXPECT_EQ(marker.left, edge.x - 7);
    // The marker is centred on the middle of the header. With a header of 18, y is 9 and the
    // marker is 38 tall, so its top lies 10 pixels above the header.
    EXPECT_EQ(marker.top, edge.y - (list.m_HeaderHeight + 20) / 2);
    EXPECT_EQ(marker.right - marker.left, 12);
    EXPECT_EQ(marker.bottom - marker.top, list.m_HeaderHeight + 20);
    wchar_t className[32] = L"";
    GetClassNameW(arrows, className, 32);
    EXPECT_STREQ(className, L"DropArrows");
    const ULONG_PTR styles = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    EXPECT_EQ(GetClassLongPtrW(arrows, GCL_STYLE) & styles, styles);
    // Its shape: the two arrows, nothing between them.
    const int l = list.m_HeaderHeight + 20;
    // GetWindowRgn copies into a region that already exists, so an empty one is made for it.
    tk::CRgn shape(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(arrows, shape.Get()), ERROR);
    EXPECT_TRUE(PtInRegion(shape.Get(), 6, 1) || PtInRegion(shape.Get(), 5, 1)) << "the upper stem";
    EXPECT_TRUE(PtInRegion(shape.Get(), 6, 6)) << "the upper head";
    EXPECT_FALSE(PtInRegion(shape.Get(), 6, l / 2)) << "the header shows between";
    EXPECT_TRUE(PtInRegion(shape.Get(), 6, l - 6)) << "the lower head";
    EXPECT_FALSE(PtInRegion(shape.Get(), 0, 1)) << "beside the upper stem";
    struct Keys {
        const char* what;
        DWORD keys;
        DWORD effect;
    };
    for (const Keys& keys : {Keys{"no key", MK_LBUTTON, DROPEFFECT_MOVE}, Keys{"Shift", MK_LBUTTON | MK_SHIFT, DROPEFFECT_MOVE},
                             Keys{"Ctrl refuses", MK_LBUTTON | MK_CONTROL, DROPEFFECT_NONE},
                             Keys{"Ctrl and Shift refuse", MK_LBUTTON | MK_CONTROL | MK_SHIFT, DROPEFFECT_NONE}}) {
        // The effect goes both ways: it enters as what the source allows and returns as what is
        // granted. Without setting it again, one refusal would carry over to the next row.
        effect = DROPEFFECT_MOVE;
        EXPECT_EQ(target->DragOver(keys.keys, over, &effect), S_OK) << keys.what;
        EXPECT_EQ(effect, keys.effect) << keys.what;
    }
    effect = DROPEFFECT_MOVE;
    target->DragOver(MK_LBUTTON, ScreenPointL(list.Hwnd(), 20, y), &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE)) << "onto itself";
    EXPECT_FALSE(IsWindowVisible(arrows));
    target->DragOver(MK_LBUTTON, over, &effect);
    EXPECT_EQ(target->DragLeave(), S_OK);
    EXPECT_FALSE(IsWindowVisible(arrows)) << "no marker once the drag left";

    // A drop with Ctrl is refused; without it the column moves.
    effect = DROPEFFECT_MOVE;
    target->DragEnter(data, MK_LBUTTON, over, &effect);
    effect = DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(data, MK_CONTROL, over, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(ColumnOrder(list), (std::vector<int>{0, 1, 2}));
    effect = DROPEFFECT_MOVE;
    // A drop ends the visit even when it was refused, so the target has to be entered again before
    // the next one.
    target->DragEnter(data, MK_LBUTTON, over, &effect);
    effect = DROPEFFECT_MOVE;
    // A drop without data is refused as an invalid argument and does not end the visit: the proper
    // drop right after it still moves the column.
    EXPECT_EQ(target->Drop(nullptr, 0, over, &effect), E_INVALIDARG);
    EXPECT_EQ(target->Drop(data, 0, over, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(ColumnOrder(list), (std::vector<int>{1, 2, 0}));

    // The lower list refuses the upper list's header item.
    CListReportData& report = dialog.report;
    IDropTarget* lower = report.DragDrop().Target();
    // Gives the lower list a dragged column of its own, so that its refusal comes from the foreign
    // data and not from having nothing to move.
    report.m_DragColumn = 0;
    effect = DROPEFFECT_MOVE;
    ASSERT_EQ(lower->DragEnter(data, MK_LBUTTON, ScreenPointL(report.Hwnd(), 150, y), &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_FALSE(IsWindowVisible(report.DropArrowsWindow()));
    EXPECT_EQ(lower->Drop(data, 0, ScreenPointL(report.Hwnd(), 150, y), &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(ColumnOrder(report), (std::vector<int>{0, 1, 2}));
    // No drag loop ran that would have cleared these, so they are put back by hand.
    report.m_DragColumn = -1;
    list.m_DragColumn = -1;
}

TEST_F(ListWindowTest, TheDragPictureIsThePressedHeaderItemWithItsCaption)
{
    for (bool themed : {false, true}) {
        CListTestDialog& dialog = Open(themed);
        CListAreaData& list = dialog.area;
        const SIZE size{list.GetColumnWidth(0), list.m_HeaderHeight};
        tk::CBitmap picture(list.MakeHeaderDragPicture(0, size));
        ASSERT_TRUE(picture) << themed;
        EXPECT_EQ(list.MakeHeaderDragPicture(3, size), nullptr) << "no such column";
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = size.cx;
        // A negative height asks for the rows from the top down, which makes pixels[0] the upper
        // left corner.
        info.bmiHeader.biHeight = -size.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx * size.cy));
        tk::CWindowDC screen(list.Hwnd());
        // Returns the number of lines copied; fewer than the height would leave part of the buffer
        // at zero, and zero would be counted as dark.
        ASSERT_EQ(GetDIBits(screen.Get(), picture.Get(), 0, static_cast<UINT>(size.cy), pixels.data(), &info,
                            DIB_RGB_COLORS),
                  size.cy);
        int dark = 0;
        int face = 0;
        const COLORREF back = GetSysColor(COLOR_BTNFACE);
        for (std::uint32_t p : pixels) {
            // These pixels have red in the third byte, while a COLORREF has it in the first;
            // 0x00FF0000 is red here. The channels go through RGB before they are compared with a
            // system colour.
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            dark += r + g + b < 200 ? 1 : 0;
            face += RGB(r, g, b) == back ? 1 : 0;
        }
        EXPECT_GT(dark, 10) << "the caption, themed " << themed;
        // The header band repaints alone, and a hidden header not at all.
        ValidateRect(list.Hwnd(), nullptr);
        EXPECT_TRUE(list.InvalidateHeader());
        RECT update{};
        ASSERT_TRUE(GetUpdateRect(list.Hwnd(), &update, FALSE));
        EXPECT_EQ(update.top, 0);
        EXPECT_EQ(update.bottom, list.m_HeaderHeight);
        ValidateRect(list.Hwnd(), nullptr);
        list.m_ShowHeader = 0;
        // A hidden header still counts as success, but no update area may appear.
        EXPECT_TRUE(list.InvalidateHeader());
        EXPECT_FALSE(GetUpdateRect(list.Hwnd(), &update, FALSE));
        list.m_ShowHeader = 1;
        if (!list.IsThemedLook()) {
            EXPECT_GT(face, size.cx * size.cy / 2) << "a button-face item";
            const std::uint32_t corner = pixels[0];
            EXPECT_EQ(RGB((corner >> 16) & 0xFF, (corner >> 8) & 0xFF, corner & 0xFF),
                      GetSysColor(COLOR_BTNHIGHLIGHT))
                << "its raised frame";
        }
        m_dialog.reset();
    }
}

// The real drag loop by the mouse: press on a header item, move it, let go
// over the place.  The steps run on the loop's thread timer.
class HeaderDragByMouse
{
public:
    using Step = tktest::CTimerSteps::Step;

    // Presses at the given point and moves 8 pixels to begin the drag, then leaves the rest to the
    // steps. OLE's drag loop is modal and does not return before the drop, so code after PumpFor
    // could not steer it. The steps must release the button themselves.
    static void Run(HWND list, int x, int y, std::vector<Step> steps)
    {
        MoveMouseTo(list, x, y);
        PumpFor(30);
        LeftButton(true);
        PumpFor(30);
        MoveMouseTo(list, x + 8, y);
        // Made after the move is queued but before it is pumped, so the timer is already running
        // when the drag loop takes over.
        tktest::CTimerSteps driver(std::move(steps));
        const DWORD start = GetTickCount();
        // Gives up after 15 seconds. The limit is looked at only between pumps, so it does not
        // break into a drag loop that is still running.
        while (!driver.Finished() && GetTickCount() - start < 15000)
            PumpFor(30);
        PumpFor(60);
        EXPECT_TRUE(driver.Finished());
    }
};

TEST_F(ListWindowTest, AHeaderDragByTheMouseMovesTheColumnAndTheSortKeepsItsIndex)
{
    CListTestDialog& dialog = Open(false);
    CListAreaData& list = dialog.area;
    AddRegions(list, 6);
    HWND hwnd = list.Hwnd();
    HWND arrows = list.DropArrowsWindow();
    const int y = list.m_HeaderHeight / 2;
    PumpFor(50);

    // Filled in by a step while the drag is on and judged afterwards, because the marker and the
    // dragged column are gone once the loop returns.
    bool dragging = false;
    bool shown = false;
    RECT marker{};
    RECT dialogRect{};
    ScreenPicture picture;
    using tktest::CTimerSteps;
    HeaderDragByMouse::Run(hwnd, 30, y,
                           {[&] {
                                MoveMouseTo(hwnd, 100, y);
                                return true;
                            },
                            CTimerSteps::Wait(2),
                            [&] {
                                MoveMouseTo(hwnd, 180, y);
                                return true;
                            },
                            CTimerSteps::Wait(3),
                            [&] {
                                dragging = list.m_DragColumn == 0;
                                shown = IsWindowVisible(arrows) != FALSE;
                                GetWindowRect(arrows, &marker);
                                GetWindowRect(dialog.Hwnd(), &dialogRect);
                                // Taken before the release, while the marker is still on the
                                // screen.
                                picture = CaptureWindow(dialog.Hwnd());
                                return true;
                            },
                            [&] {
                                LeftButton(false);
                                return true;
                            }});
    EXPECT_TRUE(dragging) << "the drag loop ran with the first column";
    if (!list.LastDragHadPicture())
        std::printf("the shell's drag picture is not available here: the drag ran without it\n");
    EXPECT_TRUE(shown) << "the marker during the drag";
    EXPECT_EQ(ColumnOrder(list), (std::vector<int>{1, 2, 0})) << "the first of three went last";
    EXPECT_EQ(list.m_Columns[2].m_Caption, ListUiText(CListAreaData::kIndexCaptionText));
    // The width of 60 travelled with the column; place 2 had been 70 wide before.
    EXPECT_EQ(list.GetColumnWidth(2), 60);
    EXPECT_FALSE(IsWindowVisible(arrows));
    EXPECT_EQ(list.m_PressedColumn, -1);
    EXPECT_EQ(list.m_DragColumn, -1);
    EXPECT_NE(GetCapture(), hwnd);
    EXPECT_EQ(list.m_SortColumn, -1) << "a drag does not sort";

    // The picture: the red pair of arrows at the new edge of the last
    // column, reaching 10 pixels above and below the header, the header
    // showing between them.
    ASSERT_GT(picture.width, 0);
    EXPECT_TRUE(SavePng(picture, L"HeaderDragArrows.png"));
    const COLORREF red = RGB(255, 0, 0);
    const RECT box{marker.left - dialogRect.left, marker.top - dialogRect.top, marker.right - dialogRect.left,
                   marker.bottom - dialogRect.top};
    const int l = box.bottom - box.top;
    EXPECT_GT(CountColour(picture, RECT{box.left, box.top, box.right, box.top + 10}, red), 25) << "the upper arrow";
    EXPECT_GT(CountColour(picture, RECT{box.left, box.bottom - 10, box.right, box.bottom}, red), 25)
        << "the lower arrow";
    // The box without its upper and lower 10 rows is exactly the height of the header.
    EXPECT_EQ(CountColour(picture, RECT{box.left, box.top + 10, box.right, box.bottom - 10}, red), 0)
        << "nothing red over the header between them";
    // Equal counts for the whole picture and for the box leave no room for red anywhere else.
    EXPECT_EQ(CountColour(picture, RECT{0, 0, picture.width, picture.height}, red),
              CountColour(picture, box, red))
        << "no red elsewhere";
    // The tips: the upper one's one pixel row at the header's top edge.
    EXPECT_EQ(CountColour(picture, RECT{box.left, box.top + 9, box.right, box.top + 10}, red), 0);
    EXPECT_GT(CountColour(picture, RECT{box.left, box.top + 8, box.right, box.top + 9}, red), 0);
    EXPECT_EQ(l, list.m_HeaderHeight + 20);

    // A click on the moved-last column sorts by its creation index.
    MoveMouseTo(hwnd, 160, y);
    PumpFor(30);
    LeftButton(true);
    LeftButton(false);
    PumpFor(60);
    // The columns now run from 0 to 70, 140 and 200, so x = 160 hits the index column at place 2.
    // The answer is 0, its creation index, which stays the same however columns are moved.
    EXPECT_EQ(list.m_SortColumn, 0);
    // A click on the area column, now first, sorts by the area.
    MoveMouseTo(hwnd, 30, y);
    PumpFor(30);
    LeftButton(true);
    LeftButton(false);
    PumpFor(60);
    EXPECT_EQ(list.m_SortColumn, 1);
    for (int row = 1; row < list.GetItemCount(); ++row)
        EXPECT_LE(_wtof(list.GetItemText(row - 1, 1).c_str()), _wtof(list.GetItemText(row, 1).c_str())) << row;
}

TEST_F(ListWindowTest, AHeaderDragOverTheOtherListOrWithCtrlDropsNothing)
{
    CListTestDialog& dialog = Open(false);
    CListAreaData& list = dialog.area;
    CListReportData& report = dialog.report;
    AddRegions(list, 3);
    HWND hwnd = list.Hwnd();
    const int y = list.m_HeaderHeight / 2;
    PumpFor(50);

    // The starting values are the opposite of what is expected, so a step that never ran makes the
    // test fail.
    bool upperShown = true;
    bool lowerShown = true;
    int lowerDrop = 0;
    bool shownWithCtrl = false;
    using tktest::CTimerSteps;
    HeaderDragByMouse::Run(hwnd, 95, y,
                           {[&] {
                                MoveMouseTo(report.Hwnd(), 150, report.m_HeaderHeight / 2);
                                return true;
                            },
                            CTimerSteps::Wait(3),
                            [&] {
                                upperShown = IsWindowVisible(list.DropArrowsWindow()) != FALSE;
                                lowerShown = IsWindowVisible(report.DropArrowsWindow()) != FALSE;
                                lowerDrop = report.m_DropColumn;
                                return true;
                            },
                            [&] {
                                LeftButton(false);
                                return true;
                            }});
    EXPECT_FALSE(upperShown);
    EXPECT_FALSE(lowerShown) << "no marker over the other list";
    EXPECT_EQ(lowerDrop, -1);
    EXPECT_EQ(ColumnOrder(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ColumnOrder(report), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.m_SortColumn, -1);

    // Over a place of its own header with Ctrl held, let go: no move.
    HeaderDragByMouse::Run(hwnd, 95, y,
                           {[&] {
                                MoveMouseTo(hwnd, 180, y);
                                return true;
                            },
                            CTimerSteps::Wait(2),
                            [&] {
                                // Pressed through the system's input, since the drag loop reads
                                // the real keyboard state and not a message sent to the list.
                                keybd_event(VK_CONTROL, 0, 0, 0);
                                return true;
                            },
                            CTimerSteps::Wait(3),
                            [&] {
                                // Place 3 is the one behind the last of three columns.
                                shownWithCtrl = list.m_DropColumn == 3;
                                LeftButton(false);
                                return true;
                            }});
    // Ctrl is released only after the loop is over: earlier, the drop would count as a plain move,
    // and without this the key would stay down for later tests.
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    PumpFor(30);
    EXPECT_TRUE(shownWithCtrl) << "the place is found; the drop is refused";
    EXPECT_EQ(ColumnOrder(list), (std::vector<int>{0, 1, 2})) << "Ctrl refuses the drop";
    EXPECT_FALSE(IsWindowVisible(list.DropArrowsWindow()));
    EXPECT_EQ(list.m_PressedColumn, -1);
}

// A thread without OLE: the list cannot register for drops, keeps no drag
// objects, and a header item moved far enough is only released, without a
// drag and without a sort.
TEST_F(ListWindowTest, WithoutOleAHeaderItemMovedAwayIsOnlyReleased)
{
    // Each variable starts at a value its check rejects. The results are judged on the main
    // thread, because an ASSERT inside the lambda would only leave the lambda.
    bool canDrag = true;
    int pressedAfter = 0;
    int sortedBy = 0;
    bool created = false;
    // OLE is set up for each thread separately, so a new thread does not have it although the
    // suite initialised it. A window belongs to the thread that made it, so all of its life
    // happens in here.
    std::thread plain([&] {
        CSilentPopup parent;
        if (parent.Create(nullptr, RECT{0, 0, 300, 300}, L"parent", WS_POPUP) == nullptr)
            return;
        CCountingList list;
        list.rows = 5;
        if (list.Create(parent.Hwnd(), RECT{0, 0, 250, 200}, L"", WS_CHILD | WS_VISIBLE, 0, 7) == nullptr)
            return;
        created = true;
        canDrag = list.DragDrop().CanDrag() || list.DragDrop().Target() != nullptr;
        const int y = list.m_HeaderHeight / 2;
        SendMessageW(list.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
        // Twenty pixels with the button down, enough to start a drag if there were one.
        SendMessageW(list.Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, y));
        pressedAfter = list.m_PressedColumn;
        SendMessageW(list.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(40, y));
        sortedBy = list.sortedBy;
        // The child goes before its parent, and both before the thread and the objects on its
        // stack end.
        list.DestroyWindow();
        parent.DestroyWindow();
    });
    // After the join the captured variables can be read without a race.
    plain.join();
    ASSERT_TRUE(created);
    EXPECT_FALSE(canDrag) << "no drop target, source or data";
    EXPECT_EQ(pressedAfter, -1) << "the press ended";
    EXPECT_EQ(sortedBy, -1) << "and did not sort";
}

}
