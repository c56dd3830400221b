/*
 * Checks the settings record on its way through the binary archive, its enciphered text and the
 * file on disk. ArchiveBytes builds the expected archive without the code under test, so a change
 * in field order or width shows as a byte difference. ChangedRecord gives values that differ from
 * the defaults, which lets a test tell a loaded record from a reset or untouched one. Tests of
 * whole command runs create a CommandRun and work on the global g_settings; ScratchSettingsRoot
 * supplies the folder and WarningRecorder the list of warnings raised.
 */
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "core/CAppState.h"
#include "core/CSettingsCipher.h"
#include "core/CSettingsData.h"
#include "tests/core/SettingsTestSupport.h"

namespace fs = boost::filesystem;

namespace {

// The archive layout written out field by field as the file format gives
// it, with this build's widths: size_t for the signature length, string
// lengths and the element count, wchar_t for each code unit.
class ArchiveBytes
{
public:
    ArchiveBytes& Size(std::size_t value) { return Raw(&value, sizeof(value)); }
    ArchiveBytes& U8(std::uint8_t value) { return Raw(&value, 1); }
    ArchiveBytes& U16(std::uint16_t value) { return Raw(&value, 2); }
    ArchiveBytes& I32(std::int32_t value) { return Raw(&value, 4); }
    ArchiveBytes& U32(std::uint32_t value) { return Raw(&value, 4); }
    ArchiveBytes& F64(double value) { return Raw(&value, 8); }
    // Adds neither a length nor a terminator; the caller writes the length first, as with the 22
    // characters of the signature.
    ArchiveBytes& Chars(const char* text) { return Raw(text, std::strlen(text)); }
    // The length counts code units, not bytes, and no terminator follows: L"Area_" is a 5 and then
    // 5 * sizeof(wchar_t) bytes.
    ArchiveBytes& Text(const std::wstring& text)
    {
        Size(text.size());
        return Raw(text.data(), text.size() * sizeof(wchar_t));
    }
    std::string bytes;

private:
    // Copies the value as it lies in memory, so numbers appear in the machine's own byte order.
    // Returning *this lets the calls be chained in file order.
    ArchiveBytes& Raw(const void* data, std::size_t size)
    {
        bytes.append(static_cast<const char*>(data), size);
        return *this;
    }
};

std::string DefaultRecordArchive()
{
    ArchiveBytes a;
    // Header.  Boost 1.81 writes archive library version 19.
    a.Size(22).Chars("serialization::archive").U16(19);
    // The type widths and the integer 1 make the header depend on the platform: other sizes or
    // another byte order give other bytes here.
    a.U8(sizeof(int)).U8(sizeof(long)).U8(sizeof(float)).U8(sizeof(double)).I32(1);
    // Fields, in the order of the file.
    a.F64(1.5).F64(0.001).F64(0.1);
    a.U8(1).U8(1);
    a.I32(255).I32(10).I32(1).I32(1).I32(1).I32(2);
    a.Text(L"Zonimax");
    a.I32(0).I32(0).I32(0).I32(0).I32(0);
    // The column widths: their count, a 32-bit zero, then the six values. ChangedRecord has only
    // three, so reading it back depends on the stored count.
    a.Size(6).U32(0).I32(70).I32(85).I32(85).I32(70).I32(85).I32(85);
    a.I32(1).I32(3);
    a.F64(1.0);
    a.Text(L"Area_").Text(L"").Text(L"");
    a.I32(1).I32(10).I32(10);
    a.F64(1.0).F64(1.0);
    return a.bytes;
}

// Starts a new line every 16 bytes, so a failed comparison of two archives prints as lines that
// can be matched by eye.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0)
            out += "\n";
        // Without the cast a byte of 0x80 or more could be negative and index before the digits.
        // 0xC3 gives 12 and 3, printed as "c3".
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

// Every field away from its default, the strings in two scripts.
CSettingsData ChangedRecord()
{
    // m_Version is left alone: the archive holds 1.5 whatever the record says, so another value
    // would not read back as equal.
    CSettingsData r;
    r.m_CustomTolerance = 0.25;
    r.m_PolylineWidth = 0.5;
    r.m_ColorMode = 2;
    r.m_LayerMode = 0;
    r.m_FavoriteColor = 0x123456;
    r.m_ToleranceMode = 1;
    r.m_IslandDetection = 0;
    r.m_ReservedOption1 = 7;
    r.m_ReservedOption2 = 8;
    r.m_ReservedOption3 = 9;
    r.m_LayerName = L"Помещения";
    r.m_SplineMode = 1;
    r.m_WindowX = 120;
    r.m_WindowY = 80;
    r.m_WindowWidth = 640;
    r.m_WindowHeight = 480;
    r.m_ColumnWidths = {40, 120, 130};
    r.m_ScaleFactor = 1000.0;
    r.m_AreaUnit = L"m²";
    r.m_PerimeterUnit = L"m";
    r.m_DecimalPlaces = 2;
    r.m_SuppressZeros = 0;
    r.m_IndexPrefix = L"Room ";
    r.m_InitialIndex = 101;
    r.m_TextHeightMode = 11;
    r.m_TableHeightMode = 11;
    r.m_TextHeight = 2.5;
    r.m_TableHeight = 3.5;
    return r;
}

// Equal in every field the file holds, the placement and widths included.
void ExpectSameRecord(const CSettingsData& obtained, const CSettingsData& expected, const char* what)
{
    // Version, placement and widths are also compared one by one, so the result does not depend on
    // whether operator== looks at them.
    EXPECT_TRUE(obtained == expected) << what;
    EXPECT_EQ(obtained.m_Version, expected.m_Version) << what;
    EXPECT_EQ(obtained.m_WindowX, expected.m_WindowX) << what;
    EXPECT_EQ(obtained.m_WindowY, expected.m_WindowY) << what;
    EXPECT_EQ(obtained.m_WindowWidth, expected.m_WindowWidth) << what;
    EXPECT_EQ(obtained.m_WindowHeight, expected.m_WindowHeight) << what;
    EXPECT_TRUE(obtained.m_ColumnWidths == expected.m_ColumnWidths) << what;
}

// Binary mode keeps "\r\n" as two bytes, which the line-length test needs. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    // Existing contents are discarded, and binary mode writes line ends exactly as given.
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Skips the signature length, the 22 signature characters, the two-byte library version, the four
// width bytes and the four-byte 1. The version marker is the first field after them.
std::size_t VersionOffset()
{
    return sizeof(std::size_t) + 22 + 2 + 4 + 4;
}

// The iterator promises no order, so comparing the result with a list is reliable only for a
// folder with a single entry.
std::vector<std::wstring> FolderEntries(const fs::path& folder)
{
    std::vector<std::wstring> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().wstring());
    return names;
}

// One command's application object, built and released as a run does.
class CommandRun
{
public:
    CommandRun() : m_app(new CAppState()) {}
    ~CommandRun()
    {
        // The object is released first and the global pointer cleared after it, so nothing points
        // at a dead object when the next run starts.
        m_app.reset();
        g_appState = nullptr;
    }
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;
    CAppState* operator->() { return m_app.get(); }

private:
    std::unique_ptr<CAppState> m_app;
};

}

TEST(SettingsFileTest, ArchiveOfTheDefaultRecordMatchesTheFileLayout)
{
    const std::string obtained = WriteSettingsArchive(CSettingsData());
    const std::string expected = DefaultRecordArchive();
    EXPECT_EQ(Hex(obtained), Hex(expected));
    // The fields start at 40 in the x86-64 builds and at 36 in the x86 ones.
    EXPECT_EQ(VersionOffset(), sizeof(std::size_t) == 8 ? 40u : 36u);
    ASSERT_GE(obtained.size(), VersionOffset() + 8);
    double version = 0;
    // Copied byte by byte because the offset need not be aligned for a double: 36 is not a
    // multiple of 8.
    std::memcpy(&version, obtained.data() + VersionOffset(), 8);
    EXPECT_EQ(version, 1.5);
}

TEST(SettingsFileTest, ArchiveAlwaysCarriesVersionOnePointFive)
{
    CSettingsData record;
    // The writer does not take the marker from the record, so 2.0 here must give the same bytes as
    // the default record.
    record.m_Version = 2.0;
    EXPECT_EQ(WriteSettingsArchive(record), DefaultRecordArchive());
}

TEST(SettingsFileTest, ArchiveReadsBackEveryField)
{
    const CSettingsData written = ChangedRecord();
    CSettingsData read;
    ReadSettingsArchive(WriteSettingsArchive(written), read);
    ExpectSameRecord(read, written, "read back");
}

TEST(SettingsFileTest, UnreadableArchivesGiveTheDefaults)
{
    const std::string good = WriteSettingsArchive(ChangedRecord());
    std::string otherVersion = good;
    const double version = 1.4;
    std::memcpy(&otherVersion[VersionOffset()], &version, 8);
    std::string otherSignature = good;
    // Changes the fourth signature character, just past the length field, and leaves all sizes as
    // they were.
    otherSignature[sizeof(std::size_t) + 3] = 'X';
    // The first cut skips three doubles, two bytes, six integers and the name's length, then keeps
    // 4 bytes of a nine-character name, so the string ends early. The second leaves half of the
    // final double.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"version marker 1.4", otherVersion},
        {"foreign signature", otherSignature},
        {"cut inside the layer name", good.substr(0, VersionOffset() + 3 * 8 + 2 + 6 * 4 + sizeof(std::size_t) + 4)},
        {"cut before the last field", good.substr(0, good.size() - 4)},
        {"header only", good.substr(0, VersionOffset())},
        {"no bytes", std::string()},
    };
    for (const auto& c : cases) {
        // Begins with changed values, so a reader that left the record alone, or kept the fields
        // it had read before failing, would not pass.
        CSettingsData record = ChangedRecord();
        ReadSettingsArchive(c.bytes, record);
        ExpectSameRecord(record, CSettingsData(), c.name);
    }
}

TEST(SettingsFileTest, SavedFileLoadsBackAsTheRecord)
{
    WarningRecorder warnings;
    ScratchSettingsRoot root;
    const std::wstring path = root.File(L"settings.DAT");
    const CSettingsData written = ChangedRecord();
    EXPECT_EQ(SaveSettingsFile(written, path), 100);
    // The first save creates the file and this one has to replace it.
    EXPECT_EQ(SaveSettingsFile(written, path), 100) << "over an existing file";

    CSettingsData read;
    EXPECT_EQ(LoadSettingsFile(read, path), 100);
    ExpectSameRecord(read, written, "loaded");
    EXPECT_TRUE(warnings.texts.empty());
    EXPECT_TRUE(FolderEntries(root.Folder()) == std::vector<std::wstring>{L"settings.DAT"})
        << "no temporary file is left behind";
}

TEST(SettingsFileTest, FileIsTextInLinesOf72)
{
    ScratchSettingsRoot root;
    const std::wstring path = root.File(L"settings.DAT");
    SaveSettingsFile(CSettingsData(), path);
    const std::string raw = ReadBytes(path);
#if defined(_WIN32)
    const std::string lineEnd = "\r\n";
#else
    const std::string lineEnd = "\n";
#endif
    ASSERT_GE(raw.size(), 2 * lineEnd.size());
    // The last line of text has its own line end, and one more follows it.
    EXPECT_EQ(raw.substr(raw.size() - 2 * lineEnd.size()), lineEnd + lineEnd) << "one extra line break at the end";
    std::size_t start = 0;
    std::size_t lines = 0;
    // Each round takes the text up to the next line end. `start` reaching the file size afterwards
    // proves that no unfinished line follows the last one.
    for (std::size_t end = raw.find(lineEnd); end != std::string::npos; end = raw.find(lineEnd, start)) {
        const std::string line = raw.substr(start, end - start);
        EXPECT_LE(line.size(), 72u) << line;
        // A lone carriage return or line feed inside a line would mean mixed line ends.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line ends are " << lineEnd.size() << " bytes";
        start = end + lineEnd.size();
        ++lines;
    }
    EXPECT_EQ(start, raw.size());
    // The empty line at the end is counted too, so three leaves two for the text.
    EXPECT_GE(lines, 3u);
}

TEST(SettingsFileTest, WhiteSpaceAnywhereIsIgnored)
{
    ScratchSettingsRoot root;
    const fs::path path = root.File(L"settings.DAT");
    const CSettingsData written = ChangedRecord();
    SaveSettingsFile(written, path.wstring());
    std::string text = ReadBytes(path);
    // Inserted from the highest offset down, so that no insertion shifts the place of the next.
    text.insert(50, " \t ");
    text.insert(20, "\r\n\n");
    text.insert(0, "\v\f  ");
    text += "\t \n";
    WriteBytes(path, text);

    CSettingsData read;
    LoadSettingsFile(read, path.wstring());
    ExpectSameRecord(read, written, "loaded with extra white space");
}

TEST(SettingsFileTest, EmptyOrMissingFileKeepsTheRecordQuietly)
{
    WarningRecorder warnings;
    ScratchSettingsRoot root;
    const fs::path empty = root.File(L"empty.DAT");
    WriteBytes(empty, "");
    const fs::path blank = root.File(L"blank.DAT");
    WriteBytes(blank, " \r\n\r\n");
    // No bytes, only white space and no file at all are treated alike: the record keeps the values
    // it came with. This differs from damaged text, which resets it to the defaults.
    for (const fs::path& path : {empty, blank, fs::path(root.File(L"missing.DAT"))}) {
        CSettingsData record = ChangedRecord();
        LoadSettingsFile(record, path.wstring());
        ExpectSameRecord(record, ChangedRecord(), "file without text");
    }
    EXPECT_TRUE(warnings.texts.empty());
}

TEST(SettingsFileTest, DamagedOrForeignFileGivesTheDefaults)
{
    ScratchSettingsRoot root;
    const fs::path path = root.File(L"settings.DAT");
    SaveSettingsFile(ChangedRecord(), path.wstring());
    std::string text = ReadBytes(path);
    // Looking at the old character first makes sure that it really changes, while the length stays
    // the same.
    text[100] = text[100] == 'A' ? 'B' : 'A';
    WriteBytes(path, text);

    const fs::path foreign = root.File(L"foreign.DAT");
    CSettingsCipher::KeyMaterial otherKey = CSettingsCipher::BuiltKey();
    // Flipping one bit gives a different key, so this file is properly formed text that the
    // loader's own key cannot turn back into the archive.
    otherKey.privateExponent.low ^= 0x10;
    WriteBytes(foreign, CSettingsCipher(otherKey).EncryptToText(WriteSettingsArchive(ChangedRecord())));

    for (const fs::path& file : {path, foreign}) {
        WarningRecorder warnings;
        CSettingsData record = ChangedRecord();
        LoadSettingsFile(record, file.wstring());
        ExpectSameRecord(record, CSettingsData(), "damaged or foreign file");
        EXPECT_TRUE(warnings.texts.empty());
    }
}

TEST(SettingsFileTest, NothingToWriteKeepsTheLastGoodFile)
{
    ScratchSettingsRoot root;
    const fs::path path = root.File(L"settings.DAT");
    SaveSettingsFile(ChangedRecord(), path.wstring());
    const std::string before = ReadBytes(path);

    // What a save writes when enciphering failed.
    EXPECT_EQ(WriteSettingsText(std::string(), path.wstring()), 100);
    EXPECT_EQ(ReadBytes(path), before);

    // No folder to write into: skipped without a trace.
    const fs::path nowhere = root.Folder() / L"missing" / L"settings.DAT";
    // The code is 100 although nothing was written, so it does not tell a caller that a file
    // exists. The missing folder is not created either.
    EXPECT_EQ(SaveSettingsFile(ChangedRecord(), nowhere.wstring()), 100);
    EXPECT_FALSE(PathExists(nowhere.parent_path().wstring()));
    EXPECT_TRUE(FolderEntries(root.Folder()) == std::vector<std::wstring>{L"settings.DAT"});
}

TEST(SettingsFileTest, SettingsFileSitsInTheDecipheredFolder)
{
    WarningRecorder warnings;
    ScratchSettingsRoot root;
    // Declared after the scratch root, because the constructor makes the settings folder under the
    // root in force at that moment. Destruction runs in reverse, so the object goes first.
    CommandRun run;
    std::wstring folderName;
    GetDecipheredText(20010, folderName);
    // An empty name would make the folder the scratch root itself, and the directory check below
    // would then prove nothing.
    ASSERT_FALSE(folderName.empty());
    const fs::path folder = root.Folder() / folderName;
    EXPECT_TRUE(GetSettingsFolder() == folder.wstring());
    EXPECT_TRUE(fs::is_directory(folder)) << "made by the application object";
    ASSERT_EQ(run->SettingsFiles().size(), 1u);
    EXPECT_TRUE(run->SettingsFiles().front() == (folder / GetSettingsFileName()).wstring());
    const std::wstring name = GetSettingsFileName();
    EXPECT_EQ(name.substr(name.size() - 4), L".DAT");
#if defined(_WIN32)
    EXPECT_TRUE(name == (sizeof(void*) == 8 ? L"Zonimax-x64.DAT" : L"Zonimax-x86.DAT"))
        << "the two processors' formats differ, so do their files";
#endif
    EXPECT_FALSE(run->LoadSettings()) << "no file yet";
    EXPECT_TRUE(warnings.texts.empty());
}

TEST(SettingsFileTest, UnexpandedRootGivesNoSettingsFile)
{
    WarningRecorder warnings;
    ScratchSettingsRoot root;
    SetSettingsRoot(L"%ZONIMAX_TEST_UNDEFINED_VARIABLE%");
    // An undefined variable comes back as typed, percent signs included. Used as a folder it would
    // be a relative path, so GetSettingsFolder answers with an empty string instead.
    EXPECT_EQ(ExpandEnvironmentPath(L"%ZONIMAX_TEST_UNDEFINED_VARIABLE%"), L"%ZONIMAX_TEST_UNDEFINED_VARIABLE%");
    EXPECT_EQ(GetSettingsFolder(), L"");
    CommandRun run;
    EXPECT_TRUE(run->SettingsFiles().empty()) << "nothing is written relative to the host's folder";
    EXPECT_FALSE(run->LoadSettings());
    // With an empty file list the save has nowhere to write and must pass without a warning.
    run->SaveSettings(*g_settings);
    EXPECT_TRUE(warnings.texts.empty());
}

TEST(SettingsFileTest, OverlongExpansionFailsWithItsWarning)
{
    WarningRecorder warnings;
    // The text names no variable, so its length alone makes the call fail. The failure shows as an
    // empty result and exactly one warning.
    EXPECT_EQ(ExpandEnvironmentPath(std::wstring(300, L'x')), L"");
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_EQ(warnings.texts[0], L"Error 447-2-3");
}

#if defined(_WIN32)
TEST(SettingsFileTest, ApplicationDataFolderExpands)
{
    const std::wstring expanded = ExpandEnvironmentPath(L"%APPDATA%");
    EXPECT_NE(expanded, L"%APPDATA%");
    EXPECT_TRUE(fs::path(expanded).is_absolute());
}
#endif

TEST(SettingsFileTest, SettingsTravelFromOneRunToTheNext)
{
    WarningRecorder warnings;
    ScratchSettingsRoot root;
    CSettingsData edited = ChangedRecord();
    {
        // The inner scope ends the first run before the second begins, so the edited values can
        // reach the second only through the file.
        CommandRun first;
        EXPECT_TRUE(*g_settings == CSettingsData()) << "a fresh record with the defaults";
        *g_settings = edited;
        first->SaveSettings(*g_settings);
    }
    CommandRun second;
    EXPECT_TRUE(second->LoadSettings());
    ExpectSameRecord(*g_settings, edited, "second run");
    EXPECT_TRUE(warnings.texts.empty());
}

TEST(SettingsFileTest, SaveRaisesSmallAndNonFiniteValuesInTheFileOnly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Tolerances below 1e-4 and scales below 1e-6 are stored as those limits: 0.00005 becomes
    // 1e-4, while 1.5e-4 is kept. NaN and both infinities get the limits as well; positive
    // infinity is not small, so a plain lower bound would let it through.
    const struct {
        double tolerance, scale;
        double storedTolerance, storedScale;
    } cases[] = {
        {0.00005, 0.0, 1e-4, 1e-6},
        {1e-4, 1e-6, 1e-4, 1e-6},
        {-3.0, -1.0, 1e-4, 1e-6},
        {nan, nan, 1e-4, 1e-6},
        {inf, inf, 1e-4, 1e-6},
        {-inf, -inf, 1e-4, 1e-6},
        {0.5, 2.0, 0.5, 2.0},
        {1.5e-4, 2e-6, 1.5e-4, 2e-6},
    };
    ScratchSettingsRoot root;
    for (const auto& c : cases) {
        // Lives outside the inner scope, so the values read from the file can be checked after the
        // run has been released.
        CSettingsData stored;
        {
            CommandRun run;
            g_settings->m_CustomTolerance = c.tolerance;
            g_settings->m_ScaleFactor = c.scale;
            run->SaveSettings(*g_settings);
            // NaN does not equal itself, so a NaN case asks whether the value is still NaN instead
            // of comparing.
            const bool keptTolerance = std::isnan(c.tolerance) ? std::isnan(g_settings->m_CustomTolerance)
                                                               : g_settings->m_CustomTolerance == c.tolerance;
            const bool keptScale =
                std::isnan(c.scale) ? std::isnan(g_settings->m_ScaleFactor) : g_settings->m_ScaleFactor == c.scale;
            EXPECT_TRUE(keptTolerance && keptScale) << "the record in memory is not changed: " << c.tolerance;
            // Read into a separate record, which keeps the raised values in the file apart from
            // the unchanged ones in g_settings.
            LoadSettingsFile(stored, run->SettingsFiles().front());
        }
        EXPECT_EQ(stored.m_CustomTolerance, c.storedTolerance) << "tolerance " << c.tolerance;
        EXPECT_EQ(stored.m_ScaleFactor, c.storedScale) << "scale factor " << c.scale;
    }
}
