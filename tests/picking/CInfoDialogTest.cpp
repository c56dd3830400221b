/*
 * Drives the info window through its messages and checks its text, width, place beside the cursor
 * and hiding near the drawing's edge. The fixture builds a main and a document window, registers
 * both with the host and creates the dialog in the main one. The tests then set g_cursorValues or
 * move the real cursor, send a message and read the outcome from the window handle and the
 * globals. Cursor and globals outlive a test, so each test sets what it depends on.
 */
#include "picking/CInfoDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "core/Globals.h"
#include "host/app/HostWindows.h"

namespace {

// A host main window with a document window filling it, as the pick mode
// finds them, and the info window inside the main window.
class CInfoDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.reset(new CAppState());
        m_main = CreateWindowExW(0, L"STATIC", L"Host", WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr,
                                 nullptr, nullptr, nullptr);
        m_document = CreateWindowExW(0, L"STATIC", L"Drawing", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, m_main,
                                     nullptr, nullptr, nullptr);
        host::SetHostWindows(m_main, m_document);
        ASSERT_NE(m_dialog.Create(m_main), nullptr);
    }
    void TearDown() override
    {
        // DestroyWindow takes child windows along with the main window, so the dialog is ended
        // while its parent still exists; the document window needs no call of its own.
        m_dialog.EndDialog(0);
        host::SetHostWindows(nullptr, nullptr);
        DestroyWindow(m_main);
        m_app.reset();
        g_appState = nullptr;
    }

    int Width() const
    {
        RECT r{};
        GetWindowRect(m_dialog.Hwnd(), &r);
        return r.right - r.left;
    }

    void ShowValues(double area, double perimeter)
    {
        // The message carries no numbers: the pair travels through the global, area first.
        // SendMessageW returns after the window has handled the message, so the text can be read
        // at once.
        g_cursorValues = std::pair<double, double>(area, perimeter);
        SendMessageW(m_dialog.Hwnd(), CInfoDialog::kShowValues, 0, 0);
    }

    std::unique_ptr<CAppState> m_app;
    HWND m_main = nullptr;
    HWND m_document = nullptr;
    CInfoDialog m_dialog;
};

}

TEST_F(CInfoDialogTest, LabelsAndZeroValuesAtStart)
{
    wchar_t text[64] = L"";
    GetDlgItemTextW(m_dialog.Hwnd(), 1066, text, 64);
    EXPECT_STREQ(text, L"AREA");
    GetDlgItemTextW(m_dialog.Hwnd(), 1067, text, 64);
    EXPECT_STREQ(text, L"PERIMETER");
    EXPECT_EQ(m_dialog.AreaText(), L"0");
    EXPECT_EQ(g_infoWindow, m_dialog.Hwnd());
    EXPECT_TRUE(g_infoShown);
}

TEST_F(CInfoDialogTest, ValuesFollowTheSettingsAndWidenTheWindowPastEightCharacters)
{
    g_settings->m_DecimalPlaces = 3;
    g_settings->m_SuppressZeros = 0;
    SetCursorPos(400, 300);
    SendMessageW(m_dialog.Hwnd(), CInfoDialog::kShowBesideCursor, 0, 0);
    const int made = Width();

    ShowValues(12.5, 1.25);
    EXPECT_EQ(m_dialog.AreaText(), L"12.500");
    SendMessageW(m_dialog.Hwnd(), CInfoDialog::kShowBesideCursor, 0, 0);
    EXPECT_EQ(Width(), made) << "eight characters or fewer fit";

    ShowValues(1234567.891, 2.0);
    EXPECT_EQ(m_dialog.AreaText(), L"1234567.891");
    SendMessageW(m_dialog.Hwnd(), CInfoDialog::kShowBesideCursor, 0, 0);
    // The text has 11 characters, three past eight, and each adds an eighth of the starting width
    // in whole pixels: 160 would become 160 + 3 * 20 = 220.
    EXPECT_EQ(Width(), made + 3 * (made / 8));

    // Up-left of the cursor, 5 and 6 pixels clear of it.
    RECT r{};
    GetWindowRect(m_dialog.Hwnd(), &r);
    EXPECT_EQ(r.right, 400 - 5);
    EXPECT_EQ(r.bottom, 300 - 6);
}

TEST_F(CInfoDialogTest, AnEmptyHolderLeavesTheValues)
{
    ShowValues(7.0, 3.0);
    const std::wstring area = m_dialog.AreaText();
    g_cursorValues = boost::any();
    SendMessageW(m_dialog.Hwnd(), CInfoDialog::kShowValues, 0, 0);
    EXPECT_EQ(m_dialog.AreaText(), area);
    // The holder is global, so a filled pair is put back for whatever runs next.
    g_cursorValues = std::pair<double, double>(0.0, 0.0);
}

// Near the drawing's edge the window hides; back inside it shows again, and
// again after that: following is one state, not two one-way switches.
TEST_F(CInfoDialogTest, HidesNearTheDrawingEdgeAndShowsAgainInside)
{
    struct Step {
        int x, y;
        bool visible;
    };
    // The document covers 100 to 700 by 100 to 500 on the screen: 105 is 5 pixels from the left
    // edge, and 695,490 is 5 from the right and 10 from the bottom.
    const Step steps[] = {
        {400, 300, true}, {105, 300, false}, {400, 300, true}, {695, 490, false}, {300, 200, true},
    };
    for (const Step& step : steps) {
        SetCursorPos(step.x, step.y);
        SendMessageW(m_dialog.Hwnd(), CInfoDialog::kFollowCursor, 0, 0);
        EXPECT_EQ(IsWindowVisible(m_dialog.Hwnd()) != FALSE, step.visible) << step.x << "," << step.y;
        EXPECT_EQ(g_cursorOffDrawing, !step.visible);
        EXPECT_EQ(g_infoShown, step.visible);
    }
}
