// The pick mode in the stand-in host's window, driven as a user drives it: a
// drawing is opened and selected, a test command runs the boundary run and
// the pick mode, and the steps below move the cursor, pick, press keys and
// look at what the mode did.  The result window side records what the mode
// posts to it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "core/Warnings.h"
#include "engine/elements/AbortPoll.h"
#include "host/app/AcApDocManager.h"
#include "host/app/HostWindows.h"
#include "host/database/AcDbBlockTableRecord.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbExtents.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPolyline.h"
#include "host/database/DxfWriter.h"
#include "host/display/AcGiTransientManager.h"
#include "host/display/DrawingView.h"
#include "host/editor/AcEdCommandStack.h"
#include "host/editor/CommandLine.h"
#include "host/editor/InputQueue.h"
#include "host/editor/PromptSession.h"
#include "host/editor/SystemVariables.h"
#include "host/editor/acedSSGet.h"
#include "host/geometry/AcGeMatrix3d.h"
#include "host/program/HostApplication.h"
#include "host/program/MessageLoop.h"
#include "host/program/ScreenCapture.h"
#include "picking/BoundaryRun.h"
#include "picking/CAreaPreviews.h"
#include "picking/CurvePlane.h"
#include "picking/CDivData.h"
#include "picking/CInfoDialog.h"
#include "picking/EntityCollection.h"
#include "picking/IResultWindow.h"
#include "picking/LoopTransients.h"
#include "picking/PickInternalPoints.h"
#include "picking/PickValue.h"
#include "dialogs/CCulcDialog.h"
#include "picking/PreviewCursorState.h"
#include "toolkit/CGdiObject.h"
#include "toolkit/DeviceContexts.h"

namespace {

// What the mode posted to the result window, with the value that travelled
// with it as the window found it on arrival.
struct Posted {
    UINT message = 0;
    WPARAM wParam = 0;
    PickValue value;
};

// A real window in the place of the result window, 250 pixels wide at the
// right of the screen, whose two lists report fixed column widths.
class CRecordingResultWindow : public IResultWindow {
public:
    static constexpr RECT kPlace{1000, 100, 1250, 400};

    bool Open(const ResultWindowLinks& links, HWND parent) override
    {
        static const wchar_t kClass[] = L"RecordingResultWindow";
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &CRecordingResultWindow::WindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClass;
        RegisterClassW(&windowClass);
        s_current = this;
        m_Window = CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"Results", WS_POPUP | WS_BORDER, kPlace.left,
                                   kPlace.top, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top, parent,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
        g_resultsWindow = m_Window;
        m_Previews = std::make_unique<CAreaPreviews>(links.workPlane, *links.viewports);
        m_Links = links;
        return m_Window != nullptr;
    }
    HWND Hwnd() const override { return m_Window; }
    int AddAreaPreview(const AcCmColor& color, const CKrvClosedLoop& region) override
    {
        m_Colors.push_back(color);
        return m_Previews->AddAreaPreview(color, region);
    }
    void StoreListLayout(std::deque<std::int32_t>& widths) const override
    {
        widths.insert(widths.end(), {5, 300, 120, 70, 85, 85});
    }
    bool HasPendingTable() const override { return m_TablePending; }
    void PlacePendingTable(const AcGePoint3d* position) override
    {
        m_TablePlaces.push_back(position != nullptr ? *position : AcGePoint3d(-1, -1, -1));
        m_TablePending = false;
    }
    void CaptureCurrentView() override { ++m_ViewsCaptured; }
    void Destroy() override
    {
        m_Previews.reset();
        DestroyWindow(m_Window);
        m_Window = nullptr;
        g_resultsWindow = nullptr;
        m_Destroyed = true;
    }

    // The picks alone, without the cursor's crossings that the timer posts.
    std::vector<Posted> Picks() const
    {
        std::vector<Posted> picks;
        for (const Posted& posted : m_Posted)
            if (posted.message == kAddRegion || posted.message == kSelectRegion)
                picks.push_back(posted);
        return picks;
    }
    UINT LastCrossing() const
    {
        for (auto it = m_Posted.rbegin(); it != m_Posted.rend(); ++it)
            if (it->message == kCursorEntered || it->message == kCursorLeft)
                return it->message;
        return 0;
    }

    std::vector<Posted> m_Posted;
    std::vector<AcCmColor> m_Colors;
    std::vector<AcGePoint3d> m_TablePlaces;
    ResultWindowLinks m_Links;
    bool m_TablePending = false;
    bool m_Destroyed = false;
    int m_ViewsCaptured = 0;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message >= IResultWindow::kAddRegion && message <= IResultWindow::kCursorLeft && s_current != nullptr)
            s_current->m_Posted.push_back({message, wParam, g_pickValue});
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    static CRecordingResultWindow* s_current;
    HWND m_Window = nullptr;
    std::unique_ptr<CAreaPreviews> m_Previews;
};

CRecordingResultWindow* CRecordingResultWindow::s_current = nullptr;

// One thing the user (or the test) does, taken when the host is ready for
// it: input only while a prompt waits and the input before it is taken.
struct Step {
    enum class Kind { WaitPrompt, Line, Move, Cursor, Pick, Escape, Wait, Check, Middle, Until };
    Kind kind = Kind::Wait;
    std::wstring text;
    double x = 0.0;
    double y = 0.0;
    bool flag = false;
    int milliseconds = 0;
    std::function<void()> check;
    std::function<bool()> condition;
};

Step WaitPrompt(const std::wstring& text)
{
    Step step;
    step.kind = Step::Kind::WaitPrompt;
    step.text = text;
    return step;
}
Step Line(const std::wstring& text)
{
    Step step;
    step.kind = Step::Kind::Line;
    step.text = text;
    return step;
}
Step Enter()
{
    return Line(L"");
}
// The monitor told of an exact drawing point, as the host tells it of a
// cursor move; the system cursor stays where it is.
Step Move(double x, double y)
{
    Step step;
    step.kind = Step::Kind::Move;
    step.x = x;
    step.y = y;
    return step;
}
// The system cursor put over the drawing point, and the monitor told of the
// exact point.
Step Cursor(double x, double y)
{
    Step step = Move(x, y);
    step.kind = Step::Kind::Cursor;
    return step;
}
Step Pick(double x, double y, bool control = false)
{
    Step step = Move(x, y);
    step.kind = Step::Kind::Pick;
    step.flag = control;
    return step;
}
Step Escape()
{
    Step step;
    step.kind = Step::Kind::Escape;
    return step;
}
// Long enough for the 50 ms timer and the posted messages.
Step Wait(int milliseconds = 150)
{
    Step step;
    step.milliseconds = milliseconds;
    return step;
}
Step Check(std::function<void()> check)
{
    Step step;
    step.kind = Step::Kind::Check;
    step.check = std::move(check);
    return step;
}
// Taken once the condition holds; the runner's time limit ends a wait for
// one that never does.
Step Until(std::function<bool()> condition)
{
    Step step;
    step.kind = Step::Kind::Until;
    step.condition = std::move(condition);
    return step;
}
Step Middle(bool down)
{
    Step step;
    step.kind = Step::Kind::Middle;
    step.flag = down;
    return step;
}

// What the test command works with.
struct PickRun {
    // Null: the plug-in's own result window side.
    IResultWindow* results = nullptr;
    std::function<void(CSettingsData&)> settings;
    CDivData* context = nullptr;
    int regions = 0;
    bool picked = false;
};
PickRun* g_run = nullptr;

// The command as the plug-in's command runs it, with the workers' steps on
// this thread: the pick-first selection, the boundary run, the pick mode.
void PickTestCommand()
{
    CAppState app;
    // The defaults, whatever a settings file of an earlier run holds.
    *g_settings = CSettingsData();
    if (g_run->settings)
        g_run->settings(*g_settings);
    {
        CDivData context;
        CollectSelectedEntities(context);
        RunBoundaryPass(context);
        if (g_runStatus == 2) {
            g_run->context = &context;
            g_run->regions = static_cast<int>(context.m_Regions.size());
            if (g_run->results != nullptr)
                PickInternalPoints(context, *g_run->results);
            else
                PickInternalPoints(context);
            g_run->picked = true;
            g_run->context = nullptr;
        }
        acedSSSetFirst(nullptr, nullptr);
    }
    g_appState = nullptr;
}

// Where a point of the drawing lies on the screen.
POINT ScreenPointOf(double x, double y)
{
    double px = 0.0;
    double py = 0.0;
    host::DrawingView::instance().transform().toScreen(x, y, px, py);
    POINT screen{static_cast<LONG>(std::lround(px)), static_cast<LONG>(std::lround(py))};
    ClientToScreen(adsw_acadDocWnd(), &screen);
    return screen;
}

// Runs the steps from a timer of the host's loop.
class CStepRunner {
public:
    explicit CStepRunner(std::vector<Step> steps) : m_Steps(std::move(steps))
    {
        s_runner = this;
        m_Timer = SetTimer(nullptr, 0, 10, &CStepRunner::OnTimer);
        m_Started = GetTickCount();
    }
    ~CStepRunner()
    {
        KillTimer(nullptr, m_Timer);
        s_runner = nullptr;
    }

    bool Finished() const { return m_Next >= m_Steps.size(); }
    std::string Stuck() const { return m_Stuck; }

private:
    static constexpr DWORD kTimeLimit = 30000;

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_runner != nullptr)
            s_runner->Tick();
    }

    static bool IsInput(const Step& step)
    {
        return step.kind == Step::Kind::Line || step.kind == Step::Kind::Escape || step.kind == Step::Kind::Pick;
    }

    static bool InputWanted()
    {
        return host::PromptSession::waitingForInput() && host::InputQueue::instance().empty();
    }

    void Tick()
    {
        if (m_Busy)
            return;
        m_Busy = true;
        while (!Finished()) {
            const Step& step = m_Steps[m_Next];
            if (!Take(step))
                break;
            ++m_Next;
            m_WaitFrom = 0;
            // The prompt takes the input once this tick returns; what comes
            // next waits for that.
            if (IsInput(step))
                break;
        }
        if (Finished() && host::PromptSession::current() != nullptr &&
            host::PromptSession::current()->kind() == host::PromptSession::Kind::Command && InputWanted())
            host::MessageLoop::Quit(0);
        if (GetTickCount() - m_Started > kTimeLimit) {
            m_Stuck = "step " + std::to_string(m_Next) + " never came to be taken";
            host::MessageLoop::Quit(1);
        }
        m_Busy = false;
    }

    // True when the step was taken.
    bool Take(const Step& step)
    {
        switch (step.kind) {
        case Step::Kind::WaitPrompt: {
            const host::PromptSession* prompt = host::PromptSession::current();
            return InputWanted() && prompt != nullptr && prompt->prompt().find(step.text) != std::wstring::npos;
        }
        case Step::Kind::Wait:
            if (m_WaitFrom == 0)
                m_WaitFrom = GetTickCount();
            return GetTickCount() - m_WaitFrom >= static_cast<DWORD>(step.milliseconds);
        case Step::Kind::Check:
            step.check();
            return true;
        case Step::Kind::Middle:
            SendMiddleButton(step.flag);
            return true;
        case Step::Kind::Until:
            return step.condition();
        default:
            break;
        }
        if (!InputWanted())
            return false;
        switch (step.kind) {
        case Step::Kind::Line:
            host::InputQueue::instance().pushLine(step.text);
            break;
        case Step::Kind::Escape:
            host::InputQueue::instance().pushCancel();
            break;
        case Step::Kind::Cursor:
            PutCursorOver(step.x, step.y);
            curDoc()->inputPointManager()->cursorMoved(AcGePoint3d(step.x, step.y, 0));
            break;
        case Step::Kind::Move:
            curDoc()->inputPointManager()->cursorMoved(AcGePoint3d(step.x, step.y, 0));
            break;
        case Step::Kind::Pick:
            curDoc()->inputPointManager()->cursorMoved(AcGePoint3d(step.x, step.y, 0));
            host::InputQueue::instance().pushPick(step.x, step.y, 0, step.flag);
            break;
        default:
            break;
        }
        return true;
    }

    static void PutCursorOver(double x, double y)
    {
        const POINT screen = ScreenPointOf(x, y);
        SetCursorPos(screen.x, screen.y);
    }

    static void SendMiddleButton(bool down)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
        SendInput(1, &input, sizeof input);
    }

    static CStepRunner* s_runner;
    std::vector<Step> m_Steps;
    std::size_t m_Next = 0;
    UINT_PTR m_Timer = 0;
    DWORD m_Started = 0;
    DWORD m_WaitFrom = 0;
    bool m_Busy = false;
    std::string m_Stuck;
};

CStepRunner* CStepRunner::s_runner = nullptr;

std::string Ascii(const std::wstring& text)
{
    std::string ascii;
    for (wchar_t c : text)
        ascii += c < 128 ? static_cast<char>(c) : '?';
    return ascii;
}

// What the screen shows where the window is, its child windows included.
HBITMAP CaptureScreen(HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    tk::CWindowDC screen(nullptr);
    tk::CMemoryDC memory(screen.Get());
    HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), frame.right - frame.left, frame.bottom - frame.top);
    if (bitmap == nullptr)
        return nullptr;
    tk::CSelectObject select(memory.Get(), bitmap);
    BitBlt(memory.Get(), 0, 0, frame.right - frame.left, frame.bottom - frame.top, screen.Get(), frame.left, frame.top,
           SRCCOPY);
    return bitmap;
}

// The four sides of an axis-aligned rectangle.
void AddRectangle(std::vector<std::unique_ptr<AcDbEntity>>& entities, double x1, double y1, double x2, double y2)
{
    const AcGePoint3d p[4] = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}};
    for (int i = 0; i < 4; ++i)
        entities.push_back(std::make_unique<AcDbLine>(p[i], p[(i + 1) % 4]));
}

class PickInternalPointsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        acedRegCmds()->addCommand(L"PICKTEST_GROUP", L"_PICKTEST", L"PICKTEST",
                                  ACRX_CMD::kUsePickSet | ACRX_CMD::kRedraw, &PickTestCommand);
    }
    static void TearDownTestSuite() { acedRegCmds()->removeGroup(L"PICKTEST_GROUP"); }

    void SetUp() override
    {
        // Nobody closes a warning box under a test.
        m_PreviousPresenter = SetWarningPresenter(
            [this](const std::wstring&, const std::wstring& text) { m_Warnings.push_back(text); });
        host::SystemVariables::instance().reset();
        host::CommandLine::instance().clear();
        host::InputQueue::instance().clear();
        g_run = &m_Run;
    }
    void TearDown() override
    {
        SetWarningPresenter(m_PreviousPresenter);
        for (const std::wstring& warning : m_Warnings)
            ADD_FAILURE() << "warning shown: " << Ascii(warning);
        g_run = nullptr;
        host::SystemVariables::instance().reset();
    }

    // Opens a drawing of the entities in the host's window, selects them
    // all, starts the pick mode and takes the steps.
    void Run(std::vector<std::unique_ptr<AcDbEntity>> entities, std::vector<Step> steps, bool fillMode = true)
    {
        AcDbDatabase database(true);
        database.setFillmode(fillMode);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        for (std::unique_ptr<AcDbEntity>& entity : entities) {
            AcDbObjectId id;
            ASSERT_EQ(space->appendAcDbEntity(id, entity.get()), Acad::eOk);
            entity.release()->close();
        }
        space->close();
        const std::wstring path = L"pick-mode-drawing.dxf";
        DxfWriter writer;
        ASSERT_EQ(writer.writeFile(path, database), Acad::eOk) << "the drawing could not be written";

        std::vector<Step> all = {WaitPrompt(L"Command"), Line(L"SELECT"), Line(L"ALL"), Enter(),
                                 WaitPrompt(L"Command"), Line(L"PICKTEST"), WaitPrompt(L"Pick internal point")};
        all.insert(all.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
        host::HostOptions options;
        options.drawing = path;
        CStepRunner runner(std::move(all));
        host::RunWindowedHost(options, {});
        EXPECT_TRUE(runner.Finished()) << runner.Stuck() << "\n" << Ascii(host::CommandLine::instance().text());
        EXPECT_TRUE(m_Run.picked) << "the pick mode did not run";

    }

    // The box of the highlight's fill, or "none".
    static std::string HighlightBox()
    {
        if (g_highlightEntities == nullptr || g_highlightEntities->empty())
            return "none";
        AcDbExtents extents;
        g_highlightEntities->front()->getGeomExtents(extents);
        return "[" + std::to_string(std::lround(extents.minPoint().x)) + "," +
               std::to_string(std::lround(extents.maxPoint().x)) + "]";
    }

    static std::wstring Shown()
    {
        return g_infoAreaText + L" / " + g_infoPerimeterText;
    }

    void ExpectModesRestored(int snapMode, int snapChangesExpected);

    PickRun m_Run;
    CRecordingResultWindow m_Results;
    std::vector<std::wstring> m_Warnings;
    WarningPresenter m_PreviousPresenter;
};

int g_hostTicks = 0;

void CALLBACK CountHostTick(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_hostTicks;
}

// The region holds the drawing point; the regions lie on the XY plane, the
// drawing's points on the work plane.
bool Holds(const CKrvClosedLoop& region, double x, double y)
{
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    g_workPlane.getCoordSystem(origin, xAxis, yAxis);
    const AcGePoint3d onXY = AcGeMatrix3d::alignCoordSys(origin, xAxis, yAxis, g_workPlane.normal(),
                                                         AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                                         AcGeVector3d::kYAxis, AcGeVector3d::kZAxis) *
                             AcGePoint3d(x, y, 0);
    return boost::geometry::within(LoopPoint(onXY.x, onXY.y), region.m_Polygon);
}

const CKrvClosedLoop* Region(const PickValue& value)
{
    const auto* picked = std::get_if<PickedNewRegion>(&value);
    return picked != nullptr ? &*picked->position : nullptr;
}

std::vector<std::unique_ptr<AcDbEntity>> TwoCells()
{
    std::vector<std::unique_ptr<AcDbEntity>> entities;
    AddRectangle(entities, 0, 0, 10, 10);
    AddRectangle(entities, 10, 0, 20, 10);
    return entities;
}

}

// A new region is added, the same region picked again selects its row, with
// CTRL it toggles; the shared edge picks nothing.
TEST_F(PickInternalPointsTest, ARegionIsAddedOnceThenSelectedAndWithCtrlToggled)
{
    m_Run.results = &m_Results;
    int serial = 0;
    Run(TwoCells(),
        {Move(5, 5), Pick(5, 5), Wait(), Check([&] {
             const std::vector<Posted> picks = m_Results.Picks();
             ASSERT_EQ(picks.size(), 1u);
             const Posted& added = picks[0];
             EXPECT_EQ(added.message, IResultWindow::kAddRegion);
             const CKrvClosedLoop* region = Region(added.value);
             ASSERT_NE(region, nullptr) << "the new region's list position travels with the post";
             EXPECT_TRUE(Holds(*region, 5, 5));
             EXPECT_EQ(region->m_Mark, 1) << "taken";
             serial = region->m_Serial;
             ASSERT_EQ(m_Results.m_Colors.size(), 1u);
         }),
         Pick(5, 5), Pick(5, 5, true), Pick(10, 5), Pick(15, 5), Wait(), Check([&] {
             const std::vector<Posted> picks = m_Results.Picks();
             ASSERT_EQ(picks.size(), 4u) << "the pick on the edge posts nothing";
             for (int i : {1, 2}) {
                 const Posted& selected = picks[i];
                 EXPECT_EQ(selected.message, IResultWindow::kSelectRegion);
                 ASSERT_TRUE(std::holds_alternative<PickedListedRegion>(selected.value));
                 EXPECT_EQ(std::get<PickedListedRegion>(selected.value).serial, serial);
             }
             EXPECT_EQ(picks[1].wParam, 0u);
             EXPECT_EQ(picks[2].wParam, 1u) << "CTRL held";
             EXPECT_EQ(picks[3].message, IResultWindow::kAddRegion);
             const CKrvClosedLoop* second = Region(picks[3].value);
             ASSERT_NE(second, nullptr);
             EXPECT_TRUE(Holds(*second, 15, 5));
             const std::wstring log = host::CommandLine::instance().text();
             EXPECT_NE(log.find(L"\nA closed boundary cannot be determined\n"), std::wstring::npos);
         }),
         Enter()});

    // Two colours drawn one after the other, every component 100 to 255.
    ASSERT_EQ(m_Results.m_Colors.size(), 2u);
    EXPECT_NE(m_Results.m_Colors[0], m_Results.m_Colors[1]);
    for (const AcCmColor& color : m_Results.m_Colors)
        for (int component : {int(color.red()), int(color.green()), int(color.blue())}) {
            EXPECT_GE(component, 100);
            EXPECT_LE(component, 255);
        }
    EXPECT_TRUE(m_Results.m_Destroyed);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(g_pickValue)) << "nothing refers into the ended run";
}

// The info window shows the region under the cursor: the smallest one, none
// on a shared edge, and the values divided by the scale factor.
TEST_F(PickInternalPointsTest, TheInfoWindowShowsTheRegionUnderTheCursor)
{
    m_Run.results = &m_Results;
    m_Run.settings = [](CSettingsData& settings) { settings.m_ScaleFactor = 2.0; };
    std::vector<std::unique_ptr<AcDbEntity>> entities = TwoCells();
    // A room 0..40 above the cells, with a table 10..20 standing in it.
    AddRectangle(entities, 0, 20, 40, 60);
    AddRectangle(entities, 10, 30, 20, 40);
    struct Row {
        double x, y;
        const char* box;
        const wchar_t* shown;
    };
    // Scale factor 2: area / 4, perimeter / 2.
    const Row rows[] = {
        {5, 5, "[0,10]", L"25 / 20"},        // a cell of 100 and 40
        {15, 35, "[10,20]", L"25 / 20"},     // the table inside the room
        {30, 50, "[0,40]", L"375 / 80"},     // the room around it: 1600 - 100
        {10, 35, "[0,40]", L"375 / 80"},     // on the table's edge: the room
        {10, 5, "none", L"0 / 0"},           // the cells' shared edge
        {15, 5, "[10,20]", L"25 / 20"},
    };
    std::vector<Step> steps;
    for (const Row& row : rows) {
        steps.push_back(Move(row.x, row.y));
        steps.push_back(Wait(80));
        steps.push_back(Check([row] {
            EXPECT_EQ(HighlightBox(), row.box) << row.x << "," << row.y;
            EXPECT_EQ(Shown(), row.shown) << row.x << "," << row.y;
        }));
    }
    steps.push_back(Enter());
    Run(std::move(entities), std::move(steps));
    EXPECT_EQ(m_Run.regions, 4);
}

// Enter at the first prompt: both windows go, the window's place and its
// column widths are stored, and the drawing modes are put back.  A snap that
// was off is neither set nor put back.
void PickInternalPointsTest::ExpectModesRestored(int snapMode, int snapChangesExpected)
{
    m_Run.results = &m_Results;
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = static_cast<short>(snapMode);
    acedSetVar(L"SNAPMODE", &value);
    value.resval.rint = 33;
    acedSetVar(L"OSMODE", &value);
    int snapChanges = 0;
    const int listener = host::SystemVariables::instance().addListener([&](const std::wstring& name) {
        if (name == L"SNAPMODE")
            ++snapChanges;
    });
    bool infoSeen = false;
    Run(TwoCells(),
        {Check([&] {
             EXPECT_EQ(host::SystemVariables::instance().getInt(L"SNAPMODE"), 0);
             EXPECT_EQ(host::SystemVariables::instance().getInt(L"OSMODE"), 0);
             EXPECT_TRUE(curDoc()->database()->fillmode()) << "the previews are solid fills";
             infoSeen = g_infoWindow != nullptr && IsWindow(g_infoWindow);
         }),
         Enter(), Check([&] {
             EXPECT_EQ(host::SystemVariables::instance().getInt(L"SNAPMODE"), snapMode);
             EXPECT_EQ(host::SystemVariables::instance().getInt(L"OSMODE"), 33);
             EXPECT_FALSE(curDoc()->database()->fillmode()) << "off again, as it was";
             EXPECT_EQ(g_infoWindow, nullptr) << "the info window is gone";
             EXPECT_EQ(curDoc()->inputPointManager()->monitorCount(), 0);
             EXPECT_TRUE(acgiGetTransientManager()->allEntries().empty());
         })},
        false);
    host::SystemVariables::instance().removeListener(listener);
    EXPECT_TRUE(infoSeen);
    EXPECT_TRUE(m_Results.m_Destroyed);
    EXPECT_EQ(snapChanges, snapChangesExpected) << "SNAPMODE " << snapMode;
    ASSERT_NE(g_settings, nullptr);
    EXPECT_EQ(g_settings->m_WindowX, CRecordingResultWindow::kPlace.left);
    EXPECT_EQ(g_settings->m_WindowY, CRecordingResultWindow::kPlace.top);
    EXPECT_EQ(g_settings->m_WindowWidth, 250);
    EXPECT_EQ(g_settings->m_WindowHeight, 300);
    // 5, 300 and 120 in a window 250 wide: raised to 10, cut to 0.7 x 250.
    EXPECT_EQ(g_settings->m_ColumnWidths, (std::deque<std::int32_t>{10, 175, 120, 70, 85, 85}));
}

TEST_F(PickInternalPointsTest, EnterAtOnceRestoresTheModesAndStoresTheLayout)
{
    ExpectModesRestored(1, 2);
}

TEST_F(PickInternalPointsTest, ASnapThatWasOffIsNeitherSetNorRestored)
{
    ExpectModesRestored(0, 0);
}

// While the middle button pans the drawing the info window hides and the
// highlight stays where it was; let go, both follow the cursor again.
TEST_F(PickInternalPointsTest, PanningHidesTheInfoWindowAndFreezesTheHighlight)
{
    m_Run.results = &m_Results;
    Run(TwoCells(), {Cursor(5, 5), Wait(), Check([] {
                         EXPECT_EQ(HighlightBox(), "[0,10]");
                         EXPECT_TRUE(IsWindowVisible(g_infoWindow));
                     }),
                     Middle(true), Wait(), Check([] {
                         EXPECT_TRUE(g_panning);
                         EXPECT_FALSE(IsWindowVisible(g_infoWindow));
                     }),
                     Move(15, 5), Wait(), Check([] { EXPECT_EQ(HighlightBox(), "[0,10]") << "frozen"; }),
                     Middle(false), Wait(), Check([] {
                         EXPECT_FALSE(g_panning);
                         EXPECT_TRUE(IsWindowVisible(g_infoWindow));
                     }),
                     Move(15, 5), Check([] { EXPECT_EQ(HighlightBox(), "[10,20]"); }), Enter()});
}

// The cursor on the result window: the highlight gives way, the info window
// hides and the window hears of it; back on the drawing the info window
// returns and the next region is highlighted again.
TEST_F(PickInternalPointsTest, TheCursorOnTheResultWindowTakesTheHighlightAway)
{
    m_Run.results = &m_Results;
    Run(TwoCells(), {Cursor(5, 5), Wait(), Check([&] {
                         EXPECT_EQ(HighlightBox(), "[0,10]");
                         EXPECT_EQ(m_Results.LastCrossing(), IResultWindow::kCursorLeft) << "the first tick";
                         const RECT& place = CRecordingResultWindow::kPlace;
                         SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
                     }),
                     Wait(), Check([&] {
                         EXPECT_EQ(m_Results.LastCrossing(), IResultWindow::kCursorEntered);
                         EXPECT_TRUE(g_cursorInResults);
                         EXPECT_EQ(HighlightBox(), "none");
                         EXPECT_FALSE(IsWindowVisible(g_infoWindow));
                         EXPECT_EQ(GetFocus(), m_Results.Hwnd());
                     }),
                     Cursor(15, 5), Wait(), Check([&] {
                         EXPECT_EQ(m_Results.LastCrossing(), IResultWindow::kCursorLeft);
                         EXPECT_TRUE(IsWindowVisible(g_infoWindow));
                         EXPECT_EQ(HighlightBox(), "[10,20]");
                         EXPECT_EQ(GetFocus(), adsw_acadDocWnd());
                     }),
                     Enter()});
}

// Zooming out changes VIEWSIZE; within a timer period the wide outline takes
// the width that keeps it as wide on the screen, and the thin one stays 0.
TEST_F(PickInternalPointsTest, AZoomKeepsTheOutlineWidthOnTheScreen)
{
    m_Run.results = &m_Results;
    auto widths = [] {
        std::vector<double> found;
        for (const auto& entity : *g_highlightEntities)
            if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity.get())) {
                double width = -1.0;
                polyline->getConstantWidth(width);
                found.push_back(width);
            }
        return found;
    };
    auto expected = [] {
        const double viewSize = host::SystemVariables::instance().getReal(L"VIEWSIZE");
        host::SystemVariables::Value screen;
        host::SystemVariables::instance().get(L"SCREENSIZE", screen);
        return viewSize / screen.point[1] * 3 * 0.8;
    };
    double before = 0.0;
    Run(TwoCells(), {Move(5, 5), Wait(), Check([&] {
                         const std::vector<double> found = widths();
                         ASSERT_EQ(found.size(), 2u);
                         before = found[0];
                         EXPECT_NEAR(found[0], expected(), 1e-9);
                         EXPECT_EQ(found[1], 0.0);
                         const auto& transform = host::DrawingView::instance().transform();
                         host::DrawingView::instance().zoomAt(transform.screenWidth() / 2.0,
                                                              transform.screenHeight() / 2.0, 0.5);
                     }),
                     Wait(), Check([&] {
                         const std::vector<double> found = widths();
                         ASSERT_EQ(found.size(), 2u);
                         EXPECT_NEAR(found[0], 2 * before, 1e-9);
                         EXPECT_NEAR(found[0], expected(), 1e-9);
                         EXPECT_EQ(found[1], 0.0);
                         EXPECT_NEAR(g_run->context->m_AppliedWidth, found[0], 1e-12);
                     }),
                     Enter()});
}

// The highlighted region with the info window up-left of the cursor, kept
// as a picture beside the test.
TEST_F(PickInternalPointsTest, AHighlightedRegionWithTheInfoWindowBesideTheCursor)
{
    m_Run.results = &m_Results;
    Run(TwoCells(), {Cursor(5, 5), Wait(300), Check([] {
                         HWND main = adsw_acadMainWnd();
                         RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                         tk::CBitmap picture(CaptureScreen(main));
                         ASSERT_TRUE(picture);
                         EXPECT_TRUE(host::SaveBitmapPng(picture.Get(), L"pick-mode-highlight.png"));
                         RECT frame{};
                         GetWindowRect(main, &frame);
                         POINT cursor{};
                         GetCursorPos(&cursor);
                         RECT info{};
                         ASSERT_TRUE(GetWindowRect(g_infoWindow, &info));
                         EXPECT_EQ(info.right, cursor.x - 5);
                         EXPECT_EQ(info.bottom, cursor.y - 6);
                         EXPECT_EQ(Shown(), L"100 / 40");

                         tk::CMemoryDC dc(nullptr);
                         tk::CSelectObject select(dc.Get(), picture.Get());
                         auto pixel = [&](double x, double y) {
                             const POINT at = ScreenPointOf(x, y);
                             return GetPixel(dc.Get(), at.x - frame.left, at.y - frame.top);
                         };
                         // The highlighted cell is tinted yellow (red and green over
                         // blue); the other shows the preview's cyan (blue and green
                         // over red).
                         const COLORREF highlighted = pixel(8, 2);
                         const COLORREF other = pixel(15, 5);
                         EXPECT_GT(GetRValue(highlighted), GetBValue(highlighted) + 40) << std::hex << highlighted;
                         EXPECT_GT(GetGValue(highlighted), GetBValue(highlighted) + 40) << std::hex << highlighted;
                         EXPECT_GT(GetBValue(other), GetRValue(other) + 20) << std::hex << other;
                         // The info window's inside: its background with dark text.
                         int dark = 0;
                         for (LONG y = info.top + 2; y < info.bottom - 2; ++y)
                             for (LONG x = info.left + 2; x < info.right - 2; ++x) {
                                 const COLORREF c = GetPixel(dc.Get(), x - frame.left, y - frame.top);
                                 dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? 1 : 0;
                             }
                         EXPECT_GT(dark, 20) << "the values and labels are written";
                     }),
                     Enter()});
}

// A cancel left set by a worker must not end the mode: the failed highlight
// is taken away, the flag cleared, and the next movement works.
TEST_F(PickInternalPointsTest, AnAbortLeftSetIsCaughtAndTheModeGoesOn)
{
    m_Run.results = &m_Results;
    Run(TwoCells(), {Check([] { RequestAbort(true); }), Move(5, 5), Check([] {
                         EXPECT_EQ(HighlightBox(), "none");
                         EXPECT_FALSE(IsAbortRequested());
                     }),
                     Move(15, 5), Check([] { EXPECT_EQ(HighlightBox(), "[10,20]"); }), Pick(15, 5), Wait(),
                     Check([&] { EXPECT_EQ(m_Results.Picks().size(), 1u); }), Enter()});
}

// The pick timer is the plug-in's own: a timer the host runs on its main
// window with the same number keeps running during the mode and after it.
TEST_F(PickInternalPointsTest, AHostTimerOfTheSameNumberIsLeftAlone)
{
    m_Run.results = &m_Results;
    g_hostTicks = 0;
    int during = 0;
    Run(TwoCells(),
        {Check([] { SetTimer(adsw_acadMainWnd(), 25, 20, &CountHostTick); }), Wait(200),
         Check([&] { during = g_hostTicks; }), Enter(), Wait(200), Check([&] {
             EXPECT_GT(during, 2) << "the host's timer ran during the mode";
             EXPECT_GT(g_hostTicks, during + 2) << "and after it";
             KillTimer(adsw_acadMainWnd(), 25);
         })});
}

// A cancel while the result window holds a prepared table asks for the
// table's place without the monitor and the timer, then picking goes on.
TEST_F(PickInternalPointsTest, ATablePendingIsPlacedAndPickingGoesOn)
{
    m_Run.results = &m_Results;
    Run(TwoCells(), {Check([&] { m_Results.m_TablePending = true; }), Escape(),
                     WaitPrompt(L"Specify insertion point of the table"), Check([] {
                         EXPECT_EQ(curDoc()->inputPointManager()->monitorCount(), 0);
                     }),
                     Pick(30, 40), WaitPrompt(L"Pick internal point"), Check([&] {
                         EXPECT_EQ(curDoc()->inputPointManager()->monitorCount(), 1);
                         ASSERT_EQ(m_Results.m_TablePlaces.size(), 1u);
                         EXPECT_NEAR(m_Results.m_TablePlaces[0].x, 30.0, 1e-9);
                         EXPECT_NEAR(m_Results.m_TablePlaces[0].y, 40.0, 1e-9);
                         EXPECT_EQ(m_Results.m_ViewsCaptured, 1);
                     }),
                     Move(5, 5), Check([] { EXPECT_EQ(HighlightBox(), "[0,10]"); }), Escape()});
    EXPECT_TRUE(m_Results.m_Destroyed) << "a cancel without a table ends the mode";
}

namespace {

// Three rooms: 0..10 x 0..10 (100, 40), 10..30 x 0..10 (200, 60) and the
// hall 0..30 x 10..20 above both (300, 80).
std::vector<std::unique_ptr<AcDbEntity>> ThreeRooms()
{
    std::vector<std::unique_ptr<AcDbEntity>> entities;
    AddRectangle(entities, 0, 0, 10, 10);
    AddRectangle(entities, 10, 0, 30, 10);
    AddRectangle(entities, 0, 10, 30, 20);
    return entities;
}

// The rows of the result window as its lists show them: "number area
// perimeter" per row, then the summary rows.
std::vector<std::string> ShownRows()
{
    std::vector<std::string> rows;
    if (g_currentResultsDialog == nullptr)
        return rows;
    const CListAreaData& areas = g_currentResultsDialog->AreaList();
    for (int row = 0; row < areas.GetItemCount(); ++row)
        rows.push_back(Ascii(areas.GetItemText(row, 0) + L" " + areas.GetItemText(row, 1) + L" " +
                             areas.GetItemText(row, 2)));
    const CListReportData& summary = g_currentResultsDialog->SummaryList();
    for (int row = 0; row < summary.GetItemCount(); ++row)
        rows.push_back(Ascii(summary.GetItemText(row, 0) + L" " + summary.GetItemText(row, 1) + L" " +
                             summary.GetItemText(row, 2)));
    return rows;
}

}

// The plug-in's own result window: each picked room is a row with its
// number, area and perimeter, the totals follow, the status bar counts the
// rows, the info window shows the real values, and picking a listed room
// again selects its row and shows its highlight.  The window's close box ends
// the pick mode, which stores the window's place.
TEST_F(PickInternalPointsTest, ThePlugInsResultWindowListsThePickedRooms)
{
    m_Run.settings = [](CSettingsData& settings) {
        settings.m_InitialIndex = 3;
        // Far to the right: kept on the host window by its right edge.
        settings.m_WindowX = 100000;
        settings.m_WindowY = 120;
        settings.m_WindowWidth = 0;
        settings.m_WindowHeight = 0;
    };
    HWND window = nullptr;
    int firstSerial = 0;
    Run(ThreeRooms(),
        {Move(5, 5), Wait(), Check([] { EXPECT_EQ(Shown(), L"100 / 40") << "the real values beside the cursor"; }),
         Pick(5, 5), Pick(20, 5), Pick(15, 15), Wait(), Check([&] {
             ASSERT_NE(g_currentResultsDialog, nullptr);
             window = g_currentResultsDialog->Hwnd();
             ASSERT_TRUE(IsWindowVisible(window));
             EXPECT_EQ(g_resultsWindow, window);
             EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Area_3 100 40", "Area_4 200 60", "Area_5 300 80", "Total: 600 180",
                                                              "Selected: 0 0"}));
             EXPECT_EQ(Ascii(g_currentResultsDialog->StatusText()), "3 objects added to the list");
             firstSerial = g_currentResultsDialog->AreaList().Rows()[0].m_Loop->m_Serial;
             // The stored x lies beyond the host window: the right edges meet
             // (the window has its template's width), y stays.
             RECT host{};
             RECT own{};
             GetWindowRect(adsw_acadMainWnd(), &host);
             GetWindowRect(window, &own);
             EXPECT_EQ(own.right, host.right) << "window " << own.left << ".." << own.right << ", host " << host.left
                                              << ".." << host.right;
             EXPECT_EQ(own.top, 120);
         }),
         Pick(5, 5), Wait(), Check([&] {
             EXPECT_EQ(ShownRows()[4], "Selected: 100 40");
             const PreviewEntry* entry = g_currentResultsDialog->Previews()->Find(firstSerial);
             ASSERT_NE(entry, nullptr);
             EXPECT_TRUE(entry->m_Selected) << "the red fill and yellow outline are shown";
             const std::vector<AcGiTransientManager::Entry> shown = acgiGetTransientManager()->allEntries();
             for (const std::unique_ptr<AcDbEntity>& highlight : entry->m_Highlights)
                 EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                         [&](const AcGiTransientManager::Entry& e) { return e.entity == highlight.get(); }),
                           1);
         }),
         Cursor(25, 18), Wait(300), Check([&] {
             HWND main = adsw_acadMainWnd();
             // Without a window manager Wine stacks the host window, once it
             // is active, over the windows it owns.
             SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
             RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
             RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
             tk::CBitmap picture(CaptureScreen(main));
             ASSERT_TRUE(picture);
             EXPECT_TRUE(host::SaveBitmapPng(picture.Get(), L"result-window.png"));
             RECT frame{};
             GetWindowRect(main, &frame);
             tk::CMemoryDC dc(nullptr);
             tk::CSelectObject select(dc.Get(), picture.Get());
             auto drawing = [&](double x, double y) {
                 const POINT at = ScreenPointOf(x, y);
                 return GetPixel(dc.Get(), at.x - frame.left, at.y - frame.top);
             };
             // The selected room under its solid red highlight.
             const COLORREF selected = drawing(3, 3);
             EXPECT_GT(GetRValue(selected), 200) << std::hex << selected;
             EXPECT_LT(GetGValue(selected), 80) << std::hex << selected;
             // The result window: its list rows hold dark text on a light
             // background.
             RECT own{};
             GetWindowRect(window, &own);
             int dark = 0;
             int light = 0;
             for (LONG y = own.top + 40; y < own.top + 120; ++y)
                 for (LONG x = own.left + 5; x < own.right - 5; ++x) {
                     const COLORREF c = GetPixel(dc.Get(), x - frame.left, y - frame.top);
                     const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
                     dark += sum < 200 ? 1 : 0;
                     light += sum > 600 ? 1 : 0;
                 }
             EXPECT_GT(dark, 100) << "the rows' numbers are written";
             EXPECT_GT(light, dark) << "on the list's background";
         }),
         Check([&] { PostMessageW(window, WM_CLOSE, 0, 0); }), WaitPrompt(L"Command")});
    EXPECT_EQ(g_currentResultsDialog, nullptr);
    EXPECT_EQ(g_resultsWindow, nullptr);
    EXPECT_NE(g_settings->m_WindowX, 100000) << "the place it had is stored";
    EXPECT_EQ(g_settings->m_WindowY, 120);
    EXPECT_EQ(g_settings->m_ColumnWidths.size(), 6u);
}

// With no stored placement the window opens centred over the host window.
TEST_F(PickInternalPointsTest, TheResultWindowWithoutAStoredPlaceIsCentred)
{
    Run(TwoCells(), {Wait(), Check([] {
                         ASSERT_NE(g_currentResultsDialog, nullptr);
                         RECT host{};
                         RECT own{};
                         GetWindowRect(adsw_acadMainWnd(), &host);
                         GetWindowRect(g_currentResultsDialog->Hwnd(), &own);
                         EXPECT_LE(std::abs((own.left + own.right) - (host.left + host.right)), 1);
                         EXPECT_LE(std::abs((own.top + own.bottom) - (host.top + host.bottom)), 1);
                     }),
                     Enter()});
}

namespace {

void Command(UINT id, WORD source = 0)
{
    PostMessageW(g_currentResultsDialog->Hwnd(), WM_COMMAND, MAKEWPARAM(id, source), 0);
}

// Whether the Edit menu shows the command enabled once it opens.
bool MenuEnables(UINT id)
{
    HWND window = g_currentResultsDialog->Hwnd();
    HMENU edit = GetSubMenu(GetMenu(window), 0);
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 0);
    return (GetMenuState(edit, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

// The keys pressed together, then let go in the other order.
void PressKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void SelectRows(std::initializer_list<int> rows)
{
    for (int row : rows)
        PostMessageW(g_currentResultsDialog->Hwnd(), CCulcDialog::kToggleRow, static_cast<WPARAM>(row), 0);
}

}

// The Edit menu: its rules, Add all (largest first, numbered from the
// initial index, the sort mark saying so), Select all, the merge of two
// touching rooms into one selected row that a pick in either old room
// selects, Remove and Rebuild indexes; a key of a disabled command is
// dropped.
TEST_F(PickInternalPointsTest, TheEditCommandsOfTheResultWindow)
{
    using D = CCulcDialog;
    std::size_t regionsBefore = 0;
    Run(ThreeRooms(),
        {Pick(5, 5), Wait(), Check([] {
             EXPECT_TRUE(MenuEnables(D::kAddAll));
             EXPECT_TRUE(MenuEnables(D::kSelectAll));
             EXPECT_TRUE(MenuEnables(D::kRebuildIndexes));
             EXPECT_FALSE(MenuEnables(D::kRemove)) << "no row selected";
             EXPECT_FALSE(MenuEnables(D::kMerge));
             EXPECT_FALSE(MenuEnables(D::kDeleteInserted)) << "nothing inserted";
             Command(D::kAddAll);
         }),
         Wait(), Check([] {
             EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Area_1 300 80", "Area_2 200 60", "Area_3 100 40",
                                                              "Total: 600 180", "Selected: 0 0"}));
             EXPECT_EQ(g_currentResultsDialog->AreaList().m_SortColumn, 1);
             EXPECT_EQ(g_currentResultsDialog->AreaList().m_SortAscending, 0) << "the mark shows the order";
             EXPECT_EQ(Ascii(g_currentResultsDialog->StatusText()), "3 objects added to the list");
             SelectRows({1});
         }),
         Wait(), Check([] {
             EXPECT_EQ(g_currentResultsDialog->SyncSelection(), 1);
             EXPECT_FALSE(MenuEnables(D::kMerge)) << "one row selected";
             EXPECT_TRUE(MenuEnables(D::kRemove));
             // Merge's key while it is disabled does nothing.
             Command(D::kMerge, 1);
         }),
         Wait(), Check([&] {
             EXPECT_EQ(g_currentResultsDialog->AreaList().GetItemCount(), 3);
             regionsBefore = g_run->context->m_Regions.size();
             Command(D::kSelectAll);
         }),
         Wait(), Check([] {
             g_currentResultsDialog->SyncSelection();
             EXPECT_EQ(ShownRows()[4], "Selected: 600 180");
             EXPECT_TRUE(MenuEnables(D::kMerge));
             // The two rooms side by side: rows 1 and 2 alone.
             SelectRows({0});
         }),
         Wait(), Check([] {
             EXPECT_EQ(g_currentResultsDialog->SyncSelection(), 2);
             Command(D::kMerge);
         }),
         Wait(3000), Check([&] {
             // What the window's timer does while the cursor is over it,
             // wherever the cursor was left on the screen.
             EXPECT_EQ(g_currentResultsDialog->SyncSelection(), 1) << "the new row ends selected";
             EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Area_1 300 80", "Area_4 300 80", "Total: 600 160",
                                                              "Selected: 300 80"}));
             EXPECT_EQ(g_run->context->m_Regions.size(), regionsBefore + 1) << "one union, no island";
             EXPECT_FALSE(IsAbortRequested());
         }),
         // A pick in either old room finds the union and selects its row
         // alone.
         Pick(25, 5), Wait(), Check([] { EXPECT_EQ(ShownRows()[3], "Selected: 300 80"); }),
         Pick(15, 15), Pick(5, 5, true), Wait(), Check([] {
             EXPECT_EQ(g_currentResultsDialog->SyncSelection(), 2);
             EXPECT_EQ(ShownRows()[3], "Selected: 600 160");
             // The hall alone stays selected.
             SelectRows({1});
         }),
         Wait(), Check([] { Command(D::kRemove); }), Wait(), Check([] {
             g_currentResultsDialog->SyncSelection();
             EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Area_4 300 80", "Total: 300 80", "Selected: 0 0"}));
             EXPECT_EQ(Ascii(g_currentResultsDialog->StatusText()), "1 objects added to the list");
             Command(D::kRebuildIndexes);
         }),
         Wait(), Check([] { EXPECT_EQ(ShownRows()[0], "Area_1 300 80"); }),
         // The hall, removed, picked again: listed anew with one preview.
         Pick(15, 15), Wait(), Check([] {
             EXPECT_EQ(ShownRows()[1], "Area_2 300 80");
             const std::vector<AcGiTransientManager::Entry> shown = acgiGetTransientManager()->allEntries();
             const PreviewEntry* entry =
                 g_currentResultsDialog->Previews()->Find(g_currentResultsDialog->AreaList().Rows()[1].m_Loop->m_Serial);
             ASSERT_NE(entry, nullptr);
             EXPECT_EQ(entry->m_Previews.size(), 1u);
             // The keys reach the window through the host loop's filter.
             HWND window = g_currentResultsDialog->Hwnd();
             SetForegroundWindow(window);
             SetFocus(GetDlgItem(window, CCulcDialog::kAreaListId));
             PressKeys({VK_CONTROL, 'A'});
         }),
         Wait(), Check([] {
             EXPECT_EQ(g_currentResultsDialog->SyncSelection(), 2) << "Ctrl+A selects all";
             PressKeys({VK_DELETE});
         }),
         Wait(), Check([] {
             EXPECT_EQ(g_currentResultsDialog->AreaList().GetItemCount(), 0) << "Delete removes them";
             SetForegroundWindow(adsw_acadMainWnd());
         }),
         Enter()});
}

namespace {

// A grid of square rooms, each grid line one line from end to end.
std::vector<std::unique_ptr<AcDbEntity>> GridOfRooms(int columns, int rows, double side)
{
    std::vector<std::unique_ptr<AcDbEntity>> entities;
    for (int i = 0; i <= columns; ++i)
        entities.push_back(std::make_unique<AcDbLine>(AcGePoint3d(i * side, 0, 0), AcGePoint3d(i * side, rows * side, 0)));
    for (int j = 0; j <= rows; ++j)
        entities.push_back(
            std::make_unique<AcDbLine>(AcGePoint3d(0, j * side, 0), AcGePoint3d(columns * side, j * side, 0)));
    return entities;
}

BOOL CALLBACK FindProgressDialog(HWND hwnd, LPARAM lParam)
{
    if (!IsWindowVisible(hwnd) || GetDlgItem(hwnd, 1236) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    return FALSE;
}

// The progress dialog of this thread while it is shown, else null: the one
// window with its stage line.
HWND ProgressDialog()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindProgressDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Keeps a merge's worker at one of its polls, mid-way, until the abort flag
// is set, so that the cancel always reaches a merge still at work however
// fast the machine.  Polls on this (the user-interface) thread pass.
class CMergeHold {
public:
    explicit CMergeHold(int poll) : m_Poll(poll), m_Thread(GetCurrentThreadId())
    {
        m_Previous = SetAbortPollHook([this] {
            if (GetCurrentThreadId() == m_Thread || ++m_Polls != m_Poll)
                return;
            m_Held = true;
            for (int waited = 0; !IsAbortRequested() && waited < 20000; waited += 5)
                Sleep(5);
        });
    }
    ~CMergeHold() { SetAbortPollHook(std::move(m_Previous)); }

    bool Held() const { return m_Held; }

private:
    const int m_Poll;
    const DWORD m_Thread;
    std::atomic<int> m_Polls{0};
    std::atomic<bool> m_Held{false};
    AbortPollHook m_Previous;
};

}

// A merge cancelled in its progress dialog while it works changes nothing:
// the rows, their selection and the regions stay as they were, the cancel
// is not left set, and the cursor and a pick work on the old regions.
TEST_F(PickInternalPointsTest, AMergeCancelledThroughTheWindowLeavesTheListAsItWas)
{
    using D = CCulcDialog;
    std::vector<std::string> before;
    std::size_t regionsBefore = 0;
    std::unique_ptr<CMergeHold> hold;
    Run(GridOfRooms(12, 12, 10),
        {Wait(), Check([] { Command(D::kAddAll); }), Wait(), Check([] { Command(D::kSelectAll); }), Wait(),
         Check([&] {
             ASSERT_EQ(g_currentResultsDialog->SyncSelection(), 144);
             before = ShownRows();
             regionsBefore = g_run->context->m_Regions.size();
             hold = std::make_unique<CMergeHold>(50);
             Command(D::kMerge);
         }),
         Until([&] { return ProgressDialog() != nullptr && hold->Held(); }), Check([] {
             EXPECT_FALSE(IsWindowEnabled(adsw_acadMainWnd())) << "the host window waits behind the dialog";
             PostMessageW(ProgressDialog(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
         }),
         Until([] { return ProgressDialog() == nullptr; }), Wait(), Check([&] {
             hold.reset();
             EXPECT_FALSE(IsAbortRequested()) << "the cancel is not left set";
             EXPECT_TRUE(IsWindowEnabled(adsw_acadMainWnd()));
             EXPECT_EQ(ShownRows(), before);
             EXPECT_EQ(g_currentResultsDialog->SyncSelection(), 144);
             EXPECT_EQ(g_run->context->m_Regions.size(), regionsBefore);
         }),
         Move(15, 15), Wait(), Check([] {
             EXPECT_EQ(HighlightBox(), "[10,20]");
             EXPECT_EQ(Shown(), L"100 / 40");
         }),
         Pick(15, 15), Wait(), Check([&] {
             EXPECT_EQ(g_currentResultsDialog->SyncSelection(), 1) << "the pick selects the room's row";
             EXPECT_EQ(ShownRows()[144], "Total: 14400 5760");
             EXPECT_EQ(ShownRows()[145], "Selected: 100 40");
         }),
         Enter()});
}

// The 3 by 3 block of rooms without its centre merges into one ring around
// the centre room, which stays a room of its own: one row, totalling 8
// rooms' area, not 9 or 10, and a pick in the centre lists the centre room.
TEST_F(PickInternalPointsTest, TheBlockWithoutItsCentreMergesIntoOneRing)
{
    using D = CCulcDialog;
    std::vector<Step> steps;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1)
                steps.push_back(Pick(i + 0.5, j + 0.5));
    const std::vector<Step> rest = {
        Wait(), Check([] {
            ASSERT_EQ(g_currentResultsDialog->AreaList().GetItemCount(), 8);
            EXPECT_EQ(ShownRows()[8], "Total: 8 32");
            Command(D::kSelectAll);
        }),
        Wait(), Check([] {
            EXPECT_EQ(g_currentResultsDialog->SyncSelection(), 8);
            Command(D::kMerge);
        }),
        Until([] { return ProgressDialog() == nullptr && g_currentResultsDialog->AreaList().GetItemCount() == 1; }),
        Wait(), Check([] {
            EXPECT_EQ(g_currentResultsDialog->SyncSelection(), 1) << "the new row ends selected";
            // The list was empty once the merged rows went: numbering starts
            // again from the initial index.
            EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Area_1 8 12", "Total: 8 12", "Selected: 8 12"}));
        }),
        Pick(1.5, 1.5), Wait(), Check([] {
            EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Area_1 8 12", "Area_2 1 4", "Total: 9 16",
                                                             "Selected: 8 12"}));
        }),
        Pick(1.5, 1.5), Wait(), Check([] { EXPECT_EQ(ShownRows()[3], "Selected: 1 4") << "the centre room alone"; }),
        Pick(0.5, 2.5), Wait(), Check([] { EXPECT_EQ(ShownRows()[3], "Selected: 8 12") << "the ring alone"; }),
        Enter()};
    steps.insert(steps.end(), rest.begin(), rest.end());
    Run(GridOfRooms(3, 3, 1), std::move(steps));
}

namespace {

// Whether the Mark menu shows the command enabled once it opens.
bool MarkMenuEnables(UINT id)
{
    HWND window = g_currentResultsDialog->Hwnd();
    HMENU mark = GetSubMenu(GetMenu(window), 2);
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(mark), 0);
    return (GetMenuState(mark, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

}

// "Delete all inserted objects" waits for something inserted, and the
// window is back once a mark command has written into the drawing.
TEST_F(PickInternalPointsTest, DeleteAllInsertedObjectsEnablesOnceSomethingIsInserted)
{
    using D = CCulcDialog;
    Run(ThreeRooms(), {Pick(5, 5), Wait(), Check([] {
                           EXPECT_TRUE(MarkMenuEnables(D::kMarkIndexes));
                           EXPECT_FALSE(MarkMenuEnables(D::kDeleteInserted)) << "nothing inserted";
                           Command(D::kMarkIndexes);
                       }),
                       Wait(400), Check([] {
                           EXPECT_TRUE(IsWindowVisible(g_currentResultsDialog->Hwnd()));
                           EXPECT_EQ(g_currentResultsDialog->Inserted().Count(), 1u);
                           EXPECT_TRUE(MarkMenuEnables(D::kDeleteInserted));
                           Command(D::kDeleteInserted);
                       }),
                       Wait(400), Check([] {
                           EXPECT_EQ(g_currentResultsDialog->Inserted().Count(), 0u);
                           EXPECT_FALSE(MarkMenuEnables(D::kDeleteInserted));
                       }),
                       Enter()});
}
