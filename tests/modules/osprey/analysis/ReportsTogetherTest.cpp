// What the Osprey reports with a text report do alike: a Japanese interface writes their PDF
// parts in Mincho without bold faces and draws them with normal group and title styles; a period
// of nights in automatic mode of which none is selected asks for one in each report that follows
// the selection; a session over a day long keeps each report's hours in bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "modules/osprey/analysis/COspreyComplianceReport.h"
#include "modules/osprey/analysis/COspreyGlobalInfoReport.h"
#include "modules/osprey/analysis/COspreyPressureReport.h"
#include "modules/osprey/analysis/COspreySettingsReport.h"
#include "modules/osprey/analysis/COspreySynthesisReport.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/modules/osprey/analysis/ReportFixture.h"
#include "tests/modules/osprey/analysis/ReportRows.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace osprey {
namespace {

struct Kind {
    ANALYSIS_REPORT report;
    UINT command;
    const char* name;
};

const Kind kKinds[] = {
    {AR_SYNTHESIS, COspreyAnalysis::kCmdSynthesis, "synthesis"},
    {AR_COMPLIANCE, COspreyAnalysis::kCmdCompliance, "compliance"},
    {AR_PRESSURE, COspreyAnalysis::kCmdPressure, "pressure"},
    {AR_SETTINGS, COspreyAnalysis::kCmdSettings, "settings"},
    {AR_GLOBAL_INFO, COspreyAnalysis::kCmdGlobalInfo, "global"},
};

class OspreyReports : public test::OspreyViewTest {
protected:
    // The report window of a report of the module.
    CReportWnd& Window(ANALYSIS_REPORT kind) {
        modkit::morvane::MorvaneReportWnd* report = View().GetReport(kind);
        if (auto* r = dynamic_cast<COspreySynthesisReport*>(report)) return r->GetReportWnd();
        if (auto* r = dynamic_cast<COspreyPressureReport*>(report)) return r->GetReportWnd();
        if (auto* r = dynamic_cast<COspreySettingsReport*>(report)) return r->GetReportWnd();
        return dynamic_cast<COspreyGlobalInfoReport&>(*report).GetReportWnd();
    }
    void ShowReport(const Kind& kind) {
        View().SendMessage(WM_COMMAND, kind.command, 0);
        driver.Pump();
    }
    COspreyData* GiveMonth() {
        auto data = test::NewData(test::MonthWithChanges());
        for (const COspreySettings& s : test::History()) data->AddSettings(s);
        return GiveData(std::move(data));
    }
};

TEST_F(OspreyReports, AJapaneseInterfaceWritesMinchoWithoutBold) {
    m_keepDocuments = true;
    Settings("[UI]\r\nLang=1041\r\n");
    GiveMonth();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ShowReport(kind);
        const CReportWnd& window = Window(kind.report);
        EXPECT_EQ(window.GetStyles().group.GetFontStyle(), TXT_FONT_NORMAL);
        EXPECT_EQ(window.GetStyles().title.GetFontStyle(), TXT_FONT_NORMAL);
        for (const CReportWndGroup& group : window.GetGroups())
            for (const CReportWndItem& item : group.GetItems())
                if (const CTextBox* text = item.GetTextProperties()) {
                    EXPECT_EQ(text->GetFont(), CString(u"MS Mincho")) << group.GetTitle().ToUtf8();
                    EXPECT_EQ(text->GetFontStyle(), TXT_FONT_NORMAL) << group.GetTitle().ToUtf8();
                }
        const std::string pdf = (m_dir / (std::string("osprey-") + kind.name + "-1041.pdf")).string();
        CPDFDocument doc;
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(pdf)), 1);
        double y = 0;
        View().GetReport(kind.report)->ExportPDF(doc, y);
        doc.Close();
        const std::string fonts = pdfprobe::Run("pdffonts", {pdfprobe::Q(pdf)}).out;
        EXPECT_NE(fonts.find("Mincho"), std::string::npos) << fonts;
        EXPECT_EQ(fonts.find("Bold"), std::string::npos) << fonts;
        EXPECT_EQ(fonts.find("Arial"), std::string::npos) << fonts;
    }
}

TEST_F(OspreyReports, AutoNightsWithoutASelection) {
    GiveMonth();
    frame->MoveWindow(0, 0, 1000, 700, TRUE);
    for (const Kind& kind : {kKinds[0], kKinds[1], kKinds[2]}) {
        SCOPED_TRACE(kind.name);
        ShowReport(kind);
        // The user takes every night off the compliance graph.
        CCalendarGraph& graph = View().GetComplianceGraph();
        graph.SelectItems(std::vector<CMyOleDateTime>{});
        NMHDR header{graph.GetSafeHwnd(), COspreyAnalysis::kIdComplianceGraph, 100};
        LRESULT result = 0;
        View().OnComplianceGraphSelChanged(&header, &result);
        driver.Pump();
        EXPECT_EQ(View().GetSelectedNightsCount(), 0);
        EXPECT_EQ(test::Titles(Window(kind.report)), (std::vector<std::string>{"Please select a period to analyze"}));
        EXPECT_TRUE(shots::Save(driver.Grab(frame), std::string("osprey-") + kind.name + "-auto-no-selection.png"));
        // Back to the whole period for the next report.
        View().UpdateComplianceGraph();
        driver.Pump();
    }
}

TEST_F(OspreyReports, ASessionOverADayLong) {
    // 26 hours from 20:00 on the 6th, then an ordinary night.
    auto data =
        test::NewData({{.day = 6, .hour = 20, .minutes = 1560, .pressure = 70, .laterPressure = 110, .changeAt = 1380},
                       {.day = 9, .hour = 22, .minutes = 420}});
    data->AddSettings(test::CpapSettings(100, 0));
    GiveData(std::move(data));
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ShowReport(kind);
        EXPECT_GT(Window(kind.report).GetGroupCount(), 1);
    }
    auto& synthesis = dynamic_cast<COspreySynthesisReport&>(*View().GetReport(AR_SYNTHESIS));
    const auto& bars = synthesis.GetNightCalendar().GetItems();
    ASSERT_EQ(bars.size(), 26u + 7u);
    // Past the record's 24 hours, the bars take its last hour's mean.
    EXPECT_EQ(bars[25].GetValue(), bars[23].GetValue());
    EXPECT_EQ(bars[25].GetEndDateTime(), CMyOleDateTime(2026, 3, 7, 22, 0, 0));
    ShowReport(kKinds[0]);
    EXPECT_EQ(test::RowText(synthesis.GetReportWnd(), "Compliance information", "Period :"), "4 days");
}

}  // namespace
}  // namespace osprey
