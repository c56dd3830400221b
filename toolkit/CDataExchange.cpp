/*
 * Copies values between dialog controls and variables in the direction fixed at construction. Each
 * exchange method looks up its control first, and a missing control or unreadable text is recorded
 * through Fail, which keeps the first id. Numbers travel as text: saving goes through the static
 * parsers, which write their output only on success, and loading a double uses a formatter that
 * checks its own text with the same parser.
 */
#include "toolkit/CDataExchange.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <locale>
#include <sstream>

namespace tk {
namespace {

std::wstring Trimmed(const std::wstring& text)
{
    // For text made only of blanks, first reaches the end and the second loop stops at once,
    // giving an empty string.
    size_t first = 0;
    while (first < text.size() && std::iswspace(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::wstring WindowText(HWND control)
{
    const int length = GetWindowTextLengthW(control);
    // One more character for the terminator that GetWindowTextW writes. The reported length may
    // exceed the real one, so the string is cut to the count actually copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(control, &text[0], length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

std::wstring Formatted(double value, int precision)
{
    std::wostringstream stream;
    // Writes a decimal point whatever the global locale is, which ParseDouble needs to read the
    // text back.
    stream.imbue(std::locale::classic());
    stream.precision(precision);
    stream << value;
    return stream.str();
}

}

HWND CDataExchange::Control(int id)
{
    HWND control = GetDlgItem(m_dialog, id);
    if (control == nullptr)
        Fail(id);
    return control;
}

bool CDataExchange::Fail(int id)
{
    // Zero stands for no failure, so later failures cannot replace the first id.
    if (m_failedId == 0)
        m_failedId = id;
    return false;
}

bool CDataExchange::Check(int id, bool& value)
{
    int state = value ? BST_CHECKED : BST_UNCHECKED;
    if (!Check(id, state))
        return false;
    // Only a checked state saves as true; an indeterminate box saves as false.
    if (m_direction == kSave)
        value = state == BST_CHECKED;
    return true;
}

bool CDataExchange::Check(int id, int& value)
{
    HWND control = Control(id);
    if (control == nullptr)
        return false;
    if (m_direction == kLoad) {
        // A state outside 0 to 2 is refused before the control is touched.
        if (value < BST_UNCHECKED || value > BST_INDETERMINATE)
            return Fail(id);
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    } else {
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
    }
    return true;
}

bool CDataExchange::Radio(int firstId, int count, int& index)
{
    int checked = -1;
    for (int i = 0; i < count; ++i) {
        // The loop goes on after a checked button is found, so a missing button anywhere in the
        // group fails a save before index is written. When loading, an index of -1 matches no
        // button and clears the group.
        HWND button = Control(firstId + i);
        if (button == nullptr)
            return false;
        if (m_direction == kLoad)
            SendMessageW(button, BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
        else if (checked < 0 && SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
            checked = i;
    }
    if (m_direction == kSave)
        index = checked;
    return true;
}

bool CDataExchange::Text(int id, std::wstring& value)
{
    HWND control = Control(id);
    if (control == nullptr)
        return false;
    if (m_direction == kLoad)
        SetWindowTextW(control, value.c_str());
    else
        value = WindowText(control);
    return true;
}

bool CDataExchange::Int(int id, int& value)
{
    HWND control = Control(id);
    if (control == nullptr)
        return false;
    if (m_direction == kLoad) {
        SetWindowTextW(control, std::to_wstring(value).c_str());
        return true;
    }
    // Fail runs only when parsing did not succeed, and its false becomes the result.
    return ParseInt(WindowText(control), value) || Fail(id);
}

bool CDataExchange::Double(int id, double& value)
{
    HWND control = Control(id);
    if (control == nullptr)
        return false;
    if (m_direction == kLoad) {
        SetWindowTextW(control, FormatDouble(value).c_str());
        return true;
    }
    return ParseDouble(WindowText(control), value) || Fail(id);
}

bool CDataExchange::ParseInt(const std::wstring& text, int& value)
{
    const std::wstring number = Trimmed(text);
    if (number.empty())
        return false;
    wchar_t* end = nullptr;
    // Cleared first, because wcstoll sets errno on overflow but never resets it.
    errno = 0;
    const long long parsed = std::wcstoll(number.c_str(), &end, 10);
    // The end test rejects trailing characters, as in "12x". The int limits catch values that fit
    // long long only, such as 3000000000.
    if (errno == ERANGE || end != number.c_str() + number.size() || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool CDataExchange::ParseDouble(const std::wstring& text, double& value)
{
    const std::wstring number = Trimmed(text);
    if (number.empty())
        return false;
    // The classic locale, so that a user's decimal comma setting of the C
    // runtime cannot make "2.5" read as 2.
    std::wistringstream stream(number);
    stream.imbue(std::locale::classic());
    double parsed = 0.0;
    stream >> parsed;
    // Reaching the end proves that the whole text was used: "2.5" passes, while "2,5" stops at the
    // comma and is rejected.
    if (stream.fail() || !stream.eof())
        return false;
    value = parsed;
    return true;
}

std::wstring CDataExchange::FormatDouble(double value)
{
    // Fifteen digits are exact for any decimal a user typed; seventeen are
    // needed only for a value that came from arithmetic.
    for (int precision = 15; precision < 17; ++precision) {
        // 0.1 returns as "0.1" on the first pass. The sum 0.1 + 0.2 gives "0.3" at 15 and at 16
        // digits, which reads back as a different double, so it falls through to 17.
        const std::wstring text = Formatted(value, precision);
        double back = 0.0;
        if (ParseDouble(text, back) && back == value)
            return text;
    }
    return Formatted(value, 17);
}

}
