#pragma once
#include <list>
#include <map>
#include <string>

#include <boost/any.hpp>

class CSettingsData;

// The application object of one command run: the user-interface texts in the
// host's language, the last progress-dialog position and the list of
// settings files.  Built at the start of a run and destroyed at its end;
// reached everywhere through g_appState.
class CAppState
{
public:
    CAppState();
    ~CAppState();
    CAppState(const CAppState&) = delete;
    CAppState& operator=(const CAppState&) = delete;

    // Stores the text unless the id is taken: the first text of an id wins.
    void SetText(int id, const std::wstring& text);
    // The text of the id, or an empty text when there is none.
    std::wstring GetText(int id) const;
    void ClearTexts();

    int GetLanguageId() const { return m_languageId; }
    bool IsRussian() const { return m_languageId == kRussianLanguageId; }

    boost::any& LastProgressPosition() { return m_lastProgressPosition; }
    const std::list<std::wstring>& SettingsFiles() const { return m_settingsFiles; }

    // Loads the first settings file that exists into g_settings; false when
    // none exists (the record keeps its defaults).
    bool LoadSettings();
    // Writes a copy of the record to every settings file, with the tolerance
    // and the scale factor raised to their stored minimums; the record
    // itself stays as it is.
    void SaveSettings(const CSettingsData& record) const;

    static constexpr int kRussianLanguageId = 1049;

private:
    friend void SubstitutePlaceholders(CAppState* app, int n, const boost::any& value);

    void FillTexts();
    void ListSettingsFiles();

    std::map<int, std::wstring> m_texts;
    boost::any m_lastProgressPosition;
    int m_languageId = 0;
    std::list<std::wstring> m_settingsFiles;
};

// The application object of the running command, or null between runs.
extern CAppState* g_appState;

// In the text with the highest id (the one just added while the table is
// filled), replaces every "$d<n>" by the value: an int is the text of that id,
// a std::wstring is used as it is.  An empty replacement, or a value of any
// other type, leaves the text as it was.
void SubstitutePlaceholders(CAppState* app, int n, const boost::any& value);
