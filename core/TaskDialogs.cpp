/*
 * Fills task dialog configs, hands them to a replaceable runner and handles the links clicked in
 * the dialogs. ShowTaskDialog and ShowAboutDialog build the config on the stack, with raw pointers
 * into local strings, and pass it to Runner(). A click arrives in OnTaskDialogLink, which takes
 * the href apart and goes on through ShellOpen to Opener(). Runner and opener are process-wide and
 * can be swapped by the two Set functions. Texts come from g_appState and are empty while that
 * pointer is null.
 */
#include "core/TaskDialogs.h"

#include <shellapi.h>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/format.hpp>
#include <boost/lexical_cast.hpp>

#include "core/CAppState.h"
#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/ModuleInstance.h"
#include "core/ModuleVersion.h"
#include "core/Warnings.h"

namespace {

const int kShellOpenAction = 101;
const int kAboutIcon = 128;

void RunTaskDialogIndirect(const TASKDIALOGCONFIG& config)
{
    // The null outputs mean that the pressed button is not reported. A failure is only traced, so
    // callers cannot tell whether the dialog appeared.
    if (FAILED(TaskDialogIndirect(&config, nullptr, nullptr, nullptr)))
        WriteDebugText("\nTaskDialogIndirect failed.");
}

void ShellExecuteOpen(const std::wstring& target)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = target.c_str();
    info.nShow = SW_SHOWMAXIMIZED;
    ShellExecuteExW(&info);
}

TaskDialogRunner& Runner()
{
    static TaskDialogRunner s_runner = RunTaskDialogIndirect;
    return s_runner;
}

ShellOpener& Opener()
{
    static ShellOpener s_opener = ShellExecuteOpen;
    return s_opener;
}

std::wstring TextOf(int id)
{
    return g_appState != nullptr ? g_appState->GetText(id) : std::wstring();
}

std::wstring TextOf(const boost::any& value)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: a bare wide literal is not a std::wstring and yields no text.
    if (const int* id = boost::any_cast<int>(&value))
        return TextOf(*id);
    if (const std::wstring* text = boost::any_cast<std::wstring>(&value))
        return *text;
    return {};
}

const wchar_t* TextOrNone(const std::wstring& text)
{
    // The result borrows from the argument, so the string must outlive the dialog; never pass a
    // temporary.
    return text.empty() ? nullptr : text.c_str();
}

void TraceLink(const wchar_t* href)
{
    const std::wstring text = (boost::wformat(L"\nString: <%s>") % href).str();
    // A length of -1 makes the size count the closing zero: 14 ASCII characters give 15 bytes. The
    // fallback size of 1 leaves pop_back a character to remove when the conversion fails.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &utf8[0], size, nullptr, nullptr);
    utf8.pop_back();
    WriteDebugText(utf8);
}

}

void ShowTaskDialog(const std::wstring& instruction, const std::wstring& content, PCWSTR icon, HWND owner)
{
    // Held in a local because the config keeps only its c_str, which must stay valid until the
    // runner returns.
    const std::wstring caption = WarningCaption();
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_CLOSE_BUTTON;
    config.pszWindowTitle = caption.c_str();
    config.pszMainIcon = icon;
    config.pszMainInstruction = TextOrNone(instruction);
    config.pszContent = TextOrNone(content);
    config.pfCallback = OnTaskDialogLink;
    Runner()(config);
}

void ShowInfoTaskDialog(const boost::any& first, const boost::any& second, HWND owner)
{
    ShowTaskDialog(TextOf(first), TextOf(second), TD_INFORMATION_ICON, owner);
}

std::wstring AboutDialogContent()
{
    std::wstring version;
    GetModuleFileVersion(version);
    std::wstring versionLine = TextOf(3005);
    // The version appears only where text 3005 contains the mark $d1.
    boost::replace_all(versionLine, L"$d1", version);
    return versionLine + L"\n" + TextOf(3010) + L"\n" + TextOf(3015) + L"\n" + TextOf(3020);
}

void ShowAboutDialog(HWND owner)
{
    const std::wstring title = TextOf(1054);
    const std::wstring instruction = TextOf(3000);
    const std::wstring content = AboutDialogContent();
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    // Needed because the icon below is a resource number, looked up in this module.
    config.hInstance = g_moduleInstance;
    config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_CLOSE_BUTTON;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = MAKEINTRESOURCEW(kAboutIcon);
    config.pszMainInstruction = TextOrNone(instruction);
    config.pszContent = TextOrNone(content);
    config.pfCallback = OnTaskDialogLink;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(g_appState);
    Runner()(config);
}

HRESULT CALLBACK OnTaskDialogLink(HWND, UINT notification, WPARAM, LPARAM lParam, LONG_PTR)
{
    // Called from inside the system's dialog code: nothing may escape.
    try {
        if (notification != TDN_HYPERLINK_CLICKED || lParam == 0)
            return S_OK;
        const wchar_t* href = reinterpret_cast<const wchar_t*>(lParam);
        std::vector<std::wstring> pieces;
        const std::wstring text(href);
        // "101*x*target" gives three pieces; only the first and the last are used. A target
        // therefore cannot contain a star itself.
        boost::split(pieces, text, boost::is_any_of(L"*"));
        int action = 0;
        // The conversion reports failure without throwing, so an href such as "abc*x" is traced
        // like one without any star.
        if (pieces.size() < 2 || !boost::conversion::try_lexical_convert(pieces.front(), action)
            || action != kShellOpenAction) {
            TraceLink(href);
            return S_OK;
        }
        ShellOpen(pieces.back());
    } catch (...) {
        WriteDebugText("\nOnTaskDialogLink: unexpected exception.");
    }
    return S_OK;
}

int ShellOpen(const std::wstring& target)
{
    Opener()(target);
    return kKrvDone;
}

int GetTextBuffer(int id, std::vector<wchar_t>& buffer)
{
    const std::wstring text = TextOf(id);
    buffer.assign(text.begin(), text.end());
    // The buffer thus holds at least one character, even for an empty text.
    buffer.push_back(L'\0');
    return kKrvDone;
}

TaskDialogRunner SetTaskDialogRunner(TaskDialogRunner runner)
{
    // The stored function is moved out, so the next line must refill it before anyone calls it.
    TaskDialogRunner previous = std::move(Runner());
    Runner() = runner ? std::move(runner) : TaskDialogRunner(RunTaskDialogIndirect);
    return previous;
}

ShellOpener SetShellOpener(ShellOpener opener)
{
    ShellOpener previous = std::move(Opener());
    Opener() = opener ? std::move(opener) : ShellOpener(ShellExecuteOpen);
    return previous;
}
