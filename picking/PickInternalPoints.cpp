#include "picking/PickInternalPoints.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "host/app/AcApDocManager.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "host/app/HostWindows.h"
#include "host/database/AcCmTransparency.h"
#include "host/database/AcDbDatabase.h"
#include "host/database/AcDbHatch.h"
#include "host/display/AcGiTransientManager.h"
#include "host/editor/AdsDefs.h"
#include "host/editor/SystemVariables.h"
#include "host/editor/acedGetPoint.h"
#include "host/editor/acedTrans.h"
#include "host/editor/acutPrintf.h"
#include "picking/AsdkInputPointMonitor.h"
#include "picking/BoundaryRun.h"
#include "picking/CDivData.h"
#include "picking/CInfoDialog.h"
#include "picking/CRegionColors.h"
#include "picking/CRegionIndex.h"
#include "picking/CurvePlane.h"
#include "picking/IResultWindow.h"
#include "picking/Layers.h"
#include "picking/LoopTransients.h"
#include "picking/PickValue.h"
#include "picking/PreviewCursorState.h"
#include "picking/PreviewTimer.h"
#include "picking/ViewRefresh.h"

namespace {

constexpr int kPickPromptText = 5;
constexpr int kTablePromptText = 300;
constexpr int kNoBoundaryText = 1420;

constexpr int kPreviewColorIndex = 4;
// The outlines' fills only tint the drawing: the regions stay readable.
constexpr double kPreviewOpacity = 0.2;

std::wstring Text(int id)
{
    return g_appState != nullptr ? g_appState->GetText(id) : std::wstring();
}

bool SetIntVariable(const wchar_t* name, int value)
{
    resbuf buffer{};
    buffer.restype = RTSHORT;
    buffer.resval.rint = static_cast<short>(value);
    return acedSetVar(name, &buffer) == RTNORM;
}

AcDbDatabase* WorkingDatabase()
{
    return acdbHostApplicationServices()->workingDatabase();
}

// Snap and object snap would move the picked point off the cursor, and the
// previews are solid fills, which show only with the fill mode on.
class CDrawingModes {
public:
    void Save()
    {
        ReadIntVariable(L"SNAPMODE", m_SnapMode);
        // A snap that is off stays untouched, so that the end has nothing
        // to put back either.
        if (m_SnapMode != 0)
            SetIntVariable(L"SNAPMODE", 0);
        ReadIntVariable(L"OSMODE", m_OsMode);
        SetIntVariable(L"OSMODE", 0);
        if (AcDbDatabase* database = WorkingDatabase()) {
            m_FillMode = database->fillmode();
            database->setFillmode(true);
        }
        m_Saved = true;
    }

    void Restore()
    {
        if (!m_Saved)
            return;
        m_Saved = false;
        SetIntVariable(L"OSMODE", m_OsMode);
        if (m_SnapMode != 0)
            SetIntVariable(L"SNAPMODE", m_SnapMode);
        if (!m_FillMode)
            if (AcDbDatabase* database = WorkingDatabase())
                database->setFillmode(false);
    }

private:
    bool m_Saved = false;
    int m_SnapMode = 0;
    int m_OsMode = 0;
    bool m_FillMode = true;
};

// The pick mode from its start to its end.  The start is made step by step
// and the end undoes what was made, whatever stopped the mode, so that no
// monitor, timer, window or changed drawing mode outlives it.
class CPickSession {
public:
    CPickSession(CDivData& context, IResultWindow& resultWindow) : m_Context(context), m_Results(resultWindow) {}
    ~CPickSession() { End(); }
    CPickSession(const CPickSession&) = delete;
    CPickSession& operator=(const CPickSession&) = delete;

    void Start();
    void Run();

private:
    enum class Turn { Again, End };

    Turn PickOnce();
    void TakeRegionUnderCursor();
    void PlaceTable();
    void OpenWindows();
    void ShowPreviews();
    void AddMonitor();
    void RemoveMonitor();
    void RecoverFromFault(const char* where);

    void End();
    void StoreWindowLayout();
    void DestroyWindows();
    void ErasePreviews();

    CDivData& m_Context;
    IResultWindow& m_Results;
    CRegionColors m_Colors;
    CDrawingModes m_Modes;
    CRegionIndex m_RegionIndex;
    // The elements of regions that the result window's merges make: they
    // must live as long as the regions can be picked.
    ElementList m_MergeElements;
    CPreviewTimer m_Timer;
    std::unique_ptr<CInfoDialog> m_Info;
    std::unique_ptr<AsdkInputPointMonitor> m_Monitor;
    bool m_MonitorAdded = false;
    bool m_ResultsOpen = false;
    bool m_Ended = false;
};

void CPickSession::Start()
{
    // The workers have ended: a cancel flag still set belongs to none of
    // them, and would fail every boundary the mode builds.
    RequestAbort(false);
    m_Modes.Save();
    m_RegionIndex.Build(m_Context.m_Regions);

    int viewport = 0;
    if (ReadIntVariable(L"CVPORT", viewport))
        m_Context.m_Viewports.append(viewport);
    double width = 0.0;
    if (CurrentHighlightWidth(width))
        m_Context.m_HighlightWidth = width;

    ResetCursorState();
    m_Timer.Start();

    m_Context.m_HighlightEntities.clear();
    ::ResolveTargetLayer(m_Context);
    OpenWindows();

    AsdkInputPointMonitor::Links links;
    links.regions = &m_RegionIndex;
    links.workPlane = g_workPlane;
    links.highlightWidth = &m_Context.m_HighlightWidth;
    links.appliedWidth = &m_Context.m_AppliedWidth;
    links.resultWindow = m_Results.Hwnd();
    links.infoWindow = m_Info != nullptr ? m_Info->Hwnd() : nullptr;
    m_Monitor = std::make_unique<AsdkInputPointMonitor>(links);
    g_highlightEntities = &m_Context.m_HighlightEntities;
    g_highlightViewports = &m_Context.m_Viewports;
    AddMonitor();

    ShowPreviews();
}

void CPickSession::OpenWindows()
{
    ResultWindowLinks links;
    links.workPlane = g_workPlane;
    links.ownerBlockId = m_Context.m_OwnerBlockId;
    links.targetLayerId = m_Context.m_TargetLayerId;
    links.viewports = &m_Context.m_Viewports;
    links.regionIndex = &m_RegionIndex;
    links.regions = &m_Context.m_Regions;
    links.mergeElements = &m_MergeElements;
    links.suspendPicking = [this](bool suspend) {
        if (suspend) {
            m_Timer.Stop();
            ClearLoopTransients();
            RemoveMonitor();
            return;
        }
        if (m_Monitor != nullptr)
            m_Monitor->Forget();
        AddMonitor();
        if (!m_Timer.Running())
            m_Timer.Start();
    };
    m_ResultsOpen = m_Results.Open(links, adsw_acadDocWnd());
    if (m_ResultsOpen && m_Results.Hwnd() != nullptr)
        ShowWindow(m_Results.Hwnd(), SW_SHOWNORMAL);

    m_Info = std::make_unique<CInfoDialog>();
    if (m_Info->Create(adsw_acadMainWnd()) == nullptr) {
        WriteDebugText("\nPickInternalPoints: the info window could not be made.");
        m_Info.reset();
        return;
    }
    // Shown without taking the activation: the drawing keeps the keyboard.
    ShowWindow(m_Info->Hwnd(), SW_SHOWNOACTIVATE);
}

void CPickSession::ShowPreviews()
{
    BoundaryEntities fills;
    for (const CKrvClosedLoop& outline : m_Context.m_Outlines) {
        // An outline whose fill cannot be built is only missing from the
        // picture; its regions can be picked all the same.
        try {
            outline.BuildBoundary(HatchOnly, fills);
        } catch (...) {
            WriteDebugText("\nPickInternalPoints: an outline preview failed.");
        }
    }
    AcGiTransientManager* transients = acgiGetTransientManager();
    for (std::unique_ptr<AcDbEntity>& fill : fills) {
        AcDbHatch* hatch = AcDbHatch::cast(fill.get());
        if (hatch == nullptr)
            continue;
        hatch->setNormal(AcGeVector3d::kZAxis);
        hatch->setColorIndex(kPreviewColorIndex);
        hatch->setVisibility(AcDb::kVisible);
        hatch->setTransparency(AcCmTransparency(kPreviewOpacity));
        TransformEntityToWorkPlane(hatch);
        m_Context.m_PreviewEntities.push_back(std::move(fill));
        transients->addTransient(hatch, kAcGiMain, 0, m_Context.m_Viewports);
    }
}

void CPickSession::AddMonitor()
{
    if (m_Monitor != nullptr && !m_MonitorAdded)
        m_MonitorAdded = curDoc()->inputPointManager()->addPointMonitor(m_Monitor.get()) == Acad::eOk;
}

void CPickSession::RemoveMonitor()
{
    if (m_MonitorAdded)
        curDoc()->inputPointManager()->removePointMonitor(m_Monitor.get());
    m_MonitorAdded = false;
}

void CPickSession::Run()
{
    while (PickOnce() == Turn::Again) {
    }
}

CPickSession::Turn CPickSession::PickOnce()
{
    ads_point point = {0.0, 0.0, 0.0};
    const int status = acedGetPoint(nullptr, Text(kPickPromptText).c_str(), point);
    try {
        if (status == RTNORM) {
            TakeRegionUnderCursor();
            return Turn::Again;
        }
        if (status == RTCAN && m_Results.HasPendingTable()) {
            PlaceTable();
            return Turn::Again;
        }
    } catch (...) {
        RecoverFromFault("the pick");
        return Turn::Again;
    }
    return Turn::End;
}

void CPickSession::TakeRegionUnderCursor()
{
    // The point itself is not used: the region is the one the monitor
    // shows, which the user sees under the cursor.
    const LoopRef* holder = m_Monitor != nullptr ? m_Monitor->RegionUnderCursor() : nullptr;
    if (holder == nullptr) {
        acutPrintf(L"\n%ls\n", Text(kNoBoundaryText).c_str());
        return;
    }
    CKrvClosedLoop& region = **holder;
    if (region.m_Mark != 0) {
        g_pickValue = PickedListedRegion{region.m_Serial};
        if (m_Results.Hwnd() != nullptr)
            PostMessageW(m_Results.Hwnd(), IResultWindow::kSelectRegion, GetKeyState(VK_CONTROL) < 0 ? 1 : 0, 0);
        return;
    }
    m_Results.AddAreaPreview(m_Colors.Next(), region);
    g_pickValue = PickedNewRegion{*holder};
    if (m_Results.Hwnd() != nullptr)
        PostMessageW(m_Results.Hwnd(), IResultWindow::kAddRegion, 0, 0);
    region.m_Mark = 1;
}

void CPickSession::PlaceTable()
{
    m_Timer.Stop();
    if (m_Info != nullptr)
        PostMessageW(m_Info->Hwnd(), CInfoDialog::kHide, 0, 0);
    RemoveMonitor();

    ads_point picked = {0.0, 0.0, 0.0};
    if (acedGetPoint(nullptr, Text(kTablePromptText).c_str(), picked) == RTNORM) {
        resbuf from{};
        from.restype = RTSHORT;
        from.resval.rint = kUserCoordinates;
        resbuf to{};
        to.restype = RTSHORT;
        to.resval.rint = kWorldCoordinates;
        ads_point world = {0.0, 0.0, 0.0};
        if (acedTrans(picked, &from, &to, 0, world) != RTNORM)
            for (int i = 0; i < 3; ++i)
                world[i] = picked[i];
        const AcGePoint3d position(world[0], world[1], world[2]);
        m_Results.PlacePendingTable(&position);
    } else {
        m_Results.PlacePendingTable(nullptr);
    }

    AddMonitor();
    if (m_Results.Hwnd() != nullptr)
        ShowWindow(m_Results.Hwnd(), SW_SHOWNORMAL);
    m_Results.CaptureCurrentView();
    if (m_Info != nullptr)
        ShowWindow(m_Info->Hwnd(), SW_SHOWNOACTIVATE);
    m_Timer.Start();
}

void CPickSession::RecoverFromFault(const char* where)
{
    WriteDebugText(std::string("\nPickInternalPoints: ") + where + " failed.");
    ClearLoopTransients();
    if (m_Monitor != nullptr)
        m_Monitor->Forget();
    // No worker runs while the prompt waits: an abort flag still set was
    // left over and would fail every later boundary.
    RequestAbort(false);
    // A fault in the table placement must not leave the mode deaf.
    AddMonitor();
    if (!m_Timer.Running())
        m_Timer.Start();
}

void CPickSession::End()
{
    if (m_Ended)
        return;
    m_Ended = true;
    // Each step on its own: a failing one must not keep the others from
    // putting the host back as it was.
    auto step = [](const char* what, auto&& action) {
        try {
            action();
        } catch (...) {
            WriteDebugText(std::string("\nPickInternalPoints: ") + what + " failed at the end.");
        }
    };
    step("the timer", [this] {
        m_Timer.Stop();
        ClearLoopTransients();
        RemoveMonitor();
    });
    step("the layout", [this] { StoreWindowLayout(); });
    step("the windows", [this] { DestroyWindows(); });
    step("the previews", [this] { ErasePreviews(); });
    step("the regions", [this] { m_RegionIndex.Clear(); });
    step("the modes", [this] { m_Modes.Restore(); });
    step("the rest", [this] {
        g_highlightEntities = nullptr;
        g_highlightViewports = nullptr;
        // The value refers into the run's lists, which go with the run.
        g_pickValue = std::monostate();
        m_MergeElements.clear();
        m_Monitor.reset();
        ResetCursorState();
    });
}

void CPickSession::StoreWindowLayout()
{
    RECT rect{};
    // Without a window there is neither a rectangle nor a list layout; the
    // stored ones stay as they are.
    if (!m_ResultsOpen || g_settings == nullptr || m_Results.Hwnd() == nullptr ||
        !GetWindowRect(m_Results.Hwnd(), &rect))
        return;
    g_settings->m_WindowX = rect.left;
    g_settings->m_WindowY = rect.top;
    g_settings->m_WindowWidth = rect.right - rect.left;
    g_settings->m_WindowHeight = rect.bottom - rect.top;
    std::deque<std::int32_t> widths;
    m_Results.StoreListLayout(widths);
    g_settings->StoreListLayout(widths);
}

void CPickSession::DestroyWindows()
{
    if (m_ResultsOpen)
        m_Results.Destroy();
    m_ResultsOpen = false;
    m_Info.reset();
    if (adsw_acadMainWnd() != nullptr)
        SetFocus(adsw_acadMainWnd());
}

void CPickSession::ErasePreviews()
{
    AcGiTransientManager* transients = acgiGetTransientManager();
    for (const std::unique_ptr<AcDbEntity>& preview : m_Context.m_PreviewEntities)
        transients->eraseTransient(preview.get(), m_Context.m_Viewports);
    m_Context.m_PreviewEntities.clear();
}

}

int PickInternalPoints(CDivData& context, IResultWindow& resultWindow)
{
    try {
        CPickSession session(context, resultWindow);
        try {
            session.Start();
        } catch (...) {
            // A mode that could not start ends at once; the session puts
            // back whatever the start had done.
            WriteDebugText("\nPickInternalPoints: the start failed.");
            return 100;
        }
        session.Run();
    } catch (...) {
        WriteDebugText("\nPickInternalPoints: unexpected exception.");
    }
    return 100;
}
