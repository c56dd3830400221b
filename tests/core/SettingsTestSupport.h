#pragma once
// Fixtures shared by the settings tests: warnings recorded instead of shown,
// and a private folder in place of the user's application-data folder.
#include <string>
#include <vector>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include "core/SettingsFile.h"
#include "core/Warnings.h"

// Nobody closes a warning box under a test: every warning goes into texts.
class WarningRecorder
{
public:
    WarningRecorder()
        : m_previous(SetWarningPresenter(
              [this](const std::wstring&, const std::wstring& text) { texts.push_back(text); }))
    {
    }
    ~WarningRecorder() { SetWarningPresenter(m_previous); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    std::vector<std::wstring> texts;

private:
    WarningPresenter m_previous;
};

// A new empty folder under the system's temporary folder, removed with
// everything in it at the end; the settings root points into it meanwhile.
class ScratchSettingsRoot
{
public:
    ScratchSettingsRoot()
        : m_folder(boost::filesystem::temp_directory_path() /
                   boost::filesystem::unique_path(L"zonimax-settings-%%%%-%%%%-%%%%"))
    {
        boost::filesystem::create_directories(m_folder);
        m_previousRoot = SetSettingsRoot(m_folder.wstring());
    }
    ~ScratchSettingsRoot()
    {
        SetSettingsRoot(m_previousRoot);
        boost::system::error_code error;
        boost::filesystem::remove_all(m_folder, error);
    }
    ScratchSettingsRoot(const ScratchSettingsRoot&) = delete;
    ScratchSettingsRoot& operator=(const ScratchSettingsRoot&) = delete;

    const boost::filesystem::path& Folder() const { return m_folder; }
    std::wstring File(const std::wstring& name) const { return (m_folder / name).wstring(); }

private:
    boost::filesystem::path m_folder;
    std::wstring m_previousRoot;
};
