/*
 * Joins each warning with a caption and passes both to one replaceable presenter. The presenter
 * and the text source live in function-local statics reached through accessors, so a warning
 * raised while other statics are still being constructed finds them ready. Until a text source is
 * set, every lookup returns the English fallback given by the caller.
 */
#include "core/Warnings.h"

#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/Globals.h"

#if defined(_WIN32)
#include <windows.h>

#include "host/app/HostWindows.h"
#else
#include <iostream>
#endif

namespace {

void PresentInWarningBox(const std::wstring& caption, const std::wstring& text)
{
#if defined(_WIN32)
    MessageBoxW(adsw_acadMainWnd(), text.c_str(), caption.c_str(), MB_ICONWARNING);
#else
    // No message boxes natively: the native build runs tests and tools.
    std::wcerr << caption << L": " << text << L'\n';
#endif
}

WarningPresenter& Presenter()
{
    static WarningPresenter s_presenter = PresentInWarningBox;
    return s_presenter;
}

WarningTextSource& TextSource()
{
    static WarningTextSource s_source = nullptr;
    return s_source;
}

std::wstring Text(int id, const std::wstring& fallback)
{
    const WarningTextSource source = TextSource();
    return source != nullptr ? source(id, fallback) : fallback;
}

}

void SetWarningTextSource(WarningTextSource source)
{
    TextSource() = source;
}

std::wstring WarningCaption()
{
    // Both halves are looked up on each call, so a text source set later takes effect with the
    // next warning.
    return (boost::wformat(L"%s %s") % Text(1050, g_productName) % Text(10, L"Message")).str();
}

void ShowWarning(const std::wstring& text)
{
    Presenter()(WarningCaption(), text);
}

void ShowDebugWarning(const std::wstring& text)
{
    if (g_debugTrace)
        ShowWarning(text);
}

void ShowNoClosedAreaWarning()
{
    ShowWarning(Text(1500, L"Closed area was not found!"));
}

WarningPresenter SetWarningPresenter(WarningPresenter presenter)
{
    WarningPresenter previous = std::move(Presenter());
    // An empty std::function would throw std::bad_function_call at the next warning, hence the
    // swap for the box.
    Presenter() = presenter ? std::move(presenter) : WarningPresenter(PresentInWarningBox);
    return previous;
}
