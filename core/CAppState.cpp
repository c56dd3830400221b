#include "core/CAppState.h"

#include <cmath>
#include <locale>
#include <thread>

#include <boost/algorithm/string/replace.hpp>
#include <boost/format.hpp>

#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "core/SettingsFile.h"
#include "core/UiTexts.h"
#include "core/Warnings.h"
#include "host/app/AcDbHostApplicationServices.h"

CAppState* g_appState = nullptr;

namespace {

// The warnings take their texts from the application object while there is
// one.
std::wstring AppStateText(int id, const std::wstring& fallback)
{
    return g_appState != nullptr ? g_appState->GetText(id) : fallback;
}

}

namespace {

// NaN and both infinities become the minimum as well; without the finite test NaN would fail the
// comparison and be kept.
void RaiseToMinimum(double& value, double minimum)
{
    if (!std::isfinite(value) || value <= minimum)
        value = minimum;
}

}

CAppState::CAppState()
{
    WriteDebugText((boost::format("\nNum Threads: %d") % std::thread::hardware_concurrency()).str());
    g_appState = this;
    SetWarningTextSource(AppStateText);
    g_inputTol.setEqualPoint(0.001);
    g_inputTol.setEqualVector(0.001);
    m_languageId = acdbHostApplicationServices()->getProductLocaleId();
    FillTexts();
    // Text 20010 holds the settings folder's name, so the list comes after
    // the texts; the record is fresh for every command.
    ListSettingsFiles();
    g_settings.reset(new CSettingsData());
    LoadSettings();
}

CAppState::~CAppState()
{
    ClearTexts();
}

void CAppState::SetText(int id, const std::wstring& text)
{
    m_texts.emplace(id, text);
}

std::wstring CAppState::GetText(int id) const
{
    auto it = m_texts.find(id);
    return it != m_texts.end() ? it->second : std::wstring();
}

void CAppState::ClearTexts()
{
    m_texts.clear();
}

void CAppState::ListSettingsFiles()
{
    const std::wstring path = MakeSettingsFilePath();
    // An empty path is not listed; loading then returns false and saving writes nothing.
    if (!path.empty())
        m_settingsFiles.push_back(path);
}

bool CAppState::LoadSettings()
{
    if (g_settings == nullptr)
        return false;
    for (const std::wstring& path : m_settingsFiles) {
        if (PathExists(path)) {
            LoadSettingsFile(*g_settings, path);
            return true;
        }
    }
    return false;
}

void CAppState::SaveSettings(const CSettingsData& record) const
{
    CSettingsData stored(record);
    RaiseToMinimum(stored.m_CustomTolerance, CSettingsData::kMinStoredTolerance);
    RaiseToMinimum(stored.m_ScaleFactor, CSettingsData::kMinStoredScaleFactor);
    for (const std::wstring& path : m_settingsFiles)
        SaveSettingsFile(stored, path);
}

void CAppState::FillTexts()
{
    for (const UiText& row : IsRussian() ? RussianUiTexts() : EnglishUiTexts()) {
        SetText(row.id, row.text);
        // Placeholders are replaced right after their row is added, because SubstitutePlaceholders
        // changes only the text with the highest id. The rows must therefore come in ascending id
        // order, and a text that a placeholder names by id must already be in the table.
        for (const UiPlaceholder& placeholder : row.placeholders)
            SubstitutePlaceholders(this, placeholder.n, placeholder.value);
    }
    // The window title: the product name in capitals, by the global locale.
    auto title = m_texts.find(1040);
    if (title != m_texts.end()) {
        std::wstring& text = title->second;
        if (!text.empty())
            std::use_facet<std::ctype<wchar_t>>(std::locale()).toupper(&text[0], &text[0] + text.size());
    }
}

void SubstitutePlaceholders(CAppState* app, int n, const boost::any& value)
{
    if (app == nullptr || app->m_texts.empty())
        return;
    std::wstring replacement;
    if (const int* id = boost::any_cast<int>(&value))
        replacement = g_appState != nullptr ? g_appState->GetText(*id) : std::wstring();
    else if (const std::wstring* text = boost::any_cast<std::wstring>(&value))
        replacement = *text;
    if (replacement.empty())
        return;
    // For n = 2 the search text is "$d2".
    const std::wstring placeholder = (boost::wformat(L"$d%d") % n).str();
    boost::replace_all(app->m_texts.rbegin()->second, placeholder, replacement);
}
