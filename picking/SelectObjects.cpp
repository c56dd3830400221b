#include "picking/SelectObjects.h"

#include <locale>
#include <memory>
#include <string>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/format.hpp>

#include "core/CAppState.h"
#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/KrvException.h"
#include "core/TaskDialogs.h"
#include "dialogs/CSettingsSheet.h"
#include "host/app/HostWindows.h"
#include "host/editor/acedSSGet.h"
#include "host/editor/acutPrintf.h"
#include "picking/CDivData.h"

namespace {

constexpr int kSelectPromptText = 0;
constexpr int kLocalSettingsKeyword = 200;
constexpr int kLocalAboutKeyword = 205;
constexpr int kSettingsSheetTitle = 1052;
constexpr int kKeywordListText = 250;

// Global mode names, our own prompts, keywords through the callback.
constexpr const wchar_t* kSelectMode = L"_:$:K";

std::wstring Text(int id)
{
    return g_appState != nullptr ? g_appState->GetText(id) : std::wstring();
}

// Our callback is the host's only while our prompt runs: whatever way the
// prompt ends, the one that was there before is put back.
class CKeywordCallbackScope {
public:
    explicit CKeywordCallbackScope(AcEdSSGetKwordCallback callback)
    {
        acedSSGetKwordCallbackPtr(&m_Previous);
        acedSSSetKwordCallbackPtr(callback);
    }
    ~CKeywordCallbackScope() { acedSSSetKwordCallbackPtr(m_Previous); }
    CKeywordCallbackScope(const CKeywordCallbackScope&) = delete;
    CKeywordCallbackScope& operator=(const CKeywordCallbackScope&) = delete;

private:
    AcEdSSGetKwordCallback m_Previous = nullptr;
};

void ResetForSelection(CDivData& context)
{
    // Loops made of a single closed element refer to that element, so the
    // loops go before the elements.
    context.m_Regions.clear();
    context.m_Outlines.clear();
    context.MainElementList.clear();
    context.m_ClosedElements.clear();
    context.ClearMainMap();
    // A set left by an earlier prompt would stay with the host for good
    // once its name is overwritten.
    if (context.m_SelectionSet[0] != 0 || context.m_SelectionSet[1] != 0)
        acedSSFree(context.m_SelectionSet);
    context.m_SelectionSet[0] = 0;
    context.m_SelectionSet[1] = 0;
}

// The prompt names the keywords the user types, so they are the local ones.
std::wstring SelectPrompt()
{
    std::wstring prompt = Text(kSelectPromptText);
    boost::replace_all(prompt, L"$d1", Text(kLocalSettingsKeyword));
    boost::replace_all(prompt, L"$d2", Text(kLocalAboutKeyword));
    return prompt;
}

bool HasObjects(const ads_name set)
{
    Adesk_Int32 length = 0;
    return acedSSLength(set, &length) == RTNORM && length > 0;
}

// OK puts the edited settings in place and stores them at once, so that
// they hold for this run and survive it even if the run is cancelled.
void OpenSettingsSheet()
{
    HWND parent = adsw_acadMainWnd();
    if (parent == nullptr)
        parent = GetActiveWindow();
    CSettingsSheet sheet(Text(kSettingsSheetTitle), parent);
    if (!sheet.Run())
        return;
    if (g_settings == nullptr)
        g_settings = std::make_unique<CSettingsData>();
    *g_settings = sheet.WorkingCopy();
    if (g_appState != nullptr)
        g_appState->SaveSettings(*g_settings);
}

}

int SelectObjects(CDivData& context)
{
    ResetForSelection(context);
    const CKeywordCallbackScope callbackScope(OnSelectKeyword);
    const std::wstring prompt = SelectPrompt();
    const std::wstring keywords = Text(kKeywordListText);
    // Selecting, removing: the host keeps its own text for removing.
    const wchar_t* const prompts[2] = {prompt.c_str(), L""};
    const int status = acedSSGet(kSelectMode, prompts, keywords.c_str(), nullptr, context.m_SelectionSet);
    if (status == RTNORM)
        return HasObjects(context.m_SelectionSet) ? kKrvDone : kKrvFailed;
    WriteDebugText((boost::format("SSret: %d") % status).str());
    return kKrvFailed;
}

resbuf* OnSelectKeyword(const wchar_t* keyword)
{
    try {
        if (keyword == nullptr)
            return nullptr;
        const std::wstring text(keyword);
        // Both texts upper-cased by the current locale, and of the same
        // length: the host has already turned an abbreviation into the
        // whole global keyword, so "SE" arriving here names nothing.
        const std::locale locale;
        if (boost::algorithm::iequals(text, g_keywordSettings, locale))
            OpenSettingsSheet();
        else if (boost::algorithm::iequals(text, g_keywordAbout, locale))
            ShowAboutDialog(adsw_acadMainWnd());
    } catch (...) {
        WriteDebugText("\nOnSelectKeyword: unexpected exception.");
    }
    return nullptr;
}
