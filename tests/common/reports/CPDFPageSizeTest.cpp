/*
 * Checks the conversion from millimetres to points and the measures a page reports, both by
 * default and with its own values.
 */
#include <gtest/gtest.h>

#include "common/reports/CPDFPageSize.h"

namespace {

TEST(CPDFPageSize, MillimetresAndTheDefaultPage) {
    // An inch is 25.4 mm or 72 points, so 297 mm is 297 x 72 / 25.4 = 841.8898.
    const std::pair<double, double> mm[] = {
        {25.4, 72}, {297, 841.8897637795276}, {5, 14.1732}, {8, 22.6772}, {32, 90.7087}};
    for (const auto& [millimetres, points] : mm)
        EXPECT_NEAR(PDFMmToPoint(millimetres), points, 1e-4) << millimetres << " mm";
    EXPECT_EQ(PDFMmToPoint(297), CPDFPageSize::kA4LandscapeWidth) << "the exact width callers compare with";

    const CPDFPageSize a4;
    EXPECT_EQ(a4.GetWidth(), 595.276);
    EXPECT_EQ(a4.GetHeight(), 841.89);
    EXPECT_EQ(a4.GetTMargin(), 14.1732);
    EXPECT_EQ(a4.GetLMargin(), 22.6772);
    EXPECT_EQ(a4.GetBMargin(), 90.7087);
    EXPECT_EQ(a4.GetRMargin(), 22.6772);

    // Margins follow the size in the order top, left, bottom, right.
    const CPDFPageSize own(300, 200, 1, -1, 3, -1);
    EXPECT_EQ(own.GetWidth(), 300);
    EXPECT_EQ(own.GetHeight(), 200);
    EXPECT_EQ(own.GetTMargin(), 1);
    EXPECT_EQ(own.GetLMargin(), 22.6772) << "-1: the default margin";
    EXPECT_EQ(own.GetBMargin(), 3);
    EXPECT_EQ(own.GetRMargin(), 22.6772);
}

}  // namespace
