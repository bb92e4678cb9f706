#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/CodePage.h"

namespace {

// "41 00 E9" → bytes.
std::vector<BYTE> Hex(const char* text) {
    std::vector<BYTE> out;
    std::istringstream in(text);
    unsigned v = 0;
    while (in >> std::hex >> v) out.push_back(static_cast<BYTE>(v));
    return out;
}

std::string HexString(const char* text) {
    const auto bytes = Hex(text);
    return std::string(bytes.begin(), bytes.end());
}

CString Units(std::initializer_list<char16_t> units) {
    return CString(std::u16string(units));
}

// The program in Japanese for one test; the Western code page again afterwards.
struct InJapanese {
    InJapanese() { platform::SetAnsiLanguage(1041); }
    ~InJapanese() { platform::SetAnsiLanguage(1033); }
    InJapanese(const InJapanese&) = delete;
    InJapanese& operator=(const InJapanese&) = delete;
};

}  // namespace

TEST(CStringEncoding, Utf16InBothByteOrders) {
    const CString text(u"A\u00E9\u20AC\U0001F600");  // A, é, €, a surrogate pair
    EXPECT_EQ(text.ToUtf16(false), Hex("41 00  E9 00  AC 20  3D D8 00 DE"));
    EXPECT_EQ(text.ToUtf16(true), Hex("00 41  00 E9  20 AC  D8 3D DE 00"));
    for (const bool big : {false, true}) {
        const auto bytes = text.ToUtf16(big);
        EXPECT_EQ(CString::FromUtf16(bytes.data(), bytes.size(), big), text) << "big endian " << big;
    }
}

TEST(CStringEncoding, Utf16ReadingEdges) {
    struct Case {
        const char* bytes;
        bool bigEndian;
        bool stopAtNul;
        CString want;
    };
    const Case cases[] = {
        {"00 48 00 69 00", true, false, u"Hi"},   // an odd last byte is ignored
        {"48", false, false, u""},                // a single byte is no unit
        {"00 48 00 00 00 69", true, true, u"H"},  // card text: NUL ends it
        {"00 48 00 00 00 69", true, false, Units({u'H', 0, u'i'})},
        {"00 00 00 48", true, true, u""},                      // NUL first
        {"3D D8 41 00", false, false, Units({0xD83D, u'A'})},  // a lone surrogate is kept as read
    };
    for (const Case& c : cases) {
        const auto bytes = Hex(c.bytes);
        EXPECT_EQ(CString::FromUtf16(bytes.data(), bytes.size(), c.bigEndian, c.stopAtNul), c.want) << c.bytes;
    }
    EXPECT_EQ(CString::FromUtf16(nullptr, 4, false), u"");
}

TEST(CStringEncoding, AnsiIsWindows1252) {
    // 0x80-0x9F: the code page's own characters; 81 8D 8F 90 9D are undefined and map to the C1
    // controls of the same value.
    const CString fromHigh = CString::FromAnsi(HexString("80 81 82 8A 8C 8D 8E 8F 90 91 99 9D 9F A0 E9 FF"));
    EXPECT_EQ(fromHigh, Units({0x20AC, 0x0081, 0x201A, 0x0160, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2122,
                               0x009D, 0x0178, 0x00A0, 0x00E9, 0x00FF}));
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    EXPECT_EQ(CString::FromAnsi(every).ToAnsi(), every);  // every byte survives a round trip
}

TEST(CStringEncoding, AnsiReplacesWhatTheCodePageLacks) {
    struct Case {
        CString text;
        const char* bytes;
    };
    const Case cases[] = {
        {u"\u20AC\u2122\u0153", "80 99 9C"},
        {u"kg/m\u00B2 \u00B0", "6B 67 2F 6D B2 20 B0"},
        {u"\u0100\u0142", "3F 3F"},           // Latin Extended-A beyond the page
        {u"\u65E5\u672C\u8A9E", "3F 3F 3F"},  // 日本語
        {u"\U0001F600", "3F"},                // one character, one '?'
        {Units({0xDC00, u'A'}), "3F 41"},     // a lone surrogate
        {Units({0x0080, 0x0081}), "3F 81"},   // U+0080 is not byte 80 (that is €)
    };
    for (const Case& c : cases) EXPECT_EQ(c.text.ToAnsi(), HexString(c.bytes)) << c.bytes;
}

TEST(CStringEncoding, AnsiZeroPaddedField) {
    const std::string field = HexString("53 6D 69 74 68 00 00 00");  // "Smith" padded to 8
    EXPECT_EQ(CString::FromAnsi(field, true), u"Smith");
    EXPECT_EQ(CString::FromAnsi(field).GetLength(), 8);
}

TEST(CStringEncoding, Utf8RoundTrip) {
    const CString text(u"Ø15mm kg/m² ° ™ à 日本語 \U0001F600");
    EXPECT_EQ(CString::FromUtf8(text.ToUtf8()), text);
    EXPECT_EQ(CString(u"\u00E9\u20AC\U0001F600").ToUtf8(), HexString("C3 A9  E2 82 AC  F0 9F 98 80"));
}

TEST(CStringEncoding, Utf8RefusesIllFormedSequences) {
    constexpr char16_t R = 0xFFFD;
    struct Case {
        const char* bytes;
        CString want;
    };
    const Case cases[] = {
        {"C0 80", Units({R, R})},                  // overlong NUL
        {"C1 BF", Units({R, R})},                  // overlong '\x7F'
        {"E0 80 AF", Units({R, R, R})},            // overlong '/'
        {"F0 80 80 AF", Units({R, R, R, R})},      // overlong, 4 bytes
        {"ED A0 80", Units({R, R, R})},            // an encoded high surrogate
        {"ED BF BF", Units({R, R, R})},            // an encoded low surrogate
        {"F4 90 80 80", Units({R, R, R, R})},      // above U+10FFFF
        {"F5 80", Units({R, R})},                  // no such lead byte
        {"80 41", Units({R, u'A'})},               // a stray continuation byte
        {"E2 82 41", Units({R, u'A'})},            // cut short before 'A': one replacement
        {"F0 9F 98", Units({R})},                  // cut short by the end
        {"ED 9F BF", Units({0xD7FF})},             // the last unit before the surrogates
        {"F4 8F BF BF", Units({0xDBFF, 0xDFFF})},  // U+10FFFF itself
    };
    for (const Case& c : cases) EXPECT_EQ(CString::FromUtf8(HexString(c.bytes)), c.want) << c.bytes;
}

TEST(CStringEncoding, Utf8WritesLoneSurrogatesAsReplacement) {
    EXPECT_EQ(Units({0xD800, u'A'}).ToUtf8(), HexString("EF BF BD 41"));
    EXPECT_EQ(Units({u'A', 0xDC00}).ToUtf8(), HexString("41 EF BF BD"));
    EXPECT_EQ(Units({0xDC00, 0xD800}).ToUtf8(), HexString("EF BF BD EF BF BD"));  // reversed pair
}

TEST(CStringEncoding, TheCodePageFollowsTheLanguage) {
    EXPECT_EQ(platform::AnsiCodePageOf(1041), 932u);
    EXPECT_EQ(platform::AnsiCodePageOf(MAKELANGID(0x11, 0)), 932u);  // Japanese of no region
    for (LANGID other : {1033, 2057, 1036, 1031, 1028, 2052, 0})
        EXPECT_EQ(platform::AnsiCodePageOf(other), 1252u) << other;
    {
        InJapanese japanese;
        EXPECT_EQ(GetACP(), 932u);
        EXPECT_TRUE(IsDBCSLeadByte(0x93));
        EXPECT_FALSE(IsDBCSLeadByte(0xB1));  // a half-width katakana stands alone
    }
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_FALSE(IsDBCSLeadByte(0x93));
    EXPECT_EQ(CString::FromAnsi(HexString("93 FA")), Units({0x201C, 0x00FA}));
}

TEST(CStringEncoding, JapaneseAnsiIsShiftJis) {
    InJapanese japanese;
    const struct {
        CString text;
        const char* bytes;
    } cases[] = {
        {u"\u65E5\u672C", "93 FA 96 7B"},  // kanji: two bytes each
        {u"\uFF71A\\", "B1 41 5C"},        // a half-width katakana, ASCII, the backslash
        {u"\u2460", "87 40"},              // a circled one, of the code page's own extensions
        {u"\u00E9\u20AC", "3F 3F"},        // what the code page lacks
        {Units({0xD83D, 0xDE00}), "3F"},   // one character, one '?'
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text.ToAnsi(), HexString(c.bytes)) << c.bytes;
        if (std::string(c.bytes).find("3F") == std::string::npos) {
            EXPECT_EQ(CString::FromAnsi(HexString(c.bytes)), c.text) << c.bytes;
        }
    }
    // Undefined pairs and a lead byte cut off by the end or by the padding: the default character.
    EXPECT_EQ(CString::FromAnsi(HexString("85 40 41")), Units({0x30FB, u'A'}));
    EXPECT_EQ(CString::FromAnsi(HexString("41 93")), Units({u'A', 0x30FB}));
    EXPECT_EQ(CString::FromAnsi(HexString("93 FA 93 00 41"), true), Units({0x65E5, 0x30FB}));
}
