// The gallery: the graphs and waveform views drawn from data of the size and shape a clinic
// has (90 nights of sessions, a year of nights, a night stored a sample a minute and one recorded
// at 25 Hz), each as a picture and as the PDF pages of its export. With HERON_SHOT_DIR set they
// are kept there ("gallery-*"), to be looked at in one pass; the controls and dialogs are drawn
// by their own tests into the same folder.

#include <QImage>
#include <cmath>
#include <vector>

#include "common/graphs/CCalendarGraph.h"
#include "common/graphs/CNightCalendar.h"
#include "common/graphs/CPressureGraph.h"
#include "common/graphs/CRespiratoryRateGraph.h"
#include "common/graphs/Histo.h"
#include "common/reports/CPDFDocument.h"
#include "common/waveforms/CWaveFormGraph.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/common/reports/ReportFixture.h"
#include "tests/common/waveforms/WaveTestSupport.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

CMyOleDateTime Day(int y, int m, int d, int h = 0, int min = 0) {
    return CMyOleDateTime(y, m, d, h, min, 0);
}

// A made-up but steady patient: hours of use, pressures and breathing rates that wander from
// night to night, a few nights without therapy.
struct Patient {
    unsigned seed = 2024;
    double Next() {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 16) & 0x7FFF) / 32767.0;
    }
    bool Skips() { return Next() < 0.08; }
};

class Gallery : public ReportFixture {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }

    // The window `graph` drawn at `size`, as the analysis views show it.
    template <class Graph>
    QImage Window(Graph& graph, const CSize& size) {
        CWnd parent;
        EXPECT_TRUE(
            parent.CreateEx(0, nullptr, u"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, size.cx, size.cy), nullptr, 0));
        EXPECT_TRUE(graph.Create(CRect(0, 0, size.cx, size.cy), &parent, 9));
        QImage picture = driver.Grab(&graph);
        graph.DestroyWindow();
        parent.DestroyWindow();
        return picture;
    }

    // Every page of the graph's export, into the gallery's document `name`.
    template <class Graph>
    void Export(Graph& graph, const char* name) {
        CPDFDocument doc;
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(shots::Path(name))), 1);
        graph.ExportPDF(&doc);
        doc.Close();
        EXPECT_GE(pdfprobe::PageCount(shots::Path(name)), 1) << name;
    }

    platform::ui::TestDriver driver;
};

// ---- Calendar graphs: 90 nights ---------------------------------------------------------

void FillUse(CCalendarGraph& g, const CMyOleDateTime& from, int nights) {
    Patient p;
    auto* use = new CCurve;
    CColor blue;
    blue.LoadColor(10, 81, 161);
    use->SetChart(CC_HISTOGRAM, blue, 0.25);
    use->SetLegend(u"Hours of use");
    for (int i = 0; i < nights; ++i) {
        if (p.Skips()) continue;
        use->AddItem(from + COleDateTimeSpan(i, 0, 0, 0), std::round((4 + 4.5 * p.Next()) * 10) / 10);
    }
    g.AddCurve(use);
    g.SetXAxisRange(from, from + COleDateTimeSpan(nights - 1, 0, 0, 0), GRAPH_STEP_DAY);
    g.SetYAxisRange(u"hours", 0, 10, 2);
    g.SetXAxisCaption(u"days");
    g.SetTitle(u"Daily use");
    g.AddSettingChange(from + COleDateTimeSpan(20, 0, 0, 0));
    g.AddSettingChange(from + COleDateTimeSpan(61, 0, 0, 0));
}

TEST_F(Gallery, ComplianceOverNinetyNights) {
    for (const bool numbers : {true, false}) {
        CCalendarGraph g;
        FillUse(g, Day(2024, 1, 8), 90);
        g.ShowNumberOnHAxis(numbers ? 1 : 0);
        g.SelectItems(Day(2024, 2, 5), Day(2024, 2, 11), 0);
        const std::string name = numbers ? "gallery-compliance-numbers" : "gallery-compliance-dates";
        EXPECT_TRUE(shots::Save(Window(g, CSize(900, 340)), name + ".png"));
        Export(g, (name + ".pdf").c_str());
    }
}

TEST_F(Gallery, PressuresOverNinetyNights) {
    CPressureGraph g;
    g.ResetGraph();
    Patient p;
    const CMyOleDateTime from = Day(2024, 1, 8);
    for (int i = 0; i < 90; ++i) {
        if (p.Skips()) continue;
        const double set = i < 61 ? 10 : 11;
        const double low = set - 4 + p.Next(), high = set + 2 + 2 * p.Next();
        g.AddItem(from + COleDateTimeSpan(i, 0, 0, 0), low + (high - low) * (0.4 + 0.3 * p.Next()), set - 4, set + 2,
                  low, high, i == 61 ? 1 : 0);
    }
    g.SetXAxisRange(from, from + COleDateTimeSpan(89, 0, 0, 0), GRAPH_STEP_DAY);
    g.SetTitle(u"Pressure graph");
    g.SelectItems(from, from + COleDateTimeSpan(27, 0, 0, 0), 0);
    EXPECT_TRUE(shots::Save(Window(g, CSize(900, 360)), "gallery-pressure.png"));
    Export(g, "gallery-pressure.pdf");
}

TEST_F(Gallery, BreathingRatesOverNinetyNights) {
    CRespiratoryRateGraph g;
    g.ResetGraph();
    Patient p;
    const CMyOleDateTime from = Day(2024, 1, 8);
    for (int i = 0; i < 90; ++i) {
        if (p.Skips()) continue;
        const double low = 10 + 2 * p.Next(), high = 18 + 4 * p.Next();
        g.AddItem(from + COleDateTimeSpan(i, 0, 0, 0), 14 + 2 * p.Next(), 12, 12, low, high, 0);
    }
    g.SetXAxisRange(from, from + COleDateTimeSpan(89, 0, 0, 0), GRAPH_STEP_DAY);
    g.SetTitle(u"Respiratory rate");
    g.SelectItems(from + COleDateTimeSpan(60, 0, 0, 0), from + COleDateTimeSpan(89, 0, 0, 0), 0);
    EXPECT_TRUE(shots::Save(Window(g, CSize(900, 360)), "gallery-respiratory-rate.png"));
    Export(g, "gallery-respiratory-rate.pdf");
}

// ---- A year of nights -------------------------------------------------------------------

TEST_F(Gallery, NightCalendarOfAYear) {
    const CMyOleDateTime first = Day(2024, 1, 1, 12), last = Day(2024, 12, 31, 12);
    CNightCalendar g(first, last);
    g.LoadShadingPalette(CColor(BC_GREEN, CS_RGB), CColor(BC_YELLOW, CS_RGB), CColor(BC_RED, CS_RGB), 4, 20);
    g.SetXAxisRange(u"cmH2O", 4, 20, 1);
    g.SetTitle(u"Night calendar");
    Patient p;
    for (int d = 0; d < 366; ++d) {
        if (p.Skips()) continue;
        const CMyOleDateTime night = Day(2024, 1, 1) + COleDateTimeSpan(d, 0, 0, 0);
        const double start = 21.5 + 2 * p.Next(), hours = 3 + 5 * p.Next();
        const double pressure = 6 + 10 * p.Next();
        g.AddItem(CNightCalendarItem(night + COleDateTimeSpan(0, 0, static_cast<int>(start * 60), 0), hours, pressure));
        if (p.Next() < 0.2)  // back to bed after waking
            g.AddItem(
                CNightCalendarItem(night + COleDateTimeSpan(0, 0, static_cast<int>((start + hours + 0.5) * 60), 0),
                                   1 + p.Next(), pressure));
    }
    g.AddSettingChange(Day(2024, 3, 4, 15));
    g.SelectItems(std::vector<CMyOleDateTime>{Day(2024, 1, 3), Day(2024, 1, 6)}, 0);
    EXPECT_TRUE(shots::Save(Window(g, CSize(900, 480)), "gallery-night-calendar.png"));
    Export(g, "gallery-night-calendar.pdf");
}

// ---- A plain graph and a histogram ------------------------------------------------------

TEST_F(Gallery, CurveGraphWithoutARangeSet) {
    CGraph g;
    g.SetTitle(u"Leaks");
    auto* leak = new CCurve;
    leak->SetChart(CC_PLOT_LINE, CColor(BC_BLUE, CS_RGB), 1.0);
    leak->SetLegend(u"95th percentile (l/min)");
    Patient p;
    for (int i = 1; i <= 14; ++i) leak->AddItem(i, std::round(18 + 20 * p.Next()));
    g.AddCurve(leak);
    EXPECT_TRUE(shots::Save(Window(g, CSize(480, 300)), "gallery-curve-graph.png"));
    Export(g, "gallery-curve-graph.pdf");
}

TEST_F(Gallery, PressureHistogram) {
    // Share of therapy time at each pressure, 4 to 20 cmH2O, over the 90 nights.
    const int shares[] = {1, 2, 4, 7, 12, 18, 21, 14, 9, 5, 3, 2, 1, 1, 0, 0, 0};
    std::vector<CRect> bars;
    std::vector<COLORREF> colors;
    for (int i = 0; i < 17; ++i) {
        bars.emplace_back(4 + i, shares[i], 5 + i, 0);
        colors.push_back(RGB(10, 81, 161));
    }
    Histo h(CPoint(3, 21), CPoint(0, 25), CPoint(1, 5), colors.data(), bars.data(), 17);
    h.SetYMaxValueDisplay(25);
    wavetest::Font font;
    Canvas canvas(480, 320);
    h.Display(&canvas.dc, CRect(40, 20, 460, 290), &font.font, 1, 1, 1);
    EXPECT_TRUE(shots::Save(canvas.Image(), "gallery-histogram.png"));
}

// ---- Waveforms --------------------------------------------------------------------------

// The stored night a sample a minute, and the recorded one at 25 Hz, on screen and on the pages
// of an hour that the waveform report prints.
TEST_F(Gallery, WaveformNights) {
    const struct {
        const char* name;
        int stepMs;
        int pageSamples;
    } nights[] = {{"gallery-waveform-minutes", 60000, 480}, {"gallery-waveform-25hz", 40, 25 * 3600}};
    for (const auto& n : nights) {
        wavetest::Font font;
        CWaveFormGraph g;
        wavetest::DefineNightChannels(g, &font.font);
        wavetest::FillNightEvery(g, 8 * 3600, n.stepMs, n.stepMs >= 60000 ? 0 : 600);
        Canvas canvas(1400, 520);
        g.SetDisplayRectDC(canvas.dc, CRect(0, 0, 1400, 520), 0);
        g.DrawGraphContextDC(canvas.dc, &font.font);
        g.DrawGraphDataDC(canvas.dc, &font.font);
        g.DrawCursorDC(canvas.dc, false);
        EXPECT_TRUE(shots::Save(canvas.Image(), std::string(n.name) + ".png"));
        CPDFDocument doc;
        const std::string file = shots::Path(std::string(n.name) + ".pdf");
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
        double y = 0;
        g.ExportPDF(doc, y, static_cast<UINT>(n.pageSamples));
        doc.Close();
        EXPECT_GE(pdfprobe::PageCount(file), 1);
    }
}

}  // namespace
