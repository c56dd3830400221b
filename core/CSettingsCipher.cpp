/*
 * Turns bytes into printable ECIES text and back, with m_mode choosing between Base64 and Base32.
 * Construction builds the random pool, the decryptor and the encryptor and sets m_ready last; the
 * four text routines do nothing without it. Enciphering runs Encrypt and then a text encoder,
 * deciphering runs a decoder and then Decrypt. RunReporting wraps both paths and turns exceptions
 * into warnings, so a failure shows as an empty result and not in the return code, which is
 * kKrvDone either way.
 */
#include "core/CSettingsCipher.h"

#include <exception>
#include <stdexcept>

#include <boost/format.hpp>
#include <boost/locale/encoding_utf.hpp>

#include <cryptopp/base32.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>

#include "core/CAppState.h"
#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "core/SettingsKey.h"
#include "core/Warnings.h"

namespace {

// Unused room of a buffer is recognisable in a dump.
constexpr CryptoPP::byte kBufferFill = 0xFB;
// Curve and key are validated thoroughly once per context; a mistyped build
// setting must fail here rather than give texts nobody can read back.
constexpr unsigned kValidationLevel = 3;

CryptoPP::Integer ToInteger(const CSettingsCipher::Int128Parts& parts)
{
    // The constructor with an explicit sign keeps a half with its top bit set positive. Halves 1
    // and 2 give 2^64 + 2.
    CryptoPP::Integer value(CryptoPP::Integer::POSITIVE, static_cast<CryptoPP::lword>(parts.high));
    value <<= 64;
    value += CryptoPP::Integer(CryptoPP::Integer::POSITIVE, static_cast<CryptoPP::lword>(parts.low));
    return value;
}

std::wstring Widen(const char* text)
{
    std::wstring wide;
    // Going through unsigned char stops sign extension: byte 0xE9 becomes U+00E9, not 0xFFE9.
    for (const char* c = text; *c != '\0'; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return wide;
}

void ShowFormatted(const wchar_t* format, const char* detail)
{
    // The detail goes in as an argument, so a percent sign inside an exception text is not read as
    // a format directive.
    ShowWarning((boost::wformat(format) % Widen(detail)).str());
}

// The messages of one routine, as the table of the routine gives them: no
// length from the scheme, a Crypto++ exception, any other standard
// exception.
struct RoutineMessages {
    const wchar_t* emptyLength;
    const wchar_t* cryptoError;
    const wchar_t* otherError;
};

const RoutineMessages kEncryptBase64Messages = {L"Error #cry201-64", L"Error #cry204-64: %s", L"Error #cry204-64: %s"};
const RoutineMessages kEncryptBase32Messages = {L"Error #cry201-32", L"Error #cry204-32: %s", L"Error #cry205-32: %s"};
const RoutineMessages kDecryptBase64Messages = {L"Error #cry102", L"Error #cry10-01: %s", L"Error #cry204-65: %s"};
const RoutineMessages kDecryptBase32Messages = {L"Error #cry102", L"Error #cry104: %s", L"Error #cry204-64: %s"};

// Runs one routine's work; whatever it throws ends as the routine's
// message, and the routine's output keeps what was finished before.
template <class Work>
void RunReporting(const RoutineMessages& messages, Work work)
{
    // CryptoPP::Exception derives from std::exception, so its handler has to come first or
    // cryptoError would never be shown.
    try {
        work();
    } catch (const CryptoPP::Exception& e) {
        ShowFormatted(messages.cryptoError, e.what());
    } catch (const std::exception& e) {
        ShowFormatted(messages.otherError, e.what());
    } catch (...) {
        ShowWarning(L"Unknown Error");
    }
}

}

CSettingsCipher::KeyMaterial CSettingsCipher::BuiltKey()
{
    using namespace settings_key;
    // Taking the array by reference to exactly two elements makes a key number with another count
    // of halves fail to compile. The high half comes first.
    const auto parts = [](const std::uint64_t (&halves)[2]) { return Int128Parts{halves[0], halves[1]}; };
    // The values are matched by position, so this order must follow the members of KeyMaterial.
    return {parts(kCurveModulus), parts(kCurveA),    parts(kCurveB), parts(kBaseX),
            parts(kBaseY),        parts(kBaseOrder), kCofactor,      parts(kPrivateExponent)};
}

CSettingsCipher::CSettingsCipher(const KeyMaterial& key)
{
    try {
        Build(key);
        // Reached only when Build did not throw, so a ready context has the pool and both keys.
        m_ready = true;
    } catch (const std::exception& e) {
        // Whatever was built stays, but a context without both keys must not
        // pretend to work: every routine checks m_ready.
        WriteDebugText(std::string("\nCSettingsCipher: ") + e.what());
        ShowWarning(L"Construction Error");
    } catch (...) {
        ShowWarning(L"Construction Error");
    }
}

CSettingsCipher::~CSettingsCipher() = default;

void CSettingsCipher::Build(const KeyMaterial& key)
{
    // The pool comes first because both validations below draw random numbers from it.
    m_random.reset(new CryptoPP::AutoSeededRandomPool());

    const CryptoPP::ECP curve(ToInteger(key.modulus), ToInteger(key.a), ToInteger(key.b));
    const CryptoPP::ECP::Point base(ToInteger(key.baseX), ToInteger(key.baseY));
    CryptoPP::DL_GroupParameters_EC<CryptoPP::ECP> group;
    group.Initialize(curve, base, ToInteger(key.baseOrder),
                     CryptoPP::Integer(CryptoPP::Integer::POSITIVE, static_cast<CryptoPP::lword>(key.cofactor)));
    // The exception ends in the constructor's handler, which leaves m_ready false.
    if (!group.Validate(*m_random, kValidationLevel))
        throw std::invalid_argument("invalid curve");

    m_decryptor.reset(new Scheme::Decryptor());
    m_decryptor->AccessKey().Initialize(group, ToInteger(key.privateExponent));
    if (!m_decryptor->GetKey().Validate(*m_random, kValidationLevel))
        throw std::invalid_argument("invalid private key");
    // The public key is the base point times the private exponent.
    m_encryptor.reset(new Scheme::Encryptor(*m_decryptor));
}

std::string CSettingsCipher::EncryptToText(const std::string& bytes)
{
    std::string text;
    if (m_mode == Mode::Base32)
        EncryptBase32(bytes, text);
    else
        EncryptBase64(bytes, text);
    // A failed run stays empty instead of becoming a lone line break, so callers can test for
    // empty. Base64 text already ends with a line break and therefore ends with two; Base32 text
    // ends with one.
    if (text.empty())
        return text;
    text += '\n';
    return text;
}

std::string CSettingsCipher::DecryptFromText(const std::string& text)
{
    // The text does not record its encoding, so the mode must be the one it was enciphered with.
    std::string plain;
    if (m_mode == Mode::Base32)
        DecryptBase32(text, plain);
    else
        DecryptBase64(text, plain);
    return plain;
}

std::wstring CSettingsCipher::DecryptWideText(const std::wstring& text)
{
    if (text.empty())
        return std::wstring();
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t c : text) {
        // The unit for 'A', 0x0041, becomes the bytes 0x41 and 0x00.
        const auto unit = static_cast<std::uint16_t>(c);
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    // The zero high bytes are outside the alphabet and skipped.
    const std::string plain = DecryptFromText(bytes);
    std::u16string units;
    // Writing i + 1 < size avoids the wrap-around of size() - 1 on an empty plaintext and drops an
    // odd last byte: 5 bytes give 2 units.
    for (std::size_t i = 0; i + 1 < plain.size(); i += 2) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(plain[i]) |
                                                static_cast<unsigned char>(plain[i + 1]) << 8);
        if (unit == 0)
            break;
        units += unit;
    }
    return boost::locale::conv::utf_to_utf<wchar_t>(units);
}

bool CSettingsCipher::Encrypt(const std::string& plain, std::string& cipher, const wchar_t* emptyMessage)
{
    // The length covers the ephemeral point, the data and the tag. With a 16-byte modulus that is
    // 33 + n + 20, so 10 plain bytes need 63.
    const std::size_t length = m_encryptor->CiphertextLength(plain.size());
    if (length == 0) {
        ShowWarning(emptyMessage);
        return false;
    }
    // The scheme writes through a raw pointer, so the string must have its full size before the
    // call.
    cipher.assign(length, static_cast<char>(kBufferFill));
    m_encryptor->Encrypt(*m_random, reinterpret_cast<const CryptoPP::byte*>(plain.data()), plain.size(),
                         reinterpret_cast<CryptoPP::byte*>(&cipher[0]));
    return true;
}

void CSettingsCipher::Decrypt(const std::string& cipher, std::string& plain)
{
    // Gives 0 when the input is no longer than point and tag together, 53 bytes for a 16-byte
    // modulus.
    const std::size_t length = m_decryptor->MaxPlaintextLength(cipher.size());
    if (length == 0) {
        ShowWarning(L"Error #cry102");
        return;
    }
    // Work happens in a local buffer, so plain is left untouched unless the tag check succeeds.
    std::string buffer(length, static_cast<char>(kBufferFill));
    const CryptoPP::DecodingResult result =
        m_decryptor->Decrypt(*m_random, reinterpret_cast<const CryptoPP::byte*>(cipher.data()), cipher.size(),
                             reinterpret_cast<CryptoPP::byte*>(&buffer[0]));
    // Without the tag check a damaged file would reach the archive reader as
    // bytes of chance, whose string lengths can ask for any amount of memory.
    if (!result.isValidCoding)
        return;
    buffer.resize(result.messageLength);
    plain = buffer;
}

int CSettingsCipher::EncryptBase64(const std::string& plain, std::string& text)
{
    if (!m_ready)
        return kKrvDone;
    RunReporting(kEncryptBase64Messages, [&] {
        std::string cipher;
        if (!Encrypt(plain, cipher, kEncryptBase64Messages.emptyLength))
            return;
        // Encoding into a local string means an exception midway leaves text as it was.
        std::string encoded;
        // With true the source pumps everything inside its constructor, so encoded is complete on
        // the next line. Each filter owns and deletes the one attached to it.
        CryptoPP::StringSource(cipher, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(encoded)));
        text = encoded;
    });
    return kKrvDone;
}

int CSettingsCipher::EncryptBase32(const std::string& plain, std::string& text)
{
    if (!m_ready)
        return kKrvDone;
    RunReporting(kEncryptBase32Messages, [&] {
        std::string cipher;
        if (!Encrypt(plain, cipher, kEncryptBase32Messages.emptyLength))
            return;
        std::string encoded;
        // The 0 is the group size: no separators are put into the text.
        CryptoPP::StringSource(cipher, true,
                               new CryptoPP::Base32Encoder(new CryptoPP::StringSink(encoded), true, 0));
        text = encoded;
    });
    return kKrvDone;
}

int CSettingsCipher::DecryptBase64(const std::string& text, std::string& plain)
{
    if (!m_ready)
        return kKrvDone;
    RunReporting(kDecryptBase64Messages, [&] {
        std::string cipher;
        // The decoder must have flushed into cipher before Decrypt measures its length, which the
        // pump-all argument ensures.
        CryptoPP::StringSource(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(cipher)));
        Decrypt(cipher, plain);
    });
    return kKrvDone;
}

int CSettingsCipher::DecryptBase32(const std::string& text, std::string& plain)
{
    if (!m_ready)
        return kKrvDone;
    RunReporting(kDecryptBase32Messages, [&] {
        std::string cipher;
        CryptoPP::StringSource(text, true, new CryptoPP::Base32Decoder(new CryptoPP::StringSink(cipher)));
        Decrypt(cipher, plain);
    });
    return kKrvDone;
}

int GetDecipheredText(int id, std::wstring& out)
{
    // Cleared first, so every early return leaves out empty and no earlier text survives.
    out.clear();
    const std::wstring text = g_appState != nullptr ? g_appState->GetText(id) : std::wstring();
    if (text.empty())
        return kKrvDone;
    // Each call builds and validates a whole key context, so a caller that needs a text often
    // should keep the result.
    CSettingsCipher cipher;
    cipher.SetMode(CSettingsCipher::Mode::Base64);
    out = cipher.DecryptWideText(text);
    return kKrvDone;
}
