/*
 * Checks a typed word against a salted hash held in the program's profile, or against the built-in
 * word when the profile has no usable entry. Both sides of a comparison go through StoredForm,
 * which folds the case, hashes salt and word with SHA-256 and writes the result as hex text.
 * Matches reads the profile afresh on each call, so a changed setting counts at the next attempt.
 * Ask puts the password dialog in front of Matches.
 */
#include "modules/kit/service/AccessWord.h"

#include <array>
#include <cstdint>
#include <random>

#include "common/dialogs/CEditPassWord.h"
#include "platform/core/Profile.h"
#include "platform/ui/UiConstants.h"

namespace modkit::service {

namespace {

// The built-in words are stored with this salt when no setting holds one.
constexpr const char16_t* kBuiltInSalt = u"heron-device-service";

std::array<std::uint8_t, 32> Sha256(const std::string& message) {
    static constexpr std::uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // Padding fills whole 64-byte blocks: 0x80, zeros up to 56 modulo 64, then eight length bytes.
    // A 3-byte message becomes 64 bytes; a 56-byte one has no room left for the length and becomes
    // 128.
    std::string m = message;
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    m.push_back(static_cast<char>(0x80));
    while (m.size() % 64 != 56) m.push_back('\0');
    // The length goes in high byte first and counts the bits of the message without its padding.
    for (int i = 7; i >= 0; --i) m.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (std::size_t block = 0; block < m.size(); block += 64) {
        std::uint32_t w[64];
        // Words are read high byte first. The cast to uint8_t keeps a char of 0x80 or more from
        // being sign-extended over the bytes already shifted in.
        for (int i = 0; i < 16; ++i) {
            w[i] = 0;
            for (int b = 0; b < 4; ++b)
                w[i] = (w[i] << 8) | static_cast<std::uint8_t>(m[block + static_cast<std::size_t>(4 * i + b)]);
        }
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            // t1 and t2 need the old values, so both are computed before the registers shift; the
            // moves run from hh down so that none is overwritten before it is copied.
            const std::uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += hh;
    }
    std::array<std::uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 4; ++b) out[static_cast<std::size_t>(4 * i + b)] = (h[i] >> (24 - 8 * b)) & 0xFF;
    return out;
}

// Two lower-case digits a byte, high half first, so 0x0a gives "0a" and a hash 64 characters.
std::string Hex(const std::array<std::uint8_t, 32>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xF]);
    }
    return text;
}

// Same length and every byte looked at: the time taken says nothing of where they differ.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

AccessWord::AccessWord(CString section, CString key, CString builtIn)
    : m_Section(std::move(section)), m_Key(std::move(key)), m_BuiltIn(std::move(builtIn)) {}

// The salt is hashed as given, without case folding, and must contain no '$', because Matches
// takes everything before the first one as the salt.
CString AccessWord::StoredForm(const CString& word, const CString& salt) {
    CString folded = word;
    folded.MakeLower();
    const std::string saltText = salt.ToUtf8();
    return CString::FromUtf8(saltText + "$" + Hex(Sha256(saltText + "$" + folded.ToUtf8())));
}

CString AccessWord::NewSalt() {
    std::random_device random;
    std::string salt;
    static constexpr char digits[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) salt.push_back(digits[random() & 0xF]);
    return CString::FromUtf8(salt);
}

bool AccessWord::Matches(const CString& typed) const {
    const CWinAppProfile profile;
    CString stored = profile.GetProfileString(m_Section.GetString(), m_Key.GetString(), u"");
    const std::string storedText = stored.ToUtf8();
    // A '$' in first place would mean an empty salt, and counts as no stored form.
    const std::size_t dollar = storedText.find('$');
    if (dollar == std::string::npos || dollar == 0) {
        // No setting, or one not in the stored form: the built-in word.
        return SameText(StoredForm(typed, kBuiltInSalt).ToUtf8(), StoredForm(m_BuiltIn, kBuiltInSalt).ToUtf8());
    }
    const CString salt = CString::FromUtf8(storedText.substr(0, dollar));
    // The whole text is compared, so a setting with a salt but a damaged or upper-case hash
    // matches no word and does not fall back to the built-in one.
    return SameText(StoredForm(typed, salt).ToUtf8(), storedText);
}

bool AccessWord::Ask(CWnd* parent, const CString& caption) const {
    CEditPassWord dialog(parent);
    dialog.m_caption = caption;
    if (dialog.DoModal() != IDOK) return false;
    const bool match = Matches(dialog.m_password);
    dialog.m_password = CString();
    return match;
}

}  // namespace modkit::service
