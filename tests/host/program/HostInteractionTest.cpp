// The host program's machinery with a real message loop: point prompts
// that keep timers, posted messages and modeless dialogs alive while they
// wait, and the drawing painter's picture of a transient hatch.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <gdiplus.h>

#include "host/app/AcApDocManager.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbHatch.h"
#include "host/database/AcDbLine.h"
#include "host/display/AcGiTransientManager.h"
#include "host/display/ViewTransform.h"
#include "host/editor/AcEdInputPointMonitor.h"
#include "host/editor/InputQueue.h"
#include "host/editor/PromptSession.h"
#include "host/editor/acedGetPoint.h"
#include "host/database/AcDbTable.h"
#include "host/program/CCommandLineWindow.h"
#include "host/program/DrawingPainter.h"
#include "host/program/MessageLoop.h"
#include "host/program/ScreenCapture.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/DeviceContexts.h"

namespace {

// Stores the computed point of each call and leaves the result object untouched, so a test can
// compare exactly which points reached the monitors while a prompt waited.
class RecordingMonitor : public AcEdInputPointMonitor
{
public:
    Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input, AcEdInputPointMonitorResult&) override
    {
        points.push_back(input.computedPoint());
        return Acad::eOk;
    }
    std::vector<AcGePoint3d> points;
};

// What a test does once the prompt waits, from a timer of the loop.
std::function<void()> g_action;
// Set by Watchdog alone. SetUp resets it once per test, so within a test it stays set for the
// cases after the one that timed out.
bool g_watchdogFired = false;
int g_ticks = 0;
bool g_posted = false;

// Timer callback that hands a test's action to a prompt that is already blocking its caller. It
// keeps ticking until PromptSession reports a waiting prompt and g_action holds something, then
// runs the action once.
void CALLBACK ActWhenWaiting(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Counted before the early return, so the tick that runs the action counts too and g_ticks is
    // above zero whenever an action ran.
    ++g_ticks;
    if (!host::PromptSession::waitingForInput() || !g_action)
        return;
    // A timer without a window is known only by the id the system gave it, which arrives here as
    // the parameter. It is stopped before the action runs, as the action may itself cause messages
    // to be handled.
    KillTimer(nullptr, timer);
    std::function<void()> action = std::move(g_action);
    // A moved-from std::function has no specified content, so it is emptied explicitly; the check
    // above relies on an empty g_action meaning there is nothing left to do.
    g_action = nullptr;
    action();
}

// Every wait of a test has a limit: a prompt still waiting after it is
// cancelled and the test fails on the flag.
void CALLBACK Watchdog(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    if (host::PromptSession::waitingForInput()) {
        g_watchdogFired = true;
        host::InputQueue::instance().pushCancel();
    }
}

// Window procedure of the message-only window. WM_APP gets here only when some loop on this thread
// dispatches the posted message, which makes g_posted the evidence that the waiting prompt did so.
LRESULT CALLBACK SinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP) {
        g_posted = true;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A modeless dialog that sends the cancel character to the command line
// from its own timer, as the result window does when it closes.
INT_PTR CALLBACK CancelDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // The cancel is sent 20 ms later from WM_TIMER rather than from here, so
        // CreateCancelDialog has returned and the character arrives while the prompt's loop is
        // running.
        SetTimer(dialog, 1, 20, nullptr);
        return TRUE;
    }
    if (message == WM_TIMER) {
        // Windows timers repeat; without this a second cancel character could be queued and end a
        // later prompt.
        KillTimer(dialog, 1);
        acDocManager->sendStringToExecute(curDoc(), L"\x03", false, true, false);
        return TRUE;
    }
    return FALSE;
}

// Builds the dialog from a template in memory, so the test program needs no resource script. The
// dialog does not close itself: the caller owns the returned handle and must destroy it.
HWND CreateCancelDialog()
{
    // A template of a dialog without controls: header, no menu, default
    // class, title.
    struct alignas(4) Template {
        // DLGTEMPLATE must start on a DWORD boundary and is 18 bytes long; the menu, class and
        // title words have to follow it without a gap, at offsets 18, 20 and 22. A member inserted
        // between them would break the template.
        DLGTEMPLATE header;
        WORD menu = 0;
        WORD windowClass = 0;
        wchar_t title[8] = L"Cancel";
    } dialogTemplate{};
    // The control count in the header stays zero from the braces above. WS_VISIBLE is needed
    // because a modeless dialog is otherwise not shown until ShowWindow is called.
    dialogTemplate.header.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    dialogTemplate.header.cx = 100;
    dialogTemplate.header.cy = 40;
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate.header, nullptr, CancelDialogProc, 0);
}

// GDI+ and the message loop are set up once for the suite, while the input queue, the watchdog
// flag and the monitor registration are renewed for each test.
class HostInteractionTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&s_gdiPlus, &input, nullptr);
        host::MessageLoop::Install();
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(s_gdiPlus); }

    void SetUp() override
    {
        // The queue is a singleton, so input left by an earlier test would otherwise answer the
        // first prompt of this one.
        host::InputQueue::instance().clear();
        g_watchdogFired = false;
        curDoc()->inputPointManager()->addPointMonitor(&m_monitor);
    }
    // The manager was given the address of a fixture member, so the monitor has to be unregistered
    // before the fixture is destroyed.
    void TearDown() override { curDoc()->inputPointManager()->removePointMonitor(&m_monitor); }

    RecordingMonitor m_monitor;
    static ULONG_PTR s_gdiPlus;
};

ULONG_PTR HostInteractionTest::s_gdiPlus = 0;

}

// Each case blocks in acedGetPoint on this same thread, so whatever ends the prompt must come from
// a callback its loop dispatches: ActWhenWaiting runs the case's action, and the action queues the
// input that gives the expected status.
TEST_F(HostInteractionTest, PointPromptWaitsInTheMessageLoop)
{
    WNDCLASSW sinkClass{};
    sinkClass.lpfnWndProc = SinkProc;
    sinkClass.hInstance = GetModuleHandleW(nullptr);
    sinkClass.lpszClassName = L"HostInteractionSink";
    RegisterClassW(&sinkClass);
    HWND sink = CreateWindowW(L"HostInteractionSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(sink, nullptr);

    // Declared outside the cases because the last action stores the handle through a reference; it
    // must outlive the loop so that the dialog can be destroyed at the end.
    HWND dialog = nullptr;
    struct Case {
        const char* what;
        std::function<void()> action;
        int status;
        std::vector<double> monitorXs; // x of every point the monitor saw
    };
    // In the first case the move to x = 3 and the pick at x = 5 both reach the monitor, hence {3,
    // 5}. Enter and the two cancels carry no point, so their lists are empty.
    const std::vector<Case> cases = {
        {"pick after a move",
         [] {
             curDoc()->inputPointManager()->cursorMoved(AcGePoint3d(3, 4, 0));
             host::InputQueue::instance().pushPick(5, 6, 0, false);
         },
         RTNORM, {3, 5}},
        {"enter", [] { host::InputQueue::instance().pushLine(L""); }, RTNONE, {}},
        {"escape", [] { host::InputQueue::instance().pushCancel(); }, RTCAN, {}},
        {"cancel character from a modeless dialog", [&dialog] { dialog = CreateCancelDialog(); }, RTCAN, {}},
    };
    for (const Case& c : cases) {
        m_monitor.points.clear();
        g_ticks = 0;
        g_posted = false;
        // Set before the timers start, and g_action is emptied again by the tick that runs it, so
        // each case must supply its own.
        g_action = c.action;
        SetTimer(nullptr, 0, 10, ActWhenWaiting);
        SetTimer(nullptr, 0, 5000, Watchdog);
        // Posted before the prompt begins, so it stays in the thread's queue until the prompt's
        // loop takes it out.
        PostMessageW(sink, WM_APP, 0, 0);
        ads_point result = {0, 0, 0};
        EXPECT_EQ(acedGetPoint(nullptr, L"\nPick internal point:", result), c.status) << c.what;
        EXPECT_FALSE(g_watchdogFired) << c.what;
        EXPECT_GT(g_ticks, 0) << c.what << ": timers ran while the prompt waited";
        EXPECT_TRUE(g_posted) << c.what << ": posted messages reached their window";
        std::vector<double> xs;
        for (const AcGePoint3d& point : m_monitor.points)
            xs.push_back(point.x);
        EXPECT_EQ(xs, c.monitorXs) << c.what;
        if (c.status == RTNORM) {
            EXPECT_DOUBLE_EQ(result[0], 5.0);
            EXPECT_DOUBLE_EQ(result[1], 6.0);
        }
    }
    EXPECT_NE(dialog, nullptr);
    if (dialog != nullptr)
        DestroyWindow(dialog);
    DestroyWindow(sink);
}

namespace {

// What the command line's prompt label showed, read from a timer while the
// prompt waits, which it then cancels.
HWND g_commandLine = nullptr;
std::wstring g_labelText;
int g_labelWidth = 0;
int g_labelTextWidth = 0;
// Dark pixels in the label's picture as the screen shows it: in its first
// columns, and in all.
int g_darkAtLabelStart = -1;
int g_darkInLabel = -1;

void CALLBACK ReadPromptLabel(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    for (HWND child = GetWindow(g_commandLine, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        if (std::wstring(className) != L"Static")
            continue;
        wchar_t text[128] = {};
        GetWindowTextW(child, text, 128);
        g_labelText = text;
        RECT r{};
        GetClientRect(child, &r);
        g_labelWidth = r.right;
        tk::CWindowDC dc(child);
        tk::CSelectObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(child, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc.Get(), text, static_cast<int>(g_labelText.size()), &extent);
        g_labelTextWidth = extent.cx;
        // The command line as the user sees it once what is waiting to be
        // painted is painted, without painting anything anew: a label
        // painted at its old width shows the text cut off at its left edge.
        // (On a busy machine the half second may pass before the first
        // paint.)
        RedrawWindow(g_commandLine, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        tk::CBitmap picture(host::CaptureScreenOver(g_commandLine));
        if (picture) {
            host::SaveBitmapPng(picture.Get(), L"command-line-prompt.png");
            RECT frame{};
            GetWindowRect(g_commandLine, &frame);
            RECT label{};
            GetWindowRect(child, &label);
            tk::CMemoryDC memory(nullptr);
            tk::CSelectObject select(memory.Get(), picture.Get());
            g_darkAtLabelStart = 0;
            g_darkInLabel = 0;
            for (LONG y = label.top; y < label.bottom; ++y) {
                for (LONG x = label.left; x < label.right; ++x) {
                    const COLORREF c = GetPixel(memory.Get(), x - frame.left, y - frame.top);
                    if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 300)
                        continue;
                    ++g_darkInLabel;
                    g_darkAtLabelStart += x < label.left + 3 ? 1 : 0;
                }
            }
        }
    }
    host::InputQueue::instance().pushCancel();
}

}

// The command line shows a long prompt whole beside the input field: its
// label grows past its usual width to fit the text.
TEST_F(HostInteractionTest, TheCommandLineShowsALongPromptWhole)
{
    host::CCommandLineWindow commandLine;
    // Test programs share one X server and run side by side, and the
    // picture is the screen's: the window stays above the others' (which
    // mostly open at the top left) from its first paint on.
    const int top = 700;
    const RECT frame{0, top, 1000, top + host::CCommandLineWindow::kPreferredHeight};
    ASSERT_NE(commandLine.Create(nullptr, frame, L"Command line", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST), nullptr);
    g_commandLine = commandLine.Hwnd();
    g_labelText.clear();
    // The label follows the prompt from the command line's own timer.
    g_action = [] { SetTimer(nullptr, 0, 500, ReadPromptLabel); };
    SetTimer(nullptr, 0, 10, ActWhenWaiting);
    SetTimer(nullptr, 0, 5000, Watchdog);
    ads_point result = {0, 0, 0};
    EXPECT_EQ(acedGetPoint(nullptr, L"\nSelect objects or [SEttings/ABout/Islands/Tolerance/Units]:", result), RTCAN);
    EXPECT_FALSE(g_watchdogFired);
    EXPECT_EQ(g_labelText, L"Select objects or [SEttings/ABout/Islands/Tolerance/Units]:");
    EXPECT_GT(g_labelTextWidth, 260) << "longer than the label's usual width";
    EXPECT_GE(g_labelWidth, g_labelTextWidth);
    EXPECT_LE(g_labelWidth, 500) << "at most half the window";
    EXPECT_GT(g_darkInLabel, 100) << "the prompt is written";
    EXPECT_EQ(g_darkAtLabelStart, 0) << "its first letter is not cut off (command-line-prompt.png)";
}

namespace {

// Paints into a 32-bit bitmap, writes it as PNG and reads the PNG back, so
// that the pixels checked are those of the file a script would get.
std::unique_ptr<Gdiplus::Bitmap> PaintAndReload(const host::ViewTransform& view, AcDbDatabase* database,
                                                const std::wstring& path)
{
    tk::CWindowDC screen(nullptr);
    tk::CMemoryDC memory(screen.Get());
    tk::CBitmap bitmap(CreateCompatibleBitmap(screen.Get(), view.screenWidth(), view.screenHeight()));
    {
        // The inner scope puts the old bitmap back into the memory DC before the save, since GDI
        // does not allow the bits of a bitmap to be read reliably while it is selected into a DC.
        tk::CSelectObject select(memory.Get(), bitmap.Get());
        host::DrawingPainter::Paint(memory.Get(), view.screenWidth(), view.screenHeight(), view, database);
    }
    if (!host::SaveBitmapPng(bitmap.Get(), path))
        return nullptr;
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromFile(path.c_str()));
}

// The pixel at the drawing point, or, with spread 1, the first of its
// column's neighbours that the rule accepts (a line one pixel wide may fall
// on either side of the rounding).
COLORREF Pixel(Gdiplus::Bitmap& image, const host::ViewTransform& view, double x, double y, int spread,
               const std::function<bool(COLORREF)>& holds)
{
    double px = 0, py = 0;
    view.toScreen(x, y, px, py);
    COLORREF first = 0;
    // With spread 1 this tries the rows one above, at and one below the point. If none is accepted
    // the topmost colour is returned, so the caller's check fails and still has a colour to print.
    for (int dy = -spread; dy <= spread; ++dy) {
        Gdiplus::Color color;
        image.GetPixel(static_cast<INT>(px), static_cast<INT>(py) + dy, &color);
        const COLORREF rgb = RGB(color.GetR(), color.GetG(), color.GetB());
        if (dy == -spread)
            first = rgb;
        if (holds(rgb))
            return rgb;
    }
    return first;
}

}

// The hatch is never appended to the database, only registered as a transient, while the line is a
// stored entity; one picture must therefore show both sources.
TEST_F(HostInteractionTest, ScreenshotShowsATransientHatchWithItsHole)
{
    AcDbDatabase database(true);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, -0.5, 0), AcGePoint3d(10, -0.5, 0));
    line->setColorIndex(3);
    ASSERT_EQ(space->appendAcDbEntity(line), Acad::eOk);
    line->close();
    space->close();

    // A square of 10 with a hole of 2 in its middle, red at half opacity.
    AcDbHatch hatch;
    hatch.setPattern(AcDbHatch::kPreDefined, L"SOLID");
    AcGePoint2dArray outer;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(10, 10), AcGePoint2d(0, 10)})
        outer.append(p);
    AcGePoint2dArray inner;
    for (const AcGePoint2d& p : {AcGePoint2d(4, 4), AcGePoint2d(6, 4), AcGePoint2d(6, 6), AcGePoint2d(4, 6)})
        inner.append(p);
    // The empty array means no bulges, so all edges are straight. Only the outer loop carries
    // kExternal; the inner one is expected to cut the hole.
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal | AcDbHatch::kPolyline, outer, AcGeDoubleArray()), Acad::eOk);
    ASSERT_EQ(hatch.appendLoop(AcDbHatch::kPolyline, inner, AcGeDoubleArray()), Acad::eOk);
    hatch.setColorIndex(1);
    AcCmTransparency half;
    half.setAlpha(128);
    hatch.setTransparency(half);
    AcArray<int> viewports;
    viewports.append(2);
    ASSERT_TRUE(acgiGetTransientManager()->addTransient(&hatch, kAcGiMain, 0, viewports));

    host::ViewTransform view;
    view.setScreen(240, 240);
    // The window reaches one unit past the square on three sides and two below it, which leaves
    // room for the probe at (10.5, 10.5) and for the line at y = -0.5.
    view.fit(-1, -2, 11, 11, 0.0);
    const COLORREF background = host::DrawingPainter::kBackground;

    struct Rule {
        const char* what;
        double x, y;
        bool fill;
        int spread;
        std::function<bool(COLORREF)> holds;
    };
    const auto isBackground = [background](COLORREF c) { return c == background; };
    // Half-opaque red blended over the background raises the red channel and does not raise the
    // green one, so the rule compares with the background instead of with a fixed colour.
    const auto isTintedRed = [background](COLORREF c) {
        return GetRValue(c) > GetRValue(background) + 60 && GetGValue(c) < GetGValue(background) + 10;
    };
    const auto isGreen = [](COLORREF c) { return GetGValue(c) > 200 && GetRValue(c) < 60; };
    // The hole spans 4 to 6, so (5, 5) is its centre. The first and last rules probe the same
    // point and differ only in fill mode, which pins the change on that setting.
    const std::vector<Rule> rules = {
        {"inside the square", 2, 2, true, 0, isTintedRed},
        {"in the hole", 5, 5, true, 0, isBackground},
        {"outside the square", 10.5, 10.5, true, 0, isBackground},
        {"on the line", 5, -0.5, true, 1, isGreen},
        {"fill mode off leaves the square empty", 2, 2, false, 0, isBackground},
    };
    for (const Rule& rule : rules) {
        database.setFillmode(rule.fill);
        // GDI+ keeps the file of a loaded bitmap open until the bitmap is destroyed. The image is
        // local to the loop body so that the next rule can write the same path.
        std::unique_ptr<Gdiplus::Bitmap> image = PaintAndReload(view, &database, L"HostInteractionTest.png");
        ASSERT_NE(image, nullptr) << rule.what;
        const COLORREF color = Pixel(*image, view, rule.x, rule.y, rule.spread, rule.holds);
        EXPECT_TRUE(rule.holds(color)) << rule.what << ": rgb " << int(GetRValue(color)) << ","
                                       << int(GetGValue(color)) << "," << int(GetBValue(color));
    }
    // The manager holds the address of a hatch on the stack, so it must be removed before the
    // function returns.
    EXPECT_TRUE(acgiGetTransientManager()->eraseTransient(&hatch, viewports));
    DeleteFileW(L"HostInteractionTest.png");
}

TEST_F(HostInteractionTest, ATableIsDrawnWithItsGrid)
{
    AcDbDatabase database(true);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // Two by two cells of 5 x 2 below the top-left corner (0, 10).
    auto* table = new AcDbTable;
    ASSERT_EQ(table->setSize(2, 2), Acad::eOk);
    table->setColumnWidth(5.0);
    table->setRowHeight(2.0);
    table->setPosition(AcGePoint3d(0, 10, 0));
    table->setTextString(0, 0, L"A");
    table->setColorIndex(3);
    ASSERT_EQ(space->appendAcDbEntity(table), Acad::eOk);
    table->close();
    space->close();

    host::ViewTransform view;
    view.setScreen(240, 240);
    // The table covers x from 0 to 10 and y from 10 down to 6, that is 10 - 2 * 2; the window adds
    // a margin, so the probe below the table at y = 5 is still in the picture.
    view.fit(-1, 4, 11, 11, 0.0);
    const COLORREF background = host::DrawingPainter::kBackground;
    const auto isGreen = [](COLORREF c) { return GetGValue(c) > 200 && GetRValue(c) < 60; };
    const auto isBackground = [background](COLORREF c) { return c == background; };
    // Nothing in the drawing changes between the rules, so one picture serves all of them.
    std::unique_ptr<Gdiplus::Bitmap> image = PaintAndReload(view, &database, L"HostTableTest.png");
    ASSERT_NE(image, nullptr);
    struct Rule {
        const char* what;
        double x, y;
        int spread;
        std::function<bool(COLORREF)> holds;
    };
    // The rows meet at y = 10 - 2 = 8 and the last one ends at 6. Only cell (0, 0) holds text, so
    // x = 7.5, the middle of the second column, gives a cell interior free of glyphs.
    const std::vector<Rule> rules = {
        {"on the line between the rows", 7.5, 8, 1, isGreen},
        {"on the bottom edge", 2.5, 6, 1, isGreen},
        {"inside an empty cell", 7.5, 7, 0, isBackground},
        {"below the table", 2.5, 5, 0, isBackground},
    };
    for (const Rule& rule : rules) {
        const COLORREF color = Pixel(*image, view, rule.x, rule.y, rule.spread, rule.holds);
        EXPECT_TRUE(rule.holds(color)) << rule.what << ": rgb " << int(GetRValue(color)) << ","
                                       << int(GetGValue(color)) << "," << int(GetBValue(color));
    }
    DeleteFileW(L"HostTableTest.png");
}
