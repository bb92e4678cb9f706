/*
 * Pins down how text is split at a separator and what counts as non-empty text, through a table of
 * inputs with their expected pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/base/StringUtils.h"

TEST(StringUtils, ParseSeparatedStringKeepsOnlyTerminatedPieces) {
    // A piece counts only once its separator is seen: "a;b" gives just "a", while ";;" gives two
    // empty pieces. The embedded NUL shows that the count ends the text.
    const struct {
        std::u16string text;
        char16_t separator;
        std::vector<CString> pieces;
    } cases[] = {
        {u"a;b;", u';', {u"a", u"b"}},
        {u"a;b", u';', {u"a"}},
        {u";;", u';', {u"", u""}},
        {u"", u';', {}},
        {u"abc", u';', {}},
        {u"x\ty\t\t", u'\t', {u"x", u"y", u""}},
        {std::u16string(u"a\0b;", 4), u';', {CString(std::u16string(u"a\0b", 3))}},
    };
    for (const auto& c : cases) {
        CStringArray pieces;
        // Must be gone afterwards, as the size check below expects only the new pieces.
        pieces.Add(u"left over");
        const int n = ParseSeparatedString(c.text.data(), static_cast<DWORD>(c.text.size()), pieces, c.separator);
        ASSERT_EQ(n, static_cast<int>(c.pieces.size())) << CString(c.text);
        ASSERT_EQ(pieces.GetSize(), n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(pieces[i], c.pieces[i]) << CString(c.text) << " #" << i;
    }
    // Only `count` characters are read.
    CStringArray pieces;
    EXPECT_EQ(ParseSeparatedString(u"a;b;c;", 4, pieces, u';'), 2);
}

TEST(StringUtils, NotEmptyText) {
    EXPECT_FALSE(IsNotEmptyString(CString()));
    EXPECT_TRUE(IsNotEmptyString(u" "));
}
