/*
 * Converts the text of a CString to and from UTF-8, raw UTF-16 bytes and the ANSI code page. UTF-8
 * and UTF-16 are handled by arithmetic here, while ToAnsi and FromAnsi ask GetACP on each call and
 * take either the Windows-1252 table or iconv for Japanese. The page is one process-wide atomic,
 * so bytes written before SetAnsiLanguage changes it are read differently afterwards. Input that
 * cannot be converted does not fail the call: a substitute character takes its place and the walk
 * goes on.
 */
#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "platform/core/CString.h"
#include "platform/core/CodePage.h"
#include "platform/core/LanguagePack.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

// Windows-1252 bytes 0x80-0x9F. The five bytes the code page leaves undefined map to the C1
// controls of the same value, as Windows converts them, so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kAnsi80{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Outside 0x80-0x9F the byte value is already the Unicode value: 0xE9 stays U+00E9, while 0x80
// goes through the table to U+20AC.
char16_t FromAnsiByte(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? kAnsi80[b - 0x80] : b;
}

// Units 0x80-0x9F must not take the direct path, since those bytes mean other characters: U+0081
// is found at index 1 and returns to 0x81, but U+0080 is not in the table and gives '?'.
char ToAnsiByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kAnsi80.size(); ++i)
        if (kAnsi80[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

// Shift-JIS as the Japanese code page has it, through the C library's converter: one character
// at a time, so that one the code page lacks becomes '?' and a byte pair it does not define
// becomes its default character, as the platform converts them.
constexpr char16_t kJapaneseDefault = 0x30FB;

// Owns one iconv descriptor, hence no copying, which would close it twice. If iconv_open fails,
// Convert returns false each time and the callers write their substitute characters.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // The whole input converted, or false.
    bool Convert(const char* in, std::size_t inBytes, char* out, std::size_t& outBytes) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) return false;
        // Returns the descriptor to its initial state, so that nothing is carried over from the
        // character before, which may have failed.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        char* dst = out;
        std::size_t left = inBytes, room = outBytes;
        if (iconv(m_cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0) return false;
        // On entry outBytes is the capacity of out, on success the number of bytes written; a
        // failure leaves it unchanged.
        outBytes -= room;
        return true;
    }

private:
    iconv_t m_cd;
};

bool IsJapaneseLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::string ToJapanese(const std::u16string& text) {
    Converter to("CP932", "UTF-16LE");
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A surrogate pair goes to the converter as one character, so a pair the code page lacks
        // costs one '?' and not two.
        const std::size_t units =
            IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
        char in[4];
        // Low byte first whatever the host's byte order, to match the "UTF-16LE" the converter was
        // opened with.
        for (std::size_t k = 0; k < units; ++k) {
            in[2 * k] = static_cast<char>(text[i + k] & 0xFF);
            in[2 * k + 1] = static_cast<char>(text[i + k] >> 8);
        }
        char bytes[8];
        std::size_t n = sizeof bytes;
        // NUL bypasses the converter and is written as a zero byte, so embedded NULs keep their
        // place.
        if (text[i] != 0 && to.Convert(in, 2 * units, bytes, n))
            out.append(bytes, n);
        else
            out += text[i] == 0 ? '\0' : '?';
        i += units - 1;
    }
    return out;
}

std::u16string FromJapanese(std::string_view bytes, bool stopAtNul) {
    Converter from("UTF-16LE", "CP932");
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (stopAtNul && b == 0) break;
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            continue;
        }
        // A lead byte does not swallow a following NUL: 0x82 0x00 gives U+30FB for the lead alone,
        // and the NUL is then seen by the next round, where stopAtNul can end the text.
        const std::size_t length = IsJapaneseLead(b) && i + 1 < bytes.size() && bytes[i + 1] != 0 ? 2 : 1;
        char units[8];
        std::size_t n = sizeof units;
        if (from.Convert(bytes.data() + i, length, units, n) && n == 2)
            out +=
                static_cast<char16_t>(static_cast<unsigned char>(units[0]) | static_cast<unsigned char>(units[1]) << 8);
        else
            out += kJapaneseDefault;
        i += length - 1;
    }
    return out;
}

// 0 means that no page has been chosen yet; GetACP then fills it in and SetAnsiLanguage replaces
// it.
std::atomic<UINT> g_codePage{0};

}  // namespace

// The user's default language is looked up only while the page is unset; a later change of it has
// no effect here without SetAnsiLanguage.
UINT GetACP() {
    UINT page = g_codePage.load();
    if (page == 0) {
        page = platform::AnsiCodePageOf(platform::UserDefaultLanguage());
        g_codePage.store(page);
    }
    return page;
}

// Meaningful only for a byte at the start of a character: second bytes can fall in the same
// ranges, so callers must walk the text from its beginning.
BOOL IsDBCSLeadByte(BYTE b) {
    return GetACP() == platform::kCodePageJapanese && IsJapaneseLead(b);
}

namespace platform {

// The low 10 bits of a LANGID are the primary language, so 0x0411 gives 0x11, Japanese, whatever
// the sublanguage. All other languages get the Western page.
UINT AnsiCodePageOf(LANGID language) {
    return (language & 0x3FF) == 0x11 ? kCodePageJapanese : kCodePageWestern;
}

void SetAnsiLanguage(LANGID language) {
    g_codePage.store(AnsiCodePageOf(language));
}

}  // namespace platform

std::string CString::ToUtf8() const {
    std::string out;
    for (std::size_t i = 0; i < m_s.size(); ++i) {
        char32_t c = m_s[i];
        if (IsHighSurrogate(c) && i + 1 < m_s.size() && IsLowSurrogate(m_s[i + 1])) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (m_s[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            c = kReplacement;  // a lone surrogate has no UTF-8 form
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Overlong forms, encoded surrogates, values above U+10FFFF, stray continuation bytes and
// truncated sequences are refused: each maximal ill-formed piece becomes one U+FFFD.
CString CString::FromUtf8(std::string_view utf8) {
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        // Stays 0 for bytes that cannot start a sequence: 0x80-0xC1 and 0xF5-0xFF.
        std::size_t length = 0;
        char32_t c = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
            if (b == 0xE0) low = 0xA0;   // overlong below U+0800
            if (b == 0xED) high = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
            if (b == 0xF0) low = 0x90;   // overlong below U+10000
            if (b == 0xF4) high = 0x8F;  // above U+10FFFF
        }
        // Counts the bytes accepted so far, the first included. A byte that breaks the sequence is
        // not counted and is read again as a new start: E2 82 41 gives one U+FFFD, then 'A'.
        // Starting at 1 also ensures progress past a bad first byte.
        std::size_t k = 1;
        if (length) {
            for (; k < length && i + k < utf8.size(); ++k) {
                const auto cb = static_cast<unsigned char>(utf8[i + k]);
                const unsigned char lo = k == 1 ? low : 0x80;
                const unsigned char hi = k == 1 ? high : 0xBF;
                if (cb < lo || cb > hi) break;
                c = (c << 6) | (cb & 0x3F);
            }
        }
        if (!length || k < length) {
            out += kReplacement;
            i += k;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return CString(std::move(out));
}

// Units are copied as they are, lone surrogates included, and no byte order mark is added.
std::vector<BYTE> CString::ToUtf16(bool bigEndian) const {
    std::vector<BYTE> out;
    out.reserve(m_s.size() * 2);
    for (const char16_t u : m_s) {
        const auto hi = static_cast<BYTE>(u >> 8), lo = static_cast<BYTE>(u & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    }
    return out;
}

CString CString::FromUtf16(const BYTE* bytes, std::size_t byteCount, bool bigEndian, bool stopAtNul) {
    std::u16string out;
    if (!bytes) return CString();
    out.reserve(byteCount / 2);
    for (std::size_t i = 0; i + 1 < byteCount; i += 2) {  // an odd last byte is no unit
        const BYTE hi = bigEndian ? bytes[i] : bytes[i + 1];
        const BYTE lo = bigEndian ? bytes[i + 1] : bytes[i];
        const auto u = static_cast<char16_t>((hi << 8) | lo);
        // The test is on the whole unit, because a single zero byte is an ordinary half of
        // characters such as 'A' (41 00).
        if (stopAtNul && u == 0) break;
        out += u;
    }
    return CString(std::move(out));
}

std::string CString::ToAnsi() const {
    if (GetACP() == platform::kCodePageJapanese) return ToJapanese(m_s);
    std::string out;
    out.reserve(m_s.size());
    for (std::size_t i = 0; i < m_s.size(); ++i) {
        // A surrogate pair is one character, hence one '?'.
        if (IsHighSurrogate(m_s[i]) && i + 1 < m_s.size() && IsLowSurrogate(m_s[i + 1])) ++i;
        // After a pair the index stands on the low surrogate, which has no ANSI byte and so yields
        // the single '?'.
        out += ToAnsiByte(m_s[i]);
    }
    return out;
}

CString CString::FromAnsi(std::string_view bytes, bool stopAtNul) {
    if (GetACP() == platform::kCodePageJapanese) return CString(FromJapanese(bytes, stopAtNul));
    std::u16string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        // Without stopAtNul, zero bytes become NUL units inside the text and count in its length.
        if (stopAtNul && b == 0) break;
        out += FromAnsiByte(static_cast<unsigned char>(b));
    }
    return CString(std::move(out));
}
