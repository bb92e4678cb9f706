// The synthesis report in the analysis view, driven as the clinician drives it: its two panes,
// the rows of each group for the selected period (counts, means, the options of the events
// group, no data, no selection), the rebuild after a calendar selection and its PDF pieces.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/graphs/CNightCalendar.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndGroup.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/analysis/CTernAutoSynthesisReport.h"
#include "platform/core/Profile.h"
#include "platform/ui/Application.h"
#include "tests/modules/gannet/analysis/AnalysisFrame.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using analysis_test::AnalysisFrame;
using gannet::CTernAutoAnalysis;
using gannet::CTernAutoData;
using gannet::CTernAutoSynthesisReport;
using gannet_test::NightPlan;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Plans a night that starts at 22:00 on the given day. Pressure is in tenths: the default 90 is
// reported as 9.0 cmH2O.
NightPlan Night(int day, int minutes, BYTE pressure = 90) {
    NightPlan n;
    n.day = day;
    n.hour = 22;
    n.minute = 0;
    n.minutes = minutes;
    n.pressure = pressure;
    return n;
}

class SynthesisReport : public analysis_test::ViewTest {
protected:
    CTernAutoSynthesisReport& Report() {
        return *dynamic_cast<CTernAutoSynthesisReport*>(View().GetReport(gannet::AR_SYNTHESIS));
    }
    void Give(const std::vector<NightPlan>& nights) {
        auto data = std::make_unique<CTernAutoData>();
        unsigned number = 1;
        for (const NightPlan& n : nights) data->AddSession(gannet_test::NewNightSession(n, number++), false);
        // The frame takes ownership before the message is sent, because the message carries a bare
        // pointer and the data has to outlive the call.
        frame->document = std::move(data);
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()), 0);
        driver.Pump();
    }
    // The nights of March from `first` to `last` chosen on the compliance graph.
    void Choose(int first, int last) {
        // Days without a night are listed too, so they count in the period: Choose(1, 10) over
        // seven nights selects ten days.
        std::vector<CMyOleDateTime> dates;
        for (int d = first; d <= last; ++d) dates.push_back(CMyOleDateTime(2024, 3, d, 0, 0, 0));
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectItems(dates);
        // The selection is made in code, so the test builds the notification itself and calls the
        // view's handler with it.
        NMHDR header{graph.GetSafeHwnd(), CTernAutoAnalysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        View().OnComplianceGraphSelChanged(&header, &result);
        driver.Pump();
    }
    Rows Group(const char* title) {
        CReportWndGroup group;
        Rows rows;
        // A missing group and a group without items both give an empty list; a test that must tell
        // them apart asks GetGroup itself.
        if (!Report().GetReportWnd().GetGroup(CString::FromUtf8(title), group)) return rows;
        for (const CReportWndItem& item : group.GetItems())
            rows.emplace_back(item.GetCaption().ToUtf8(), item.GetText().ToUtf8());
        return rows;
    }
    std::string Text(const char* title, const char* caption) {
        // The first row with the caption wins, which matters where a caption occurs twice, as CNT
        // Apneas can. The marker returned when nothing matches differs from the empty text of a
        // row that exists.
        for (const auto& [c, t] : Group(title))
            if (c == caption) return t;
        return "<none>";
    }
    static std::vector<std::string> Captions(const Rows& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row.first);
        return out;
    }
};

TEST_F(SynthesisReport, NewDataReachesTheCalendarOfTheReportShown) {
    Give({Night(1, 420), Night(2, 420)});
    // Measured on two nights, so the test does not depend on how many items the calendar uses for
    // a night.
    const int perNight = Report().GetNightCalendar().GetItemCount() / 2;
    ASSERT_GT(perNight, 0);
    Give({Night(10, 420), Night(11, 420), Night(12, 420)});
    CNightCalendar& calendar = Report().GetNightCalendar();
    // Had the first two nights stayed, there would be five nights' worth.
    ASSERT_EQ(calendar.GetItemCount(), 3 * perNight);
    CMyOleDateTime first;
    ASSERT_GE(calendar.GetFirstSelectedItem(first), 0);
    EXPECT_EQ(first.GetDay(), 10);
}

const char* const kEventsOff = "Detected events (excluding time in ramp)";
const char* const kEventsOn = "Detected events (including time in ramp)";

TEST_F(SynthesisReport, TwoPanesSideBySideAndTheSynthesisShownFirst) {
    Give({Night(1, 420)});
    ASSERT_EQ(View().GetCurrentReportKind(), gannet::AR_SYNTHESIS);
    CTernAutoSynthesisReport& report = Report();
    ASSERT_TRUE(report.GetSafeHwnd());
    CRect client, calendar, text;
    report.GetClientRect(&client);
    report.GetNightCalendar().GetWindowRect(&calendar);
    report.GetReportWnd().GetWindowRect(&text);
    report.ScreenToClient(&calendar);
    report.ScreenToClient(&text);
    // The gap is 5 pixels and the halves are rounded down: a client width of 800 gives w = 397,
    // and the right pane ends at 799, one pixel short of the edge.
    const int w = (client.Width() - 5) / 2;
    EXPECT_EQ(calendar, CRect(0, 0, w, client.Height()));
    EXPECT_EQ(text, CRect(w + 5, 0, 2 * w + 5, client.Height()));
    EXPECT_EQ(report.GetDlgCtrlID(), 965);
}

TEST_F(SynthesisReport, TenDaysWithSevenNightsOfUse) {
    // Nights on 1, 2, 4, 5, 7, 8 and 10; 3 hours is the compliance limit.
    std::vector<NightPlan> nights;
    // The lengths are 310, 320, 120, 350, 370, 380 and 400 minutes, 2250 in all; day 4 alone stays
    // under the limit.
    for (int day : {1, 2, 4, 5, 7, 8, 10}) nights.push_back(Night(day, day == 4 ? 120 : 300 + day * 10));
    Give(nights);
    Choose(1, 10);
    ASSERT_EQ(View().GetSelectedNights().GetSize(), 10);

    const std::string S(12, ' ');
    // Both columns share one text, parted by a tab: days with use on the left, days without on the
    // right.
    EXPECT_EQ(Text("Days", "Number of days"), "7" + S + "\t3");
    EXPECT_EQ(Text("Days", "Average of days / week"), "4.9" + S + "\t2.1");
    EXPECT_EQ(Text("Days", "average % / Period"), "70.0" + S + "\t30.0");
    // Six nights reach 3 hours, and they are counted against the ten days of the period, not the
    // seven with use.
    EXPECT_EQ(Text("Compliance information", "% days of usage >= 3 h/d"), "60 %");
    // Min. of the whole period is 0 when some nights went without.
    EXPECT_EQ(Text("Durations", "Min."), "2 h 00\t0 h 00");
    EXPECT_EQ(Text("Durations", "Max."), "6 h 40\t6 h 40");
    // 37 h 30 of use in all: every hour counts, not only the whole days.
    EXPECT_EQ(Text("Compliance information", "Usage duration (h/d)"), "3 h 45");
    // The left figure is the mean over the nights used, 2250 / 7 = 321 minutes; the right one is
    // the mean over all ten days, 225 minutes.
    EXPECT_EQ(Text("Durations", "Average"), "5 h 21\t3 h 45");
    EXPECT_EQ(Text("Leaks", "Aver."), "12\t0.20");
    EXPECT_EQ(Text("Pressure", "Aver."), "9.0 cmH2O");
    EXPECT_EQ(Text("Latest settings for the period", "Mode").empty(), false);
}

TEST_F(SynthesisReport, TheEventsGroupFollowsTheOptions) {
    Give({Night(1, 420), Night(2, 400)});
    // With the ramp option, a second block lists apneas and hypopneas separately after the totals.
    // Leaving out a CNT kind drops the Apneas + Hypopneas total, and in the ramp cases the CNT
    // kind that remains, if there is one, takes the place of CNT AH.
    struct Case {
        const char* settings;
        const char* title;
        std::vector<std::string> captions;
    } cases[] = {
        {"", kEventsOff, {"", "Apneas + Hypopneas", "OBS AH", "CNT AH", "", "Snorings", "FL Runs"}},
        {"[Compliance]\r\nWithoutHypopneaCNT=1\r\nWithoutApneaCNT=1\r\n",
         kEventsOff,
         {"", "OBS AH", "", "Snorings", "FL Runs"}},
        {"[Compliance]\r\nActionTypeVisuRampe=1\r\n",
         kEventsOn,
         {"", "Apneas + Hypopneas", "OBS AH", "CNT AH", "", "OBS Apneas", "CNT Apneas", "OBS Hypopneas",
          "CNT Hypopneas", "Snorings", "FL Runs"}},
        {"[Compliance]\r\nActionTypeVisuRampe=1\r\nWithoutHypopneaCNT=1\r\n",
         kEventsOn,
         {"", "OBS AH", "CNT Apneas", "", "OBS Apneas", "CNT Apneas", "OBS Hypopneas", "Snorings", "FL Runs"}},
        {"[Compliance]\r\nActionTypeVisuRampe=1\r\nWithoutApneaCNT=1\r\n",
         kEventsOn,
         {"", "OBS AH", "CNT Hypopneas", "", "OBS Apneas", "OBS Hypopneas", "CNT Hypopneas", "Snorings", "FL Runs"}},
        {"[Compliance]\r\nActionTypeVisuRampe=1\r\nWithoutApneaCNT=1\r\nWithoutHypopneaCNT=1\r\n",
         kEventsOn,
         {"", "OBS AH", "", "OBS Apneas", "OBS Hypopneas", "Snorings", "FL Runs"}},
    };
    for (const Case& c : cases) {
        // The new settings must replace the earlier ones, not add to them: the third case expects
        // CNT rows again after the second has removed them. The data is unchanged, so BuildItems
        // is called directly to apply the options.
        Settings(c.settings);
        Report().BuildItems();
        EXPECT_EQ(Captions(Group(c.title)), c.captions) << c.settings;
        // A missing row fails here as well, since the marker that Text returns has no tab.
        EXPECT_EQ(Text(c.title, "OBS AH").find("\t"), 4u) << c.settings;  // "0.0 \t0"
    }
}

TEST_F(SynthesisReport, LimitsOutOfRangeAreTakenAsTheirDefaults) {
    // Written before the data is given, as nothing later in this test asks for the report to be
    // rebuilt.
    Settings("[Compliance]\r\nHoursNumber=24\r\nTimePercent=150\r\n");
    Give({Night(1, 420)});
    const Rows compliance = Group("Compliance information");
    ASSERT_GE(compliance.size(), 2u);
    EXPECT_EQ(compliance[1].first, "% days of usage >= 3 h/d");
    EXPECT_EQ(Group("Pressure").at(0).first, "Pressure efficient more than 90 % of time : ");
}

TEST_F(SynthesisReport, NoDataNoSelectionNoSession) {
    // No data.
    Report().Create(View().GetReportArea());
    Report().UpdateReport();
    EXPECT_EQ(Report().GetReportWnd().GetGroupCount(), 1);
    EXPECT_EQ(Group("No data available").size(), 0u);
    // Group returns an empty list for a missing title too, so the presence of the group is asked
    // for here. The unique_ptr supplies an object for GetGroup to fill, alive until the statement
    // ends.
    EXPECT_NE(Report().GetReportWnd().GetGroup(u"No data available", *std::make_unique<CReportWndGroup>()), 0);

    // Data, nothing chosen.
    Give({Night(1, 420), Night(3, 420)});
    View().GetComplianceGraph().SelectItems(std::vector<CMyOleDateTime>{});
    NMHDR header{nullptr, CTernAutoAnalysis::kIdComplianceGraph, 100};
    LRESULT result = 0;
    View().OnComplianceGraphSelChanged(&header, &result);
    Report().UpdateReport();
    EXPECT_EQ(Report().GetReportWnd().GetGroupCount(), 1);
    CReportWndGroup group;
    EXPECT_EQ(Report().GetReportWnd().GetGroup(u"Please select a period to analyze", group), 1);

    // A day without a session: dashes everywhere.
    Choose(2, 2);
    // Day 2 lies between the two nights, so the selection is not empty and the groups are still
    // built. Their figures must be dashes, because zeros would read as measured values.
    EXPECT_EQ(Text("Durations", "Average"), "-   \t-");
    EXPECT_EQ(Text("Pressure", "Min."), "--");
    EXPECT_EQ(Text("Leaks", "the limit leak"), "--");
    EXPECT_EQ(Text(kEventsOff, "OBS Apneas"), "--\t--");
    EXPECT_EQ(Text("Latest settings for the period", "No data available"), " ");
}

TEST_F(SynthesisReport, PdfPiecesOfTheCalendarAndTheText) {
    Give({Night(1, 420), Night(2, 380)});
    const fs::path path = m_dir / "pieces.pdf";
    CPDFDocument doc;
    double y = 0;
    Report().ExportPDF(doc, y, 4, CMyOleDateTime(), CMyOleDateTime(), -1);  // not open: nothing
    EXPECT_EQ(y, 0);
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(path.string()), PDFMmToPoint(210), PDFMmToPoint(297)), 1);
    Report().ExportPDF(doc, y, 3, CMyOleDateTime(), CMyOleDateTime(), 1);
    // This piece takes a whole page, leaving y at the page height of 297 mm. The caller therefore
    // adds a page and sets y back to 0 before the next piece.
    EXPECT_DOUBLE_EQ(y, PDFMmToPoint(297));
    doc.AddPages(PDFMmToPoint(210), PDFMmToPoint(297), 1);
    y = 0;
    Report().ExportPDF(doc, y, 4, CMyOleDateTime(), CMyOleDateTime(), 1);
    EXPECT_GT(y, 0);
    doc.Close();
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(SynthesisReport, AMonthAsTheClinicianSeesItAndAnEmptySelection) {
    std::vector<NightPlan> month;
    for (int day = 1; day <= 30; ++day) {
        if (day % 9 == 0) continue;
        // The largest possible pressure is 50 + 139 = 189, so the cast to BYTE loses nothing.
        NightPlan n = Night(day, 240 + (day * 37) % 300, static_cast<BYTE>(50 + (day * 23) % 140));
        n.records = 30;
        n.obstructive = day % 4;
        month.push_back(n);
    }
    Give(month);
    // The size is set and pending messages are handled before Grab, so that the picture shows the
    // finished layout.
    frame->MoveWindow(0, 0, 1200, 900, TRUE);
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "gannet-synthesis-month.png"));
    View().GetComplianceGraph().SelectItems(std::vector<CMyOleDateTime>{});
    NMHDR header{nullptr, CTernAutoAnalysis::kIdComplianceGraph, 100};
    LRESULT result = 0;
    View().OnComplianceGraphSelChanged(&header, &result);
    Report().UpdateReport();
    driver.Pump();
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "gannet-synthesis-empty.png"));
}

}  // namespace
