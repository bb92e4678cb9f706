#include "platform/core/CString.h"

#include <gtest/gtest.h>

TEST(CString, ExtractionClampsToTheText) {
    const CString s(u"Heron");
    EXPECT_EQ(s.Left(2), u"He");
    EXPECT_EQ(s.Left(-1), u"");
    EXPECT_EQ(s.Mid(3), u"on");
    EXPECT_EQ(s.Mid(-2, 2), u"He");
    EXPECT_EQ(s.Mid(4, 10), u"n");
    EXPECT_EQ(s.Right(9), u"Heron");
}
