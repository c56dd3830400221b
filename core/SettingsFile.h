#pragma once
// The settings file: where it lives, and the record in it as a binary
// archive, enciphered and written as Base64 text.  The archive writes sizes
// as size_t and wide characters at their native width, so the x86-64 and
// x86 builds have formats (and file names) of their own.
#include <string>

class CSettingsData;

// The folder the settings folder is made in: "%APPDATA%" unless a test puts
// it elsewhere.  Returns the root it replaces.
std::wstring SetSettingsRoot(const std::wstring& root);

// The text with its environment references expanded, at most 260
// characters; empty (after the warning "Error 447-2-3") when expansion
// fails.  A reference to an undefined variable stays as it is.
std::wstring ExpandEnvironmentPath(const std::wstring& text);

// True for files and folders alike: anything whose status can be read and
// is not "not found".
bool PathExists(const std::wstring& path);

// The expanded root joined with the settings folder's name (text 20010,
// deciphered).  Empty when the root does not expand to an absolute path or
// the name cannot be deciphered.
std::wstring GetSettingsFolder();

// "<base>.DAT", with a base of each processor's own.
std::wstring GetSettingsFileName();

// The full path of the settings file, its folder created when missing, or
// an empty text when there is no usable folder.
std::wstring MakeSettingsFilePath();

// The archive of the record (version marker 1.5 whatever the record holds).
std::string WriteSettingsArchive(const CSettingsData& record);

// Reads an archive into the record.  A version marker other than 1.5, or an
// archive that cannot be read to its end, leaves the record holding the
// defaults, window placement and column widths included.
void ReadSettingsArchive(const std::string& bytes, CSettingsData& record);

// Writes the text in text mode to a new file in the path's folder and then
// renames it over the path, so an interrupted save never leaves a damaged
// or empty settings file.  An empty text writes nothing.  Returns 100.
int WriteSettingsText(const std::string& text, const std::wstring& path);

// Archive, encipher, write.  A file that cannot be written is skipped
// silently.  Returns 100.
int SaveSettingsFile(const CSettingsData& record, const std::wstring& path);

// Leaves the record unchanged when the file cannot be opened; otherwise the
// record ends either fully read from the file or holding the defaults.
// White space anywhere in the file is ignored.  Returns 100.
int LoadSettingsFile(CSettingsData& record, const std::wstring& path);
