// The row texts the report windows share: durations in total hours, leaks in l/min and l/s and
// the percentile pressure with its bounds.

#include <gtest/gtest.h>

#include "modules/kit/analysis/ReportFormat.h"
#include "plover/model/DeviceEnums.h"

namespace {

TEST(ReportFormatTest, DurationsCountTheDaysInTheHours) {
    struct Case {
        CMyOleDateTimeSpan span;
        const char* text;
    } cases[] = {
        {CMyOleDateTimeSpan(0, 0, 0, 0), "0 h 00"},
        {CMyOleDateTimeSpan(0, 1, 30, 0), "1 h 30"},
        {CMyOleDateTimeSpan(1, 3, 5, 0), "27 h 05"},
        {CMyOleDateTimeSpan(0, 23, 59, 0), "23 h 59"},
        {CMyOleDateTimeSpan(31, 0, 0, 0), "744 h 00"},
        // Seconds are dropped, never carried into the minutes.
        {CMyOleDateTimeSpan(0, 7, 9, 29), "7 h 09"},
        {CMyOleDateTimeSpan(3.0 / 24 + 7.0 / 1440), "3 h 07"},
    };
    for (const Case& c : cases) EXPECT_EQ(modkit::FormatHours(c.span).ToUtf8(), c.text) << c.text;
}

TEST(ReportFormatTest, LeaksInLitresPerMinuteAndPerSecond) {
    struct Case {
        double hundredths;
        int perMinute;
        const char* text;
    } cases[] = {
        {0, 0, "0\t0.00"},        {25, 15, "15\t0.25"},    {1, 1, "1\t0.01"},  // 0.6 l/min rounds up
        {2.5, 2, "2\t0.03"},                                // 1.5 l/min: half away from zero; %.2f of 0.025
        {75, 45, "45\t0.75"},     {123.4, 74, "74\t1.23"},  // 74.04
        {-25, -15, "-15\t-0.25"},                           // half away from zero on both sides
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modkit::LeakPerMinute(c.hundredths), c.perMinute) << c.hundredths;
        EXPECT_DOUBLE_EQ(modkit::LeakPerSecond(c.hundredths), c.hundredths / 100) << c.hundredths;
        EXPECT_EQ(modkit::FormatLeak(c.hundredths).ToUtf8(), c.text) << c.hundredths;
    }
}

TEST(ReportFormatTest, PercentilePressureShowsItsBounds) {
    struct Case {
        double tenths;
        int unit;
        const char* text;
    } cases[] = {
        {0, 0, "--"},
        {-10, 0, "--"},
        {1, 0, "<3.0 cmH2O"},
        {29.9, 0, "<3.0 cmH2O"},
        {30, 0, "3.0 cmH2O"},
        {125, 0, "12.5 cmH2O"},
        {200, 0, "20.0 cmH2O"},
        {200.5, 0, ">20.0 cmH2O"},
        {250, 0, ">20.0 cmH2O"},
        {250, 1, ">19.6 hPa"},
        {30, 1, "2.9 hPa"},
        {10, 1, "<2.9 hPa"},
    };
    for (const Case& c : cases) {
        const CString text =
            modkit::FormatPercentilePressure(c.tenths, [&](double p) { return plover::FormatPressure(c.unit, p); });
        EXPECT_EQ(text.ToUtf8(), c.text) << c.tenths << " unit " << c.unit;
    }
}

}  // namespace
