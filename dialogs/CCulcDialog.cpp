/*
 * Runs the results window: a list of measured regions, a summary list below it, and the commands
 * that mark, merge, export or insert them. The pick mode posts messages that add or select rows,
 * and while the cursor is in the window a timer compares the selected rows with the highlights
 * shown in the drawing. Drawing commands hide the window, work on a snapshot of the rows and show
 * it again. The view saved in m_SavedView is put back after changes, so it has to be captured
 * before any step that ends in RestoreView.
 */
#include "dialogs/CCulcDialog.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include <boost/format.hpp>

#include "controls/ListTexts.h"
#include "core/CAppState.h"
#include "core/CDataDialog.h"
#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "dialogs/BoundaryPolylines.h"
#include "dialogs/CMergeWorkers.h"
#include "dialogs/DrawingMarks.h"
#include "dialogs/DrawingObjects.h"
#include "dialogs/ExportRows.h"
#include "dialogs/ResultExports.h"
#include "dialogs/ResultsTable.h"
#include "dialogs/ResultListCommands.h"
#include "engine/loops/LoopMerge.h"
#include "host/app/AcApDocManager.h"
#include "host/app/HostWindows.h"
#include "host/database/AcCmColor.h"
#include "host/display/acedSetCurrentView.h"
#include "host/editor/acedFilterWinMsg.h"
#include "picking/AlignEntityToPlane.h"
#include "picking/CRegionIndex.h"
#include "picking/PickValue.h"
#include "picking/ViewRefresh.h"
#include "toolkit/CModule.h"

// The message filter is a plain function without an object argument, so it finds the window
// through this pointer.
CCulcDialog* g_currentResultsDialog = nullptr;

namespace {

constexpr int kTitleText = 1040;
constexpr int kSummaryLabelText = 12310;
constexpr int kStatusText = 12390;
constexpr UINT kTimerPeriod = 50;
constexpr COLORREF kImageMask = RGB(255, 0, 255);
constexpr int kImageWidth = 16;
// Three widths of the area list followed by three of the summary list, the order StoreListLayout
// writes.
constexpr std::size_t kStoredColumns = 6;
// The merge's progress dialog ends with this when the user cancelled it.
constexpr INT_PTR kMergeCancelled = 333;
// How long the window stays hidden after a drawing command, so that the
// user sees the drawing redrawn with what the command wrote.
constexpr DWORD kShowAgainAfter = 200;

// The popups by position, then the commands, with the texts they show.
constexpr int kPopupTexts[] = {15000, 15030, 15050};
// This one table fills the menu texts, registers the commands for enabling and drives
// UpdateCommandStates. A command left out of it would keep its resource text and count as enabled.
const std::pair<UINT, int> kCommandTexts[] = {
    {CCulcDialog::kAddAll, 15005},           {CCulcDialog::kSelectAll, 15010},
    {CCulcDialog::kRemove, 15015},           {CCulcDialog::kMerge, 15020},
    {CCulcDialog::kRebuildIndexes, 15025},   {CCulcDialog::kCopy, 15035},
    {CCulcDialog::kExportTxt, 15045},        {CCulcDialog::kExportCsv, 15040},
    {CCulcDialog::kMarkIndexes, 15055},      {CCulcDialog::kMarkAreas, 15060},
    {CCulcDialog::kMarkPerimeters, 15063},   {CCulcDialog::kMarkIndexesAreas, 15065},
    {CCulcDialog::kMarkIndexesPerimeters, 15067}, {CCulcDialog::kMarkAll, 15068},
    {CCulcDialog::kInsertTable, 15070},      {CCulcDialog::kInsertBoundaries, 15075},
    {CCulcDialog::kDeleteInserted, 15100},
};

// The host's loop hands the window its keys through this filter: the
// accelerators first, then the dialog keys.
bool FilterResultWindowMessage(MSG* message)
{
    // An exception must not travel through the host's message loop; false lets the message go its
    // usual way.
    try {
        return message != nullptr && g_currentResultsDialog != nullptr &&
               g_currentResultsDialog->PreTranslateMessage(*message);
    } catch (...) {
        return false;
    }
}

std::wstring Text(int id)
{
    return g_appState != nullptr ? g_appState->GetText(id) : std::wstring();
}

}

CCulcDialog::CCulcDialog() : tk::CDialogImplBase(kTemplateId)
{
    // The lists are dialog controls of these classes; the toolkit registers
    // each class once per module and takes it away when the module goes.
    CListAreaData::RegisterListClass();
    CListReportData::RegisterListClass();
    ::CaptureCurrentView(m_SavedView);
    g_currentResultsDialog = this;
}

CCulcDialog::~CCulcDialog()
{
    // Destroyed here while the members still exist, because the WM_DESTROY handling uses the
    // lists' companions m_Inserted and m_Previews.
    if (Hwnd() != nullptr)
        DestroyWindow(Hwnd());
    // A window constructed later may already have put itself here, and its pointer must stay.
    if (g_currentResultsDialog == this)
        g_currentResultsDialog = nullptr;
}

bool CCulcDialog::Open(const ResultWindowLinks& links, HWND parent)
{
    if (links.viewports == nullptr)
        return false;
    m_Links = links;
    // The previews are made before the window, so they are there for the first message that needs
    // them. The viewports are dereferenced here, which is why Open refuses a null pointer.
    m_Previews = std::make_unique<CAreaPreviews>(links.workPlane, *links.viewports);
    return Create(parent) != nullptr;
}

int CCulcDialog::AddAreaPreview(const AcCmColor& color, const CKrvClosedLoop& region)
{
    if (m_Previews == nullptr)
        return 100;
    return m_Previews->AddAreaPreview(color, region);
}

void CCulcDialog::StoreListLayout(std::deque<std::int32_t>& widths) const
{
    // The widths are appended without clearing the deque. Starting from an empty one, indexes 0 to
    // 2 are the area list and 3 to 5 the summary list, as OnInitDialog reads them.
    for (int column = 0; column < 3; ++column)
        widths.push_back(m_AreaList.GetColumnWidth(column));
    for (int column = 0; column < 3; ++column)
        widths.push_back(m_SummaryList.GetColumnWidth(column));
}

void CCulcDialog::PlacePendingTable(const AcGePoint3d* position)
{
    // Taken out of the member first: a null position then discards the table, and a second call
    // finds nothing left to place.
    std::unique_ptr<AcDbTable> table = std::move(m_PendingTable);
    if (table == nullptr || position == nullptr)
        return;
    // The table was built on the XY plane like every mark: the point goes
    // there in the work plane's own coordinates, and the table then onto
    // the plane with the point.
    AcGePoint3d origin;
    AcGeVector3d xAxis;
    AcGeVector3d yAxis;
    m_Links.workPlane.getCoordSystem(origin, xAxis, yAxis);
    // The dot products give the point's coordinates along the plane's axes. With origin (10,0,0),
    // x axis (0,1,0) and y axis (0,0,1), the point (10,4,3) has the offset (0,4,3), so the table
    // goes to (4,3,0) before it is aligned to the plane.
    const AcGeVector3d offset = *position - origin;
    table->setPosition(AcGePoint3d(offset.dotProduct(xAxis), offset.dotProduct(yAxis), 0.0));
    AlignEntityToPlane(table.get(), m_Links.workPlane);
    m_Inserted.RecordTable(AppendEntityToOwner(m_Links.ownerBlockId, table.release()));
}

void CCulcDialog::CaptureCurrentView()
{
    ::CaptureCurrentView(m_SavedView);
}

void CCulcDialog::RestoreView()
{
    acedSetCurrentView(&m_SavedView, nullptr);
}

void CCulcDialog::Destroy()
{
    // The window goes first, since OnDestroy still erases the previews' contents through
    // m_Previews.
    if (Hwnd() != nullptr)
        DestroyWindow(Hwnd());
    m_Previews.reset();
}

bool CCulcDialog::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD)
{
    // Cases that break end as handled with result 0. WM_CLOSE and WM_DESTROY do their work here
    // and still return false, which leaves them open to further handling.
    switch (message) {
    case WM_INITDIALOG:
        result = OnInitDialog();
        return true;
    case kAddRegion:
        OnAddRegion();
        break;
    case kSelectRegion:
        OnSelectRegion(wParam);
        break;
    case kCursorEntered:
        OnCursorEntered();
        break;
    case kCursorLeft:
        OnCursorLeft();
        break;
    case kToggleRow:
        // Posted by AddMergedRegions, with the row index in wParam.
        m_AreaList.SelectItem(static_cast<int>(wParam), 0, kSelectToggle);
        break;
    case WM_TIMER:
        if (wParam != kUpdateTimer)
            return false;
        OnTimer();
        break;
    case WM_COMMAND:
        // Escape arrives here as IDCANCEL through IsDialogMessageW. The window is only hidden, so
        // its rows, previews and records of inserted objects remain.
        if (LOWORD(wParam) == IDCANCEL) {
            WriteDebugText("\n--D OnCancel---");
            ShowWindow(Hwnd(), SW_HIDE);
            break;
        }
        OnCommand(wParam);
        break;
    case WM_INITMENUPOPUP:
        // The states must be current before the popup's items are drawn from them.
        UpdateCommandStates();
        m_UpdateUi.OnInitMenuPopup(wParam, lParam);
        break;
    case WM_SIZE:
        m_Resize.OnSize();
        m_StatusBar.OnParentSize();
        break;
    case WM_GETMINMAXINFO:
        m_Resize.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case WM_CLOSE:
        OnClose();
        return false;
    case WM_DESTROY:
        OnDestroy();
        return false;
    default:
        return false;
    }
    result = 0;
    return true;
}

LRESULT CCulcDialog::OnInitDialog()
{
    // The status bar lays itself out along the bottom (from WM_SIZE), so it
    // stays out of the resize map, which records only what exists now.
    m_Resize.AddControl(kAreaListId, tk::CDialogResize::kSizeX | tk::CDialogResize::kSizeY);
    for (int id : {kSummaryLabelId, kSummaryListId})
        m_Resize.AddControl(id, tk::CDialogResize::kSizeX | tk::CDialogResize::kMoveY);
    m_Resize.Init(Hwnd(), false);
    HINSTANCE instance = tk::ToolkitInstance();
    for (int size : {ICON_BIG, ICON_SMALL}) {
        const int edge = GetSystemMetrics(size == ICON_BIG ? SM_CXICON : SM_CXSMICON);
        // Resource numbers are separate for each resource type, so the icon can be loaded under
        // the same number as the accelerator table.
        HICON icon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(kAcceleratorsId), IMAGE_ICON, edge, edge, LR_DEFAULTCOLOR));
        SendMessageW(Hwnd(), WM_SETICON, size, reinterpret_cast<LPARAM>(icon));
    }

    m_Menu = LoadMenuW(instance, MAKEINTRESOURCEW(kMenuId));
    if (m_Menu != nullptr) {
        LoadMenuTexts();
        // The window frees its menu when it is destroyed.
        SetMenu(Hwnd(), m_Menu);
    }
    for (const auto& command : kCommandTexts)
        m_UpdateUi.Add(command.first);
    m_Accelerators.Load(instance, kAcceleratorsId);
    // Paired with the removal in OnDestroy, so the host stops calling the filter once the window
    // is gone.
    acedRegisterFilterWinMsg(&FilterResultWindowMessage);

    PlaceWindow();

    SetWindowTextW(Hwnd(), Text(kTitleText).c_str());
    m_SummaryLabel = GetDlgItem(Hwnd(), kSummaryLabelId);
    SetWindowTextW(m_SummaryLabel, Text(kSummaryLabelText).c_str());
    g_resultsWindow = Hwnd();

    m_AreaList.AttachToDialogItem(Hwnd(), kAreaListId);
    m_SummaryList.AttachToDialogItem(Hwnd(), kSummaryListId);
    m_SummaryList.AddSummaryRows();

    if (!m_Images.CreateFromResource(instance, kImagesId, kImageWidth, kImageMask))
        return TRUE;
    // Widths are applied only when all six are stored; any other count leaves the columns as they
    // are, and the indexes below stay in range.
    if (g_settings != nullptr && g_settings->m_ColumnWidths.size() == kStoredColumns) {
        const std::deque<std::int32_t>& widths = g_settings->m_ColumnWidths;
        for (int column = 0; column < 3; ++column) {
            m_AreaList.SetColumnWidth(column, widths[static_cast<std::size_t>(column)]);
            m_SummaryList.SetColumnWidth(column, widths[static_cast<std::size_t>(column) + 3]);
        }
    }
    UpdateTotalsRow();
    m_StatusBar.Create(Hwnd(), kStatusBarId);
    // The bar was created after PlaceWindow, so it has missed any WM_SIZE sent there and is laid
    // out once by hand.
    m_StatusBar.OnParentSize();
    UpdateStatusCount();
    return TRUE;
}

void CCulcDialog::LoadMenuTexts()
{
    // Popups have no command id and are addressed by position. With MF_POPUP the item takes a
    // submenu handle, so the existing one is passed back to keep the submenu attached under its
    // new text.
    for (int position = 0; position < 3; ++position)
        ModifyMenuW(m_Menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(GetSubMenu(m_Menu, position)),
                    Text(kPopupTexts[position]).c_str());
    for (const auto& command : kCommandTexts)
        ModifyMenuW(m_Menu, command.first, MF_BYCOMMAND | MF_STRING, command.first, Text(command.second).c_str());
}

void CCulcDialog::PlaceWindow()
{
    std::deque<std::int32_t> placement;
    if (g_settings != nullptr)
        g_settings->GetWindowPlacement(placement);
    // A missing or short placement is padded with zeros; four zeros then mean that nothing is
    // stored, and the window is centred.
    while (placement.size() < 4)
        placement.push_back(0);
    int x = placement[0];
    const int y = placement[1];
    const int width = placement[2];
    const int height = placement[3];
    RECT host{};
    HWND main = adsw_acadMainWnd();
    // Without a usable host window the desktop's work area takes its place in the calculations
    // below.
    if (main == nullptr || !GetWindowRect(main, &host))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &host, 0);
    RECT own{};
    GetWindowRect(Hwnd(), &own);
    const int ownWidth = own.right - own.left;
    const int ownHeight = own.bottom - own.top;
    if (x == 0 && y == 0 && width == 0 && height == 0) {
        // On a host from 0 to 1920 a window 600 wide gets the left edge (1920 - 600) / 2 = 660.
        const int left = host.left + (host.right - host.left - ownWidth) / 2;
        const int top = host.top + (host.bottom - host.top - ownHeight) / 2;
        SetWindowPos(Hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Kept on the host window: the right edge by the window's width as made
    // (its template's), then the left edge.
    if (x > host.right - ownWidth)
        x = host.right - ownWidth;
    // Tested last so that the left edge wins when the host is narrower than the window. With a
    // host from 100 to 500 and a width of 600, x = 300 first becomes -100 and then 100.
    if (x < host.left)
        x = host.left;
    // A width or height of 0 becomes the template's through the smallest
    // size the resize support allows.
    SetWindowPos(Hwnd(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- Posted by the pick mode -------------------------------------------------

int CCulcDialog::NextRowNumber()
{
    return ::NextRowNumber(m_AreaList.GetItemCount());
}

void CCulcDialog::OnAddRegion()
{
    // The message carries no region itself; it is read from g_pickValue at the time of handling.
    // If that holds another kind of value by then, no row is added.
    if (const auto* picked = std::get_if<PickedNewRegion>(&g_pickValue)) {
        const int number = NextRowNumber();
        m_AreaList.AddRow(AreaRow{number, &*picked->position});
    }
    UpdateTotalsRow();
    UpdateStatusCount();
}

void CCulcDialog::OnSelectRegion(WPARAM wParam)
{
    const auto* listed = std::get_if<PickedListedRegion>(&g_pickValue);
    if (m_AreaList.GetItemCount() > 0 && listed != nullptr) {
        // The user may have panned or zoomed since the last capture. SyncSelection can end in
        // RestoreView, which would then throw the drawing back to the older view.
        CaptureCurrentView();
        const int row = m_AreaList.FindRowOfSerial(listed->serial);
        if (row >= 0) {
            m_AreaList.SelectItem(row, 0, wParam == 1 ? kSelectToggle : 0);
            m_AreaList.EnsureItemVisible(row, 0);
        }
    }
    SyncSelection();
}

void CCulcDialog::OnCursorEntered()
{
    CaptureCurrentView();
    // The highlights still shown go first: the next tick shows those of the
    // selected rows again, each once.
    if (m_Previews != nullptr)
        for (int serial : m_ShownSelection)
            m_Previews->HideHighlight(serial);
    // With the set empty, the next SyncSelection sees every selected row as new.
    m_ShownSelection.clear();
    // Setting a timer under an id already in use replaces it, so entering twice does not double
    // the ticks.
    SetTimer(Hwnd(), kUpdateTimer, kTimerPeriod, nullptr);
}

void CCulcDialog::OnCursorLeft()
{
    KillTimer(Hwnd(), kUpdateTimer);
    RestoreView();
    WriteDebugText("\n----Active End----");
}

void CCulcDialog::OnTimer()
{
    // Selection changes are found by polling: each tick compares serials, and an unchanged
    // selection costs no redraw.
    m_SelectedCount = SyncSelection();
    UpdateCommandStates();
}

void CCulcDialog::OnClose()
{
    // The character \x03 cancels the pick prompt that is still waiting in the document.
    if (AcApDocument* document = curDoc())
        acDocManager->sendStringToExecute(document, L"\x03", false, false, false);
    WriteDebugText("--D OnClose---");
}

void CCulcDialog::OnDestroy()
{
    acedRemoveFilterWinMsg(&FilterResultWindowMessage);
    // Captured before the previews are erased, so that the RestoreView below redraws the drawing
    // where the user was looking.
    CaptureCurrentView();
    m_Inserted.GroupAndForget(Target().Drawing());
    if (m_Previews != nullptr)
        m_Previews->EraseAll();
    m_ShownSelection.clear();
    RestoreView();
    KillTimer(Hwnd(), kUpdateTimer);
    // Cleared only when it is this window's handle, so another results window's entry is kept.
    if (g_resultsWindow == Hwnd())
        g_resultsWindow = nullptr;
}

// --- The lists' state --------------------------------------------------------

int CCulcDialog::SyncSelection()
{
    // Brings the summary row and the highlights in line with the selected rows and returns how
    // many loops are selected. Regions are compared by serial, not by row, so renumbered or moved
    // rows change nothing here.
    std::vector<CKrvClosedLoop*> loops;
    m_AreaList.GetSelectedLoops(loops);
    std::set<int> selected;
    for (const CKrvClosedLoop* loop : loops)
        selected.insert(loop->m_Serial);
    const int count = static_cast<int>(loops.size());
    if (selected == m_ShownSelection)
        return count;
    UpdateSelectedRow(loops);
    if (m_Previews != nullptr) {
        int changed = 0;
        for (int serial : selected) {
            // Serials still selected are struck from the old set, so what is left in it afterwards
            // is exactly what was deselected. With {1,2,3} shown and {2,3,5} selected, 2 and 3 are
            // struck, 5 gets a highlight, and the remaining 1 loses its own below.
            if (m_ShownSelection.erase(serial) != 0)
                continue;
            // The short circuit counts only highlights that really changed. Both loops share the
            // counter, so the drawing is refreshed after every kRowsPerRedraw changes overall.
            if (m_Previews->ShowHighlight(serial) && ++changed % kRowsPerRedraw == 0)
                RestoreView();
        }
        for (int serial : m_ShownSelection)
            if (m_Previews->HideHighlight(serial) && ++changed % kRowsPerRedraw == 0)
                RestoreView();
    }
    RestoreView();
    // The loops above have used up the old set, so it must be replaced before the next comparison.
    m_ShownSelection = std::move(selected);
    return count;
}

bool CCulcDialog::IsCommandEnabled(UINT command) const
{
    const tk::CUpdateUI::State* state = m_UpdateUi.Find(command);
    // A command that was never registered counts as enabled.
    return state == nullptr || state->enabled;
}

void CCulcDialog::UpdateCommandStates()
{
    const int rows = m_AreaList.GetItemCount();
    std::vector<int> selectedRows;
    m_AreaList.GetSelectedItems(selectedRows);
    const int selected = static_cast<int>(selectedRows.size());
    for (const auto& command : kCommandTexts) {
        // The default rule is that a command needs at least one row; the cases below replace it.
        // With three rows and one selected, Remove is enabled and Merge is not.
        bool enabled = rows > 0;
        switch (command.first) {
        case kAddAll:
            enabled = true;
            break;
        case kRemove:
            enabled = selected > 0;
            break;
        case kMerge:
            enabled = selected >= 2;
            break;
        case kDeleteInserted:
            enabled = m_Inserted.Count() > 0;
            break;
        default:
            break;
        }
        m_UpdateUi.SetEnabled(command.first, enabled);
    }
}

void CCulcDialog::UpdateTotalsRow()
{
    m_SummaryList.SetRowValues(CListReportData::kTotalRow, m_AreaList.GetTotalArea(), m_AreaList.GetTotalPerimeter());
}

void CCulcDialog::UpdateSelectedRow(const std::vector<CKrvClosedLoop*>& loops)
{
    double area = 0.0;
    double perimeter = 0.0;
    // An empty selection writes zeros, which clears the figures of the previous one.
    for (CKrvClosedLoop* loop : loops) {
        area += loop->GetArea();
        perimeter += loop->GetPerimeter();
    }
    m_SummaryList.SetRowValues(CListReportData::kSelectedRow, area, perimeter);
}

void CCulcDialog::UpdateStatusCount()
{
    const std::wstring text =
        (boost::wformat(L"%d %s") % m_AreaList.GetItemCount() % Text(kStatusText)).str();
    m_StatusBar.SetText(0, text);
}

// --- The commands ------------------------------------------------------------

void CCulcDialog::OnCommand(WPARAM wParam)
{
    // For WM_COMMAND the high word is 1 for an accelerator and 0 for a menu item. A disabled menu
    // item sends no command, so the check below is needed for keys.
    const UINT command = LOWORD(wParam);
    // A key of a command that is disabled now does nothing; the menu shows
    // the same state when it opens.
    if (HIWORD(wParam) == 1) {
        UpdateCommandStates();
        if (!IsCommandEnabled(command))
            return;
    }
    switch (command) {
    case kAddAll:
        AddAllToList();
        break;
    case kSelectAll:
        SelectAll();
        break;
    case kRemove:
        RemoveFromList();
        break;
    case kMerge:
        MergeSelected();
        break;
    case kRebuildIndexes:
        RebuildIndexes();
        break;
    case kMarkIndexes:
    case kMarkAreas:
    case kMarkPerimeters:
    case kMarkIndexesAreas:
    case kMarkIndexesPerimeters:
    case kMarkAll: {
        static const std::pair<UINT, int> kModes[] = {
            {kMarkIndexes, kMarkIndex},           {kMarkAreas, kMarkArea},
            {kMarkPerimeters, kMarkPerimeter},    {kMarkIndexesAreas, kMarkIndexArea},
            {kMarkIndexesPerimeters, kMarkIndexPerimeter}, {kMarkAll, kMarkIndexAreaPerimeter},
        };
        // The lambda captures by reference, which holds because RunOnDrawing calls it before
        // returning.
        for (const auto& mode : kModes)
            if (mode.first == command)
                RunOnDrawing([&] { AddMarks(mode.second, MarkedRegions(), Target(), m_Inserted); });
        break;
    }
    case kInsertTable:
        AddTable();
        break;
    case kInsertBoundaries:
        RunOnDrawing([&] { AddBoundaryPolylines(MarkedRegions(), Target(), m_Inserted); });
        break;
    case kDeleteInserted:
        RunOnDrawing([&] { m_Inserted.RemoveInsertedData(true); });
        break;
    case kCopy:
        ExportToClipboard(m_AreaList, Hwnd());
        break;
    case kExportTxt:
        ExportToTxt(m_AreaList);
        break;
    case kExportCsv:
        ExportToCsv(m_AreaList);
        break;
    default:
        break;
    }
}

bool CCulcDialog::PreTranslateMessage(MSG& message)
{
    // The filter sees the messages of the whole host, so those for windows outside this one are
    // passed on untouched.
    if (Hwnd() == nullptr || (message.hwnd != Hwnd() && !IsChild(Hwnd(), message.hwnd)))
        return false;
    // Accelerators come before the dialog keys; otherwise IsDialogMessageW could consume a key
    // that belongs to a command.
    if (m_Accelerators && m_Accelerators.Translate(Hwnd(), message))
        return true;
    return IsDialogMessageW(Hwnd(), &message) != FALSE;
}

void CCulcDialog::SelectAll()
{
    const int rows = m_AreaList.GetItemCount();
    if (rows == 0)
        return;
    // This row becomes the start of the range that the second call extends to the last row. A
    // single row needs no range.
    m_AreaList.SelectItem(0, 0, 0);
    if (rows > 1)
        m_AreaList.SelectItem(rows - 1, 0, kSelectRange);
}

void CCulcDialog::RemoveFromList()
{
    // The serials are collected while the rows are removed, because the previews are keyed by
    // serial and the rows are gone afterwards.
    std::vector<int> serials;
    m_AreaList.RemoveSelectedRows(serials);
    if (m_Previews != nullptr) {
        int count = 0;
        for (int serial : serials) {
            // Fill and highlight go together: a region picked again gets a
            // new preview in its new colour, and no highlight is left over.
            m_Previews->Remove(serial);
            if (++count % kRowsPerRedraw == 0)
                RestoreView();
        }
    }
    // The selection went with the rows: the "Selected:" row and the
    // highlights of rows still listed follow now.
    SyncSelection();
    UpdateTotalsRow();
    UpdateStatusCount();
}

void CCulcDialog::RebuildIndexes()
{
    RenumberRows(m_AreaList);
}

void CCulcDialog::AddAllToList()
{
    if (m_Links.regionIndex == nullptr)
        return;
    // The previews may be null and are passed as a pointer; the callback lets the long run refresh
    // the drawing on its way.
    AddAllRows(m_AreaList, *m_Links.regionIndex, m_Previews.get(), [this] { RestoreView(); });
    RestoreView();
    UpdateTotalsRow();
    UpdateStatusCount();
}

void CCulcDialog::MergeSelected()
{
    std::vector<CKrvClosedLoop*> selected;
    m_AreaList.GetSelectedLoops(selected);
    // The region index is also dereferenced later in AddMergedRegions, which relies on this check.
    if (selected.size() < 2 || m_Links.regions == nullptr || m_Links.regionIndex == nullptr)
        return;
    RequestAbort(false);
    CMergeWorkers workers(m_Links, selected);
    // The value -1 differs from kMergeCancelled, so after a failed dialog workers.Succeeded()
    // alone decides.
    INT_PTR result = -1;
    {
        // Nothing on this thread reads the regions while the worker builds
        // on them: the pick timer and the cursor monitor wait, and the host
        // window takes no input behind the modal dialog.
        if (m_Links.suspendPicking)
            m_Links.suspendPicking(true);
        // An exception leaving this block would skip the steps below, and picking would stay
        // suspended.
        try {
            CDataDialog dialog(CDataDialogController::kMerge, workers);
            // A modal dialog disables its owner, so the host's main window is preferred; this
            // window is the fallback.
            result = dialog.DoModal(adsw_acadMainWnd() != nullptr ? adsw_acadMainWnd() : Hwnd());
        } catch (...) {
            WriteDebugText("\nMergeSelected: the progress dialog failed.");
        }
        // Whatever ended the dialog, the worker has ended: a cancel flag
        // still set would fail the next boundary the pick mode builds.
        RequestAbort(false);
        if (m_Links.suspendPicking)
            m_Links.suspendPicking(false);
    }
    // On cancel or failure the list keeps the original rows, since nothing has been added or
    // removed yet.
    if (result == kMergeCancelled || !workers.Succeeded())
        return;
    Sleep(150);
    AddMergedRegions(workers.TakeResults(), workers.Merged());
}

void CCulcDialog::AddMergedRegions(const std::deque<LoopRef>& regions, const std::vector<CKrvClosedLoop*>& merged)
{
    if (regions.empty())
        return;
    const std::vector<int> rows =
        AddMergedRows(m_AreaList, *m_Links.regionIndex, m_Previews.get(), regions, merged, [this] { RestoreView(); });
    // Posted, so that every new row ends selected once the list has them all.
    for (int row : rows)
        PostMessageW(Hwnd(), kToggleRow, static_cast<WPARAM>(row), 0);
    RestoreView();
    UpdateTotalsRow();
    UpdateStatusCount();
}

// --- The Mark menu -----------------------------------------------------------

void CCulcDialog::RunOnDrawing(const std::function<void()>& command)
{
    ShowWindow(Hwnd(), SW_HIDE);
    // Caught here so that the steps below still run; otherwise a failed command would leave the
    // window hidden.
    try {
        command();
    } catch (...) {
        WriteDebugText("\nCCulcDialog: a drawing command failed.");
    }
    RestoreView();
    Sleep(kShowAgainAfter);
    ShowWindow(Hwnd(), SW_SHOW);
}

std::vector<MarkedRegion> CCulcDialog::MarkedRegions() const
{
    std::vector<MarkedRegion> regions;
    const std::deque<AreaRow>& rows = m_AreaList.Rows();
    // Loop and index text are taken from the same row, so the marks carry the number the list
    // shows. A null loop is copied as it is, and AddBoundaryPolylines skips it.
    for (std::size_t row = 0; row < rows.size(); ++row)
        regions.push_back(MarkedRegion{rows[row].m_Loop, m_AreaList.GetItemText(static_cast<int>(row), 0)});
    return regions;
}

void CCulcDialog::AddTable()
{
    ExportRows rows;
    LongestTexts longest{};
    BuildExportRows(m_AreaList, rows, true, longest);
    try {
        // The table is kept until PlacePendingTable receives the point or a null position.
        // Inserting again before that replaces the waiting table. A failed build returns with the
        // window still visible and the pick prompt undisturbed.
        m_PendingTable = BuildResultsTable(rows, longest, Target().Drawing(), m_Links.targetLayerId);
    } catch (...) {
        WriteDebugText("\nCCulcDialog: the table could not be built.");
        return;
    }
    ShowWindow(Hwnd(), SW_HIDE);
    // The pick prompt ends, and the pick mode asks for the table's point.
    if (AcApDocument* document = curDoc())
        acDocManager->sendStringToExecute(document, L"\x03", false, false, false);
}

MarkTarget CCulcDialog::Target() const
{
    // Put together from the links on each call, so every command writes to the plane, block and
    // layer given to Open.
    return MarkTarget{m_Links.workPlane, m_Links.ownerBlockId, m_Links.targetLayerId};
}
