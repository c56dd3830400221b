// The settings sheet as the user meets it: typed into, clicked, confirmed or
// cancelled, driven by messages from a timer inside its modal loop.
#include "dialogs/CSettingsSheet.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <prsht.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ColourPickerLayout.h"
#include "core/CAppState.h"
#include "dialogs/SettingsControlIds.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "tests/controls/CTimerSteps.h"
#include "tests/core/PicturePng.h"
#include "tests/core/SettingsTestSupport.h"

namespace {

using namespace settings_ids;
using tktest::CTimerSteps;
using Step = CTimerSteps::Step;

// Locale ids given to the host services. StartApp sets one before it builds the application state,
// and TearDown puts the English one back.
constexpr int kEnglish = 1033;
constexpr int kRussian = 1049;

// Reads at most 299 characters and the closing null. The buffer starts empty, so a window without
// text, or a failed call, gives an empty string.
std::wstring TextOf(HWND hwnd)
{
    wchar_t text[300] = L"";
    GetWindowTextW(hwnd, text, 300);
    return text;
}

// The scratch settings root is a member, so it is in place before SetUp builds the application
// state and is given back after TearDown has dropped it. The sheet is a member too, because the
// tests read its working copy after Run has returned.
class CSettingsSheetTest : public ::testing::Test
{
protected:
    void SetUp() override { StartApp(kEnglish); }
    void TearDown() override
    {
        // The state goes first, then the global pointer to it is cleared, so that nothing left in
        // the global points to a destroyed object. The locale belongs to the host services and
        // outlives the fixture; the Russian case would otherwise leak into the next test.
        m_app.reset();
        g_appState = nullptr;
        acdbHostApplicationServices()->setProductLocaleId(kEnglish);
    }

    void StartApp(int language)
    {
        // Dropped before the new state is built. A plain assignment would construct the second
        // state while the first still exists. The locale is changed between the two, so that the
        // new state starts under the requested language.
        m_app.reset();
        acdbHostApplicationServices()->setProductLocaleId(language);
        m_app = std::make_unique<CAppState>();
    }

    // Runs the sheet with the steps inside it; the last step must end it.
    bool Run(std::vector<Step> steps)
    {
        m_sheet = std::make_unique<CSettingsSheet>(m_app->GetText(kSheetTitleText), nullptr);
        // Put before the caller's steps: the page and the Defaults button do not exist until the
        // modal loop has created them, and the helpers below use both without a check. The step is
        // repeated while it returns false.
        steps.insert(steps.begin(), [this] { return Page() != nullptr && m_sheet->DefaultsButton() != nullptr; });
        CTimerSteps driver(std::move(steps));
        // Blocks until the sheet closes; the steps run from timer messages inside this call. The
        // tests get true after OK and false after Cancel.
        const bool ok = m_sheet->Run();
        // A sheet that ends early would skip the remaining steps and leave their locals at the
        // starting values. The count in the message tells how far the list came; it includes the
        // waiting step inserted above.
        EXPECT_TRUE(driver.Finished()) << "steps done: " << driver.StepsDone();
        return ok;
    }

    HWND Sheet() const { return m_sheet->Hwnd(); }
    // Asked afresh at each call, so Item() follows the page in front: after SecondPage() the same
    // helpers find the controls of the second page.
    HWND Page() const { return Sheet() != nullptr ? PropSheet_GetCurrentPageHwnd(Sheet()) : nullptr; }
    HWND Item(int id) const { return GetDlgItem(Page(), id); }

    Step Type(int id, const wchar_t* text)
    {
        // The control is looked up when the step runs, not when the list is built, since the sheet
        // does not exist yet at that point. The text is kept as a bare pointer and must outlive
        // Run; the tests pass literals.
        return [this, id, text] {
            SetWindowTextW(Item(id), text);
            return true;
        };
    }
    Step Click(int id)
    {
        // Sent, not posted: the button has been pressed and released, and its parent notified,
        // before the step returns.
        return [this, id] {
            SendMessageW(Item(id), BM_CLICK, 0, 0);
            return true;
        };
    }
    Step Press(UINT id)
    {
        // Posted, so the step is finished before the sheet acts on the button and the sheet does
        // not close from within a running step. A test that looks at the effect of a refused OK
        // therefore has to wait first.
        return [this, id] {
            PostMessageW(Sheet(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            return true;
        };
    }
    Step Defaults()
    {
        // Sent with the button's handle, as a real click would notify the sheet. The command has
        // been handled when the step ends, so the next step can read the restored fields.
        return [this] {
            SendMessageW(Sheet(), WM_COMMAND, MAKEWPARAM(kDefaultsButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(m_sheet->DefaultsButton()));
            return true;
        };
    }
    Step SecondPage()
    {
        // Pages are counted from 0. The window of the second page comes into being when it is
        // first shown, so the step holds back the following ones until it exists.
        return [this] {
            PropSheet_SetCurSel(Sheet(), nullptr, 1);
            return m_sheet->AccuracyPage().Hwnd() != nullptr;
        };
    }
    // Waits until the condition holds: the page and sheet timers tick every
    // 100 ms.
    Step Until(std::function<bool()> condition)
    {
        return [condition] { return condition(); };
    }
    Step Do(std::function<void()> action)
    {
        // Runs once and reports done whatever the action finds; checks are made after Run. The
        // actions may hold references to locals of the test because Run does not return before the
        // sheet has closed.
        return [action] {
            action();
            return true;
        };
    }
    bool DefaultsEnabled() const { return IsWindowEnabled(m_sheet->DefaultsButton()) != FALSE; }

    std::unique_ptr<CAppState> m_app;
    // Replaced by each Run, so after two runs the working copy read is that of the second sheet.
    std::unique_ptr<CSettingsSheet> m_sheet;
    ScratchSettingsRoot m_root;
};

TEST_F(CSettingsSheetTest, DefaultsIsEnabledExactlyWhileTheWorkingCopyDiffers)
{
    // The initial wait lets the timers tick before the button is looked at. Typing 2 over the
    // default of 3 makes the copies differ and enables it; Defaults puts 3 back and it goes grey
    // again.
    bool disabledAtFirst = false;
    std::wstring restored;
    const bool ok = Run({CTimerSteps::Wait(5), Do([&] { disabledAtFirst = !DefaultsEnabled(); }),
                         Type(kDecimalPlacesEdit, L"2"), Until([&] { return DefaultsEnabled(); }), Defaults(),
                         Do([&] { restored = TextOf(Item(kDecimalPlacesEdit)); }),
                         Until([&] { return !DefaultsEnabled(); }), Press(IDCANCEL)});
    EXPECT_FALSE(ok);
    EXPECT_TRUE(disabledAtFirst);
    EXPECT_EQ(restored, L"3");
}

TEST_F(CSettingsSheetTest, FieldsAreCorrectedInPlaceAndCancelChangesNothing)
{
    // Numbers are pulled to the nearest limit: 20 becomes 12, -5 becomes 0, 123456 becomes 99999.
    // The unit loses its colon and keeps the rest, and text that is no number turns into 1 in the
    // index field.
    struct Case {
        int edit;
        const wchar_t* typed;
        const wchar_t* shown;
    } const cases[] = {
        {kDecimalPlacesEdit, L"20", L"12"},
        {kDecimalPlacesEdit, L"-5", L"0"},
        {kScaleFactorEdit, L"123456", L"99999"},
        {kAreaUnitEdit, L"m:2", L"m2"},
        {kInitialIndexEdit, L"abc", L"1"},
    };
    // A copy by value, taken before the sheet opens, to compare with the global record after
    // Cancel.
    const CSettingsData before = *g_settings;
    std::vector<std::wstring> shown(std::size(cases));
    std::vector<Step> steps;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        steps.push_back(Type(cases[i].edit, cases[i].typed));
        steps.push_back(CTimerSteps::Wait(6));
        // The index is captured by value, since the loop variable is gone when the step runs; the
        // arrays are captured by reference and live until Run has returned. The wait before it
        // gives the page's timer time to correct the field.
        steps.push_back(Do([&, i] { shown[i] = TextOf(Item(cases[i].edit)); }));
    }
    steps.push_back(Press(IDCANCEL));
    EXPECT_FALSE(Run(steps));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[i], cases[i].shown) << "typed " << testing::PrintToString(std::wstring(cases[i].typed));
    // The sheet edited its own copy only.
    EXPECT_EQ(m_sheet->WorkingCopy().m_DecimalPlaces, 0);
    // The corrected values, not the typed ones, reach the working copy. For the decimal places the
    // last case counts: -5, stored as 0.
    EXPECT_EQ(m_sheet->WorkingCopy().m_ScaleFactor, 99999.0);
    EXPECT_TRUE(*g_settings == before);
    // The settings folder starts empty, so a file found here would mean that the cancelled sheet
    // had saved something.
    EXPECT_FALSE(PathExists(m_app->SettingsFiles().front()));
}

TEST_F(CSettingsSheetTest, LayerNameFieldFollowsItsRadioAndKeepsTheName)
{
    bool enabledForCustom = false;
    // Starts as true and is cleared in a step that comes after the wait for the disabled field, so
    // it turns false only when that state was really reached.
    bool enabledForCurrent = true;
    const bool ok = Run({Do([&] { enabledForCustom = IsWindowEnabled(Item(kLayerNameEdit)) != FALSE; }),
                         Type(kLayerNameEdit, L"Rooms"), CTimerSteps::Wait(5), Click(kCurrentLayerRadio),
                         Until([&] { return IsWindowEnabled(Item(kLayerNameEdit)) == FALSE; }),
                         Do([&] { enabledForCurrent = false; }), Press(IDOK)});
    EXPECT_TRUE(ok);
    EXPECT_TRUE(enabledForCustom);
    EXPECT_FALSE(enabledForCurrent);
    EXPECT_EQ(m_sheet->WorkingCopy().m_LayerMode, 0);
    // The name was typed before the switch to the current layer. Disabling the field must not
    // empty it, or the user would lose the name on switching back.
    EXPECT_EQ(m_sheet->WorkingCopy().m_LayerName, L"Rooms");
}

TEST_F(CSettingsSheetTest, ZeroInAFieldInUseIsRefusedOnOkAndNamed)
{
    // Must exist before the sheet runs: a real warning box would stop the steps, as nobody is
    // there to close it.
    const WarningRecorder warnings;
    bool stayedOpen = false;
    bool focusInField = false;
    // Two refused attempts, then a good one. Zero and an empty field are each answered with a
    // warning while the sheet stays open; 2.5 is accepted and the last OK closes it. The waits let
    // the posted OK be handled before the next step looks or types.
    const bool ok = Run({Type(kScaleFactorEdit, L"0"), Press(IDOK), CTimerSteps::Wait(5), Do([&] {
                             stayedOpen = Sheet() != nullptr && IsWindowVisible(Sheet());
                             focusInField = GetFocus() == Item(kScaleFactorEdit);
                         }),
                         // Emptied: the same, and the empty field keeps no
                         // hold on the focus meanwhile.
                         Type(kScaleFactorEdit, L""), Press(IDOK), CTimerSteps::Wait(5),
                         Type(kScaleFactorEdit, L"2.5"), Press(IDOK)});
    EXPECT_TRUE(ok);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focusInField);
    // An ASSERT, because the next line indexes the list. Exactly two texts also means that the
    // accepted 2.5 raised no further warning.
    ASSERT_EQ(warnings.texts.size(), 2u);
    EXPECT_EQ(warnings.texts[0], L"Enter a value greater than 0 for \"Area Settings: Scale factor\".");
    EXPECT_EQ(m_sheet->WorkingCopy().m_ScaleFactor, 2.5);
}

TEST_F(CSettingsSheetTest, ValuesTypedJustBeforeOkAreKept)
{
    // No wait between typing and OK: no page timer runs in between.
    const bool ok = Run({SecondPage(), Type(kPolylineWidthEdit, L"0.75"), Press(IDOK)});
    EXPECT_TRUE(ok);
    EXPECT_EQ(m_sheet->WorkingCopy().m_PolylineWidth, 0.75);
    // The same for a field of the first page, in a new sheet. Together the runs show that OK
    // itself collects the fields of the page in front instead of relying on the last timer tick.
    const bool again = Run({Type(kDecimalPlacesEdit, L"7"), Press(IDOK)});
    EXPECT_TRUE(again);
    EXPECT_EQ(m_sheet->WorkingCopy().m_DecimalPlaces, 7);
}

TEST_F(CSettingsSheetTest, DefaultsThenOkResetsTheWholeRecord)
{
    // Written straight into the global record before the sheet opens, so that the working copy
    // starts out different from the defaults in values of several kinds: window placement, column
    // widths, a switch and a colour.
    g_settings->m_WindowWidth = 640;
    g_settings->m_WindowX = 90;
    g_settings->m_ColumnWidths = {10, 20, 30, 40, 50, 60};
    g_settings->m_IslandDetection = 0;
    g_settings->m_FavoriteColor = RGB(0, 0, 255);
    const bool ok = Run({SecondPage(), Until([&] { return DefaultsEnabled(); }), Defaults(), Press(IDOK)});
    EXPECT_TRUE(ok);
    const CSettingsData defaults;
    EXPECT_TRUE(m_sheet->WorkingCopy() == defaults);
    // Looked at one by one as well, so the result does not rest on which fields the comparison of
    // whole records takes in.
    EXPECT_EQ(m_sheet->WorkingCopy().m_WindowWidth, 0);
    EXPECT_EQ(m_sheet->WorkingCopy().m_WindowX, 0);
    EXPECT_EQ(m_sheet->WorkingCopy().m_ColumnWidths, defaults.m_ColumnWidths);
}

TEST_F(CSettingsSheetTest, FavouriteColourFromThePickerIsWrittenAndKeptWhenDisabled)
{
    // Filled in by a step, as the button can be reached only once the second page exists. The
    // later waits use it to see the picker open and close.
    CColorButton* button = nullptr;
    bool disabledAfter = false;
    const bool ok = Run({SecondPage(), Do([&] {
                             button = &m_sheet->AccuracyPage().ColourButton();
                             // The button tells the page it was clicked.
                             PostMessageW(Page(), WM_COMMAND, MAKEWPARAM(kColorButton, BN_CLICKED),
                                          reinterpret_cast<LPARAM>(Item(kColorButton)));
                         }),
                         Until([&] { return button->PickerWindow() != nullptr; }),
                         // Right: "Automatic"; Right again: black; Down: cell 8.
                         Do([&] { PostMessageW(Item(kColorButton), WM_KEYDOWN, VK_RIGHT, 0); }),
                         Do([&] { PostMessageW(Item(kColorButton), WM_KEYDOWN, VK_RIGHT, 0); }),
                         Do([&] { PostMessageW(Item(kColorButton), WM_KEYDOWN, VK_DOWN, 0); }),
                         Do([&] { PostMessageW(Item(kColorButton), WM_KEYDOWN, VK_RETURN, 0); }),
                         Until([&] { return button->PickerWindow() == nullptr; }), CTimerSteps::Wait(5),
                         Click(kRandomColorRadio),
                         Until([&] { return IsWindowEnabled(Item(kColorButton)) == FALSE; }),
                         Do([&] { disabledAfter = true; }), Press(IDOK)});
    EXPECT_TRUE(ok);
    EXPECT_TRUE(disabledAfter);
    // The cell under black is dark red. Red sits in the low byte of a COLORREF, so the stored
    // number is 139; the cast matches the signed type of the field. Choosing random colours
    // afterwards disables the button but leaves this value alone.
    EXPECT_EQ(m_sheet->WorkingCopy().m_FavoriteColor, static_cast<std::int32_t>(RGB(139, 0, 0)));
    EXPECT_EQ(m_sheet->WorkingCopy().m_ColorMode, 2);
}

TEST_F(CSettingsSheetTest, AutomaticIsStoredAsTheColourItShows)
{
    CColorButton* button = nullptr;
    const bool ok = Run({SecondPage(), Do([&] {
                             button = &m_sheet->AccuracyPage().ColourButton();
                             PostMessageW(Page(), WM_COMMAND, MAKEWPARAM(kColorButton, BN_CLICKED),
                                          reinterpret_cast<LPARAM>(Item(kColorButton)));
                         }),
                         Until([&] { return button->PickerWindow() != nullptr; }),
                         Do([&] { PostMessageW(Item(kColorButton), WM_KEYDOWN, VK_RIGHT, 0); }),
                         Do([&] { PostMessageW(Item(kColorButton), WM_KEYDOWN, VK_RETURN, 0); }),
                         Until([&] { return button->PickerWindow() == nullptr; }), Press(IDOK)});
    EXPECT_TRUE(ok);
    // One step to the right selects "Automatic". What is stored is the system colour as a plain
    // number, not a marker for "automatic", so the expected value is read from the system here
    // too.
    EXPECT_EQ(m_sheet->WorkingCopy().m_FavoriteColor, static_cast<std::int32_t>(GetSysColor(COLOR_APPWORKSPACE)));
}

// Both pages as the user sees them, English and Russian, kept as PNG files.
TEST_F(CSettingsSheetTest, PagesInBothLanguages)
{
    // SavePng needs GDI+ running. Declared first, the session outlasts all the pictures saved in
    // the loop.
    const CGdiPlusSession gdiPlus;
    struct Case {
        int language;
        const wchar_t* file1;
        const wchar_t* file2;
        std::wstring title, tab1, tab2, areaGroup, defaults, favourite;
    } const cases[] = {
        {kEnglish, L"settings-general.png", L"settings-accuracy.png", L"Program Settings", L"General Settings",
         L"Accuracy and Boundary", L"Area Settings", L"Defaults", L"Use my favorite color"},
        {kRussian, L"settings-general-ru.png", L"settings-accuracy-ru.png", L"Настройки программы",
         L"Общие настройки", L"Точность и контур", L"Настройки площади", L"По умолчанию",
         L"Использовать избранный цвет"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Replaces the English state made by SetUp, since the language is set before a state is
        // built.
        StartApp(c.language);
        std::wstring title, tab1, tab2, areaGroup, defaults, favourite;
        ScreenPicture first, second;
        RECT swatch{};
        RECT sheetRect{}, okRect{}, defaultsRect{}, tabRect{}, scaleRect{};
        const auto tabText = [this](int index) {
            wchar_t text[100] = L"";
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 100;
            SendMessageW(PropSheet_GetTabControl(Sheet()), TCM_GETITEMW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&item));
            return std::wstring(text);
        };
        // Texts, rectangles and pictures are gathered while the sheet is open, because its windows
        // are gone once Run returns; the checks follow below. The result of Run is of no interest,
        // as the sheet is always cancelled.
        Run({CTimerSteps::Wait(5), Do([&] {
                 title = TextOf(Sheet());
                 tab1 = tabText(0);
                 tab2 = tabText(1);
                 areaGroup = TextOf(Item(kAreaGroup));
                 defaults = TextOf(m_sheet->DefaultsButton());
                 GetWindowRect(GetDlgItem(Sheet(), IDOK), &okRect);
                 GetWindowRect(m_sheet->DefaultsButton(), &defaultsRect);
                 GetWindowRect(PropSheet_GetTabControl(Sheet()), &tabRect);
                 GetWindowRect(Item(kScaleFactorEdit), &scaleRect);
                 // Paints at once. CaptureWindow sleeps on this same thread, so paint messages
                 // still waiting would not be handled before the picture is taken.
                 RedrawWindow(Sheet(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                 first = CaptureWindow(Sheet());
                 // Origin of the pictures. Control rectangles are in screen coordinates, so the
                 // sheet's left and top are subtracted before a pixel is looked up.
                 GetWindowRect(Sheet(), &sheetRect);
             }),
             SecondPage(), CTimerSteps::Wait(5), Do([&] {
                 favourite = TextOf(Item(kFavoriteColorRadio));
                 GetWindowRect(Item(kColorButton), &swatch);
                 RedrawWindow(Sheet(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                 second = CaptureWindow(Sheet());
             }),
             Press(IDCANCEL)});
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(tab1, c.tab1);
        EXPECT_EQ(tab2, c.tab2);
        EXPECT_EQ(areaGroup, c.areaGroup);
        EXPECT_EQ(defaults, c.defaults);
        EXPECT_EQ(favourite, c.favourite);
        // "Defaults" as large as OK, level with it, at the tabs' left edge.
        EXPECT_EQ(defaultsRect.top, okRect.top);
        EXPECT_EQ(defaultsRect.right - defaultsRect.left, okRect.right - okRect.left);
        EXPECT_EQ(defaultsRect.bottom - defaultsRect.top, okRect.bottom - okRect.top);
        EXPECT_EQ(defaultsRect.left, tabRect.left);
        // At() does not check its coordinates, so an empty picture has to end the test before the
        // pixel checks.
        ASSERT_GT(first.width, 0);
        ASSERT_GT(second.width, 0);
        EXPECT_TRUE(SavePng(first, c.file1));
        EXPECT_TRUE(SavePng(second, c.file2));

        // Page 1: the scale factor field is a framed, window-coloured field
        // holding "1" in the window text colour.
        int textPixels = 0;
        // Three pixels are left out on every side to keep the frame out of the count.
        for (int py = scaleRect.top + 3; py < scaleRect.bottom - 3; ++py)
            for (int px = scaleRect.left + 3; px < scaleRect.right - 3; ++px)
                textPixels += first.At(px - sheetRect.left, py - sheetRect.top) == GetSysColor(COLOR_WINDOWTEXT);
        EXPECT_GT(textPixels, 3);
        // Four pixels in from the right edge at half height: clear of the frame and of the short
        // text, so the plain background must show. The next check takes the leftmost column, where
        // the frame must differ from it.
        EXPECT_EQ(first.At(scaleRect.right - 4 - sheetRect.left, (scaleRect.top + scaleRect.bottom) / 2 - sheetRect.top),
                  GetSysColor(COLOR_WINDOW));
        EXPECT_NE(first.At(scaleRect.left - sheetRect.left, (scaleRect.top + scaleRect.bottom) / 2 - sheetRect.top),
                  GetSysColor(COLOR_WINDOW));
        // Page 2: the favourite colour (red by default) fills the swatch
        // left of the button's arrow.
        const int x = (swatch.left + swatch.right) / 2 - 8 - sheetRect.left;
        const int y = (swatch.top + swatch.bottom) / 2 - sheetRect.top;
        EXPECT_EQ(second.At(x, y), RGB(255, 0, 0));
        // The pages differ where their controls differ.
        int differing = 0;
        // The smaller size of the two keeps the lookups inside both pictures.
        for (int py = 0; py < std::min(first.height, second.height); ++py)
            for (int px = 0; px < std::min(first.width, second.width); ++px)
                differing += first.At(px, py) != second.At(px, py) ? 1 : 0;
        EXPECT_GT(differing, 1000);
    }
}

}
