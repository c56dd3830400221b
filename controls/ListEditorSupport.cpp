#include "controls/ListEditorSupport.h"

#include <algorithm>
#include <vector>

#include "controls/ListEditFilter.h"
#include "controls/ListNotify.h"
#include "controls/ListTypes.h"

HFONT CreateEditorFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return nullptr;
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

bool IsEndingKey(WPARAM ch) { return ch == kKeyTab || ch == VK_RETURN || ch == kKeyEscape; }

void SendEndEdit(HWND editor, int row, int position, WORD key, const std::wstring& text, const SYSTEMTIME* date)
{
    HWND list = GetParent(editor);
    if (list == nullptr)
        return;
    ListNotify notify{};
    notify.hdr.hwndFrom = editor;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(editor));
    notify.hdr.code = static_cast<UINT>(NotifyEndEdit);
    notify.item = row;
    notify.subItem = position;
    notify.key = key;
    notify.text = text.c_str();
    notify.date = date;
    SendMessageW(list, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

std::wstring WindowText(HWND hwnd)
{
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return std::wstring();
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    return std::wstring(text.data(), static_cast<std::size_t>(std::max(copied, 0)));
}

bool FilterEditFieldChar(HWND edit, wchar_t ch, std::uint32_t flags)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const EditCharResult result =
        FilterEditChar(WindowText(edit), static_cast<int>(start), static_cast<int>(end), ch, flags);
    switch (result.action) {
    case EditCharResult::kType:
        return true;
    case EditCharResult::kRefuse:
        return false;
    case EditCharResult::kReplace: {
        SetWindowTextW(edit, result.text.c_str());
        const int size = static_cast<int>(result.text.size());
        auto shifted = [&](DWORD at) {
            return std::min(std::max(static_cast<int>(at) + result.selectionShift, 0), size);
        };
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(shifted(start)), static_cast<LPARAM>(shifted(end)));
        return false;
    }
    }
    return false;
}
