/*
 * Checks a table that holds an enabled state, a checked state and a text for each command id and
 * carries them over to menus and child controls. Changing an entry does not touch the target: a
 * menu takes the table in OnInitMenuPopup, a dialog's controls in ApplyToChildWindows. The tests
 * therefore change entries, apply the table and then read the real menu or controls back. Items
 * whose id is not in the table must stay as they are.
 */
#include "toolkit/CUpdateUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "tests/toolkit/ToolkitTestResources.h"
#include "toolkit/CDialogImplBase.h"

namespace {

struct MenuDestroyer {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using MenuOwner = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

// Gives an empty string when the menu has no such item, and cuts a text after 63 characters.
std::wstring ItemText(HMENU menu, UINT id)
{
    wchar_t text[64] = {};
    GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND);
    return text;
}

struct MenuRow {
    UINT id;
    bool enabled;
    bool checked;
    const wchar_t* text;
};

void ExpectMenu(HMENU menu, const MenuRow* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const MenuRow& row = rows[i];
        // Looking up by command also searches submenus, so Refresh is found through the top popup.
        // A missing item gives -1, all bits set, and so reads as grayed and checked.
        const UINT state = GetMenuState(menu, row.id, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) == 0, row.enabled) << "item " << row.id;
        EXPECT_EQ((state & MF_CHECKED) != 0, row.checked) << "item " << row.id;
        EXPECT_EQ(ItemText(menu, row.id), row.text) << "item " << row.id;
    }
}

// File popup: Save, a separator, Close, and a View submenu with Refresh.
MenuOwner MakeMenu()
{
    MenuOwner popup(CreatePopupMenu());
    // Held as a bare handle because MF_POPUP below attaches it to the popup, and DestroyMenu on
    // the popup then destroys it too. An owner of its own would destroy it twice.
    HMENU view = CreatePopupMenu();
    AppendMenuW(popup.get(), MF_STRING, ID_TEST_SAVE, L"Save");
    AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup.get(), MF_STRING, IDCLOSE, L"Close");
    AppendMenuW(view, MF_STRING, ID_TEST_REFRESH, L"Refresh");
    AppendMenuW(popup.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"View");
    return popup;
}

TEST(UpdateUiTest, APopupTakesTheTableAsItOpens)
{
    MenuOwner menu = MakeMenu();
    tk::CUpdateUI table;
    table.Add(ID_TEST_SAVE, tk::CUpdateUI::State{false, true, L"Save all"});
    // Without a state the entry starts enabled, unchecked and with no text of its own, so the item
    // keeps its label, as the rows below show.
    table.Add(ID_TEST_REFRESH);
    table.SetChecked(ID_TEST_REFRESH, true);

    // The window menu is the system's: nothing changes.
    table.OnInitMenuPopup(reinterpret_cast<WPARAM>(menu.get()), MAKELPARAM(0, TRUE));
    const MenuRow untouched[] = {
        {ID_TEST_SAVE, true, false, L"Save"},
        {ID_TEST_REFRESH, true, false, L"Refresh"},
    };
    ExpectMenu(menu.get(), untouched, 2);

    // The high word of lParam is the window menu flag, now FALSE. Refresh sits in the View
    // submenu, yet it takes its state as the parent popup opens.
    table.OnInitMenuPopup(reinterpret_cast<WPARAM>(menu.get()), MAKELPARAM(0, FALSE));
    const MenuRow applied[] = {
        {ID_TEST_SAVE, false, true, L"Save all"},
        {ID_TEST_REFRESH, true, true, L"Refresh"},
        {IDCLOSE, true, false, L"Close"},
    };
    ExpectMenu(menu.get(), applied, 3);

    // A later change goes out the next time the popup opens.
    table.SetEnabled(ID_TEST_SAVE, true);
    table.SetChecked(ID_TEST_REFRESH, false);
    table.OnInitMenuPopup(reinterpret_cast<WPARAM>(menu.get()), 0);
    // Only the enabled state of Save was changed, so its check and its text from the first State
    // are still there.
    const MenuRow changed[] = {
        {ID_TEST_SAVE, true, true, L"Save all"},
        {ID_TEST_REFRESH, true, false, L"Refresh"},
    };
    ExpectMenu(menu.get(), changed, 2);
}

class CPlainDialog : public tk::CDialogImplBase
{
public:
    CPlainDialog() : tk::CDialogImplBase(IDD_TEST_DIALOG) {}
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return false; }
};

TEST(UpdateUiTest, ChildWindowsTakeTheStateOfTheirId)
{
    CPlainDialog dialog;
    HWND hwnd = dialog.Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    // This control is never added to the table; it is checked beforehand so that a stray uncheck
    // would be noticed.
    CheckDlgButton(hwnd, IDC_TEST_RADIO3, BST_CHECKED);

    tk::CUpdateUI table;
    table.Add(IDC_TEST_CHECK, tk::CUpdateUI::State{true, true, {}});
    table.Add(IDC_TEST_EDIT, tk::CUpdateUI::State{false, false, {}});
    // The check is set on purpose for a push button, to see that it is ignored while the other two
    // values are taken.
    table.Add(IDOK, tk::CUpdateUI::State{false, true, L"Apply"});
    table.ApplyToChildWindows(hwnd);

    EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_TEST_CHECK), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hwnd, IDC_TEST_CHECK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDC_TEST_EDIT)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDOK)));
    wchar_t text[32] = {};
    GetDlgItemTextW(hwnd, IDOK, text, 32);
    EXPECT_STREQ(text, L"Apply");
    // A push button has no check to take, and an unlisted control keeps its own.
    EXPECT_EQ(SendDlgItemMessageW(hwnd, IDOK, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_TEST_RADIO3), static_cast<UINT>(BST_CHECKED));

    table.Remove(IDC_TEST_EDIT);
    table.SetEnabled(IDOK, true);
    table.ApplyToChildWindows(hwnd);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hwnd, IDOK)));
    // Remove only drops the entry. The edit stays disabled from the first pass, because nothing
    // restores the earlier state.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDC_TEST_EDIT)));
    EXPECT_EQ(table.Find(IDC_TEST_EDIT), nullptr);
}

}
