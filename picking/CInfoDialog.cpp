/*
 * Shows the net area and perimeter of a region in a small window that stays up-left of the cursor.
 * Posted messages drive it: ProcessWindowMessage hands each one to its handler. The values arrive
 * as a pair in g_cursorValues, SetValues turns them into texts, and Place derives the window's
 * width from the length of those texts, so new values widen the window only at the next placing.
 * The handlers publish the handle and the visibility in globals that outside code reads.
 */
#include "picking/CInfoDialog.h"

#include <algorithm>
#include <utility>

#include "core/CAppState.h"
#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/NumberFormat.h"
#include "host/app/HostWindows.h"

HWND g_infoWindow = nullptr;
bool g_infoShown = false;
bool g_cursorOffDrawing = false;

namespace {

constexpr int kAreaLabelId = 1066;
constexpr int kAreaValueId = 1246;
constexpr int kPerimeterLabelId = 1067;
constexpr int kPerimeterValueId = 1247;

// The window sits up-left of the cursor, clear of the cross-hair.
constexpr int kCursorGapX = 5;
constexpr int kCursorGapY = 6;
// The window hides this close to the edge of the drawing area.
constexpr int kDrawingMargin = 10;
// Value texts up to this many characters fit the window as made.
constexpr int kFittingCharacters = 8;

// The dialog's font, bold, with its height changed by the given number of
// points away from zero (a negative height is a character height).
HFONT DerivedFont(HWND dialog, int heightChange)
{
    // A character height of -11 becomes -15 with a change of 4 and -7 with -4. The weight is
    // capped at 900, since a normal 400 plus 700 would give 1100. Null comes back when the dialog
    // has no font of its own, and the caller then leaves the controls as they are.
    LOGFONTW font{};
    HFONT base = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    if (base == nullptr || GetObjectW(base, sizeof font, &font) == 0)
        return nullptr;
    font.lfWeight = std::min(font.lfWeight + 700, static_cast<LONG>(FW_HEAVY));
    font.lfHeight = font.lfHeight <= 0 ? font.lfHeight - heightChange : font.lfHeight + heightChange;
    return CreateFontIndirectW(&font);
}

}

CInfoDialog::~CInfoDialog()
{
    // The window goes while the object is still a CInfoDialog: once the base destructor runs, the
    // override that handles WM_DESTROY can no longer be called.
    if (Hwnd() != nullptr)
        DestroyWindow(Hwnd());
    if (g_infoWindow != nullptr && !IsWindow(g_infoWindow))
        g_infoWindow = nullptr;
}

// Returns true with the result set for a message dealt with here; false reports it as unhandled.
// WM_DESTROY does its clean-up and still answers false.
bool CInfoDialog::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD)
{
    switch (message) {
    case WM_INITDIALOG:
        result = OnInitDialog();
        return true;
    case kFollowCursor:
        OnFollowCursor();
        result = 0;
        return true;
    case kShowBesideCursor:
        OnShowBesideCursor();
        result = 0;
        return true;
    case kHide:
        OnHide();
        result = 0;
        return true;
    case kShowValues:
        OnShowValues();
        result = 0;
        return true;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDCANCEL)
            return false;
        EndDialog(IDCANCEL);
        result = 0;
        return true;
    case WM_SIZE:
        m_resize.OnSize();
        result = 0;
        return true;
    case WM_GETMINMAXINFO:
        m_resize.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        result = 0;
        return true;
    case WM_DESTROY:
        WriteDebugText("\n--D OnDestroy---");
        // Another window's handle may stand in the global by now, so only this window's own is
        // cleared.
        if (g_infoWindow == Hwnd())
            g_infoWindow = nullptr;
        return false;
    case WM_CLOSE:
        WriteDebugText("--D OnClose---");
        return false;
    default:
        return false;
    }
}

LRESULT CInfoDialog::OnInitDialog()
{
    const unsigned grow = tk::CDialogResize::kSizeX | tk::CDialogResize::kSizeY;
    for (int id : {kAreaLabelId, kAreaValueId, kPerimeterLabelId, kPerimeterValueId})
        m_resize.AddControl(id, grow);
    m_resize.Init(Hwnd(), false);
    // Measured before the first Place, so every later width starts from the size the dialog was
    // made with and growth never adds up.
    GetWindowRect(Hwnd(), &m_initialRect);
    m_initialWidth = m_initialRect.right - m_initialRect.left;
    m_widthStep = m_initialWidth / 8;

    m_areaLabel = GetDlgItem(Hwnd(), kAreaLabelId);
    m_areaValue = GetDlgItem(Hwnd(), kAreaValueId);
    m_perimeterLabel = GetDlgItem(Hwnd(), kPerimeterLabelId);
    m_perimeterValue = GetDlgItem(Hwnd(), kPerimeterValueId);
    g_infoWindow = Hwnd();

    // A control does not take over a font sent with WM_SETFONT, so both fonts are members and live
    // as long as the object.
    m_valueFont.Reset(DerivedFont(Hwnd(), 4));
    m_labelFont.Reset(DerivedFont(Hwnd(), -4));
    for (HWND value : {m_areaValue, m_perimeterValue})
        if (m_valueFont)
            SendMessageW(value, WM_SETFONT, reinterpret_cast<WPARAM>(m_valueFont.Get()), FALSE);
    for (HWND label : {m_areaLabel, m_perimeterLabel})
        if (m_labelFont)
            SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(m_labelFont.Get()), FALSE);
    SetValues(0.0, 0.0);
    const std::wstring areaLabel = g_appState != nullptr ? g_appState->GetText(12200) : std::wstring(L"AREA");
    const std::wstring perimeterLabel =
        g_appState != nullptr ? g_appState->GetText(12210) : std::wstring(L"PERIMETER");
    SetWindowTextW(m_areaLabel, areaLabel.c_str());
    SetWindowTextW(m_perimeterLabel, perimeterLabel.c_str());

    // With both flags off, the first follow message acts whether the cursor is inside or outside.
    m_shownByFollow = false;
    m_hiddenByFollow = false;
    g_infoShown = true;
    // The window must never take the focus from the drawing.
    return FALSE;
}

void CInfoDialog::SetValues(double area, double perimeter)
{
    m_areaText = FormatNumber(area);
    m_perimeterText = FormatNumber(perimeter);
    g_infoAreaText = m_areaText;
    g_infoPerimeterText = m_perimeterText;
    SetWindowTextW(m_areaValue, m_areaText.c_str());
    SetWindowTextW(m_perimeterValue, m_perimeterText.c_str());
}

void CInfoDialog::Place()
{
    // Each character beyond eight adds an eighth of the initial width: for a window 160 wide, a
    // text of 11 characters gives 160 + 3 * 20 = 220.
    const int longest = static_cast<int>(std::max(m_areaText.size(), m_perimeterText.size()));
    const int extra = longest - kFittingCharacters;
    const int width = m_initialWidth + (extra > 0 ? extra * m_widthStep : 0);
    const int height = m_initialRect.bottom - m_initialRect.top;
    POINT cursor{};
    GetCursorPos(&cursor);
    HWND parent = GetParent(Hwnd());
    // A child window is positioned in its parent's client coordinates, while GetCursorPos answers
    // in screen coordinates.
    if (parent != nullptr)
        ScreenToClient(parent, &cursor);
    SetWindowPos(Hwnd(), HWND_TOP, cursor.x - width - kCursorGapX, cursor.y - height - kCursorGapY, width, height,
                 SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CInfoDialog::OnFollowCursor()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT drawing{};
    HWND document = adsw_acadDocWnd();
    // A missing document window counts as outside. For a drawing area from 0 to 1000 the window
    // shows from 10 up to 989, because PtInRect leaves out the right and bottom edges.
    const bool inside = document != nullptr && GetWindowRect(document, &drawing) &&
                        InflateRect(&drawing, -kDrawingMargin, -kDrawingMargin) && PtInRect(&drawing, cursor);
    if (inside) {
        if (!m_shownByFollow) {
            ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
            g_cursorOffDrawing = false;
            g_infoShown = true;
            m_shownByFollow = true;
            m_hiddenByFollow = false;
        }
    } else if (!m_hiddenByFollow) {
        ShowWindow(Hwnd(), SW_HIDE);
        g_cursorOffDrawing = true;
        g_infoShown = false;
        m_hiddenByFollow = true;
        m_shownByFollow = false;
    }
    // Runs for a hidden window too, so it is already near the cursor when it is shown again.
    Place();
}

void CInfoDialog::OnShowBesideCursor()
{
    Place();
    ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
    g_infoShown = true;
}

void CInfoDialog::OnHide()
{
    // The flags of OnFollowCursor stay as they are: once following has shown the window, it does
    // not reappear by following until the cursor has left the drawing area and come back.
    ShowWindow(Hwnd(), SW_HIDE);
    g_infoShown = false;
}

void CInfoDialog::OnShowValues()
{
    // The pointer form of any_cast gives null instead of throwing when something other than a pair
    // of doubles is held; the old values then stay.
    if (const auto* values = boost::any_cast<std::pair<double, double>>(&g_cursorValues))
        SetValues(values->first, values->second);
}
