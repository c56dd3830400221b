/*
 * Keeps one settings record on disk. Saving turns the record into archive bytes, enciphers them to
 * Base64 text and puts that text in place through a temporary file; loading runs the same steps
 * backwards. SerializeFields is the field list both directions share, and both must set the cipher
 * to the same mode. The path is built separately: the root held in SettingsRoot is expanded,
 * joined with the deciphered folder name and then with a file name that depends on the build. Save
 * and load return kKrvDone even after a failure, so a caller cannot tell from the result.
 */
#include "core/SettingsFile.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <locale>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/format.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/device/back_inserter.hpp>
#include <boost/iostreams/stream.hpp>
#include <boost/serialization/deque.hpp>
#include <boost/serialization/string.hpp>

#include "core/CSettingsCipher.h"
#include "core/CSettingsData.h"
#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/Warnings.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdlib>

#include <boost/locale/encoding_utf.hpp>
#endif

namespace fs = boost::filesystem;

namespace {

// Counts the terminating null, so the longest expanded text has 259 characters.
constexpr std::size_t kMaxPathLength = 260;
constexpr int kSettingsFolderTextId = 20010;

std::wstring& SettingsRoot()
{
    // Built on first use, so it is ready even for a call made while other globals are still being
    // initialised.
    static std::wstring s_root = L"%APPDATA%";
    return s_root;
}

#if !defined(_WIN32)
// The same rule as the Windows call: "%NAME%" of a defined variable becomes
// its value, anything else stays as it is.
std::wstring ExpandReferences(const std::wstring& text)
{
    std::wstring out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find(L'%', pos);
        const std::size_t close = open == std::wstring::npos ? open : text.find(L'%', open + 1);
        if (close == std::wstring::npos) {
            out.append(text, pos, std::wstring::npos);
            break;
        }
        out.append(text, pos, open - pos);
        const std::string name = boost::locale::conv::utf_to_utf<char>(text.substr(open + 1, close - open - 1));
        // An empty name is not looked up, so "%%" comes out as it went in.
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value != nullptr) {
            out += boost::locale::conv::utf_to_utf<wchar_t>(std::string(value));
            pos = close + 1;
        } else {
            // The closing sign may open the next reference.
            out.append(text, open, close - open);
            // With B defined and A not, "%A%B%" first yields "%A"; the scan resumes at the second
            // sign and replaces "%B%" by its value.
            pos = close;
        }
    }
    return out;
}
#endif

// The record's fields after the version marker, in the order of the file
// (which is not the order of declaration).  One list for writing and
// reading, so the two can never disagree.
template <class Archive>
void SerializeFields(Archive& archive, CSettingsData& record)
{
    // Adding, removing or moving a field changes the file's layout. Unless kSettingsVersion
    // changes with it, files already saved would pass the version check and be read into the wrong
    // fields.
    archive & record.m_CustomTolerance;
    archive & record.m_PolylineWidth;
    archive & record.m_ColorMode;
    archive & record.m_LayerMode;
    archive & record.m_FavoriteColor;
    archive & record.m_ToleranceMode;
    archive & record.m_IslandDetection;
    archive & record.m_ReservedOption1;
    archive & record.m_ReservedOption2;
    archive & record.m_ReservedOption3;
    archive & record.m_LayerName;
    archive & record.m_SplineMode;
    archive & record.m_WindowX;
    archive & record.m_WindowY;
    archive & record.m_WindowWidth;
    archive & record.m_WindowHeight;
    // Through the collection's own function, not the archive's operator: the
    // file carries no class information before the widths.
    boost::serialization::serialize(archive, record.m_ColumnWidths, 0u);
    archive & record.m_InitialIndex;
    archive & record.m_DecimalPlaces;
    archive & record.m_ScaleFactor;
    archive & record.m_IndexPrefix;
    archive & record.m_AreaUnit;
    archive & record.m_PerimeterUnit;
    archive & record.m_SuppressZeros;
    archive & record.m_TextHeightMode;
    archive & record.m_TableHeightMode;
    archive & record.m_TextHeight;
    archive & record.m_TableHeight;
}

std::string ReadWholeFile(std::ifstream& in)
{
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// LoadSettingsFile reads in binary, so CR LF line ends written in text mode are still in the text
// and must go before it is deciphered.
void RemoveWhiteSpace(std::string& text)
{
    const std::locale locale;
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (!std::isspace(c, locale))
            kept += c;
    text.swap(kept);
}

}

// Takes effect with the next path asked for, because GetSettingsFolder expands the root afresh on
// each call.
std::wstring SetSettingsRoot(const std::wstring& root)
{
    std::wstring previous = SettingsRoot();
    SettingsRoot() = root;
    return previous;
}

std::wstring ExpandEnvironmentPath(const std::wstring& text)
{
#if defined(_WIN32)
    wchar_t buffer[kMaxPathLength] = {};
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), buffer, static_cast<DWORD>(kMaxPathLength));
    // When the buffer is too small the call returns the size it needs, so a length above 260 means
    // the text did not fit.
    if (length == 0 || length > kMaxPathLength) {
        ShowWarning(L"Error 447-2-3");
        return std::wstring();
    }
    return buffer;
#else
    std::wstring expanded = ExpandReferences(text);
    // The added 1 stands for the terminating null and keeps the limit equal to that of the Windows
    // branch.
    if (expanded.size() + 1 > kMaxPathLength) {
        ShowWarning(L"Error 447-2-3");
        return std::wstring();
    }
    return expanded;
#endif
}

bool PathExists(const std::wstring& path)
{
    boost::system::error_code error;
    // The overload with an error code reports a failure through the type instead of throwing.
    const fs::file_type type = fs::status(fs::path(path), error).type();
    return type != fs::status_error && type != fs::file_not_found;
}

std::wstring GetSettingsFolder()
{
    const std::wstring root = ExpandEnvironmentPath(SettingsRoot());
    if (root.empty())
        return std::wstring();
    // An undefined %APPDATA% stays unexpanded, and a relative folder would
    // land wherever the host was started.
    if (!fs::path(root).is_absolute()) {
        WriteDebugText("\nGetSettingsFolder: the settings root is not an absolute path.");
        return std::wstring();
    }
    std::wstring name;
    GetDecipheredText(kSettingsFolderTextId, name);
    // Joining an empty name would give the root itself, and the settings file would land directly
    // in it.
    if (name.empty())
        return std::wstring();
    return (fs::path(root) / fs::path(name)).wstring();
}

std::wstring GetSettingsFileName()
{
#if defined(_WIN64)
    // Tested before _WIN32, which 64-bit builds define as well.
    const wchar_t* base = L"Zonimax-x64";
#elif defined(_WIN32)
    const wchar_t* base = L"Zonimax-x86";
#else
    const wchar_t* base = L"Zonimax-native";
#endif
    return (boost::wformat(L"%s.DAT") % base).str();
}

std::wstring MakeSettingsFilePath()
{
    const std::wstring folder = GetSettingsFolder();
    if (folder.empty())
        return std::wstring();
    if (!PathExists(folder)) {
        boost::system::error_code error;
        // Creates missing parent folders too, and sets no error if the folder has appeared since
        // the check.
        fs::create_directories(fs::path(folder), error);
        if (error) {
            WriteDebugText("\nMakeSettingsFilePath: the settings folder cannot be created: " + error.message());
            return std::wstring();
        }
    }
    return (fs::path(folder) / fs::path(GetSettingsFileName())).wstring();
}

std::string WriteSettingsArchive(const CSettingsData& record)
{
    // The copy carries the version marker 1.5.
    CSettingsData copy(record);
    std::string bytes;
    {
        boost::iostreams::stream<boost::iostreams::back_insert_device<std::string>> out(bytes);
        {
            // The inner braces end the archive before the flush, so all it writes is in the stream
            // by then and the flush can move it into bytes.
            boost::archive::binary_oarchive archive(out);
            // The marker goes first because the reader decides by it whether the fields after it
            // can be read.
            archive << copy.m_Version;
            // The shared list takes a non-const record, since reading fills it; that is why
            // writing works on a copy.
            SerializeFields(archive, copy);
        }
        out.flush();
    }
    return bytes;
}

void ReadSettingsArchive(const std::string& bytes, CSettingsData& record)
{
    try {
        boost::iostreams::stream<boost::iostreams::array_source> in(bytes.data(), bytes.size());
        boost::archive::binary_iarchive archive(in);
        // Fields are read into a local record and copied over at the end. An archive that breaks
        // off halfway makes Boost throw, and the caller's record does not end up half old and half
        // new.
        CSettingsData read;
        archive >> read.m_Version;
        if (read.m_Version != CSettingsData::kSettingsVersion) {
            record = CSettingsData();
            return;
        }
        SerializeFields(archive, read);
        record = read;
    } catch (const std::exception& e) {
        WriteDebugText(std::string("\nReadSettingsArchive: ") + e.what());
        record = CSettingsData();
    }
}

int WriteSettingsText(const std::string& text, const std::wstring& path)
{
    if (text.empty())
        return kKrvDone;
    const fs::path target(path);
    boost::system::error_code error;
    // Each percent sign becomes a random hexadecimal digit, as in "Zonimax-x64.DAT.3f09c1ab.tmp".
    // The temporary file shares the target's folder so that the rename stays on one volume and
    // needs no copying.
    const fs::path temporary =
        target.parent_path() / fs::unique_path(target.filename().wstring() + L".%%%%%%%%.tmp", error);
    if (error)
        return kKrvDone;
    {
        // Text mode: the file has CR LF line ends on Windows.
        std::ofstream out(temporary.c_str(), std::ios::out | std::ios::trunc);
        if (!out)
            return kKrvDone;
        out << text;
        // Closing writes out what is still buffered, so an error such as a full disk may show up
        // just here; the stream is therefore tested after it. Windows would also refuse to rename
        // a file that is still open.
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return kKrvDone;
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        // Logged before the removal, which reuses the same error variable.
        WriteDebugText("\nWriteSettingsText: " + error.message());
        fs::remove(temporary, error);
    }
    return kKrvDone;
}

int SaveSettingsFile(const CSettingsData& record, const std::wstring& path)
{
    try {
        const std::string bytes = WriteSettingsArchive(record);
        CSettingsCipher cipher;
        // Must match the mode set in LoadSettingsFile, or saved files could not be read back.
        cipher.SetMode(CSettingsCipher::Mode::Base64);
        // A failed encryption gives an empty text, which writes nothing and
        // so keeps the file of the last good save.
        WriteSettingsText(cipher.EncryptToText(bytes), path);
    } catch (const std::exception& e) {
        WriteDebugText(std::string("\nSaveSettingsFile: ") + e.what());
    }
    return kKrvDone;
}

int LoadSettingsFile(CSettingsData& record, const std::wstring& path)
{
    try {
        std::ifstream in(fs::path(path).c_str(), std::ios::in | std::ios::binary);
        if (!in)
            return kKrvDone;
        std::string text = ReadWholeFile(in);
        RemoveWhiteSpace(text);
        // A file with nothing but white space counts as a missing one: the record keeps what it
        // held and does not get the defaults.
        if (text.empty())
            return kKrvDone;
        CSettingsCipher cipher;
        cipher.SetMode(CSettingsCipher::Mode::Base64);
        const std::string bytes = cipher.DecryptFromText(text);
        // Nothing deciphered: the file is damaged or of another key.
        if (bytes.empty()) {
            record = CSettingsData();
            return kKrvDone;
        }
        ReadSettingsArchive(bytes, record);
    } catch (const std::exception& e) {
        // Archive errors are handled inside ReadSettingsArchive; this handler covers the reading
        // and deciphering before it.
        WriteDebugText(std::string("\nLoadSettingsFile: ") + e.what());
        record = CSettingsData();
    }
    return kKrvDone;
}
