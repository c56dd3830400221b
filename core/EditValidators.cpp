#include "core/EditValidators.h"

#include <cmath>

#include <boost/algorithm/string/erase.hpp>
#include <boost/lexical_cast.hpp>

#include "core/KrvException.h"
#include "core/NumberFormat.h"

namespace {

const int kMaxEditText = 260;
const wchar_t kForbiddenCharacters[] = L"<>/\\\":;?*|='";

std::wstring EditText(HWND edit)
{
    wchar_t text[kMaxEditText + 1] = L"";
    // The count includes the terminating null, so up to 260 characters arrive; a failure returns 0
    // and reads as an empty field.
    const int length = GetWindowTextW(edit, text, kMaxEditText + 1);
    return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

void ReplaceEditText(HWND edit, const std::wstring& text)
{
    SetWindowTextW(edit, text.c_str());
}

void FocusAtEnd(HWND edit)
{
    SetFocus(edit);
    SelectEditEnd(edit);
}

std::wstring WithoutForbidden(std::wstring text)
{
    for (const wchar_t* c = kForbiddenCharacters; *c != L'\0'; ++c)
        boost::algorithm::erase_all(text, std::wstring(1, *c));
    return text;
}

// A text that is no number: a lone point is the start of a number,
// anything else goes back to the value as it was.  (An empty field is
// handled before: it means 0.)
template <typename Number, typename ToText>
void HandleNotANumber(HWND edit, const std::wstring& text, Number& value, ToText toText)
{
    if (text == L".")
        ReplaceEditText(edit, L"0.");
    else
        ReplaceEditText(edit, toText(value));
}

}

void SelectEditEnd(HWND edit)
{
    SendMessageW(edit, EM_SETSEL, 0xFFFF, 0xFFFF);
    // EM_SETSEL does not scroll, so a long text needs this to show the caret.
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

int ValidateDoubleEdit(HWND edit, double& value, double bound)
{
    if (!std::isfinite(value))
        value = 0;
    const std::wstring text = EditText(edit);
    // An emptied field reads as 0 and leaves the focus alone: the checks run
    // on a timer, and taking the focus back would keep the user from ever
    // leaving the field to fill another one first.
    if (text.empty()) {
        value = 0;
        return kKrvDone;
    }
    double parsed = 0;
    if (boost::conversion::try_lexical_convert(text, parsed)) {
        if (std::isfinite(parsed) && parsed >= 0) {
            if (bound == -1 || parsed <= bound) {
                value = parsed;
                return kKrvDone;
            }
            value = bound;
            ReplaceEditText(edit, DoubleToText(bound));
        } else {
            value = 0;
            ReplaceEditText(edit, L"0");
        }
    } else {
        HandleNotANumber(edit, text, value, DoubleToText);
    }
    FocusAtEnd(edit);
    return kKrvDone;
}

int ValidateIntEdit(HWND edit, int& value, int bound)
{
    const std::wstring text = EditText(edit);
    if (text.empty()) {
        value = 0;
        return kKrvDone;
    }
    int parsed = 0;
    if (boost::conversion::try_lexical_convert(text, parsed)) {
        if (parsed >= 0) {
            if (bound == -1 || parsed <= bound) {
                value = parsed;
                return kKrvDone;
            }
            value = bound;
            ReplaceEditText(edit, IntToText(bound));
        } else {
            value = 0;
            ReplaceEditText(edit, L"0");
        }
    } else {
        HandleNotANumber(edit, text, value, IntToText);
    }
    FocusAtEnd(edit);
    return kKrvDone;
}

int ValidateTextEdit(HWND edit, std::wstring& text)
{
    text = WithoutForbidden(text);
    const std::wstring shown = EditText(edit);
    const std::wstring cleaned = WithoutForbidden(shown);
    // An unconditional rewrite would send the caret to the end even while the user types mid-text.
    if (cleaned != shown) {
        ReplaceEditText(edit, cleaned);
        FocusAtEnd(edit);
    }
    if (text != cleaned)
        text = cleaned;
    return kKrvDone;
}
