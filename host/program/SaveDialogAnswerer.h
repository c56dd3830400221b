#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace host {

// Answers the system's file dialogs of this process for a script: the next
// one that comes up is given the file name set beforehand and confirmed,
// or cancelled, and what it showed is recorded (its title and its list of
// file types, so that a script can check the filter a command offered).
// One answer serves one dialog; a dialog that comes up without an answer
// is left to the user (and a script that waits for it runs into its limit).
// File dialogs are known by their name field and file-type list (ids cmb13
// or edt1, and cmb1), which no other dialog has.
class SaveDialogAnswerer
{
public:
    struct Dialog {
        std::wstring title;
        std::vector<std::wstring> types;
        // The full path given, or empty when cancelled.
        std::wstring answer;
    };

    // A relative name is taken from the working directory, whatever folder
    // the dialog starts in.
    void Answer(const std::wstring& path);
    void Cancel();
    bool Armed() const { return m_armed; }
    // Answers a file dialog that is up now, when an answer is set.
    void Scan();
    const std::vector<Dialog>& Dialogs() const { return m_dialogs; }

private:
    bool m_armed = false;
    bool m_cancel = false;
    std::wstring m_path;
    std::vector<Dialog> m_dialogs;
    std::vector<HWND> m_answered;
};

}
