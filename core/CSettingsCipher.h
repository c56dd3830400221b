#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <cryptopp/eccrypto.h>
#include <cryptopp/ecp.h>
#include <cryptopp/osrng.h>
#include <cryptopp/sha.h>

// Turns bytes into one printable text and back, so that the settings file
// cannot be read or edited by hand.  This is obfuscation, not secrecy: the
// key pair is part of every build.  ECIES over a prime-field curve (plain
// Diffie-Hellman, KDF2 with SHA-1, XOR and an HMAC-SHA1 tag), written as
// Base64 or Base32 text.  Every failure is shown as a warning and yields an
// empty text; nothing throws out of a context.
class CSettingsCipher
{
public:
    enum class Mode : std::uint8_t {
        // Standard alphabet, a line break after every 72 characters and after
        // the last line.
        Base64 = 0,
        // Crypto++'s own alphabet, upper case, one line.
        Base32 = 1,
    };

    // A 128-bit number as two 64-bit halves.
    struct Int128Parts {
        std::uint64_t high;
        std::uint64_t low;
    };
    // The curve y^2 = x^3 + ax + b over the field of the modulus, its base
    // point with the order of its subgroup and the cofactor, and the private
    // exponent.
    struct KeyMaterial {
        Int128Parts modulus;
        Int128Parts a;
        Int128Parts b;
        Int128Parts baseX;
        Int128Parts baseY;
        Int128Parts baseOrder;
        unsigned cofactor;
        Int128Parts privateExponent;
    };
    // The key of this build (the build settings of cmake/ZonimaxSettingsKey.cmake).
    static KeyMaterial BuiltKey();

    // A key that fails validation shows "Construction Error" and leaves the
    // context failed: it then enciphers and deciphers nothing.
    explicit CSettingsCipher(const KeyMaterial& key = BuiltKey());
    // The big integers of the keys and the group live in Crypto++'s secure
    // blocks, which overwrite their memory with zeros when they are freed.
    ~CSettingsCipher();
    CSettingsCipher(const CSettingsCipher&) = delete;
    CSettingsCipher& operator=(const CSettingsCipher&) = delete;

    void SetMode(Mode mode) { m_mode = mode; }
    // False when the construction failed part way.
    bool IsReady() const { return m_ready; }

    // The enciphered text in the current mode followed by one more "\n"; a
    // new text every time (each run draws a new ephemeral key).  Empty when
    // enciphering failed.
    std::string EncryptToText(const std::string& bytes);
    // The bytes of a text made by EncryptToText.  Characters outside the
    // alphabet, line breaks included, are skipped.  A text that fails the
    // integrity tag (damaged, or made with another key) gives no bytes.
    std::string DecryptFromText(const std::string& text);
    // Deciphers a text kept as a wide string (the enciphered texts of the
    // text table): the UTF-16 code units are taken as bytes, low byte first,
    // and the plaintext is read back as UTF-16 up to its first zero.
    std::wstring DecryptWideText(const std::wstring& text);

private:
    using Scheme = CryptoPP::ECIES<CryptoPP::ECP, CryptoPP::SHA1, CryptoPP::NoCofactorMultiplication, false, false>;

    void Build(const KeyMaterial& key);
    int EncryptBase64(const std::string& plain, std::string& text);
    int EncryptBase32(const std::string& plain, std::string& text);
    int DecryptBase64(const std::string& text, std::string& plain);
    int DecryptBase32(const std::string& text, std::string& plain);
    // Enciphers into the raw ciphertext; false (after the empty-length
    // message) when the scheme gives no length.
    bool Encrypt(const std::string& plain, std::string& cipher, const wchar_t* emptyMessage);
    void Decrypt(const std::string& cipher, std::string& plain);

    std::unique_ptr<CryptoPP::AutoSeededRandomPool> m_random;
    std::unique_ptr<Scheme::Decryptor> m_decryptor;
    std::unique_ptr<Scheme::Encryptor> m_encryptor;
    Mode m_mode = Mode::Base64;
    bool m_ready = false;
};

// Deciphers the text of the id from the text table into out (text 20010,
// the settings folder's name); an empty or missing text leaves out empty.
// Returns 100.
int GetDecipheredText(int id, std::wstring& out);
