// Writing an export file: the whole new content or the old file untouched,
// and nothing left beside it.
#include "dialogs/ReplaceFileContents.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

namespace {

namespace fs = boost::filesystem;

class ReplaceFileContentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / fs::unique_path(L"zonimax-export-%%%%-%%%%");
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::wstring Path(const wchar_t* name) const { return (m_folder / name).wstring(); }

    static std::string Read(const std::wstring& path)
    {
        std::ifstream in(fs::path(path).string(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void Write(const std::wstring& path, const std::string& bytes)
    {
        std::ofstream out(fs::path(path).string(), std::ios::binary);
        out << bytes;
    }

    std::set<std::wstring> Names() const
    {
        std::set<std::wstring> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().wstring());
        return names;
    }

    fs::path m_folder;
};

TEST_F(ReplaceFileContentsTest, ANewOrExistingFileGetsExactlyTheBytes)
{
    const std::wstring path = Path(L"list.csv");
    EXPECT_EQ(ReplaceFileContents(path, "a,1\r\nb,2"), 100);
    EXPECT_EQ(Read(path), "a,1\r\nb,2");
    Write(path, std::string(1000, 'x'));
    EXPECT_EQ(ReplaceFileContents(path, "c"), 100);
    EXPECT_EQ(Read(path), "c") << "a shorter content leaves nothing of the longer one";
    EXPECT_EQ(ReplaceFileContents(path, ""), 100);
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(Names(), std::set<std::wstring>{L"list.csv"});
}

TEST_F(ReplaceFileContentsTest, ATargetThatCannotBeReplacedKeepsItsContentAndNothingIsLeft)
{
    const std::wstring path = Path(L"list.txt");
    Write(path, "the old list");
    // Held open by another program that shares nothing with anyone.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int result = ReplaceFileContents(path, "the new list");
    CloseHandle(held);
    EXPECT_NE(result, 100);
    EXPECT_NE(result, 0);
    EXPECT_EQ(Read(path), "the old list");
    EXPECT_EQ(Names(), std::set<std::wstring>{L"list.txt"});

    // The system names a missing folder by one of its codes (Wine: 267).
    const int missing = ReplaceFileContents(Path(L"no-such-folder\\list.txt"), "x");
    EXPECT_NE(missing, 100);
    EXPECT_NE(missing, 0);
    EXPECT_EQ(Names(), std::set<std::wstring>{L"list.txt"});
}

}
