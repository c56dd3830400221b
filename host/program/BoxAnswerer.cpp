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

std::wstring ClassOf(HWND window)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

bool IsDialog(HWND window)
{
    return ClassOf(window) == L"#32770";
}

bool IsBoxButton(HWND child)
{
    const LONG_PTR id = GetWindowLongPtrW(child, GWLP_ID);
    return (id >= IDOK && id <= IDCONTINUE) || id == IDHELP;
}

// What a message box holds and nothing else: its text (which no other
// dialog may share by a label whose id is -1, so the id must match
// exactly), an icon, and command buttons.  A dialog with any other control,
// or without a button to answer, is some other window: the progress dialog,
// a result or settings window, which the script drives itself.
struct BoxShape {
    HWND box = nullptr;
    bool text = false;
    bool button = false;
    bool other = false;
    // Labels without an id, and labels with an id of their own.
    bool unnumberedLabel = false;
    bool numberedLabel = false;
};

BOOL CALLBACK LookAtChild(HWND child, LPARAM context)
{
    auto& shape = *reinterpret_cast<BoxShape*>(context);
    if (GetAncestor(child, GA_PARENT) != shape.box)
        return TRUE;
    const std::wstring name = ClassOf(child);
    const LONG_PTR id = GetWindowLongPtrW(child, GWLP_ID);
    if (name == L"Static" && id == kMessageBoxText)
        shape.text = true;
    else if (name == L"Button" && IsBoxButton(child))
        shape.button = true;
    else if (name != L"Static")
        shape.other = true;
    else if (id == 0)
        shape.unnumberedLabel = true;
    else
        shape.numberedLabel = true;
    return TRUE;
}

BoxShape ShapeOf(HWND window)
{
    BoxShape shape;
    shape.box = window;
    EnumChildWindows(window, &LookAtChild, reinterpret_cast<LPARAM>(&shape));
    return shape;
}

bool IsMessageBox(HWND window)
{
    const BoxShape shape = ShapeOf(window);
    return shape.text && shape.button && !shape.other;
}

// Known by its content's id, or, as Wine builds one without a content
// text, by labels that have no id at all beside its command buttons (no
// dialog template of the program has such a label).
bool IsTaskDialog(HWND window)
{
    HWND content = GetDlgItem(window, kTaskDialogContent);
    if (content != nullptr && GetWindowLongPtrW(content, GWLP_ID) == kTaskDialogContent)
        return true;
    const BoxShape shape = ShapeOf(window);
    return shape.unnumberedLabel && !shape.numberedLabel && shape.button && !shape.other;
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
    if (IsMessageBox(window) || IsTaskDialog(window))
        reinterpret_cast<Found*>(context)->boxes.push_back(window);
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

// A box keeps the buttons it does not offer, hidden: an answer must be
// one of those it shows.
bool Offers(HWND box, int id)
{
    HWND button = GetDlgItem(box, id);
    return button != nullptr && IsWindowVisible(button);
}

BOOL CALLBACK FindDefaultPushButton(HWND child, LPARAM context)
{
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (ClassOf(child) == L"Button" && IsWindowVisible(child) && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        *reinterpret_cast<int*>(context) = GetDlgCtrlID(child);
        return FALSE;
    }
    return TRUE;
}

// The dialog manager marks the default button by its style once the box
// has put the focus on it; the id the box reports may be a hidden button
// of its template.
int DefaultButton(HWND box)
{
    if (Offers(box, IDOK))
        return IDOK;
    int marked = 0;
    EnumChildWindows(box, &FindDefaultPushButton, reinterpret_cast<LPARAM>(&marked));
    if (marked != 0)
        return marked;
    const LRESULT answer = SendMessageW(box, DM_GETDEFID, 0, 0);
    if (HIWORD(answer) == DC_HASDEFID && Offers(box, LOWORD(answer)))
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
