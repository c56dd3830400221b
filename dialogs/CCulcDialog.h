#pragma once
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "controls/CListAreaData.h"
#include "controls/CListReportData.h"
#include "dialogs/CInsertedObjects.h"
#include "dialogs/MarkTarget.h"
#include "host/database/AcDbTable.h"
#include "host/database/AcDbViewTableRecord.h"
#include "picking/CAreaPreviews.h"
#include "picking/IResultWindow.h"
#include "toolkit/CAccelerator.h"
#include "toolkit/CDialogImplBase.h"
#include "toolkit/CDialogResize.h"
#include "toolkit/CImageList.h"
#include "toolkit/CStatusBar.h"
#include "toolkit/CUpdateUI.h"

// The modeless result window of one pick mode: a row per picked region
// (number, net area, perimeter) with its coloured preview in the drawing,
// the "Total:" and "Selected:" rows below, the red and yellow highlight of
// the selected rows while the cursor is over the window, and the list
// commands of its menu.  The pick mode opens it, feeds it through posted
// messages and destroys it when the mode ends; the window itself ends the
// mode only by cancelling the pick prompt.
class CCulcDialog : public tk::CDialogImplBase, public IResultWindow
{
public:
    static constexpr UINT kTemplateId = 208;
    static constexpr UINT kMenuId = 1256;
    static constexpr UINT kAcceleratorsId = 128;
    static constexpr UINT kImagesId = 305;
    static constexpr int kAreaListId = 1248;
    static constexpr int kSummaryListId = 1249;
    static constexpr int kSummaryLabelId = 1108;
    static constexpr UINT kStatusBarId = 32800;
    // Posted by the merge for each row it adds, so that the new rows end
    // selected.
    static constexpr UINT kToggleRow = WM_USER + 5;
    static constexpr UINT_PTR kUpdateTimer = 1;

    // The commands of the menu.
    enum Command : UINT {
        kAddAll = 32777,
        kSelectAll = 1325,
        kRemove = 1310,
        kMerge = 1320,
        kRebuildIndexes = 32786,
        kCopy = 32795,
        kExportTxt = 1352,
        kExportCsv = 1350,
        kMarkIndexes = 32788,
        kMarkAreas = 32782,
        kMarkPerimeters = 32797,
        kMarkIndexesAreas = 32790,
        kMarkIndexesPerimeters = 32799,
        kMarkAll = 32801,
        kInsertTable = 32784,
        kInsertBoundaries = 32793,
        kDeleteInserted = 32802,
    };

    CCulcDialog();
    ~CCulcDialog() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // --- The pick mode's side ----------------------------------------------
    bool Open(const ResultWindowLinks& links, HWND parent) override;
    HWND Hwnd() const override { return tk::CDialogImplBase::Hwnd(); }
    int AddAreaPreview(const AcCmColor& color, const CKrvClosedLoop& region) override;
    void StoreListLayout(std::deque<std::int32_t>& widths) const override;
    bool HasPendingTable() const override { return m_PendingTable != nullptr; }
    void PlacePendingTable(const AcGePoint3d* position) override;
    void CaptureCurrentView() override;
    void Destroy() override;

    // --- What the window shows ---------------------------------------------
    const CListAreaData& AreaList() const { return m_AreaList; }
    const CListReportData& SummaryList() const { return m_SummaryList; }
    std::wstring StatusText() const { return m_StatusBar.GetText(0); }
    const CAreaPreviews* Previews() const { return m_Previews.get(); }
    const CInsertedObjects& Inserted() const { return m_Inserted; }
    // Whether the command is enabled now, by the rules of the menu.
    bool IsCommandEnabled(UINT command) const;
    // The number of selected rows, after their highlights follow the list.
    int SyncSelection();

    // The key filter of the host's message loop: the window's accelerators,
    // then its dialog keys, for messages meant for it or its children.
    bool PreTranslateMessage(MSG& message);

private:
    LRESULT OnInitDialog();
    void LoadMenuTexts();
    void PlaceWindow();
    void OnCommand(WPARAM wParam);
    void OnAddRegion();
    void OnSelectRegion(WPARAM wParam);
    void OnCursorEntered();
    void OnCursorLeft();
    void OnTimer();
    void OnClose();
    void OnDestroy();

    void UpdateCommandStates();
    void UpdateTotalsRow();
    void UpdateSelectedRow(const std::vector<CKrvClosedLoop*>& loops);
    void UpdateStatusCount();
    void RestoreView();

    void SelectAll();
    void RemoveFromList();
    void RebuildIndexes();
    void AddAllToList();
    void MergeSelected();
    void AddMergedRegions(const std::deque<LoopRef>& regions, const std::vector<CKrvClosedLoop*>& merged);
    int NextRowNumber();

    // The Mark menu: the window hides while the command writes into the
    // drawing, and shows again once the view is redrawn.
    void RunOnDrawing(const std::function<void()>& command);
    std::vector<MarkedRegion> MarkedRegions() const;
    void AddTable();
    MarkTarget Target() const;

    ResultWindowLinks m_Links;
    std::unique_ptr<CAreaPreviews> m_Previews;
    AcDbViewTableRecord m_SavedView;
    CListAreaData m_AreaList;
    CListReportData m_SummaryList;
    tk::CImageList m_Images;
    tk::CStatusBar m_StatusBar;
    tk::CAccelerator m_Accelerators;
    tk::CDialogResize m_Resize;
    tk::CUpdateUI m_UpdateUi;
    HMENU m_Menu = nullptr;
    HWND m_SummaryLabel = nullptr;
    std::set<int> m_ShownSelection;
    int m_SelectedCount = 0;
    CInsertedObjects m_Inserted;
    // Built by the table command, placed by the pick mode at the point the
    // user gives next.
    std::unique_ptr<AcDbTable> m_PendingTable;
};

// The result window's handle once it has initialised, and the window object
// made last (the merge's progress dialog runs its worker on it).
extern CCulcDialog* g_currentResultsDialog;
