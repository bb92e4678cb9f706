#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "platform/core/CString.h"
#include "platform/core/ResourceChain.h"

namespace {

struct Row {
    const char16_t* format;
    CString got;
    CString want;
};

#define ROW(want, format, ...)                                              \
    Row {                                                                   \
        format, CString::Formatted(format __VA_OPT__(, ) __VA_ARGS__), want \
    }

void Check(const std::vector<Row>& rows) {
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << "format \"" << CString(r.format) << '"';
}

}  // namespace

TEST(CStringFormat, IntegerConversionsFollowC) {
    const short minusOne = -1;
    const unsigned char byte = 0xA5;
    Check({
        ROW(u"42", u"%d", 42),
        ROW(u"-7", u"%i", -7),
        ROW(u" 510", u"%4d", 510),  // the leading blank a caller tests
        ROW(u"510", u"%1d", 510),   // a narrower width never cuts
        ROW(u"7", u"%01d", 7),
        ROW(u"07", u"%02d", 7),
        ROW(u"-07", u"%03d", -7),
        ROW(u"0042", u"%04d", 42),
        ROW(u"00042", u"%05d", 42),
        ROW(u"05", u"%.2d", 5),
        ROW(u"PAT00012345", u"PAT%.8d", 12345),
        ROW(u"PRT00000001", u"PRT%.8d", 1),
        ROW(u"  005", u"%05.3d", 5),  // a precision turns zero padding off
        ROW(u"", u"%.0d", 0),
        ROW(u"42  |", u"%-4d|", 42),
        ROW(u"+5 -5", u"%+d %+d", 5, -5),
        ROW(u" 5", u"% d", 5),
        ROW(u"+5", u"%+ d", 5),
        ROW(u"-2147483648", u"%d", std::numeric_limits<int>::min()),
        ROW(u"4294967295", u"%u", -1),
        ROW(u"ff", u"%x", 255),
        ROW(u"FF", u"%X", 255),
        ROW(u"0xff 0XFF 0", u"%#x %#X %#x", 255, 255, 0),
        ROW(u"17 017 0", u"%o %#o %#o", 15, 15, 0),
        ROW(u"1ABCDEF", u"%X", 0x1ABCDEF),  // wider values give more digits
        ROW(u"0A", u"%02X", 10),
        ROW(u"0A0000010000", u"%01X%06X%04X", 0, 0xA00000, 0x10000),
        ROW(u"0001", u"%04X", 1),
        ROW(u"FFFFFFF9", u"%08X", -7),
        ROW(u"ffff", u"%hx", minusOne),
        ROW(u"-1", u"%hd", 65535),
        ROW(u"-91", u"%hhd", byte),
        ROW(u"165", u"%d", byte),
        ROW(u"123456", u"%ld", 123456L),
        ROW(u"-1", u"%ld", -1L),
        ROW(u"9000000000", u"%lld", 9000000000LL),
        ROW(u"9000000000", u"%I64d", 9000000000LL),
        ROW(u"FFFFFFFFFFFFFFFF", u"%I64X", -1LL),
        ROW(u"ffffffff", u"%lx", -1L),  // "l" is 32 bits, as on the original
        ROW(u"1", u"%d", true),
    });
}

TEST(CStringFormat, WidthAndPrecisionFromArguments) {
    Check({
        ROW(u"   42", u"%*d", 5, 42), ROW(u"42   |", u"%*d|", -5, 42), ROW(u"3.14", u"%.*f", 2, 3.14159),
        ROW(u"  3.1", u"%*.*f", 5, 1, 3.14159), ROW(u"%*d", u"%*d", u"x", 42),  // a width that is no integer
    });
}

TEST(CStringFormat, CharactersAndTexts) {
    const CString name(u"Ødegård");
    const char16_t* none = nullptr;
    const char* narrowNone = nullptr;
    Check({
        ROW(u"'A'", u"'%c'", u'A'),
        ROW(u"ω", u"%c", char16_t{0x3C9}),
        ROW(u"A", u"%c", 65),
        ROW(u"é", u"%c", '\xE9'),  // a char is a byte of the 8-bit code page
        ROW(u"é", u"%C", 0xE9),
        ROW(u"  x|", u"%3c|", u'x'),
        ROW(u"Ødegård", u"%s", name),
        ROW(u"abc", u"%s", u"abc"),
        ROW(u"Ø15mm", u"%s", "Ø15mm"),       // narrow UTF-8
        ROW(u"Müller", u"%s", "M\xFCller"),  // narrow bytes of the code page
        ROW(u"Heron   |", u"%-8s|", u"Heron"),
        ROW(u"Access file C:\\a.pat denied!", u"Access file %s denied!", u"C:\\a.pat"),
        ROW(u"Name                |", u"%-20s|", u"Name"),
        ROW(u"   ab", u"%5s", u"ab"),
        ROW(u"He", u"%.2s", u"Heron"),
        ROW(u"abc", u"%S", "abc"),
        ROW(u"(null) (null)", u"%s %s", none, narrowNone),
        ROW(u"100%", u"%d%%", 100),
        ROW(u"kHz (%5)", u"kHz (%5)"),  // an unknown conversion stays as it stands
        ROW(u"50%", u"50%"),
    });
}

TEST(CStringFormat, FloatingConversionsRoundTheBinaryValue) {
    Check({
        ROW(u"3.140000", u"%f", 3.14),
        ROW(u"4.7", u"%.1f", 4.65),    // 4.65 is 4.6500000000000003552...
        ROW(u"1.00", u"%.2f", 1.005),  // 1.005 is 1.00499999999999989...
        ROW(u"2.67", u"%.2f", 2.675),
        ROW(u"12.3", u"%.1f", 12.345),
        ROW(u"13", u"%.f", 12.7),
        ROW(u"10", u"%.0f", 9.5),
        ROW(u" 3", u"%2.f", 3.2),
        ROW(u"0.1", u"%.01f", 0.1),
        ROW(u"0.1", u"%0.01f", 0.1),
        ROW(u"12.50V", u"%0.02fV", 12.5),
        ROW(u"12.50", u"%.02f", 12.5),
        ROW(u"0.333", u"%.3f", 1.0 / 3),
        ROW(u"7.5", u"%2.1f", 7.5),
        ROW(u"12.5", u"%02.1f", 12.5),
        ROW(u" 7.5", u"% 2.1f", 7.5),
        ROW(u"+7.5", u"%+2.1f", 7.5),
        ROW(u"-7.5", u"%+2.1f", -7.5),
        ROW(u"-003.50", u"%07.2f", -3.5),
        ROW(u"3.50   |", u"%-7.2f|", 3.5),
        ROW(u"-0.0", u"%.1f", -0.04),
        ROW(u"3.", u"%#.0f", 3.0),
        ROW(u"{rgb 0.502 1.000 0.000}", u"{rgb %.3f %.3f %.3f}", 128 / 255.0, 1.0, 0.0),
        ROW(u"1e+100", u"%g", 1e100),
        ROW(u"99999999999999999475366575191804932315794610450682175621941694731908308538307845136842752.00", u"%.2f",
            1e89),
        ROW(u"0.000000", u"%f", 1e-300),
        ROW(u"1.234560e+02", u"%e", 123.456),
        ROW(u"1.2E-05", u"%.1E", 0.0000123),
        ROW(u"0.000000e+00", u"%e", 0.0),
        ROW(u"1.0e+01", u"%.1e", 9.99),
        ROW(u"100000", u"%g", 100000.0),
        ROW(u"1e+06", u"%g", 1e6),
        ROW(u"0.0001", u"%g", 0.0001),
        ROW(u"1E-05", u"%G", 0.00001),
        ROW(u"0", u"%g", 0.0),
        ROW(u"1.00000", u"%#g", 1.0),
        ROW(u"3.14159", u"%g", 3.14159265),
        ROW(u"inf -INF nan", u"%f %F %.1f", HUGE_VAL, -HUGE_VAL, std::nan("")),
        ROW(u"  inf", u"%05f", HUGE_VAL),
        ROW(u"2.5", u"%.1f", 2.5f),
    });
}

// The original's runtime rounds an exact decimal tie away from zero; glibc rounds it to even.
// Users compare our screens with the original's, so the original's rule is kept.
TEST(CStringFormat, ExactTiesRoundAwayFromZero) {
    Check({
        ROW(u"13", u"%2.f", 12.5),  // a frequency of 125 / 10
        ROW(u"12", u"%2.f", 11.5),
        ROW(u" 1", u"%2.f", 0.5),
        ROW(u"-3", u"%.0f", -2.5),
        ROW(u"0.3", u"%.1f", 0.25),
        ROW(u"0.13", u"%.2f", 0.125),
        ROW(u"-0.38", u"%.2f", -0.375),
        ROW(u"2e+00", u"%.0e", 1.5),
        ROW(u"3e+00", u"%.0e", 2.5),
        ROW(u"3e+02", u"%.0e", 250.0),
        ROW(u"0.13", u"%.2g", 0.125),
    });
}

// Away from exact ties the digits are those of the C library, whatever the value and conversion.
TEST(CStringFormat, MatchesTheCLibraryAwayFromTies) {
    std::mt19937_64 random(20240611);
    const char* formats[] = {"%f",   "%.0f", "%.1f", "%.2f", "%.3f",   "%e",
                             "%.1e", "%g",   "%.3g", "%G",   "%12.4f", "%-+12.2e"};
    for (int i = 0; i < 4000; ++i) {
        const std::uint64_t bits = random();
        double v = std::ldexp(static_cast<double>(bits >> 11) / 9007199254740992.0, static_cast<int>(bits % 80) - 40);
        if (bits & 1) v = -v;
        const char* format = formats[i % std::size(formats)];
        char want[512];
        std::snprintf(want, sizeof want, format, v);
        EXPECT_EQ(CString::Formatted(CString(format), v), CString(want)) << format << " of " << v;
    }
    const long long ints[] = {0, 1, -1, 255, -255, 65535, 2147483647, -2147483647 - 1};
    const char* intFormats[] = {"%d", "%5d", "%-5d|", "%05d", "%+d", "% d", "%x", "%08X", "%o", "%#x", "%.3d", "%u"};
    for (const long long v : ints)
        for (const char* format : intFormats) {
            char want[64];
            std::snprintf(want, sizeof want, format, static_cast<int>(v));
            EXPECT_EQ(CString::Formatted(CString(format), static_cast<int>(v)), CString(want)) << format << " of " << v;
        }
}

// A locale whose decimal separator is a comma: an installed one, else one compiled into a
// temporary folder (glibc reads LOCPATH at every setlocale), removed by the caller. Null when
// neither works.
const char* UseCommaLocale(std::string& made) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) return name;
    char folder[] = "/tmp/heron-locale-XXXXXX";
    if (!mkdtemp(folder)) return nullptr;
    made = folder;
    const std::string target = std::string(folder) + "/de_DE.UTF-8";
    const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return nullptr;
    waitpid(pid, &status, 0);
    setenv("LOCPATH", folder, 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") ? "de_DE.UTF-8" : nullptr;
}

TEST(CStringFormat, DecimalPointIsAlwaysAPoint) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::string made;
    const char* used = UseCommaLocale(made);
    if (!used) GTEST_SKIP() << "no locale with a decimal comma could be made";
    char native[32];
    std::snprintf(native, sizeof native, "%.1f", 0.5);
    const CString got = CString::Formatted(u"%.3f %g %e", 0.5, 1.25, 2.5);
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!made.empty()) std::filesystem::remove_all(made);
    EXPECT_STREQ(native, "0,5") << used << " is no decimal-comma locale";
    EXPECT_EQ(got, u"0.500 1.25 2.500000e+00") << used;
}

// A translated text may carry other conversions than the caller's arguments: the result is still
// a defined text, never a crash or garbage.
TEST(CStringFormat, MisfitsGiveADefinedText) {
    const int* pointer = nullptr;
    Check({
        ROW(u"12 nights", u"%d nights", 12.9),  // a floating value is truncated
        ROW(u"-12", u"%d", -12.9),
        ROW(u"9223372036854775807", u"%d", 1e300),  // saturated
        ROW(u"0", u"%d", std::nan("")),
        ROW(u"5.0", u"%.1f", 5),                  // an integer is converted
        ROW(u"%d nuits", u"%d nuits", u"douze"),  // text for a number stays as it stands
        ROW(u"%s nuits", u"%s nuits", 12),        // a number for text too
        ROW(u"%-8s|", u"%-8s|", 2.5),
        ROW(u"%c", u"%c", 2.5),
        ROW(u"%s", u"%s", pointer),
        ROW(u"5 and %d", u"5 and %d", ),  // a missing argument
        ROW(u"1 and %.2f", u"%d and %.2f", 1),
        ROW(u"1", u"%d", 1, 2, 3),  // extra arguments are ignored
        ROW(u"50%", u"%d%", 50),    // a lone '%' at the end stays
        ROW(u"%n", u"%n", 5),       // never a write through an argument
        ROW(u"%ld", u"%ld", ),
    });
}

TEST(CStringFormat, ChecksAFormatAgainstItsArguments) {
    struct Case {
        bool fits;
        bool want;
    };
    const Case cases[] = {
        {CString::FormatFits(u"%d min (%d min)", 1, 2), true},
        {CString::FormatFits(u"%.1f %s", 1.5, u"cmH2O"), true},
        {CString::FormatFits(u"%*d", 4, 2), true},
        {CString::FormatFits(u"100%%"), true},
        {CString::FormatFits(u"%s", 1), false},
        {CString::FormatFits(u"%d", 1.5), false},
        {CString::FormatFits(u"%d %d", 1), false},
        {CString::FormatFits(u"%d", 1, 2), false},
        {CString::FormatFits(u"kHz (%5)"), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].fits, cases[i].want) << "case " << i;
}

TEST(CStringFormat, ATranslationThatCannotTakeTheArgumentsGivesWayToTheProgramsText) {
    platform::ResourceTable program("program"), pack("pack");
    program.AddString(2782, u"Rejected %d session(s).");
    program.AddString(2004, u"Access file %s denied!");
    program.AddString(2005, u"%d of %d");
    pack.AddString(2782, u"%s sessions rejetées.");  // asks for a text where a number comes
    pack.AddString(2004, u"Accès au fichier %s refusé !");
    pack.AddString(2005, u"%d sur %d (%d)");  // one conversion too many
    auto& chain = platform::ResourceChain::Instance();
    const platform::ResourceModule* previousProgram = chain.Program();
    const platform::ResourceModule* previousCurrent = chain.Current();
    chain.SetProgram(&program);
    chain.SetCurrent(&pack);
    CString s;
    s.Format(2782u, 3);
    EXPECT_EQ(s, u"Rejected 3 session(s).");
    s.Format(2004u, u"a.pat");
    EXPECT_EQ(s, u"Accès au fichier a.pat refusé !");  // a translation that fits is shown
    s.Format(2005u, 1, 2);
    EXPECT_EQ(s, u"1 of 2");
    s = u"kept";
    s.Format(2999u, 1);  // no text at all
    EXPECT_EQ(s, u"kept");
    chain.SetCurrent(previousCurrent);
    chain.SetProgram(previousProgram);
}

TEST(CStringFormat, ArgumentMayBeTheTargetItself) {
    CString s(u"Heron");
    s.Format(u"[%s]", s);
    EXPECT_EQ(s, u"[Heron]");
    s.AppendFormat(u" %04X", 0xBEEF);
    EXPECT_EQ(s, u"[Heron] BEEF");
    CString empty(u"x");
    empty.Format(u"");
    EXPECT_EQ(empty, u"");
}
