/*
 * Shows the progress of one calculation in a modal dialog and ends that dialog when the run
 * finishes or is cancelled. Initialisation prepares the labels and starts the controller, which
 * reports back by posting messages to the window; the handlers here then update the stage, the
 * clock and the animation on the dialog's own thread. A cancel and a normal end share one path:
 * the controller is joined first, then EndDialog gets a result chosen by the abort flag. The clock
 * text is handed between threads under a mutex.
 */
#include "core/CDataDialog.h"

#include <objidl.h>
#include <gdiplus.h>

#include <boost/any.hpp>

#include "core/CAppState.h"
#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/ModuleInstance.h"
#include "host/app/HostWindows.h"
#include "toolkit/DeviceContexts.h"

namespace {

const int kPictureId = 1232;
const int kStatusId = 1234;
const int kStageId = 1236;
const int kTimeId = 1238;

std::wstring TextOf(int id)
{
    return g_appState != nullptr ? g_appState->GetText(id) : std::wstring();
}

// A COLORREF carries no alpha, so 255 is supplied to make the colour fully opaque.
Gdiplus::Color OpaqueSystemColour(int index)
{
    const COLORREF colour = GetSysColor(index);
    return Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}

CDataDialog::CDataDialog(int mode, IProgressWorkers& workers, CDataDialogController::ProcessorClock clock)
    : tk::CDialogImplBase(kTemplateId), m_workers(workers), m_clock(std::move(clock)), m_mode(mode)
{
    // A frame that does not load stays in the ring and draws only the
    // background.
    m_frames.resize(kFrameCount);
    // The frames have consecutive resource ids: index 0 loads 130 and index 9 loads 139.
    for (int i = 0; i < kFrameCount; ++i)
        m_frames[static_cast<std::size_t>(i)].LoadPng(kFirstFrameId + static_cast<UINT>(i), g_moduleInstance);
    // The brush and the frames are GDI+ objects, so GDI+ must be started before the dialog is
    // constructed and stay up until it is destroyed.
    m_backgroundBrush = std::make_unique<Gdiplus::SolidBrush>(OpaqueSystemColour(COLOR_BTNFACE));
}

// m_controller is declared before the labels, the frames and the mutex, so without the explicit
// reset it would be destroyed after them.
CDataDialog::~CDataDialog()
{
    // The threads post to this object: they end before any member goes.
    m_controller.reset();
}

int CDataDialog::LoadedFrameCount() const
{
    int count = 0;
    for (const GResource& frame : m_frames)
        count += frame ? 1 : 0;
    return count;
}

// A handler that calls SetMsgHandled(false) makes this return false, so its message still counts
// as unhandled although the handler has run.
bool CDataDialog::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD)
{
    switch (message) {
    case WM_INITDIALOG:
        result = OnInitDialog();
        return IsMsgHandled();
    case WM_DESTROY:
        result = OnDestroy();
        return IsMsgHandled();
    case WM_CLOSE:
        result = OnClose();
        return IsMsgHandled();
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            result = OnCommand(wParam);
            return IsMsgHandled();
        }
        break;
    case kDrawFrame:
        result = OnDrawFrame();
        return IsMsgHandled();
    case kShowStage:
        result = OnShowStage(lParam);
        return IsMsgHandled();
    case kShowElapsedTime:
        result = OnShowElapsedTime();
        return IsMsgHandled();
    default:
        break;
    }
    return ReflectNotifications(hwnd, message, wParam, lParam, result);
}

LRESULT CDataDialog::OnInitDialog()
{
    m_closed = false;
    PlaceDialog();
    SetWindowTextW(m_hwnd, TextOf(1040).c_str());
    MakeBoldFont();

    HWND picture = GetDlgItem(m_hwnd, kPictureId);
    if (picture != nullptr) {
        GetWindowRect(picture, &m_pictureRect);
        // DrawFrame paints through a client-area DC, so the screen rectangle is converted, both
        // corners at once. Without a picture control the rectangle stays empty and DrawFrame does
        // nothing.
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&m_pictureRect), 2);
    }
    m_statusLabel.Attach(GetDlgItem(m_hwnd, kStatusId));
    if (m_boldFont)
        SendMessageW(m_statusLabel.Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(m_boldFont.Get()), FALSE);
    SetWindowTextW(m_statusLabel.Hwnd(), TextOf(20).c_str());
    m_stageLabel.Attach(GetDlgItem(m_hwnd, kStageId));
    SetWindowTextW(m_stageLabel.Hwnd(), TextOf(CDataDialogController::kStagePreparing).c_str());
    m_timeLabel.Attach(GetDlgItem(m_hwnd, kTimeId));

    m_postTarget = m_hwnd;
    // IProgressView is a private base, so the conversion has to be made here; inside make_unique
    // it would not be accessible.
    IProgressView& view = *this;
    m_controller = std::make_unique<CDataDialogController>(m_mode, view, m_workers, TextOf(150), m_clock);
    try {
        m_controller->Start();
    } catch (...) {
        // Without a controller nothing would ever close the dialog.
        WriteDebugText("\nCDataDialog: the controller thread could not be started.");
        // Posted rather than sent, so that the close is handled after initialisation has returned.
        PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

void CDataDialog::PlaceDialog()
{
    if (g_appState != nullptr) {
        // The cast gives null while no position has been saved, and the dialog is then centred.
        // Only the corner of the saved rectangle is used; the size stays as it is.
        if (const RECT* saved = boost::any_cast<RECT>(&g_appState->LastProgressPosition())) {
            SetWindowPos(m_hwnd, nullptr, saved->left, saved->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
    // The host's main window when there is one, else the owner, else the
    // work area of the screen.
    RECT dialog{};
    GetWindowRect(m_hwnd, &dialog);
    RECT area{};
    HWND centreOn = adsw_acadMainWnd();
    if (centreOn == nullptr)
        centreOn = GetWindow(m_hwnd, GW_OWNER);
    if (centreOn == nullptr || !GetWindowRect(centreOn, &area))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // For an area from 0 to 1920 and a dialog 400 wide, x is 0 + (1920 - 400) / 2 = 760. A dialog
    // larger than the area starts outside it.
    const int x = area.left + ((area.right - area.left) - (dialog.right - dialog.left)) / 2;
    const int y = area.top + ((area.bottom - area.top) - (dialog.bottom - dialog.top)) / 2;
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// When the dialog's font cannot be read, m_boldFont stays empty and the status label is not sent a
// font.
void CDataDialog::MakeBoldFont()
{
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(m_hwnd, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (dialogFont == nullptr || GetObjectW(dialogFont, sizeof(font), &font) == 0)
        return;
    font.lfWeight += FW_BOLD;
    m_boldFont.Reset(CreateFontIndirectW(&font));
}

LRESULT CDataDialog::OnDestroy()
{
    WriteDebugText("\n--D OnDestroy---");
    // The window still exists during WM_DESTROY, so this is the last chance to read the position
    // that PlaceDialog uses for the next dialog of the run.
    RECT place{};
    if (g_appState != nullptr && GetWindowRect(m_hwnd, &place))
        g_appState->LastProgressPosition() = place;
    SetMsgHandled(false);
    return 0;
}

LRESULT CDataDialog::OnClose()
{
    WriteDebugText("--D OnClose---");
    StopCalculation();
    // Tells the OnCommand that follows that the controller has already been joined.
    m_closed = true;
    // The dialog manager turns the close into IDCANCEL.
    SetMsgHandled(false);
    return 0;
}

LRESULT CDataDialog::OnCommand(WPARAM)
{
    WriteDebugText("\n--D OnCancel---");
    if (!m_closed)
        StopCalculation();
    // After a run that ended by itself, Cancel finds the controller no longer running and requests
    // no abort, which leads to IDCANCEL here.
    EndDialog(IsAbortRequested() ? kKrvCancelled : IDCANCEL);
    return 0;
}

void CDataDialog::StopCalculation()
{
    if (m_controller == nullptr)
        return;
    // The abort request must come before the wait, since the workers unwind only once they see it.
    m_controller->Cancel();
    WaitForController();
}

void CDataDialog::WaitForController()
{
    // A worker may be inside a SendMessage to a window of this thread (a
    // warning box owned by a window here disables its owner first): such
    // messages are handled while we wait, or the worker and this thread
    // would wait for each other for ever.  Posted messages stay queued for
    // the modal loop.
    while (!m_controller->TryJoinFor(boost::chrono::milliseconds(0))) {
        // Wakes on a sent message or after 10 ms, so the join is tried again even when no message
        // arrives. The PeekMessageW below is what delivers the sent messages; its own result is
        // not needed.
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_SENDMESSAGE, 0);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

LRESULT CDataDialog::OnDrawFrame()
{
    // Wraps from 9 to 0. The index is advanced before drawing, so the first picture shown is frame
    // 1.
    m_currentFrame = (m_currentFrame + 1) % m_frames.size();
    DrawFrame();
    return 0;
}

LRESULT CDataDialog::OnShowStage(LPARAM textId)
{
    SetWindowTextW(m_stageLabel.Hwnd(), TextOf(static_cast<int>(textId)).c_str());
    return 0;
}

LRESULT CDataDialog::OnShowElapsedTime()
{
    std::wstring text;
    {
        // Only the copy is made under the lock, so the clock thread is not held up while the label
        // repaints. If several notices are queued, each shows the newest text.
        std::lock_guard<std::mutex> lock(m_elapsedMutex);
        text = m_elapsedText;
    }
    SetWindowTextW(m_timeLabel.Hwnd(), text.c_str());
    return 0;
}

void CDataDialog::DrawFrame()
{
    const int width = m_pictureRect.right - m_pictureRect.left;
    const int height = m_pictureRect.bottom - m_pictureRect.top;
    if (width <= 0 || height <= 0)
        return;
    // Composed off screen and copied in one BitBlt: no flicker.
    Gdiplus::Bitmap canvas(width, height, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&canvas);
        graphics.FillRectangle(m_backgroundBrush.get(), 0, 0, width, height);
        Gdiplus::Bitmap* image = m_frames[m_currentFrame].Get();
        if (image != nullptr && image->GetWidth() > 0) {
            const float drawnWidth = static_cast<float>(width);
            // Fits the width and keeps the proportions: a 200 x 100 image in a picture 80 wide is
            // drawn 40 high. Background shows below a shorter image, and a taller one is cut off
            // by the canvas.
            const float drawnHeight = drawnWidth * static_cast<float>(image->GetHeight()) / static_cast<float>(image->GetWidth());
            graphics.DrawImage(image, 0.0f, 0.0f, drawnWidth, drawnHeight);
        }
    }
    tk::CWindowDC window(m_hwnd);
    if (window.Get() == nullptr)
        return;
    tk::CMemoryDC memory(window.Get());
    // Made from the window's DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    tk::CBitmap bitmap(CreateCompatibleBitmap(window.Get(), width, height));
    if (memory.Get() == nullptr || !bitmap) {
        WriteDebugText("\nCDataDialog: no memory for the animation frame.");
        return;
    }
    tk::CSelectObject selection(memory.Get(), bitmap.Get());
    {
        // The inner scope destroys the Graphics object, and so finishes its drawing, before BitBlt
        // reads the memory DC.
        Gdiplus::Graphics graphics(memory.Get());
        graphics.DrawImage(&canvas, 0, 0, width, height);
    }
    BitBlt(window.Get(), m_pictureRect.left, m_pictureRect.top, width, height, memory.Get(), 0, 0, SRCCOPY);
}

// Called from the controller's thread. Posting returns at once, so that thread cannot block on a
// dialog thread that is waiting to join it.
void CDataDialog::PostStageText(int textId)
{
    PostMessageW(m_postTarget, kShowStage, 0, textId);
}

void CDataDialog::PostNextFrame()
{
    PostMessageW(m_postTarget, kDrawFrame, 0, 0);
}

void CDataDialog::PostElapsedText(const std::wstring& text)
{
    {
        std::lock_guard<std::mutex> lock(m_elapsedMutex);
        // Stored before the notice is posted, so the handler finds this text or a newer one.
        m_elapsedText = text;
    }
    PostMessageW(m_postTarget, kShowElapsedTime, 0, 0);
}

// The controller's thread calls this as its last step, so the join in OnClose has little left to
// wait for.
void CDataDialog::PostClose()
{
    PostMessageW(m_postTarget, WM_CLOSE, 0, 0);
}
