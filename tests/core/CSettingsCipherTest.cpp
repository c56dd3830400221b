/*
 * Checks the cipher for settings texts by round trips, by the exact shape of its Base64 and Base32
 * output, and by damaged input and unusable keys. Failures come back as empty results, and some
 * also raise a warning, so a recorder collects the warnings and the tests check which cases stay
 * silent. The last test goes through the application's text table and deciphers a stored text with
 * the key built into the program.
 */
#include "core/CSettingsCipher.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/CAppState.h"
#include "host/app/AcDbHostApplicationServices.h"
#include "tests/core/SettingsTestSupport.h"

namespace {

// Bytes of every value, zeros included, as an archive has them.
std::string SampleBytes(std::size_t count)
{
    // 37 is odd, so the values run through all 256 bytes before any repeats: 11, 48, 85 and so on.
    // The zero comes at index 145, so the 222-byte sample has one and the 100-byte sample does
    // not.
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += static_cast<char>((i * 37 + 11) % 256);
    return bytes;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // What follows the last break is added even when it is empty, so "a\n\n" gives three entries:
    // "a" and two empty ones.
    lines.push_back(line);
    return lines;
}

std::string Utf16Bytes(const std::wstring& text)
{
    std::string bytes;
    for (wchar_t c : text) {
        // Low byte first: "K" becomes 4B 00, and the Cyrillic "Н" (041D) becomes 1D 04.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

}

TEST(CSettingsCipherTest, EachTextIsNewAndDeciphersToTheSameBytes)
{
    // Stands before the cipher, so that a message from its construction would be caught as well.
    WarningRecorder warnings;
    CSettingsCipher cipher;
    ASSERT_TRUE(cipher.IsReady());
    for (std::size_t size : {std::size_t(1), std::size_t(222)}) {
        const std::string bytes = SampleBytes(size);
        const std::string first = cipher.EncryptToText(bytes);
        const std::string second = cipher.EncryptToText(bytes);
        // Each text has an ephemeral key of its own, so equal bytes must not give equal texts.
        // Stored texts therefore cannot be compared to find out whether the settings differ.
        EXPECT_NE(first, second) << size << " bytes";
        EXPECT_EQ(cipher.DecryptFromText(first), bytes) << size << " bytes";
        EXPECT_EQ(cipher.DecryptFromText(second), bytes) << size << " bytes";
    }
    EXPECT_TRUE(warnings.texts.empty());
}

TEST(CSettingsCipherTest, Base64TextHasLinesOf72AndOneExtraBreak)
{
    CSettingsCipher cipher;
    const std::string text = cipher.EncryptToText(SampleBytes(100));
    const std::vector<std::string> lines = Lines(text);
    // The text ends with "\n\n": the encoder's last line end and one more.
    ASSERT_GE(lines.size(), 4u) << text;
    EXPECT_EQ(lines[lines.size() - 1], "");
    EXPECT_EQ(lines[lines.size() - 2], "");
    const std::size_t lastLine = lines.size() - 3;
    for (std::size_t i = 0; i < lastLine; ++i)
        EXPECT_EQ(lines[i].size(), 72u) << "line " << i << ": " << lines[i];
    EXPECT_GT(lines[lastLine].size(), 0u);
    EXPECT_LE(lines[lastLine].size(), 72u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos)
            << line;
}

TEST(CSettingsCipherTest, ChangedOrRemovedLineBreaksDecipherAlike)
{
    CSettingsCipher cipher;
    const std::string bytes = SampleBytes(100);
    const std::string text = cipher.EncryptToText(bytes);
    // The same text with Windows line ends and with none, as it may come back after passing
    // through other programs.
    std::string crlf;
    std::string joined;
    for (char c : text) {
        if (c == '\n') {
            crlf += "\r\n";
        } else {
            crlf += c;
            joined += c;
        }
    }
    EXPECT_EQ(cipher.DecryptFromText(crlf), bytes);
    EXPECT_EQ(cipher.DecryptFromText(joined), bytes);
}

TEST(CSettingsCipherTest, DamagedTextGivesNoBytes)
{
    WarningRecorder warnings;
    CSettingsCipher cipher;
    const std::string text = cipher.EncryptToText(SampleBytes(100));
    const auto changedAt = [&](std::size_t position) {
        std::string changed = text;
        // Always puts in a different character that is still valid Base64, so the failure comes
        // from deciphering and not from decoding. The line breaks stand at 72 and 145, so neither
        // position tested hits one.
        changed[position] = changed[position] == 'A' ? 'B' : 'A';
        return changed;
    };
    // In the ephemeral key (the first 44 characters) the point leaves the
    // curve; past it the tag fails.  Neither is settings, and neither is
    // worth a message: the reader falls back to the defaults.
    for (std::size_t position : {std::size_t(10), std::size_t(100)})
        EXPECT_EQ(cipher.DecryptFromText(changedAt(position)), "") << "character " << position << " changed";
    EXPECT_TRUE(warnings.texts.empty());

    // Too short to hold even the ephemeral key and the tag.
    EXPECT_EQ(cipher.DecryptFromText(text.substr(0, 12)), "");
    // Twelve characters decode to only 9 bytes. Unlike the damaged texts, this one is reported,
    // and the count of one shows that it is reported once.
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_EQ(warnings.texts[0], L"Error #cry102");
}

TEST(CSettingsCipherTest, Base32TextIsOneUpperCaseLine)
{
    CSettingsCipher cipher;
    cipher.SetMode(CSettingsCipher::Mode::Base32);
    const std::string bytes = SampleBytes(100);
    const std::string text = cipher.EncryptToText(bytes);
    // Needed for the next check: for an empty text both the failed search and size minus one are
    // the largest unsigned value, and they would compare equal.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line, then the extra break";
    // The alphabet has 32 characters: no L, no O, and no digits 0 or 1.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKMNPQRSTUVWXYZ23456789\n"), std::string::npos) << text;
    EXPECT_EQ(cipher.DecryptFromText(text), bytes);
}

TEST(CSettingsCipherTest, WideTextsDecipherAsUtf16)
{
    CSettingsCipher cipher;
    // The Latin text has a zero in every second byte; the Cyrillic letters use the high byte too,
    // so both halves of a unit are tested.
    for (const std::wstring& plain : {std::wstring(L"Korvell Zonimax"), std::wstring(L"Настройки площадей")}) {
        const std::string text = cipher.EncryptToText(Utf16Bytes(plain));
        // Kept in the text table as a wide string: one code unit per character.
        const std::wstring wide(text.begin(), text.end());
        EXPECT_TRUE(cipher.DecryptWideText(wide) == plain);
    }
    EXPECT_EQ(cipher.DecryptWideText(L""), L"");
}

TEST(CSettingsCipherTest, HalfBuiltContextEnciphersNothing)
{
    // Made with a working key, so that an empty result further down is due to the failed context
    // and not to the text.
    const std::string validText = CSettingsCipher().EncryptToText(SampleBytes(10));
    CSettingsCipher::KeyMaterial offCurve = CSettingsCipher::BuiltKey();
    // Flipping the lowest bit of y moves the base point off the curve; the other key keeps the
    // point but has a zero private exponent. Either must fail at construction.
    offCurve.baseY.low ^= 1;
    CSettingsCipher::KeyMaterial zeroExponent = CSettingsCipher::BuiltKey();
    zeroExponent.privateExponent = {0, 0};
    for (const CSettingsCipher::KeyMaterial& key : {offCurve, zeroExponent}) {
        WarningRecorder warnings;
        CSettingsCipher cipher(key);
        EXPECT_FALSE(cipher.IsReady());
        ASSERT_EQ(warnings.texts.size(), 1u);
        EXPECT_EQ(warnings.texts[0], L"Construction Error");
        EXPECT_EQ(cipher.EncryptToText(SampleBytes(10)), "");
        EXPECT_EQ(cipher.DecryptFromText(validText), "");
        // Still the one message from construction: both calls on a failed context return empty
        // without adding another.
        EXPECT_EQ(warnings.texts.size(), 1u) << "no further messages from a failed context";
    }
}

TEST(CSettingsCipherTest, SettingsFolderNameDeciphersWithTheBuiltKey)
{
    WarningRecorder warnings;
    std::wstring names[2];
    const int languages[2] = {1033, 1049};
    for (int i = 0; i < 2; ++i) {
        acdbHostApplicationServices()->setProductLocaleId(languages[i]);
        std::unique_ptr<CAppState> app(new CAppState());
        EXPECT_EQ(GetDecipheredText(20010, names[i]), 100);
        // The object and the global pointer both go before the next language, so each name comes
        // from a table built for its own language.
        app.reset();
        g_appState = nullptr;
    }
    acdbHostApplicationServices()->setProductLocaleId(1033);
    EXPECT_FALSE(names[0].empty()) << "text 20010 does not decipher with this build's key";
    EXPECT_TRUE(names[0] == names[1]) << "both languages keep the same folder";
    // These are the characters Windows does not allow in a folder name.
    EXPECT_EQ(names[0].find_first_of(L"\\/:*?\"<>|"), std::wstring::npos);

    // Filled beforehand to show that the call empties its output when there is no table. The
    // return value is 100 either way, so a caller has to look at the text to see whether it got
    // one.
    std::wstring none = L"left over";
    EXPECT_EQ(GetDecipheredText(20010, none), 100);
    EXPECT_EQ(none, L"") << "no text table between runs";
    EXPECT_TRUE(warnings.texts.empty());
}
