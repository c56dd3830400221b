#include "core/CDataDialog.h"

#include <gtest/gtest.h>
#include <objidl.h>
#include <gdiplus.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

#include "core/CAppState.h"
#include "core/IProgressWorkers.h"
#include "core/KrvException.h"
#include "core/ModuleInstance.h"
#include "core/Warnings.h"
#include "tests/core/ScreenCapture.h"

namespace {

const wchar_t kTitle[] = L"ZONIMAX";

class CDataDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_moduleInstance = GetModuleHandleW(nullptr);
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr), Gdiplus::Ok);
        m_app = std::make_unique<CAppState>();
        RequestAbort(false);
    }
    void TearDown() override
    {
        m_app.reset();
        g_appState = nullptr;
        Gdiplus::GdiplusShutdown(m_gdiplus);
        RequestAbort(false);
    }

    ULONG_PTR m_gdiplus = 0;
    std::unique_ptr<CAppState> m_app;
};

// Collects "entities" until cancelled for a random while, then computes for
// another random while; each step notes whether it saw the abort.
class CCancellableWorkers : public IProgressWorkers
{
public:
    explicit CCancellableWorkers(int collectMs, int computeMs) : m_collectMs(collectMs), m_computeMs(computeMs) {}

    int CollectSelectedEntities() override
    {
        Work(m_collectMs);
        return 1;
    }
    void ComputeBoundaries() override { Work(m_computeMs); }
    void MergeSelectedAreas() override {}

    std::atomic<bool> sawAbort{false};

private:
    void Work(int ms)
    {
        for (int i = 0; i < ms; ++i) {
            if (IsAbortRequested()) {
                sawAbort = true;
                CheckAbort();
            }
            Sleep(1);
        }
    }

    int m_collectMs;
    int m_computeMs;
};

// A selection step that collects nothing: the run ends after it.
class CEmptyRunWorkers : public IProgressWorkers {
public:
    int CollectSelectedEntities() override { return 0; }
    void ComputeBoundaries() override { ADD_FAILURE() << "nothing was collected to compute"; }
    void MergeSelectedAreas() override { ADD_FAILURE() << "a selection run merges nothing"; }
};

TEST_F(CDataDialogTest, AnEmptyRunEndsByItselfWithCancelAndNoAbort)
{
    CEmptyRunWorkers workers;
    CDataDialog dialog(100, workers);
    EXPECT_EQ(dialog.LoadedFrameCount(), CDataDialog::kFrameCount);
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_FALSE(IsAbortRequested());
}

// Cancel by Escape or by the close box at random moments: before the
// workers, during either of them, during the closing pause, or after the
// controller's own close.  Every run must end, and with 333 exactly when the
// abort flag was set.
TEST_F(CDataDialogTest, CancelAtRandomMomentsNeverHangs)
{
    std::mt19937 random(20260519);
    std::uniform_int_distribution<int> workMs(0, 40);
    std::uniform_int_distribution<int> cancelMs(0, 400);
    for (int run = 0; run < 40; ++run) {
        RequestAbort(false);
        CCancellableWorkers workers(workMs(random), workMs(random));
        CDataDialog dialog(100, workers);
        std::atomic<bool> ended{false};
        const int delay = cancelMs(random);
        const bool byCloseBox = run % 2 == 1;
        std::thread canceller([&] {
            HWND hwnd = WaitForWindow(kTitle, [&] { return ended.load(); });
            if (hwnd == nullptr)
                return;
            Sleep(static_cast<DWORD>(delay));
            if (byCloseBox)
                PostMessageW(hwnd, WM_CLOSE, 0, 0);
            else
                PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
        });
        const INT_PTR result = dialog.DoModal(nullptr);
        ended = true;
        canceller.join();
        EXPECT_EQ(result, IsAbortRequested() ? kKrvCancelled : IDCANCEL) << "run " << run << ", cancel after " << delay << " ms";
        if (workers.sawAbort) {
            EXPECT_EQ(result, kKrvCancelled) << "run " << run;
        }
    }
}

// A worker that meets an error while the run is being cancelled shows its
// warning box on a window of the user-interface thread, which sits in the
// wait for the workers.  The box's owner handling sends messages to that
// thread: the wait handles them, so the box opens and the run ends when it
// is closed.
TEST_F(CDataDialogTest, AWarningBoxOpenedDuringCancelDoesNotDeadlock)
{
    class CWarningWorkers : public IProgressWorkers
    {
    public:
        int CollectSelectedEntities() override
        {
            while (!IsAbortRequested())
                Sleep(1);
            ShowWarning(L"Error 402-36");
            CheckAbort();
            return 1;
        }
        void ComputeBoundaries() override {}
        void MergeSelectedAreas() override {}
    } workers;

    std::atomic<HWND> dialogHwnd{nullptr};
    WarningPresenter previous = SetWarningPresenter([&](const std::wstring& caption, const std::wstring& text) {
        MessageBoxW(dialogHwnd.load(), text.c_str(), caption.c_str(), MB_ICONWARNING);
    });
    std::atomic<bool> ended{false};
    std::atomic<bool> boxSeen{false};
    std::thread user([&] {
        HWND hwnd = WaitForWindow(kTitle, [&] { return ended.load(); });
        if (hwnd == nullptr)
            return;
        dialogHwnd = hwnd;
        PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
        HWND box = WaitForWindow(L"Zonimax Message", [&] { return ended.load(); });
        if (box == nullptr)
            return;
        boxSeen = true;
        Sleep(100);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    CDataDialog dialog(100, workers);
    const INT_PTR result = dialog.DoModal(nullptr);
    ended = true;
    user.join();
    SetWarningPresenter(previous);
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(result, kKrvCancelled);
}

TEST_F(CDataDialogTest, TheNextRunOpensWhereTheLastOneClosed)
{
    class CPlaceWorkers : public IProgressWorkers
    {
    public:
        int CollectSelectedEntities() override
        {
            HWND hwnd = WaitForWindow(kTitle, [] { return false; });
            GetWindowRect(hwnd, &seen);
            if (moveTo.x >= 0)
                SetWindowPos(hwnd, nullptr, moveTo.x, moveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        void ComputeBoundaries() override {}
        void MergeSelectedAreas() override {}
        POINT moveTo{-1, -1};
        RECT seen{};
    };

    CPlaceWorkers first;
    first.moveTo = POINT{37, 53};
    CDataDialog(100, first).DoModal(nullptr);
    CPlaceWorkers second;
    CDataDialog(100, second).DoModal(nullptr);
    EXPECT_EQ(second.seen.left, 37);
    EXPECT_EQ(second.seen.top, 53);

    // A new application object forgets the place: centred again.
    m_app.reset();
    m_app = std::make_unique<CAppState>();
    CPlaceWorkers third;
    CDataDialog(100, third).DoModal(nullptr);
    EXPECT_NE(third.seen.left, 37);
}

bool IsBlueish(COLORREF c)
{
    return GetBValue(c) > GetRValue(c) + 40 && GetBValue(c) > 150;
}

// A picture of the running dialog: the frame area shows the ring of dots on
// the button face, the labels show dark text, and the clock has moved on.
TEST_F(CDataDialogTest, ScreenshotShowsTheAnimationAndTheTexts)
{
    class CPictureWorkers : public IProgressWorkers
    {
    public:
        int CollectSelectedEntities() override
        {
            HWND hwnd = WaitForWindow(kTitle, [] { return false; });
            Sleep(500);
            picture = CaptureWindow(hwnd);
            GetWindowRect(hwnd, &window);
            POINT origin{0, 0};
            ClientToScreen(hwnd, &origin);
            clientOffset = POINT{origin.x - window.left, origin.y - window.top};
            RECT frame{};
            GetWindowRect(GetDlgItem(hwnd, 1232), &frame);
            frameRect = RECT{frame.left - window.left, frame.top - window.top, frame.right - window.left,
                             frame.bottom - window.top};
            GetWindowRect(GetDlgItem(hwnd, 1234), &frame);
            statusRect = RECT{frame.left - window.left, frame.top - window.top, frame.right - window.left,
                              frame.bottom - window.top};
            wchar_t text[64] = L"";
            GetWindowTextW(GetDlgItem(hwnd, 1238), text, 64);
            clock = text;
            return 0;
        }
        void ComputeBoundaries() override {}
        void MergeSelectedAreas() override {}

        ScreenPicture picture;
        RECT window{};
        POINT clientOffset{};
        RECT frameRect{};
        RECT statusRect{};
        std::wstring clock;
    } workers;

    // A clock that runs 30 ms per reading.
    std::atomic<std::int64_t> now{0};
    CDataDialog dialog(100, workers, [&now] { return now += 30000000; });
    dialog.DoModal(nullptr);
    SaveBmp(workers.picture, "ProgressDialog.bmp");
    ASSERT_GT(workers.picture.width, 0);

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int blue = 0;
    for (int y = workers.frameRect.top; y < workers.frameRect.bottom; ++y)
        for (int x = workers.frameRect.left; x < workers.frameRect.right; ++x)
            blue += IsBlueish(workers.picture.At(x, y)) ? 1 : 0;
    EXPECT_GT(blue, 20) << "the dots of the ring";
    EXPECT_EQ(workers.picture.At(workers.frameRect.left, workers.frameRect.bottom - 1), face) << "frame background";

    int dark = 0;
    for (int y = workers.statusRect.top; y < workers.statusRect.bottom; ++y)
        for (int x = workers.statusRect.left; x < workers.statusRect.right; ++x)
            dark += GetRValue(workers.picture.At(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(dark, 10) << "the bold \"Status:\" text";
    EXPECT_EQ(workers.picture.At(workers.statusRect.right - 1, workers.statusRect.top), face)
        << "the label's background is the dialog's";

    EXPECT_EQ(workers.clock.rfind(L"Elapsed time: ", 0), 0u);
    EXPECT_NE(workers.clock, L"Elapsed time: 00:00.00");
}

}
