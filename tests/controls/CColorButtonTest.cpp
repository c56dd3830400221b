/*
 * Drives a real colour button and its popup picker with window messages and checks the colour
 * taken, the notifications the parent receives and the pixels drawn. The fixture builds a visible
 * parent with one push button, attaches the control to it and puts a fake in place of the colour
 * dialog. Click posts the button's command to the parent, which reflects it, and a timer-driven
 * list of steps acts while the picker is open. The parent's record is emptied at the start of each
 * Click, so a check afterwards sees the last opening only.
 */
#include "controls/CColorButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ColourPickerTable.h"
#include "tests/controls/CTimerSteps.h"
#include "tests/core/PicturePng.h"
#include "toolkit/IColorDialog.h"

namespace {

using tktest::CTimerSteps;

constexpr int kButtonId = 1058;

// The dialog the button sits on: it reflects what the button needs and
// records the button's notifications.
class CButtonParent : public tk::CWindowImplBase
{
public:
    // The button's own notifications end here, recorded and answered with 0. Commands and draw
    // requests go back to the button, which learns of its click and of the need to paint through
    // its parent.
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD) override
    {
        switch (message) {
        case WM_NOTIFY: {
            const auto* notify = reinterpret_cast<const ColorButtonNotify*>(lParam);
            // The range relies on ColorNotifyChanged being the lowest and ColorNotifyCancelled the
            // highest of the codes. The colour may be read only after id and code have matched, as
            // other notifications need not carry one.
            if (notify->hdr.idFrom == kButtonId && notify->hdr.code >= ColorNotifyChanged
                && notify->hdr.code <= ColorNotifyCancelled) {
                codes.push_back(notify->hdr.code);
                colours.push_back(notify->colour);
                result = 0;
                return true;
            }
            return false;
        }
        case WM_DRAWITEM:
        case WM_COMMAND:
            return ReflectNotifications(hwnd, message, wParam, lParam, result);
        default:
            return false;
        }
    }

    // Runs parallel to colours: the entry at one index of both came with the same notification.
    std::vector<UINT> codes;
    std::vector<COLORREF> colours;
};

// Answers "More Colors..." without a window.
class CFakeColourDialog : public tk::IColorDialog
{
public:
    // Keeps the colour it was opened with before overwriting it, so a test can check what was
    // offered. With accept false the colour stays untouched, as after a cancel.
    bool Show(HWND, COLORREF& colour) override
    {
        ++shown;
        offered = colour;
        if (!accept)
            return false;
        colour = answer;
        return true;
    }
    bool accept = true;
    COLORREF answer = RGB(1, 2, 3);
    COLORREF offered = 0;
    int shown = 0;
};

class CColorButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const RECT rect{200, 200, 420, 320};
        ASSERT_NE(m_parent.Create(nullptr, rect, L"Colour button test", WS_POPUP | WS_VISIBLE | WS_CAPTION), nullptr);
        HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 90, 24,
                                      m_parent.Hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)),
                                      GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(m_button.Attach(button));
        m_button.SetColourDialog(&m_dialog);
        // Works off the messages that creating the windows left in the queue, so that a test
        // starts from a settled window.
        Pump();
    }

    // Destroying the parent takes its child button along.
    void TearDown() override { m_parent.DestroyWindow(); }

    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // Clicks the button as the user does (the parent hears BN_CLICKED and
    // reflects it) and runs the steps inside the picker's loop.
    void Click(std::vector<CTimerSteps::Step> steps)
    {
        m_parent.codes.clear();
        m_parent.colours.clear();
        CTimerSteps driver(std::move(steps));
        // Posted, so that the click is handled from the loop below, with the step driver already
        // in place.
        PostMessageW(m_parent.Hwnd(), WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(m_button.Hwnd()));
        const DWORD start = GetTickCount();
        // Both conditions are needed: the last step may only post a key, and the picker closes
        // when that key is handled. The difference of the unsigned tick counts stays right when
        // the counter wraps.
        while (!(driver.Finished() && m_button.PickerWindow() == nullptr) && GetTickCount() - start < 20000) {
            MSG msg;
            if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
                break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // If the loop ended at its limit, these two tell which half was missing: steps left over,
        // or a picker still open.
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(m_button.PickerWindow(), nullptr);
    }

    CTimerSteps::Step Key(UINT key)
    {
        // Keys go to the button's window, while the mouse messages below go to the picker's.
        return [this, key]() {
            PostMessageW(m_button.Hwnd(), WM_KEYDOWN, key, 0);
            return true;
        };
    }
    // A button release at a point of the picker's client area.
    CTimerSteps::Step Release(POINT point)
    {
        // The picker's handle is read when the step runs, as there is no picker yet while the list
        // of steps is built. MAKELPARAM keeps 16 bits of each coordinate, so -30 travels as 65506
        // and is -30 again when read as signed.
        return [this, point]() {
            PostMessageW(m_button.PickerWindow(), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
            return true;
        };
    }
    CTimerSteps::Step Check(std::function<void()> check)
    {
        return [check]() {
            check();
            return true;
        };
    }
    CTimerSteps::Step PickerOpen()
    {
        // Stands first in each list of steps, because the steps after it need the picker's window
        // or its state.
        return [this]() { return m_button.PickerWindow() != nullptr && IsWindowVisible(m_button.PickerWindow()); };
    }
    // What the button draws for the parent's WM_DRAWITEM in this state.
    ScreenPicture DrawButton(UINT state)
    {
        RECT client{};
        GetClientRect(m_button.Hwnd(), &client);
        return DrawPicture(client.right, client.bottom, [&](HDC memory, HDC) {
            // Painted first, so that a pixel the button leaves alone reads as the button face; the
            // check of the disabled button relies on it.
            FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_BUTTON;
            item.CtlID = kButtonId;
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = state;
            item.hwndItem = m_button.Hwnd();
            item.hDC = memory;
            item.rcItem = client;
            // The answer 1 shows that the parent passed the request on and that the button handled
            // it.
            EXPECT_EQ(SendMessageW(m_parent.Hwnd(), WM_DRAWITEM, kButtonId, reinterpret_cast<LPARAM>(&item)), 1);
        });
    }

    POINT CellCentre(int cell) const
    {
        const PickerRect rect = PickerCellRect(m_button.PickerGeometry(), cell);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    CButtonParent m_parent;
    CColorButton m_button;
    CFakeColourDialog m_dialog;
};

// Drop-down comes first and close-up right before the verdict. ColorNotifyChanged is there only
// when the colour taken differs from the one before, and it comes before the close-up.
const std::vector<UINT> kAccepted = {ColorNotifyDropDown, ColorNotifyChanged, ColorNotifyCloseUp,
                                     ColorNotifyAccepted};
const std::vector<UINT> kAcceptedUnchanged = {ColorNotifyDropDown, ColorNotifyCloseUp, ColorNotifyAccepted};
const std::vector<UINT> kCancelled = {ColorNotifyDropDown, ColorNotifyCloseUp, ColorNotifyCancelled};

TEST_F(CColorButtonTest, ArrowsFromRedGoToAutomaticThenBlackAndEnterTakesIt)
{
    m_button.SetColor(RGB(255, 0, 0));
    int start = 0;
    std::vector<int> hot;
    Click({PickerOpen(), Check([&] { start = m_button.StartCell(); }), Key(VK_RIGHT),
           Check([&] { hot.push_back(m_button.HotCell()); }), Key(VK_RIGHT),
           Check([&] { hot.push_back(m_button.HotCell()); }), Key(VK_RETURN)});
    // The start cell is marked but not hot: the first Right lands on "Automatic" and not on cell
    // 17, the second on cell 0, which is black.
    EXPECT_EQ(start, 16);
    EXPECT_EQ(hot, (std::vector<int>{kPickerAutomaticCell, 0}));
    EXPECT_EQ(m_button.GetColor(), RGB(0, 0, 0));
    EXPECT_EQ(m_parent.codes, kAccepted);
    EXPECT_EQ(m_parent.colours.back(), RGB(0, 0, 0));
}

TEST_F(CColorButtonTest, KeysAndButtonsThatCancel)
{
    struct Case {
        // Also chooses the extra step in the loop below, so a change of the "Escape after a move"
        // text has to be made in both places.
        const char* what;
        std::function<CTimerSteps::Step()> action;
    };
    const Case cases[] = {
        {"Enter with nothing hot", [&] { return Key(VK_RETURN); }},
        {"Escape after a move", [&] { return Key(VK_ESCAPE); }},
        {"button up outside", [&] { return Release({-30, -30}); }},
        {"right button",
         [&] {
             return CTimerSteps::Step([this] {
                 PostMessageW(m_button.PickerWindow(), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
                 return true;
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_button.SetColor(RGB(0, 0, 255));
        std::vector<CTimerSteps::Step> steps{PickerOpen()};
        // The Down makes a cell hot first, so that Escape has a choice to drop. Without it the
        // case would only close an untouched picker.
        if (std::string(c.what) == "Escape after a move")
            steps.push_back(Key(VK_DOWN));
        steps.push_back(c.action());
        Click(steps);
        EXPECT_EQ(m_button.GetColor(), RGB(0, 0, 255));
        EXPECT_EQ(m_parent.codes, kCancelled);
    }
}

TEST_F(CColorButtonTest, MouseReleasePicksTheCellUnderIt)
{
    m_button.SetColor(RGB(0, 0, 0));
    // The lambda puts CellCentre off until the step runs and the picker has its layout. Passed
    // directly to Release, the point would be worked out before the picker opens.
    Click({PickerOpen(), [&] { return Release(CellCentre(13))(); }});
    EXPECT_EQ(m_button.GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(m_parent.codes, kAccepted);

    // The same colour again: accepted without a change.
    Click({PickerOpen(), [&] { return Release(CellCentre(13))(); }});
    EXPECT_EQ(m_parent.codes, kAcceptedUnchanged);
}

TEST_F(CColorButtonTest, AutomaticShowsTheDefaultColour)
{
    m_button.SetColor(RGB(0, 0, 255));
    m_button.SetDefaultColor(RGB(10, 200, 30));
    // With nothing hot yet, Down goes to "Automatic", as Right does.
    Click({PickerOpen(), Key(VK_DOWN), Key(VK_RETURN)});
    // The button keeps the marker CLR_DEFAULT as its colour; GetShownColor puts the default colour
    // in its place.
    EXPECT_EQ(m_button.GetColor(), CLR_DEFAULT);
    EXPECT_EQ(m_button.GetShownColor(), RGB(10, 200, 30));
    // The button drawn through its parent, as the system asks for it, in
    // its normal and disabled states.
    const CGdiPlusSession gdiPlus;
    const ScreenPicture normal = DrawButton(0);
    const ScreenPicture disabled = DrawButton(ODS_DISABLED);
    EXPECT_TRUE(SavePng(normal, L"colour-button-automatic.png"));
    EXPECT_TRUE(SavePng(disabled, L"colour-button-disabled.png"));
    // The swatch sits left of the arrow, in the middle of the button, in a
    // black frame; a disabled button shows none.
    const int y = normal.height / 2;
    // The client area is 90 by 24, so the pixel looked at is x 30, y 12.
    EXPECT_EQ(normal.At(normal.width / 3, y), RGB(10, 200, 30));
    EXPECT_EQ(disabled.At(disabled.width / 3, y), GetSysColor(COLOR_BTNFACE));
    int frame = 0;
    for (int x = 0; x < normal.width; ++x)
        frame += normal.At(x, y) == RGB(0, 0, 0) ? 1 : 0;
    // Left and right edge of the frame, and the arrow.
    EXPECT_GE(frame, 3);
}

TEST_F(CColorButtonTest, MoreColorsAsksTheColourDialog)
{
    // Not one of the table's colours, so the picker starts on "More Colors...".
    const COLORREF odd = RGB(11, 22, 33);
    m_button.SetColor(odd);
    int start = 0;
    m_dialog.answer = RGB(99, 98, 97);
    // With nothing hot yet, Left goes to "More Colors..." at the far end, where Right and Down
    // would go to "Automatic".
    Click({PickerOpen(), Check([&] { start = m_button.StartCell(); }), Key(VK_LEFT), Key(VK_RETURN)});
    EXPECT_EQ(start, kPickerMoreColorsCell);
    EXPECT_EQ(m_dialog.shown, 1);
    // The dialog opens with the button's present colour, not with one from the table.
    EXPECT_EQ(m_dialog.offered, odd);
    EXPECT_EQ(m_button.GetColor(), RGB(99, 98, 97));
    EXPECT_EQ(m_parent.codes, kAccepted);

    // Cancel in the dialog cancels the choice.
    m_dialog.accept = false;
    Click({PickerOpen(), Key(VK_LEFT), Key(VK_RETURN)});
    // Still the answer of the first round: a refused dialog leaves the colour as it was before the
    // picker opened.
    EXPECT_EQ(m_button.GetColor(), RGB(99, 98, 97));
    EXPECT_EQ(m_parent.codes, kCancelled);
}

TEST_F(CColorButtonTest, EveryCellHasItsNameAsTooltip)
{
    std::vector<std::wstring> names;
    Click({PickerOpen(), Check([&] {
               // The names are collected while the picker is open and compared after it has
               // closed.
               HWND tooltip = m_button.PickerTooltip();
               const int count = static_cast<int>(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
               for (int i = 0; i < count; ++i) {
                   wchar_t text[80] = L"";
                   TTTOOLINFOW tool{};
                   // The V2 size leaves out the structure's last field and is taken by older
                   // common controls as well.
                   tool.cbSize = TTTOOLINFOW_V2_SIZE;
                   // The control copies the tool's text into this buffer. It is new and empty for
                   // each tool, so a missing text cannot show the name before it.
                   tool.lpszText = text;
                   SendMessageW(tooltip, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool));
                   names.push_back(text);
               }
           }),
           Key(VK_ESCAPE)});
    // The 40 colour cells and nothing else: the two text rows have no tooltip. Asserted, as the
    // loop below indexes by cell.
    ASSERT_EQ(names.size(), 40u);
    for (int cell = 0; cell < 40; ++cell)
        EXPECT_EQ(names[static_cast<std::size_t>(cell)], ColourPickerTable[static_cast<std::size_t>(cell)].name);
}

TEST_F(CColorButtonTest, PickerOpensAboveTheButtonAtTheBottomOfTheScreen)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The parent begins 80 pixels above the end of the work area, which leaves too little room for
    // the picker below the button.
    SetWindowPos(m_parent.Hwnd(), nullptr, 300, work.bottom - 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT button{};
    RECT picker{};
    Click({PickerOpen(), Check([&] {
               GetWindowRect(m_button.Hwnd(), &button);
               GetWindowRect(m_button.PickerWindow(), &picker);
           }),
           Key(VK_ESCAPE)});
    EXPECT_EQ(picker.bottom, button.top);
    EXPECT_EQ(picker.left, button.left);
}

// The open picker as the user sees it, with flat menus (a grey outline) and
// without (a raised edge).  Red is the start cell; Right made "Automatic"
// hot.
TEST_F(CColorButtonTest, OpenPickerPictures)
{
    CGdiPlusSession gdiPlus;
    BOOL flatBefore = FALSE;
    // Flat menus are a setting of the whole system, so the value found is kept and put back at the
    // end.
    SystemParametersInfoW(SPI_GETFLATMENU, 0, &flatBefore, 0);
    for (BOOL flat : {TRUE, FALSE}) {
        SCOPED_TRACE(flat ? "flat" : "plain");
        // This call takes the value itself in the pointer argument, not the address of one. The
        // last 0 keeps the change out of the user's profile.
        SystemParametersInfoW(SPI_SETFLATMENU, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(flat)), 0);
        m_button.SetColor(RGB(255, 0, 0));
        ScreenPicture picture;
        PickerLayout layout;
        // The key is only posted, so the wait gives the picker time to draw the hot row before the
        // picture is taken.
        Click({PickerOpen(), Key(VK_RIGHT), CTimerSteps::Wait(3), Check([&] {
                   layout = m_button.PickerGeometry();
                   picture = CaptureWindow(m_button.PickerWindow());
               }),
               Key(VK_ESCAPE)});
        ASSERT_GT(picture.width, 0);
        EXPECT_TRUE(SavePng(picture, flat ? L"colour-picker-flat.png" : L"colour-picker-plain.png"));
        EXPECT_EQ(picture.width, layout.windowWidth);
        EXPECT_EQ(picture.height, layout.windowHeight);
        // Every swatch shows its colour in its middle.
        for (int cell = 0; cell < 40; ++cell) {
            const PickerRect rect = PickerCellRect(layout, cell);
            EXPECT_EQ(picture.At((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2),
                      ColourPickerTable[static_cast<std::size_t>(cell)].colour)
                << "cell " << cell;
        }
        // Red, the start cell, is framed in the highlight colour and filled
        // with the start-cell blend; a plain cell has the menu colour there.
        const PickerRect red = PickerCellRect(layout, 16);
        // The corner pixel belongs to the frame, the pixel one further in to the fill. On the
        // black cell, neither start nor hot, the same corner shows plain menu colour.
        EXPECT_EQ(picture.At(red.left, red.top), GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_EQ(picture.At(red.left + 1, red.top + 1),
                  PickerStartCellFill(GetSysColor(COLOR_MENU), GetSysColor(COLOR_HIGHLIGHT)));
        const PickerRect black = PickerCellRect(layout, 0);
        EXPECT_EQ(picture.At(black.left, black.top), GetSysColor(COLOR_MENU));
        // The hot "Automatic" row: its frame inside a 2-pixel menu margin.
        EXPECT_EQ(picture.At(layout.automatic.left + 2, layout.automatic.top + 2), GetSysColor(COLOR_HIGHLIGHT));
        EXPECT_EQ(picture.At(layout.automatic.left + 5, layout.automatic.top + 4),
                  GetSysColor(flat ? COLOR_MENUHILIGHT : COLOR_MENUHILIGHT));
        // The outline.
        if (flat)
            EXPECT_EQ(picture.At(0, 0), GetSysColor(COLOR_GRAYTEXT));
        else
            EXPECT_EQ(picture.At(0, 0), GetSysColor(COLOR_3DLIGHT));
    }
    SystemParametersInfoW(SPI_SETFLATMENU, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(flatBefore)), 0);
}

}
