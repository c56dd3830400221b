/*
 * Finds the visible dialog boxes of this process and answers each with a button click. Scan walks
 * the top-level windows, keeps the dialogs that hold one of two known text controls, records title
 * and static text, and then posts the click. Handles already answered are remembered between
 * scans, and a disabled answerer does nothing.
 */
#include "host/program/BoxAnswerer.h"

#include <algorithm>

namespace host {

namespace {

constexpr int kMessageBoxText = 0xFFFF;
constexpr int kTaskDialogContent = 0xF001;

std::wstring TextOf(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // The extra element holds the terminator that GetWindowTextW writes; the string is then cut to
    // the count it reports, or to nothing if the call fails.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

bool IsDialog(HWND window)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring(name) == L"#32770";
}

struct Found {
    std::vector<HWND> boxes;
};

BOOL CALLBACK CollectBox(HWND window, LPARAM context)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window) || !IsDialog(window))
        return TRUE;
    if (GetDlgItem(window, kMessageBoxText) != nullptr || GetDlgItem(window, kTaskDialogContent) != nullptr)
        reinterpret_cast<Found*>(context)->boxes.push_back(window);
    // TRUE keeps the enumeration going, so one scan can collect several boxes.
    return TRUE;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM context)
{
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    const std::wstring text = TextOf(child);
    if (std::wstring(name) == L"Static" && !text.empty()) {
        std::wstring& all = *reinterpret_cast<std::wstring*>(context);
        if (!all.empty())
            all += L"\n";
        all += text;
    }
    return TRUE;
}

// An OK button wins even if another button is the default. Otherwise the dialog is asked for its
// default id, and Cancel is the answer when it names none.
int DefaultButton(HWND box)
{
    if (GetDlgItem(box, IDOK) != nullptr)
        return IDOK;
    const LRESULT answer = SendMessageW(box, DM_GETDEFID, 0, 0);
    if (HIWORD(answer) == DC_HASDEFID)
        return LOWORD(answer);
    return IDCANCEL;
}

}

void BoxAnswerer::Scan()
{
    if (!m_enabled)
        return;
    Found found;
    EnumWindows(&CollectBox, reinterpret_cast<LPARAM>(&found));
    // Windows reuses window handles. A closed box left in this list would make a later box with
    // the same handle look already answered.
    m_answered.erase(std::remove_if(m_answered.begin(), m_answered.end(),
                                    [](HWND window) { return IsWindow(window) == FALSE; }),
                     m_answered.end());
    for (HWND box : found.boxes) {
        // A box stays up until its own thread handles the answer; it is
        // recorded and answered once.
        if (std::find(m_answered.begin(), m_answered.end(), box) != m_answered.end())
            continue;
        Box record;
        record.title = TextOf(box);
        // The text is read before the click is posted, because the box may close as soon as its
        // thread handles the click.
        EnumChildWindows(box, &CollectStaticText, reinterpret_cast<LPARAM>(&record.text));
        m_boxes.push_back(record);
        m_answered.push_back(box);
        const int button = DefaultButton(box);
        // Posting means the scan does not wait while the box's thread acts on the click.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    }
}

}
