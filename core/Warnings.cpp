/*
 * Composes warning texts and captions and sends them to one replaceable presenter.
 * ShowDebugWarning and ShowNoClosedAreaWarning both end in ShowWarning, which adds the caption and
 * calls Presenter(). Texts come from g_appState when it exists and from built-in fallbacks
 * otherwise, so a warning can be shown before the application state is set up.
 */
#include "core/Warnings.h"

#include <boost/format.hpp>

#include "core/CAppState.h"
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
    // MessageBoxW returns only when the box is closed, so the calling thread waits here.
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

}

std::wstring WarningCaption()
{
    const std::wstring product = g_appState != nullptr ? g_appState->GetText(1050) : g_productName;
    const std::wstring message = g_appState != nullptr ? g_appState->GetText(10) : std::wstring(L"Message");
    return (boost::wformat(L"%s %s") % product % message).str();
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
    ShowWarning(g_appState != nullptr ? g_appState->GetText(1500) : std::wstring(L"Closed area was not found!"));
}

WarningPresenter SetWarningPresenter(WarningPresenter presenter)
{
    WarningPresenter previous = std::move(Presenter());
    // Passing an empty function restores the standard presenter.
    Presenter() = presenter ? std::move(presenter) : WarningPresenter(PresentInWarningBox);
    return previous;
}
