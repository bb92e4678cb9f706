// The report tests' month as the program reads it from its card: its nights, the settings
// records dated by the changes, the counters and the patient block.

#include <gtest/gtest.h>

#include "modules/gannet/data/CTernAutoSettings.h"
#include "tests/modules/gannet/analysis/ReportData.h"

namespace {

TEST(ReportData, TheMonthAsTheCardGivesIt) {
    auto data = report_test::MonthData();
    EXPECT_EQ(data->GetDeviceType(), SOMNIVALE_CEDAR);
    EXPECT_EQ(data->GetSessionCount(), 29);
    EXPECT_EQ(data->GetTotalSessionsCount(), 29u);
    ASSERT_EQ(data->GetSettingsCount(), 4);
    std::vector<std::string> dates;
    for (int i = 0; i < data->GetSettingsCount(); ++i)
        dates.push_back(data->GetSettings(i)->GetDateTime().Format(u"%m/%d/%Y %H:%M").ToUtf8());
    EXPECT_EQ(dates, (std::vector<std::string>{"03/01/2024 22:30", "03/08/2024 22:31", "03/15/2024 22:31",
                                               "03/22/2024 22:31"}));
    // Record 3 of the ring, the newest, took the newest change, record 0 the first night; the
    // newest is in force.
    std::vector<int> prescribed;
    for (int i = 0; i < data->GetSettingsCount(); ++i)
        prescribed.push_back(dynamic_cast<gannet::CTernAutoSettings&>(*data->GetSettings(i)).GetConsPressure());
    EXPECT_EQ(prescribed, (std::vector<int>{80, 90, 95, 100}));
    EXPECT_EQ(data->CurrentSettings().GetConsPressure(), 100);
    EXPECT_EQ(data->GetDateTime1stCompliance(), CMyOleDateTime(2024, 3, 1, 21, 0, 0));
    EXPECT_EQ(data->GetDownloadDateTime(), CMyOleDateTime(2024, 4, 1, 9, 15, 30));
    EXPECT_EQ(data->GetHourMeter(), CMyOleDateTimeSpan(0, 215, 10, 0));
    EXPECT_EQ(data->GetHourMeterAt1stCompliance(), CMyOleDateTimeSpan(0, 0, 40, 0));
    EXPECT_EQ(data->CurrentSettings().GetPatientReference(), CString(u"MAR-0042"));
    CByteArray block;
    data->GetInfosPat(block);
    ASSERT_EQ(block.GetSize(), 512);
    EXPECT_EQ(block[1], 'M');
    EXPECT_EQ(block[61], 'L');
}

class ReportDataView : public report_test::ReportViewTest {};

TEST_F(ReportDataView, TheViewShowsTheMonthAndTakesAChoice) {
    GiveMonth();
    EXPECT_EQ(View().GetNightCount(), 29);
    EXPECT_EQ(View().GetPatient(), &patient);
    ChooseOnGraph(CMyOleDateTime(2024, 3, 5, 0, 0, 0), CMyOleDateTime(2024, 3, 20, 0, 0, 0));
    EXPECT_EQ(View().GetSelectedNights().GetSize(), 16);
}

}  // namespace
