/*
 * Copies the recorded command states onto menu items and child controls, looking each one up by
 * its command id. Menus are walked recursively, while child windows are visited one level deep.
 * The table is only read here, so a change to it shows after the next apply call.
 */
#include "toolkit/CUpdateUI.h"

#include <vector>

namespace tk {
namespace {

bool IsCheckable(HWND button)
{
    wchar_t className[16] = {};
    if (GetClassNameW(button, className, 16) == 0 || lstrcmpiW(className, L"Button") != 0)
        return false;
    // The button types are numbers within the mask, not separate flags: a group box (7) shares a
    // bit with a check box (2), so the whole masked value must be compared.
    switch (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

std::wstring WindowText(HWND hwnd)
{
    // One more character for the null; returning from the pointer ends the string there, even if
    // the reported length was too large.
    std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    return text.data();
}

}

const CUpdateUI::State* CUpdateUI::Find(UINT id) const
{
    const auto found = m_states.find(id);
    return found != m_states.end() ? &found->second : nullptr;
}

void CUpdateUI::ApplyToMenu(HMENU menu) const
{
    // The count is -1 for an invalid menu, and the loop then does not run.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item))
            continue;
        // A submenu item is only descended into; its own enabled state and text are not set, even
        // if its id is listed.
        if (item.hSubMenu != nullptr) {
            ApplyToMenu(item.hSubMenu);
            continue;
        }
        if (item.fType & MFT_SEPARATOR)
            continue;
        const State* state = Find(item.wID);
        if (state == nullptr)
            continue;
        MENUITEMINFOW update{};
        update.cbSize = sizeof(update);
        update.fMask = MIIM_STATE;
        update.fState = (state->enabled ? MFS_ENABLED : MFS_DISABLED) | (state->checked ? MFS_CHECKED : MFS_UNCHECKED);
        if (!state->text.empty()) {
            // The string is included only when there is one, so an empty text leaves the item's
            // caption untouched.
            update.fMask |= MIIM_STRING;
            update.dwTypeData = const_cast<wchar_t*>(state->text.c_str());
        }
        SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &update);
    }
}

void CUpdateUI::OnInitMenuPopup(WPARAM wParam, LPARAM lParam) const
{
    // A nonzero high word marks the window menu.
    if (HIWORD(lParam) != 0)
        return;
    ApplyToMenu(reinterpret_cast<HMENU>(wParam));
}

void CUpdateUI::ApplyToChildWindows(HWND parent) const
{
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const State* state = Find(static_cast<UINT>(GetDlgCtrlID(child)));
        if (state == nullptr)
            continue;
        // Only a change goes out: each of these repaints the control.
        if ((IsWindowEnabled(child) != FALSE) != state->enabled)
            EnableWindow(child, state->enabled ? TRUE : FALSE);
        if (IsCheckable(child))
            SendMessageW(child, BM_SETCHECK, state->checked ? BST_CHECKED : BST_UNCHECKED, 0);
        // Comparing first spares a control whose text is already right from being set and redrawn
        // at each call.
        if (!state->text.empty() && WindowText(child) != state->text)
            SetWindowTextW(child, state->text.c_str());
    }
}

}
