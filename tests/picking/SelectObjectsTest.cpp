// The select-objects prompt inside the stand-in host: answers are queued as
// the user would type them, the About dialog is caught at its runner, and
// the command line is read back.
#include "picking/SelectObjects.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "core/SettingsFile.h"
#include "core/TaskDialogs.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbLine.h"
#include "host/editor/CommandLine.h"
#include "host/editor/InputQueue.h"
#include "host/editor/SelectionSets.h"
#include "host/editor/acedSSGet.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/program/DrawingSelectionSource.h"
#include "picking/CDivData.h"
#include "tests/core/SettingsTestSupport.h"
#include "tests/picking/PickingTestSupport.h"

namespace {

// Locale ids that StartApp gives the host services before it builds the CAppState.
constexpr int kEnglish = 1033;
constexpr int kRussian = 1049;

// Zeroed in SetUp only, so a check for zero inside a loop over rows covers the earlier rows of
// that test as well.
int g_foreignCallbackCalls = 0;

// Stands for whatever callback the host had before the prompt.
resbuf* ForeignCallback(const wchar_t*)
{
    ++g_foreignCallbackCalls;
    return nullptr;
}

// Counts matches that don't overlap, since the search resumes behind each hit: "aa" occurs twice
// in "aaaa". The part must not be empty, or the search would resume at the same place for ever.
std::size_t Occurrences(const std::wstring& text, const std::wstring& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Answers every settings sheet that opens on this thread, Cancel unless
// told otherwise, and counts them.  A thread timer runs inside the sheet's
// modal loop.
class CSheetAnswerer
{
public:
    using Action = std::function<void(HWND sheet)>;

    CSheetAnswerer()
    {
        // OnTimer receives no user data, so it finds its object through this pointer. One answerer
        // per thread at a time: a second one would take the place of the first.
        Current() = this;
        // Without a window the system chooses the timer id and returns it, and KillTimer needs
        // that value later.
        m_timer = SetTimer(nullptr, 0, 30, &CSheetAnswerer::OnTimer);
    }
    ~CSheetAnswerer()
    {
        // A tick already in the message queue can still be delivered after KillTimer; OnTimer then
        // finds the null pointer set below and returns.
        KillTimer(nullptr, m_timer);
        Current() = nullptr;
    }
    // The timer and the thread's pointer belong to exactly one object.
    CSheetAnswerer(const CSheetAnswerer&) = delete;
    CSheetAnswerer& operator=(const CSheetAnswerer&) = delete;

    // Runs once per opened sheet, on the first tick that finds it with its
    // first page; the default presses Cancel.
    void SetAction(Action action) { m_action = std::move(action); }
    // Back to zero sheets and the Cancel answer. The handle of the last answered sheet stays; a
    // tick that finds no sheet clears it.
    void Reset()
    {
        m_count = 0;
        m_action = nullptr;
    }
    std::size_t Count() const { return m_count; }

private:
    static CSheetAnswerer*& Current()
    {
        thread_local CSheetAnswerer* t_current = nullptr;
        return t_current;
    }

    // Window enumeration callback: TRUE goes on to the next window, FALSE ends the search with the
    // sheet's handle stored through lParam.
    static BOOL CALLBACK FindSheet(HWND hwnd, LPARAM lParam)
    {
        // Room for "#32770" and its terminator; a longer class name arrives cut to 15 characters
        // and still compares unequal.
        wchar_t className[16] = {};
        GetClassNameW(hwnd, className, 16);
        // The class is that of every standard dialog, so a current page is what tells a property
        // sheet apart. A sheet disabled by a modal window of its own is passed over until it is
        // enabled again.
        if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)
            || PropSheet_GetCurrentPageHwnd(hwnd) == nullptr)
            return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        CSheetAnswerer* self = Current();
        if (self == nullptr)
            return;
        HWND sheet = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &CSheetAnswerer::FindSheet, reinterpret_cast<LPARAM>(&sheet));
        if (sheet == nullptr) {
            // Window handles can be reused, so the old one is forgotten as soon as no sheet is
            // open; otherwise a later sheet with the same handle would go unanswered.
            self->m_answered = nullptr;
            return;
        }
        // The sheet is still closing after its answer, and must be neither counted nor answered
        // again.
        if (sheet == self->m_answered)
            return;
        // Marked before the action runs, so that a tick arriving in a message loop inside the
        // action does not answer the same sheet twice.
        self->m_answered = sheet;
        ++self->m_count;
        if (self->m_action)
            self->m_action(sheet);
        else
            PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    }

    // Empty means Cancel.
    Action m_action;
    std::size_t m_count = 0;
    HWND m_answered = nullptr;
    UINT_PTR m_timer = 0;
};

// A name the host doesn't accept as a selection set counts as 0, which is what the rows ending in
// 700 expect.
Adesk_Int32 SetLength(const ads_name set)
{
    Adesk_Int32 length = 0;
    return acedSSLength(set, &length) == RTNORM ? length : 0;
}

// A drawing of a 10 x 10 square of four lines and a circle beside it, and
// a command's application object in the language of the test.
class SelectObjectsTest : public PickingTest {
protected:
    void SetUp() override
    {
        // The base class comes first because AddEntity needs the drawing it sets up.
        PickingTest::SetUp();
        AddEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
        AddEntity(new AcDbLine(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)));
        AddEntity(new AcDbLine(AcGePoint3d(10, 10, 0), AcGePoint3d(0, 10, 0)));
        AddEntity(new AcDbLine(AcGePoint3d(0, 10, 0), AcGePoint3d(0, 0, 0)));
        // Spans x from 27 to 33, so the window from -1,-1 to 11,11 takes the four lines without
        // it, while ALL takes five entities.
        AddEntity(new AcDbCircle(AcGePoint3d(30, 5, 0), AcGeVector3d::kZAxis, 3.0));
        host::SelectionSets::instance().setSource(std::make_shared<host::DrawingSelectionSource>());
        host::InputQueue::instance().clear();
        host::CommandLine::instance().clear();
        // Takes the place of the real dialog: nothing is shown, and each title is kept for the
        // test to count and compare.
        m_PreviousRunner = SetTaskDialogRunner([this](const TASKDIALOGCONFIG& config) {
            m_DialogTitles.push_back(config.pszWindowTitle != nullptr ? config.pszWindowTitle : L"");
        });
        g_foreignCallbackCalls = 0;
        // Installed before any prompt runs, so a test can see whether the prompt puts it back.
        acedSSSetKwordCallbackPtr(ForeignCallback);
        StartApp(kEnglish);
    }

    void TearDown() override
    {
        // The application object goes while the drawing and the host settings it was started with
        // are still there.
        m_App.reset();
        g_appState = nullptr;
        acdbHostApplicationServices()->setProductLocaleId(kEnglish);
        acedSSSetKwordCallbackPtr(nullptr);
        // The test's runner captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        SetTaskDialogRunner(m_PreviousRunner);
        host::InputQueue::instance().clear();
        host::SelectionSets::instance().setSource(nullptr);
        PickingTest::TearDown();
    }

    void StartApp(int language)
    {
        // Destroyed first on purpose: reset(new CAppState()) alone would construct the new object
        // while the old one still existed, and the old destructor would run last.
        m_App.reset();
        // Set before the constructor below runs, so the new object starts under this language.
        acdbHostApplicationServices()->setProductLocaleId(language);
        m_App.reset(new CAppState());
    }

    // Queues the answers (null: Escape) and runs the prompt on a fresh run
    // context.  The prompt takes only what is queued: running out of input
    // ends it as a cancel.
    int RunPrompt(const std::vector<const wchar_t*>& answers, Adesk_Int32& selected)
    {
        for (const wchar_t* answer : answers) {
            if (answer == nullptr)
                host::InputQueue::instance().pushCancel();
            else
                host::InputQueue::instance().pushLine(answer);
        }
        // Lives for this one prompt; the length of its set is therefore read before the function
        // returns.
        CDivData context;
        const int status = SelectObjects(context);
        selected = SetLength(context.m_SelectionSet);
        return status;
    }

    std::wstring CommandLineText() const { return host::CommandLine::instance().text(); }

    std::unique_ptr<CAppState> m_App;
    std::vector<std::wstring> m_DialogTitles;
    TaskDialogRunner m_PreviousRunner;
    CSheetAnswerer m_Sheets;
};

// In these rows status 100 goes with a selection and 700 with none, whether Enter or Escape ended
// the prompt.
struct PromptCase {
    const char* what;
    int language;
    std::vector<const wchar_t*> answers; // null: Escape
    int status;
    Adesk_Int32 selected;
    std::size_t settingsSheets;
    std::size_t aboutDialogs;
};

}

TEST_F(SelectObjectsTest, AnswersAtThePromptGiveTheSelectionAndOpenTheKeywordDialogs)
{
    // An empty answer is Enter. In the first row W and two corners select the four lines, Enter
    // finishes, and the result is 100 with 4 selected. A leading underscore gives the global
    // keyword, which works in the Russian host too; a plain "se" there opens nothing.
    const PromptCase cases[] = {
        {"window", kEnglish, {L"W", L"-1,-1", L"11,11", L""}, 100, 4, 0, 0},
        {"settings keyword, then a window", kEnglish, {L"se", L"W", L"-1,-1", L"11,11", L""}, 100, 4, 1, 0},
        {"keyword in any case, full word", kEnglish, {L"SETTINGS", L"settings", L"ALL", L""}, 100, 5, 2, 0},
        {"about keyword, then all", kEnglish, {L"ab", L"ALL", L""}, 100, 5, 0, 1},
        {"selection made so far survives a keyword", kEnglish, {L"W", L"-1,-1", L"11,11", L"Se", L"aB", L""}, 100,
         4, 1, 1},
        {"Russian local keywords", kRussian, {L"на", L"ИН", L"W", L"-1,-1", L"11,11", L""}, 100, 4, 1, 1},
        {"global keyword in a Russian host", kRussian, {L"_se", L"_ABOUT", L""}, 700, 0, 1, 1},
        {"English keyword is no local one in Russian", kRussian, {L"se", L""}, 700, 0, 0, 0},
        {"Enter alone", kEnglish, {L""}, 700, 0, 0, 0},
        {"keyword, then Enter", kEnglish, {L"se", L""}, 700, 0, 1, 0},
        {"Escape after a selection", kEnglish, {L"ALL", nullptr}, 700, 0, 0, 0},
    };
    for (const PromptCase& row : cases) {
        SCOPED_TRACE(row.what);
        StartApp(row.language);
        host::CommandLine::instance().clear();
        m_DialogTitles.clear();
        m_Sheets.Reset();
        // No row expects -1, so a value that was never written can't pass for an empty selection.
        Adesk_Int32 selected = -1;
        EXPECT_EQ(RunPrompt(row.answers, selected), row.status);
        EXPECT_EQ(selected, row.selected);
        const std::wstring text = CommandLineText();
        EXPECT_EQ(m_Sheets.Count(), row.settingsSheets) << testing::PrintToString(text);
        ASSERT_EQ(m_DialogTitles.size(), row.aboutDialogs);
        // Compared with the application's text in the row's language, so a dialog in the wrong
        // language fails.
        for (const std::wstring& title : m_DialogTitles)
            EXPECT_EQ(title, m_App->GetText(1054));
        // The queue isn't cleared between rows, so a leftover answer would also be taken by the
        // next prompt.
        EXPECT_TRUE(host::InputQueue::instance().empty()) << "answers left over";
        // The prompt's own callback answered every keyword; the host's
        // callback is back now, whatever way the prompt ended.
        EXPECT_EQ(g_foreignCallbackCalls, 0);
        AcEdSSGetKwordCallback callback = nullptr;
        acedSSGetKwordCallbackPtr(&callback);
        EXPECT_EQ(callback, &ForeignCallback);
    }
}

TEST_F(SelectObjectsTest, PromptNamesTheLocalKeywordsAndRepeatsAfterEachKeyword)
{
    struct Row {
        int language;
        std::wstring prompt;
        std::wstring sheetTitle;
    };
    const Row rows[] = {
        {kEnglish, L"\nSelect objects or [SEttings/ABout]:", L"Program Settings"},
        {kRussian, L"\nВыберите объекты [НАстройки/ИНформация]:", L"Настройки программы"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        StartApp(row.language);
        host::CommandLine::instance().clear();
        m_Sheets.Reset();
        std::wstring title;
        // This action replaces the default Cancel, so it has to close the sheet itself or the
        // modal loop would go on. The title is read here because the window is gone once RunPrompt
        // returns.
        m_Sheets.SetAction([&](HWND sheet) {
            wchar_t text[100] = L"";
            GetWindowTextW(sheet, text, 100);
            title = text;
            PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
        });
        Adesk_Int32 selected = 0;
        // The global form, so that one answer serves both languages.
        RunPrompt({L"_SE", L""}, selected);
        const std::wstring text = CommandLineText();
        // The sheet opened once, in the host's language, and the prompt
        // came again after it.
        EXPECT_EQ(Occurrences(text, row.prompt), 2u) << testing::PrintToString(text);
        EXPECT_EQ(m_Sheets.Count(), 1u);
        EXPECT_EQ(title, row.sheetTitle);
    }
}

TEST_F(SelectObjectsTest, NewSelectionEmptiesWhatAnEarlierOneLeft)
{
    CDivData context;
    std::unique_ptr<CKrvElement> circle =
        CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(AcGePoint2d(0, 0), 1.0), kKindCircle);
    ASSERT_NE(circle, nullptr);
    // Taken before the move: the element keeps its address when ownership passes to the list, so
    // the region and the outline below can be built from it.
    CKrvElement* closed = circle.get();
    context.m_ClosedElements.push_back(std::move(circle));
    context.MainElementList.push_back(
        CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(AcGePoint2d(5, 0), 1.0), kKindCircle));
    context.m_Regions.emplace_back(closed);
    context.m_Outlines.emplace_back(closed);
    // The null id serves as a key here; the map only has to hold something.
    context.MainMap.Insert(AcDbObjectId(), std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    host::InputQueue::instance().pushLine(L"ALL");
    host::InputQueue::instance().pushLine(L"");
    ASSERT_EQ(SelectObjects(context), 100);
    // A copy of the name, since the next prompt on this context changes m_SelectionSet.
    ads_name first = {context.m_SelectionSet[0], context.m_SelectionSet[1]};

    EXPECT_TRUE(context.m_Regions.empty());
    EXPECT_TRUE(context.m_Outlines.empty());
    EXPECT_TRUE(context.MainElementList.empty());
    EXPECT_TRUE(context.m_ClosedElements.empty());
    EXPECT_TRUE(context.MainMap.Empty());

    // A second prompt hands back the first set to the host before it asks.
    const int setsBefore = host::SelectionSets::instance().count();
    host::InputQueue::instance().pushLine(L"");
    EXPECT_EQ(SelectObjects(context), 700);
    // One fewer: the first set was freed, and the prompt ended by Enter left no new one.
    EXPECT_EQ(host::SelectionSets::instance().count(), setsBefore - 1);
    Adesk_Int32 length = 0;
    // The host no longer knows the old name.
    EXPECT_NE(acedSSLength(first, &length), RTNORM);
}

// Calls the callback directly, without a prompt. It matches the full global keyword only: "SE"
// does nothing here although "se" typed at the prompt opens the sheet, so the abbreviation is
// resolved before the callback is reached. The local Russian word, an empty string and null open
// nothing either.
TEST_F(SelectObjectsTest, KeywordCallbackComparesWholeKeywordsIgnoringCase)
{
    struct Row {
        const wchar_t* keyword;
        std::size_t settingsSheets;
        std::size_t aboutDialogs;
    };
    const Row rows[] = {
        {L"SEttings", 1, 0}, {L"settings", 1, 0}, {L"SETTINGS", 1, 0}, {L"ABout", 0, 1}, {L"about", 0, 1},
        {L"SE", 0, 0},       {L"SEttingsX", 0, 0}, {L"AB", 0, 0},      {L"", 0, 0},      {L"НАстройки", 0, 0},
        {nullptr, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyword != nullptr ? testing::PrintToString(std::wstring(row.keyword)) : "null");
        host::CommandLine::instance().clear();
        m_DialogTitles.clear();
        m_Sheets.Reset();
        EXPECT_EQ(OnSelectKeyword(row.keyword), nullptr);
        EXPECT_EQ(m_Sheets.Count(), row.settingsSheets);
        EXPECT_EQ(m_DialogTitles.size(), row.aboutDialogs);
    }
}

TEST_F(SelectObjectsTest, KeywordCallbackLetsNoExceptionOut)
{
    // Replaces the runner from SetUp for the rest of this test; TearDown puts the earlier one
    // back.
    SetTaskDialogRunner([](const TASKDIALOGCONFIG&) { throw std::runtime_error("the dialog failed"); });
    EXPECT_NO_THROW(EXPECT_EQ(OnSelectKeyword(L"ABout"), nullptr));
    // The prompt goes on after the failed dialog as after a closed one.
    Adesk_Int32 selected = 0;
    // The failed dialog uses up "ab" alone; ALL then selects the five entities and Enter confirms
    // them.
    EXPECT_EQ(RunPrompt({L"ab", L"ALL", L""}, selected), 100);
    EXPECT_EQ(selected, 5);
}

namespace {

// Types into an edit field of the sheet's current page.
void TypeIntoPage(HWND sheet, int editId, const wchar_t* text)
{
    // Reaches the visible page only, so the text has to be set before the sheet is turned to
    // another page.
    SetDlgItemTextW(PropSheet_GetCurrentPageHwnd(sheet), editId, text);
}

}

// Both cases make the same edits and differ only in the closing button, so any difference in the
// settings or the file comes from OK or Cancel.
TEST_F(SelectObjectsTest, OkInTheSettingsSheetPutsTheSettingsInPlaceAndStoresThemAtOnce)
{
    struct Case {
        const char* what;
        UINT button;
        std::int32_t decimalPlaces;
        bool fileWritten;
    } const cases[] = {
        {"OK", IDOK, 5, true},
        {"Cancel", IDCANCEL, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stands before StartApp so that each case begins without a settings file, and outlives
        // the application object, which is reset at the end of the loop body.
        const ScratchSettingsRoot root;
        StartApp(kEnglish);
        const std::wstring file = m_App->SettingsFiles().front();
        // Absent now, so its presence after the prompt shows that the sheet had it written.
        ASSERT_FALSE(PathExists(file));
        m_Sheets.Reset();
        m_Sheets.SetAction([&](HWND sheet) {
            // Decimal places typed, island detection switched off on the
            // second page, and confirmed at once: no page timer has run in
            // between.
            TypeIntoPage(sheet, 1020, L"5");
            // Pages count from 0, so 1 is the second page. The click below goes to the page that
            // is current after this call.
            PropSheet_SetCurSel(sheet, nullptr, 1);
            // Sent, not posted: the box has changed before the button message is queued.
            SendMessageW(GetDlgItem(PropSheet_GetCurrentPageHwnd(sheet), 1158), BM_CLICK, 0, 0);
            // Posted, so the sheet closes after this action has returned to the timer.
            PostMessageW(sheet, WM_COMMAND, c.button, 0);
        });
        Adesk_Int32 selected = 0;
        RunPrompt({L"se", L""}, selected);
        EXPECT_EQ(m_Sheets.Count(), 1u);
        EXPECT_EQ(g_settings->m_DecimalPlaces, c.decimalPlaces);
        // The run that follows the prompt reads the current record.
        EXPECT_EQ(CSettingsData::IsIslandDetectionOn(), !c.fileWritten);
        // Written before anything was selected, not only when the command
        // ends.
        ASSERT_EQ(PathExists(file), c.fileWritten);
        // Reads the file into a separate record and compares all of it with the one in memory, not
        // just the edited field.
        if (c.fileWritten) {
            CSettingsData stored;
            LoadSettingsFile(stored, file);
            EXPECT_EQ(stored.m_DecimalPlaces, 5);
            EXPECT_TRUE(stored == *g_settings);
        }
        // The next command starts from the file.
        StartApp(kEnglish);
        // After OK the restarted application has 5 places and island detection 0 from the file;
        // after Cancel there is no file and it has 3 and 1.
        EXPECT_EQ(g_settings->m_DecimalPlaces, c.decimalPlaces);
        EXPECT_EQ(g_settings->m_IslandDetection, c.fileWritten ? 0 : 1);
        // Ends the application while the scratch root still exists; the root goes at the closing
        // brace.
        m_App.reset();
    }
}
