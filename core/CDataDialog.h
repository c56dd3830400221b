#pragma once
#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/CThemedLabelCtrl.h"
#include "core/CDataDialogController.h"
#include "core/GResource.h"
#include "toolkit/CDialogImplBase.h"
#include "toolkit/CGdiObject.h"

class IProgressWorkers;

namespace Gdiplus {
class SolidBrush;
}

// The modal progress dialog (resource 206): a bold "Status:" line, the
// current stage, the running time and a looping animation, while its
// controller runs the workers of one calculation.  Cancelling sets the
// abort flag, waits for the workers to unwind and ends the dialog with 333;
// a run that ends by itself ends it with IDCANCEL.
class CDataDialog : public tk::CDialogImplBase, private IProgressView
{
public:
    static constexpr UINT kTemplateId = 206;
    static constexpr UINT kDrawFrame = WM_USER;
    static constexpr UINT kShowStage = WM_USER + 1;
    static constexpr UINT kShowElapsedTime = WM_USER + 2;
    static constexpr int kFrameCount = 10;
    static constexpr UINT kFirstFrameId = 130;

    CDataDialog(int mode, IProgressWorkers& workers,
                CDataDialogController::ProcessorClock clock = CDataDialogController::ProcessUserTime);
    ~CDataDialog() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    int Mode() const { return m_mode; }
    int LoadedFrameCount() const;

private:
    LRESULT OnInitDialog();
    LRESULT OnDestroy();
    LRESULT OnClose();
    LRESULT OnCommand(WPARAM wParam);
    LRESULT OnDrawFrame();
    LRESULT OnShowStage(LPARAM textId);
    LRESULT OnShowElapsedTime();

    void PlaceDialog();
    void MakeBoldFont();
    void StopCalculation();
    void WaitForController();
    void DrawFrame();

    void PostStageText(int textId) override;
    void PostNextFrame() override;
    void PostElapsedText(const std::wstring& text) override;
    void PostClose() override;

    IProgressWorkers& m_workers;
    const CDataDialogController::ProcessorClock m_clock;
    std::unique_ptr<CDataDialogController> m_controller;
    tk::CFont m_boldFont;
    RECT m_pictureRect{};
    CThemedLabelCtrl m_timeLabel;
    CThemedLabelCtrl m_statusLabel;
    CThemedLabelCtrl m_stageLabel;
    std::vector<GResource> m_frames;
    std::size_t m_currentFrame = 0;
    bool m_closed = false;
    std::unique_ptr<Gdiplus::SolidBrush> m_backgroundBrush;
    const int m_mode;
    // Where the threads of the run post to; fixed before they start.
    HWND m_postTarget = nullptr;
    // The newest clock text, handed over from the elapsed-time thread: the
    // thread posts only a notice, the label is set on this thread.
    std::mutex m_elapsedMutex;
    std::wstring m_elapsedText;
};
