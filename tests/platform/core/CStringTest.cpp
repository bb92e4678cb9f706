/*
 * Pins down how CString cuts, searches, edits, trims, maps case and compares, mostly with tables
 * of inputs and wanted results. Edits happen in place, so the loops work on copies or temporaries
 * and the const tables stay unchanged. No state is shared between tests. Out-of-range positions
 * are part of the contract: depending on the method they are clamped, reported as a miss or
 * answered with an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/CString.h"

TEST(CString, ExtractionClampsToTheText) {
    const CString s(u"Heron");
    EXPECT_EQ(s.Left(2), u"He");
    EXPECT_EQ(s.Left(-1), u"");
    EXPECT_EQ(s.Mid(3), u"on");
    // A negative start becomes 0 and the count is kept, so Mid(-2, 2) gives two units, not none.
    EXPECT_EQ(s.Mid(-2, 2), u"He");
    EXPECT_EQ(s.Mid(4, 10), u"n");
    EXPECT_EQ(s.Right(9), u"Heron");
}

namespace {

// Collects tokens until Tokenize reports the end through pos, which it reads as the start and
// moves on with each call. The guard stops after 100 rounds, so a Tokenize that never ends gives a
// wrong list instead of a hanging test.
std::vector<CString> Tokens(const CString& s, const char16_t* delimiters) {
    std::vector<CString> out;
    int pos = 0;
    for (int guard = 0; guard < 100; ++guard) {
        const CString token = s.Tokenize(delimiters, pos);
        // The end shows in pos, not in the token, so it is tested before storing. "a;;b;" gives
        // "a", then "b", then an empty token with a negative pos, which must not reach the list.
        if (pos < 0) {
            EXPECT_EQ(token, u"");
            break;
        }
        out.push_back(token);
    }
    return out;
}

}  // namespace

TEST(CString, TokenizeSkipsRunsOfDelimiters) {
    struct Case {
        CString text;
        const char16_t* delimiters;
        std::vector<CString> want;
    };
    const Case cases[] = {
        {u"a;;b;", u";", {u"a", u"b"}},
        {u";;", u";", {}},
        {u"", u";", {}},
        {u"line 1\r\n\r\nline 2\r\n", u"\r\n", {u"line 1", u"line 2"}},
        {u"x;y", u"", {u"x;y"}},  // no delimiters: the rest once, then the end
        {u"x;y", nullptr, {u"x;y"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.text, c.delimiters), c.want) << c.text;
    // A start beyond the three units of "a;b" counts as the end.
    int pos = 9;
    EXPECT_EQ(CString(u"a;b").Tokenize(u";", pos), u"");
    EXPECT_EQ(pos, -1);
}

TEST(CString, FindMissesGiveMinusOne) {
    const CString s(u"PHYSDIR\\INS");
    EXPECT_EQ(s.Find(u'\\'), 7);
    // The result counts from the start of the text, not from the given start: searching from 4
    // passes the S at 3 and gives 10.
    EXPECT_EQ(s.Find(u'S', 4), 10);
    EXPECT_EQ(s.Find(u'S', 11), -1);
    // A negative start is a miss here, whereas Mid clamps it to 0.
    EXPECT_EQ(s.Find(u'S', -1), -1);
    EXPECT_EQ(s.Find(u"INS"), 8);
    EXPECT_EQ(s.Find(u"INS", 9), -1);
    // An empty text matches right at the start position, but an empty set in FindOneOf matches
    // nothing.
    EXPECT_EQ(s.Find(u"", 3), 3);
    EXPECT_EQ(s.Find(u"x", 99), -1);
    EXPECT_EQ(s.ReverseFind(u'S'), 10);
    EXPECT_EQ(s.FindOneOf(u"\\/"), 7);
    EXPECT_EQ(s.FindOneOf(u""), -1);
}

TEST(CString, ReplaceAndRemove) {
    struct Case {
        CString text;
        const char16_t* from;
        const char16_t* to;
        int count;
        CString want;
    };
    // In "aaa" the match at 0 takes two units and the search goes on at 2, where a single 'a' is
    // left: "ba", count 1. A null replacement deletes, and an empty search text replaces nothing.
    const Case cases[] = {
        {u"aaa", u"aa", u"b", 1, u"ba"},  // left to right, no overlap
        {u"a.b.c", u".", u"", 2, u"abc"}, {u"a.b", u".", nullptr, 1, u"ab"}, {u"abc", u"", u"x", 0, u"abc"},
        {u"abc", u"x", u"y", 0, u"abc"},  {u"x", u"x", u"xx", 1, u"xx"},
    };
    // Taken by value because Replace changes the text in place.
    for (Case c : cases) {
        EXPECT_EQ(c.text.Replace(c.from, c.to), c.count) << c.text;
        EXPECT_EQ(c.text, c.want);
    }
    CString s(u"a<b>:c|d");
    // The four calls remove different units, one each, so the sum is 4 in whatever order they are
    // evaluated.
    EXPECT_EQ(s.Remove(u'<') + s.Remove(u'>') + s.Remove(u':') + s.Remove(u'|'), 4);
    EXPECT_EQ(s, u"abcd");
    EXPECT_EQ(s.Replace(u'b', u'B'), 1);
    EXPECT_EQ(s, u"aBcd");
}

TEST(CString, TrimBlanksAndSets) {
    struct Case {
        CString got;
        CString want;
    };
    // The trimming runs while the table is built, so the rows hold results. Only the ends are
    // touched: "00120" loses its leading zeros and keeps the last one.
    const Case cases[] = {
        {CString(u" \t x y \r\n").Trim(), u"x y"},
        {CString(u" \t ").Trim(), u""},
        {CString(u"  x ").TrimLeft(), u"x "},
        {CString(u"  x ").TrimRight(), u"  x"},
        {CString(u"00120").TrimLeft(u'0'), u"120"},
        {CString(u"--x-").Trim(u'-'), u"x"},
        {CString(u"\r\nx\r\n").TrimRight(u"\r\n"), u"\r\nx"},
        {CString(u"x").Trim(u""), u"x"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CString, InsertDeleteAndBuffers) {
    CString s(u"ac");
    EXPECT_EQ(s.Insert(1, u'b'), 3);
    // An index past the end appends; the return value is the new length, 3 + 1.
    EXPECT_EQ(s.Insert(99, u"!"), 4);
    EXPECT_EQ(s, u"abc!");
    EXPECT_EQ(s.Insert(0, char16_t{0}), 5);  // a NUL unit is inserted like any other
    EXPECT_EQ(s.Delete(0), 4);
    // The count is cut to what is left: "abc!" from index 2 loses two units. The next call starts
    // past the end and removes nothing.
    EXPECT_EQ(s.Delete(2, 99), 2);
    EXPECT_EQ(s.Delete(9), 2);
    EXPECT_EQ(s, u"ab");
    char16_t* buffer = s.GetBuffer(8);
    buffer[0] = u'x';
    // Writing through the buffer does not tell the string its new length. ReleaseBuffer without an
    // argument finds it at the first NUL, so this unit must be written first.
    buffer[1] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"x");
    // The text is now "x", so index 1 is the first bad one. Single-unit access throws where Left
    // and Mid clamp.
    EXPECT_THROW(s.GetAt(1), std::out_of_range);
    EXPECT_THROW(s.SetAt(-1, u'a'), std::out_of_range);
}

TEST(CString, CaseMappingCoversTheSystemsScripts) {
    struct Case {
        CString lower;
        CString upper;
    };
    const Case cases[] = {
        {u"abc xyz 019_@[`{", u"ABC XYZ 019_@[`{"},
        {u"àéîõüçñøåæþ", u"ÀÉÎÕÜÇÑØÅÆÞ"},                                                  // French, German, Nordic
        {u"zażółć gęślą jaźń", u"ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},                                      // Polish
        {u"příliš žluťoučký kůň ďábelské ódy", u"PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ĎÁBELSKÉ ÓDY"},      // Czech
        {u"árvíztűrő tükörfúrógép", u"ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"},                            // Hungarian
        {u"ğüşöç", u"ĞÜŞÖÇ"},                                                              // Turkish
        {u"άέήίόύώ αβγδεζηθικλμνξοπρστυφχψω ϊϋ", u"ΆΈΉΊΌΎΏ ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ ΪΫ"},  // Greek
        {u"съешь же ещё этих мягких булок ђѓєѕіїјљњћќўџ ґ", u"СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ БУЛОК ЂЃЄЅІЇЈЉЊЋЌЎЏ Ґ"},
    };
    // Both directions are checked, so a row may hold only letters that map back to each other.
    for (const Case& c : cases) {
        EXPECT_EQ(CString(c.lower).MakeUpper(), c.upper);
        EXPECT_EQ(CString(c.upper).MakeLower(), c.lower);
    }
    // One way only, or not at all: no locale and no change of length.
    EXPECT_EQ(CString(u"ÿıſς iß µV ΐ ĸ ŉ ×÷").MakeUpper(), u"ŸISΣ Iß µV ΐ ĸ ŉ ×÷");
    // The capital sigma at the end of the word becomes σ, not ς: the mapping looks at one unit
    // without its neighbours.
    EXPECT_EQ(CString(u"İŸ ΣΑΣ ÆBC").MakeLower(), u"iÿ σασ æbc");
}

// Every mapped unit comes back through the other direction, so the tables of pairs are
// consistent (apart from the letters with no partner of their own: ı ſ ς İ).
TEST(CString, CaseMappingIsAPairing) {
    for (unsigned c = 1; c < 0x500; ++c) {
        const auto u = static_cast<char16_t>(c);
        // These four would fail the round trip: ı goes to I, which comes back as i, and İ goes to
        // i, which comes back as I. Likewise ſ ends at s and ς at σ.
        if (u == 0x131 || u == 0x17F || u == 0x3C2 || u == 0x130) continue;
        const CString unit(u);
        const CString upper = CString(unit).MakeUpper();
        const CString lower = CString(unit).MakeLower();
        if (upper != unit) {
            EXPECT_EQ(CString(upper).MakeLower(), unit) << std::hex << c;
        }
        if (lower != unit) {
            EXPECT_EQ(CString(lower).MakeUpper(), unit) << std::hex << c;
        }
        // A unit may change in one direction at most, being either the small or the capital letter
        // of its pair.
        EXPECT_FALSE(upper != unit && lower != unit) << std::hex << c;
    }
}

TEST(CString, CompareNoCaseComparesLowerCasedUnits) {
    struct Case {
        CString a;
        const char16_t* b;
        int want;
    };
    // The wanted values are exactly -1, 0 or 1. "a" sorts before "B" because 0x61 is below 0x62
    // once B is lowered, though B itself is 0x42. A shorter text sorts before a longer one it
    // begins, and null compares like an empty text.
    const Case cases[] = {
        {u"VER:", u"ver:", 0},   {u"PHY", u"phy", 0},  {u"@5A", u"@5a", 0}, {u"Ødegård.PAT2", u"øDEGÅRD.pat2", 0},
        {u"ΣΟΦΊΑ", u"σοφία", 0}, {u"a", u"B", -1},     {u"_", u"A", -1},  // '_' < 'a': lower case decides, not upper
        {u"abc", u"ABCD", -1},   {u"abcd", u"ABC", 1}, {u"é", u"z", 1},   // unsigned units
        {u"", nullptr, 0},       {u"x", nullptr, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.CompareNoCase(c.b), c.want) << c.a << " / " << CString(c.b);
    EXPECT_EQ(CString(u"PAT").Compare(u"pat"), -1);  // the plain comparison keeps case
}
