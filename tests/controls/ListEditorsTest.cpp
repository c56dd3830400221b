// The list's in-place editors as real windows: a list of the tests with
// edit, combo-box and date columns, whose cells are opened, typed into and
// ended by Enter, Tab, Escape and a focus moved away, as a user does; the
// end-of-edit notifications the list hears and the changes its parent is
// told of, and a picture of an open editor.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "controls/CListImpl.h"
#include "controls/ListEditFilter.h"
#include "controls/ListEditorSupport.h"
#include "tests/core/PicturePng.h"
#include "tests/core/ScreenCapture.h"

namespace {

struct EndOfEdit {
    int row;
    int position;
    WORD key;
    std::wstring text;
    bool hasDate;
    SYSTEMTIME date;
};

enum Column : int {
    kName,      // edit, upper case
    kCount,     // edit, integer with the sign toggle
    kShape,     // drop-down list
    kTag,       // editable combo box, upper case
    kDay,       // date only, no date allowed
    kAt,        // time only
    kColumns,
};

// A list with a column of each editor; its cells are texts it keeps.  It
// records every end of an edit before the list template handles it.
class CEditingList : public CListImpl<CEditingList>
{
public:
    static constexpr const wchar_t* kClassName = L"EditingList";

    int GetItemCount() const { return static_cast<int>(cells.size()); }
    std::wstring GetItemText(int row, int column) const
    {
        if (row < 0 || row >= GetItemCount() || column < 0 || column >= kColumns)
            return std::wstring();
        return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    void SortByColumn(int) {}
    void ReverseRows() {}
    bool OnCreate()
    {
        AddColumn(L"Name", 70);
        AddColumn(L"Count", 60);
        AddColumn(L"Shape", 80);
        AddColumn(L"Tag", 60);
        AddColumn(L"Day", 90);
        AddColumn(L"At", 90);
        const struct {
            int kind;
            std::uint32_t flags;
            std::vector<std::wstring> texts;
        } kinds[kColumns] = {
            {kCellEdit, kEditUpperCase, {}},
            {kCellEdit, kEditInteger | kEditSignToggle, {}},
            {kCellCombo, 0, {L"Square", L"Circle", L"Triangle"}},
            {kCellCombo, kEditComboEditable | kEditUpperCase, {L"A1", L"B2"}},
            {kCellDate, kEditDateOnly | kEditNoDate, {}},
            {kCellDate, kEditTimeOnly, {}},
        };
        for (int c = 0; c < kColumns; ++c) {
            m_Columns[static_cast<std::size_t>(c)].m_Type = kinds[c].kind;
            m_Columns[static_cast<std::size_t>(c)].m_Flags = kinds[c].flags;
            m_Columns[static_cast<std::size_t>(c)].m_ComboTexts = kinds[c].texts;
        }
        m_CellFocusMode = 1;
        return CreateResources();
    }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(NotifyEndEdit)) {
            const auto* end = reinterpret_cast<const ListNotify*>(lParam);
            EndOfEdit record{end->item, end->subItem, end->key, end->text != nullptr ? end->text : L"",
                             end->date != nullptr, end->date != nullptr ? *end->date : SYSTEMTIME{}};
            ends.push_back(record);
        }
        return CListImpl<CEditingList>::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }

    std::vector<std::vector<std::wstring>> cells;
    std::vector<EndOfEdit> ends;
};

// The list's parent: counts the changes the list reports.
class CEditingParent : public tk::CWindowImplBase
{
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD) override
    {
        if (message != WM_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const ListNotify*>(lParam);
        if (notify->hdr.code == static_cast<UINT>(NotifyItemChanged))
            changed.push_back({notify->item, notify->subItem});
        result = 0;
        return true;
    }
    std::vector<std::pair<int, int>> changed;
};

class ListEditorsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CEditingList::RegisterListClass()); }

    void SetUp() override
    {
        // The real cursor out of the way: no hot state but the test's.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_NE(m_parent.Create(nullptr, RECT{40, 40, 560, 260}, L"Editors",
                                  WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN),
                  nullptr);
        m_list.cells = {
            {L"alpha", L"5", L"Square", L"A1", L"20260102000000", L"20200315134500"},
            {L"beta", L"12", L"Circle", L"B2", L"", L""},
            {L"gamma", L"-7", L"Triangle", L"", L"20251231000000", L""},
        };
        ASSERT_NE(m_list.Create(m_parent.Hwnd(), RECT{5, 5, 505, 185}, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 9),
                  nullptr);
        SetForegroundWindow(m_parent.Hwnd());
        UpdateWindow(m_parent.Hwnd());
        SetFocus(m_list.Hwnd());
        Pump();
    }

    void TearDown() override
    {
        m_list.DestroyWindow();
        m_parent.DestroyWindow();
    }

    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // Opens the cell's editor by selecting it, with the list focused.
    HWND Open(int row, int position)
    {
        SetFocus(m_list.Hwnd());
        m_list.ends.clear();
        m_parent.changed.clear();
        m_list.SelectItem(row, position, 0);
        EXPECT_EQ(m_list.m_FocusSubItem, position);
        EXPECT_TRUE(m_list.m_Editing) << row << "/" << position;
        return GetFocus();
    }

    static void Type(HWND hwnd, const std::wstring& text)
    {
        for (wchar_t ch : text)
            SendMessageW(hwnd, WM_CHAR, ch, 1);
    }

    // The end the list heard of, after the editor went and the list has
    // the focus back.
    EndOfEdit Ended(HWND editor)
    {
        Pump();
        EXPECT_EQ(m_list.ends.size(), 1u);
        // After Tab the next cell's editor may be open already.
        if (m_list.ends.empty() || m_list.ends.back().key != VK_TAB) {
            EXPECT_FALSE(m_list.m_Editing);
        }
        EXPECT_FALSE(IsWindowVisible(editor) && GetFocus() == editor) << "the editor ended";
        return m_list.ends.empty() ? EndOfEdit{} : m_list.ends.back();
    }

    CEditingParent m_parent;
    CEditingList m_list;
};

TEST_F(ListEditorsTest, TheEditFieldTakesItsCharacterRulesAndEndsByItsKeys)
{
    // Upper case, ended by Enter: the value is reported to the parent.
    HWND edit = Open(0, kName);
    ASSERT_EQ(edit, m_list.EditWindow());
    ASSERT_TRUE(IsWindowVisible(edit));
    wchar_t className[32] = L"";
    GetClassNameW(edit, className, 32);
    EXPECT_EQ(std::wstring(className), L"ListEdit");
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u) << "the cell text comes all selected";
    RECT placed{};
    GetWindowRect(edit, &placed);
    MapWindowPoints(nullptr, m_list.Hwnd(), reinterpret_cast<POINT*>(&placed), 2);
    ListRect cell;
    ASSERT_TRUE(m_list.GetItemRect(0, kName, cell));
    EXPECT_EQ(placed.left, cell.left + 2);
    EXPECT_EQ(placed.top, cell.top + 3);
    EXPECT_EQ(placed.right - placed.left, cell.right - cell.left - 5);
    EXPECT_EQ(placed.bottom - placed.top, cell.bottom - cell.top - 5);
    Type(edit, L"delta");
    Type(edit, L"\r");
    EndOfEdit ended = Ended(edit);
    EXPECT_EQ(ended.key, VK_RETURN);
    EXPECT_EQ(ended.text, L"DELTA");
    EXPECT_EQ(ended.row, 0);
    EXPECT_EQ(ended.position, kName);
    EXPECT_FALSE(ended.hasDate);
    EXPECT_EQ(GetFocus(), m_list.Hwnd());
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_EQ(m_parent.changed, (std::vector<std::pair<int, int>>{{0, kName}}));

    // Integer with the sign toggle, ended by Tab: the minus turns the sign,
    // a point and letters are refused; the focus goes on to the next cell,
    // whose combo box opens.
    edit = Open(1, kCount);
    Type(edit, L"34");
    Type(edit, L"-");
    EXPECT_EQ(WindowText(edit), L"-34");
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 3u) << "the caret moves with the text";
    Type(edit, L".x");
    EXPECT_EQ(WindowText(edit), L"-34");
    Type(edit, L"-");
    EXPECT_EQ(WindowText(edit), L"34");
    Type(edit, L"-\t");
    ended = Ended(edit);
    EXPECT_EQ(ended.key, VK_TAB);
    EXPECT_EQ(ended.text, L"-34");
    EXPECT_EQ(m_parent.changed, (std::vector<std::pair<int, int>>{{1, kCount}}));
    EXPECT_EQ(m_list.m_FocusSubItem, kShape) << "Tab moves on to the next cell";
    EXPECT_TRUE(m_list.m_Editing) << "and opens its editor";
    EXPECT_EQ(GetFocus(), m_list.ComboEditor().Hwnd());
    SetFocus(m_list.Hwnd());
    Pump();
    ASSERT_EQ(m_list.ends.size(), 2u);
    EXPECT_EQ(m_list.ends[1].key, 0) << "a focus taken away ends with no key";
    EXPECT_EQ(m_list.ends[1].text, L"Circle");

    // Escape: the text is reported to the list, no change to the parent.
    edit = Open(2, kCount);
    Type(edit, L"99\x1B");
    ended = Ended(edit);
    EXPECT_EQ(ended.key, VK_ESCAPE);
    EXPECT_EQ(ended.text, L"99");
    EXPECT_TRUE(m_parent.changed.empty());

    // The list closed under an open editor: the editor ends with it, and
    // no key.
    edit = Open(2, kName);
    ASSERT_TRUE(IsWindow(edit));
    m_list.DestroyWindow();
    EXPECT_FALSE(IsWindow(edit));
    ASSERT_EQ(m_list.ends.size(), 1u);
    EXPECT_EQ(m_list.ends[0].key, 0);
    EXPECT_EQ(m_list.ends[0].text, L"GAMMA") << "an upper-case field shows the cell text in upper case";
    ASSERT_NE(m_list.Create(m_parent.Hwnd(), RECT{5, 5, 505, 185}, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 9),
              nullptr);

    // Read-only: nothing opens, and that is a success.
    m_list.m_Columns[kName].m_Flags |= kColumnReadOnly;
    SetFocus(m_list.Hwnd());
    EXPECT_TRUE(m_list.EditItem(0, kName));
    EXPECT_FALSE(m_list.m_Editing);
    EXPECT_EQ(GetFocus(), m_list.Hwnd());
}

TEST_F(ListEditorsTest, TheComboBoxesOfferTheColumnTextsAndEndByTheirKeys)
{
    // A drop-down list: the cell's entry is selected, typing picks another.
    HWND combo = Open(0, kShape);
    ASSERT_EQ(combo, m_list.ComboEditor().Hwnd());
    EXPECT_EQ(m_list.ComboEditor().EditField(), nullptr);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(WindowText(combo), L"Square");
    wchar_t first[32] = L"";
    SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(std::wstring(first), L"Circle") << "sorted";
    Type(combo, L"t");
    EXPECT_EQ(WindowText(combo), L"Triangle");
    Type(combo, L"\r");
    EndOfEdit ended = Ended(combo);
    EXPECT_EQ(ended.key, VK_RETURN);
    EXPECT_EQ(ended.text, L"Triangle");
    EXPECT_EQ(ended.position, kShape);
    EXPECT_EQ(m_parent.changed, (std::vector<std::pair<int, int>>{{0, kShape}}));

    // Editable and upper case: the cell text all selected in its edit
    // field, replaced by what is typed; ended by Tab, which opens the date.
    HWND field = Open(1, kTag);
    combo = m_list.ComboEditor().Hwnd();
    ASSERT_NE(m_list.ComboEditor().EditField(), nullptr);
    EXPECT_EQ(field, m_list.ComboEditor().EditField());
    EXPECT_EQ(WindowText(combo), L"B2");
    Type(field, L"c3\t");
    ended = Ended(combo);
    EXPECT_EQ(ended.key, VK_TAB);
    EXPECT_EQ(ended.text, L"C3");
    EXPECT_EQ(m_list.m_FocusSubItem, kDay);
    EXPECT_EQ(GetFocus(), m_list.DateWindow());
    SetFocus(m_list.Hwnd());
    Pump();

    // Escape in the drop-down list.
    combo = Open(2, kShape);
    EXPECT_EQ(WindowText(combo), L"Triangle");
    Type(combo, L"s\x1B");
    ended = Ended(combo);
    EXPECT_EQ(ended.key, VK_ESCAPE);
    EXPECT_EQ(ended.text, L"Square");
    EXPECT_TRUE(m_parent.changed.empty());

    // A combo column without texts opens nothing.
    m_list.m_Columns[kShape].m_ComboTexts.clear();
    SetFocus(m_list.Hwnd());
    EXPECT_FALSE(m_list.EditItem(0, kShape));
    EXPECT_FALSE(m_list.m_Editing);
}

TEST_F(ListEditorsTest, TheDatePickerReportsTheDayOrNoDateByItsKeys)
{
    HWND picker = Open(0, kDay);
    ASSERT_EQ(picker, m_list.DateWindow());
    wchar_t className[32] = L"";
    GetClassNameW(picker, className, 32);
    EXPECT_EQ(std::wstring(className), L"ListDate");
    EXPECT_FALSE(GetWindowLongPtrW(picker, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(GetWindowLongPtrW(picker, GWL_STYLE) & DTS_SHOWNONE);
    SYSTEMTIME shown{};
    ASSERT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_VALID);
    EXPECT_EQ(shown.wYear, 2026);
    EXPECT_EQ(shown.wMonth, 1);
    EXPECT_EQ(shown.wDay, 2);
    Type(picker, L"\r");
    EndOfEdit ended = Ended(picker);
    EXPECT_EQ(ended.key, VK_RETURN);
    EXPECT_EQ(ended.text, L"1");
    ASSERT_TRUE(ended.hasDate);
    EXPECT_EQ(ended.date.wYear, 2026);
    EXPECT_EQ(ended.date.wMonth, 1);
    EXPECT_EQ(ended.date.wDay, 2);
    EXPECT_EQ(ended.date.wHour, 0) << "a date-only column reports no time";
    EXPECT_EQ(m_parent.changed, (std::vector<std::pair<int, int>>{{0, kDay}}));

    // An empty cell opens with no date and reports "0" and a zero date.
    picker = Open(1, kDay);
    ASSERT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_NONE);
    Type(picker, L"\t");
    ended = Ended(picker);
    EXPECT_EQ(ended.key, VK_TAB);
    EXPECT_EQ(ended.text, L"0");
    ASSERT_TRUE(ended.hasDate);
    EXPECT_EQ(ended.date.wYear, 0);
    EXPECT_EQ(ended.date.wDay, 0);

    // Another day chosen by the keys (the first field of the user's date
    // format one up), then Escape: the list hears of the date shown.
    picker = Open(2, kDay);
    SendMessageW(picker, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(picker, WM_KEYDOWN, VK_UP, 0);
    ASSERT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_VALID);
    EXPECT_NE(std::make_tuple(shown.wYear, shown.wMonth, shown.wDay), std::make_tuple(2025, 12, 31))
        << "the keys changed the day";
    Type(picker, L"\x1B");
    ended = Ended(picker);
    EXPECT_EQ(ended.key, VK_ESCAPE);
    EXPECT_EQ(ended.text, L"1");
    EXPECT_EQ(std::make_tuple(ended.date.wYear, ended.date.wMonth, ended.date.wDay),
              std::make_tuple(shown.wYear, shown.wMonth, shown.wDay));
    EXPECT_TRUE(m_parent.changed.empty());

    // A time: with spin buttons, on the picker's own day; only the time is
    // reported.
    picker = Open(0, kAt);
    EXPECT_TRUE(GetWindowLongPtrW(picker, GWL_STYLE) & DTS_UPDOWN);
    EXPECT_FALSE(GetWindowLongPtrW(picker, GWL_STYLE) & DTS_SHOWNONE);
    ASSERT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_VALID);
    EXPECT_EQ(std::make_tuple(shown.wHour, shown.wMinute), std::make_tuple(13, 45));
    EXPECT_NE(shown.wYear, 2020) << "the day is the picker's, not the cell's";
    Type(picker, L"\r");
    ended = Ended(picker);
    EXPECT_EQ(ended.text, L"1");
    EXPECT_EQ(std::make_tuple(ended.date.wYear, ended.date.wMonth, ended.date.wDay), std::make_tuple(0, 0, 0));
    EXPECT_EQ(std::make_tuple(ended.date.wHour, ended.date.wMinute), std::make_tuple(13, 45));
}

}

namespace {

int CountWhere(const ScreenPicture& picture, RECT area, bool (*test)(COLORREF))
{
    int count = 0;
    for (int y = std::max(0L, area.top); y < std::min<LONG>(picture.height, area.bottom); ++y)
        for (int x = std::max(0L, area.left); x < std::min<LONG>(picture.width, area.right); ++x)
            count += test(picture.At(x, y)) ? 1 : 0;
    return count;
}

// A window's rectangle in the picture of another.
RECT InPicture(HWND hwnd, HWND pictured)
{
    RECT rect{};
    RECT origin{};
    GetWindowRect(hwnd, &rect);
    GetWindowRect(pictured, &origin);
    OffsetRect(&rect, -origin.left, -origin.top);
    return rect;
}

TEST_F(ListEditorsTest, ScreenshotsOfAnOpenEditFieldAndAnOpenComboBox)
{
    CGdiPlusSession gdiplus;
    // The edit field over its cell: white, with the typed text in it.
    HWND edit = Open(1, kName);
    Type(edit, L"epsilon");
    RedrawWindow(m_parent.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ScreenPicture picture = CaptureWindow(m_parent.Hwnd());
    ASSERT_GT(picture.width, 0);
    EXPECT_TRUE(SavePng(picture, L"ListEditEditor.png"));
    RECT field = InPicture(edit, m_parent.Hwnd());
    const int area = (field.right - field.left) * (field.bottom - field.top);
    EXPECT_GT(CountWhere(picture, field, [](COLORREF c) { return c == GetSysColor(COLOR_WINDOW); }), area / 2)
        << "the field's background";
    EXPECT_GT(CountWhere(picture, field, [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; }),
              20)
        << "the typed text";
    Type(edit, L"\x1B");
    Pump();

    // A drop-down list, themed where styles are at hand: the selection
    // field in the highlight colour with the entry's text in the highlight
    // text colour, and the button beside it.
    m_list.m_Themed = 1;
    HWND combo = Open(0, kShape);
    RedrawWindow(m_parent.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    picture = CaptureWindow(m_parent.Hwnd());
    EXPECT_TRUE(SavePng(picture, L"ListComboEditor.png"));
    const RECT comboRect = InPicture(combo, m_parent.Hwnd());
    RECT item = m_list.ComboEditor().ItemRect();
    OffsetRect(&item, comboRect.left, comboRect.top);
    const int itemArea = (item.right - item.left) * (item.bottom - item.top);
    ASSERT_GT(itemArea, 0);
    EXPECT_GT(CountWhere(picture, item, [](COLORREF c) { return c == GetSysColor(COLOR_HIGHLIGHT); }), itemArea / 2)
        << "the selection field";
    EXPECT_GT(CountWhere(picture, item, [](COLORREF c) { return c == GetSysColor(COLOR_HIGHLIGHTTEXT); }), 10)
        << "the entry's text";
    RECT button = m_list.ComboEditor().ButtonRect();
    OffsetRect(&button, comboRect.left, comboRect.top);
    const int buttonArea = (button.right - button.left) * (button.bottom - button.top);
    ASSERT_GT(buttonArea, 0);
    EXPECT_LT(CountWhere(picture, button, [](COLORREF c) { return c == GetSysColor(COLOR_HIGHLIGHT); }), buttonArea / 4)
        << "the button is drawn over the field";
    EXPECT_GT(CountWhere(picture, button, [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; }),
              2)
        << "the button's arrow";
    // The mouse over it makes it hot until it leaves.
    SendMessageW(combo, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(m_list.ComboEditor().IsHot());
    SendMessageW(combo, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(m_list.ComboEditor().IsHot());
    if (!m_list.ComboEditor().DrawsThemed())
        std::printf("visual styles are off here: the combo box button draws plain\n");
    Type(combo, L"\x1B");
    Pump();
}

}
