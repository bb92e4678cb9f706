// The bilevel waveforms report as the clinician meets it: the channels filled minute by minute
// from the selected nights' sessions, the figures of exactly the minutes displayed (bins, extremes,
// means, events in and out of the ramp), the panel by model, its messages, the PDF pages a period
// is cut into, and the report and the displayed window on paper.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFOptions.h"
#include "common/resources/CommonResourceIds.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "modules/petrel/analysis/CTernBilWaveFormsReport.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "plover/panes/PaneResourceIds.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Shots.h"

namespace {

namespace fs = std::filesystem;
using petrel::CTernBilAnalysis;
using petrel::CTernBilData;
using petrel::CTernBilWaveFormsReport;
using petrel_test::BilNight;
using Report = CTernBilWaveFormsReport;

// Nights described as BilNight records become a scrambled card image in memory, which the card
// class downloads and parses before the document reaches the view by message. The tests then
// compare the zoomed pane's channels, the statistics panel, the page cut and the PDF files with
// values worked out from those records. The order of calls matters: Give loads the data, Show
// switches to the waveforms report, and only then are days chosen on the graph, since the panel
// and the pages follow that choice. The PDF options are shared by the whole program, so the
// fixture saves and restores them around a test.
constexpr BYTE kMaple = 0x2A;
constexpr BYTE kMapleST = 0x2B;
const std::string S = "            ";

CMyOleDateTime March(int day, int hour = 0, int minute = 0) {
    return CMyOleDateTime(2024, 3, day, hour, minute, 0);
}

// Volume and leak are in hundredths: 50 is shown as 0.5 l, and a leak of 30 as 0.30 l/s, which is
// 18 l/min. Fields not set here keep the defaults of BilNight.
BilNight Session(int day, int hour, int minutes, int rate = 14) {
    BilNight n;
    n.day = day;
    n.hour = hour;
    n.minute = 0;
    n.minutes = minutes;
    n.rate = rate;
    n.volume = 50;
    n.leak = 20;
    return n;
}

class WaveFormsReport : public petrel_analysis_test::ViewTest {
protected:
    WaveFormsReport() : ViewTest(1100, 800) {}
    void SetUp() override {
        ViewTest::SetUp();
        m_optionsBefore = GetPDFOptions();
    }
    // Options assigns through the reference GetPDFOptions returns, so without this copy back the
    // page scale of one test would carry over into the next in the same process.
    void TearDown() override {
        GetPDFOptions() = *m_optionsBefore;
        ViewTest::TearDown();
    }
    // Replaces the program's PDF options with those read from a fresh ini file. The file is
    // rewritten whole, so keys of an earlier call do not linger in it, and binary mode keeps the
    // \r\n line ends as written. A failed ASSERT leaves only this helper, not the calling test.
    void Options(const std::string& lines) {
        const std::string file = (m_dir / "GraphicNTR.ini").string();
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "[PDF]\r\n%s", lines.c_str());
        std::fclose(f);
        GetPDFOptions() = CPDFOptions(CString::FromUtf8(file));
    }
    void Give(const std::vector<BilNight>& nights, BYTE model = kMapleST) {
        patient.m_PatientInfo.m_sLastName = u"Marchetti";
        patient.m_PatientInfo.m_sFirstName = u"Lucia";
        auto state = std::make_shared<card_test::MemoryCardState>();
        state->bytes = petrel_test::ScrambledCard(petrel_test::BilNightsCard(nights, model));
        petrel::CTernBilSCard card(std::make_unique<card_test::MemoryCard>(state));
        auto data = std::make_unique<CTernBilData>();
        // Created unsignalled and never set, so the download runs to its end.
        CEvent cancel(FALSE, FALSE);
        ASSERT_EQ(card.DownloadData(*data, cancel), 0);
        // The downloaded bytes have to be sorted into sessions before the view gets the document.
        ASSERT_EQ(data->SortSessionFromDLD(), 0);
        frame->document = std::move(data);
        // The message carries bare addresses. The frame therefore keeps ownership of the document,
        // and the patient is a member of the fixture rather than a local of this function.
        View().SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(frame->document.get()),
                           reinterpret_cast<LPARAM>(&patient));
        driver.Pump();
    }
    void Show() {
        View().SendMessage(WM_COMMAND, CTernBilAnalysis::kCmdWaveForms, 0);
        driver.Pump();
        ASSERT_EQ(View().GetCurrentReportKind(), petrel::AR_WAVEFORMS);
    }
    // The cast is to a reference, so a report of another type throws std::bad_cast instead of
    // giving a null pointer.
    Report& Waves() { return dynamic_cast<Report&>(*View().GetReport(petrel::AR_WAVEFORMS)); }
    CZoomedBarTitledWaveForm& Zoomed() { return Waves().GetZoomed(); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const CReportWndGroup& group : Waves().GetStatisticsPanel().GetGroups())
            titles.push_back(group.GetTitle().ToUtf8());
        return titles;
    }
    std::string Text(const char* title, const char* caption) {
        for (const auto& [c, t] : analysis_test::GroupRows(Waves().GetStatisticsPanel(), title))
            if (c == caption) return t;
        return "<none>";
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    CQLDataPatient patient;
    std::optional<CPDFOptions> m_optionsBefore;
};

TEST_F(WaveFormsReport, ChannelsFilledMinuteByMinute) {
    // The 1st: ten minutes, its first two in the ramp, 8 obstructive and 8 central events and a
    // settings change in the first. The 2nd: five minutes, and five more at 01:00 on the 3rd, of
    // the same night.
    std::vector<BilNight> nights = {Session(1, 22, 10), Session(2, 22, 5), Session(3, 1, 5, 20)};
    // The byte packs two counts of four bits each: 0x88 is 8 and 8, which the events channel shows
    // as 16.
    nights[0].events = 0x88;
    nights[0].rampMinutes = 2;
    nights[0].settingsChanged = true;
    nights[1].leak = 40;
    Give(nights);
    Show();
    // 10 + 5 + 5 minutes: the time between sessions takes no points. The sessions thus lie at
    // points 0 to 9, 10 to 14 and 15 to 19, which is why the cases look at 10 and 15.
    ASSERT_EQ(Zoomed().GetTotalValueCount(), 20);
    const struct {
        int point;
        // volume, leak, rate, spontaneous, events, settings, ramp
        std::array<UINT, 7> values;
    } cases[] = {
        // Both counts in full: 8 + 8.
        {0, {50, 20, 14, 40, 16, 0x80, 0x80}}, {1, {50, 20, 14, 40, 0, 0, 0x80}}, {2, {50, 20, 14, 40, 0, 0, 0}},
        {10, {50, 40, 14, 40, 0, 0, 0}},       {15, {50, 20, 20, 40, 0, 0, 0}},
    };
    // In the same order as the values of a case, since one index runs through both.
    const int channels[7] = {Report::ZC_VOLUME, Report::ZC_LEAK,     Report::ZC_RATE, Report::ZC_SPONTANEOUS,
                             Report::ZC_EVENTS, Report::ZC_SETTINGS, Report::ZC_RAMP};
    for (const auto& c : cases)
        for (int ch = 0; ch < 7; ++ch)
            EXPECT_EQ(Zoomed().GetChannel(channels[ch]).GetAt(c.point), c.values[static_cast<std::size_t>(ch)])
                << "point " << c.point << ", channel " << channels[ch];
    // The session starts at 22:00 and its first point carries 22:01, so point n of a session is
    // stamped n + 1 minutes after its start.
    EXPECT_EQ(Zoomed().GetTimeAt(0), March(1, 22, 1));
    EXPECT_EQ(Zoomed().GetTimeAt(9), March(1, 22, 10));
    EXPECT_EQ(Zoomed().GetTimeAt(15), March(3, 1, 1));
    // The session mark, once a session, with the new-night flag on the first of each night.
    const CWaveFormChannel& session = Zoomed().GetChannel(Report::ZC_SESSION);
    // The mask leaves the bare session number. The new-night flag has to lie above the low 16
    // bits, otherwise it would still be in this value and the sums below would count it twice.
    const UINT first = session.GetAt(0) & 0xFFFF;
    // Point 9 is the last minute of the first session and still has the flag, so the mark covers
    // the session's whole run and not just its first point.
    EXPECT_EQ(session.GetAt(9), first + Report::kNewNightMark);
    EXPECT_EQ(session.GetAt(10), first + 1 + Report::kNewNightMark);
    // No flag here: 01:00 on the 3rd continues the night begun on the 2nd, though the session
    // number still goes up by one.
    EXPECT_EQ(session.GetAt(15), first + 2);
    const CTabloidBarTitledWaveForm& overview = Waves().GetOverview();
    // The overview numbers its points like the zoomed pane, so 0, 10 and 15 are again the first
    // minutes of the three sessions.
    EXPECT_EQ(overview.GetChannel(Report::OC_EVENTS).GetAt(0), 16u);
    EXPECT_EQ(overview.GetChannel(Report::OC_LEAK).GetAt(10), 40u);
    EXPECT_EQ(overview.GetChannel(Report::OC_RATE).GetAt(15), 20u);
    const std::string title = overview.GetTitle().ToUtf8();
    // The title ends with the time of the last point: point 19 is the fifth minute of the session
    // begun at 01:00, hence 01:05.
    EXPECT_NE(title.find("Condensed view : 03/01/2024 22:01 / 03/03/2024 01:05"), std::string::npos) << title;
}

TEST_F(WaveFormsReport, ThePanelOfTheDisplayedMinutesByModel) {
    const struct {
        BYTE model;
        const char* device;
        bool spontaneous;
    } cases[] = {{kMapleST, "Somnivale™ MapleST (VER: B012345)", true},
                 {kMaple, "Somnivale™ Maple (VER: B012345)", false}};
    for (const auto& c : cases) {
        // Only the night of the 4th is chosen below. The other one has a rate of 16, so it would
        // show up in the maximum and the mean if its minutes got into the figures.
        std::vector<BilNight> nights = {Session(4, 22, 60, 12), Session(6, 22, 90, 16)};
        // 0x21 stands for 2 + 1 events, the three expected in the panel.
        nights[0].events = 0x21;
        nights[0].leak = 30;
        Give(nights, c.model);
        Show();
        ChooseOnGraph(March(4), March(4));
        ASSERT_EQ(Zoomed().GetDisplayedPointCountDC(), 60) << "one night in one page";
        std::vector<std::string> titles = {"Global Information",
                                           "Analysis period",
                                           "Respiratory Rate",
                                           "Estimated Tidal Volume",
                                           "Detected events (excluding time in ramp)",
                                           "Leaks"};
        // The group exists for the MapleST alone and comes last; the comparison covers the order
        // of the groups as well as their names.
        if (c.spontaneous) titles.push_back("Percent of spontaneous cycles");
        EXPECT_EQ(Titles(), titles) << int(c.model);
        const struct {
            const char* group;
            const char* caption;
            std::string text;
        } rows[] = {
            {"Global Information", "Device", c.device},
            {"Analysis period", "Start date", "03/04/2024 22:01"},
            // The last minute's end.
            {"Analysis period", "End date", "03/04/2024 23:01"},
            {"Analysis period", "Analysis duration", "0 h 59"},
            {"Respiratory Rate", "Min.", "12 bpm"},
            {"Respiratory Rate", "Max.", "12 bpm"},
            {"Respiratory Rate", "Aver.", "12 bpm"},
            {"Estimated Tidal Volume", "Aver.", "0.5 l"},
            // Three in 59 minutes.
            {"Detected events (excluding time in ramp)", "Apneas + Hypopneas", "3" + S + "\t3.1"},
            {"Leaks", "Max.", "18\t0.30"},
        };
        // The hourly index uses the 59 minutes of the analysis duration: 3 × 60 / 59 is 3.05,
        // shown as 3.1, where a full hour would give 3.0.
        for (const auto& r : rows)
            EXPECT_EQ(Text(r.group, r.caption), r.text) << int(c.model) << ": " << r.group << " / " << r.caption;
        EXPECT_EQ(Text("Percent of spontaneous cycles", "Aver."), c.spontaneous ? "40" : "<none>");
    }
    EXPECT_TRUE(shots::Save(driver.Grab(frame), "petrel-waveforms-report.png"));
}

TEST_F(WaveFormsReport, TheMessageInsteadOfFigures) {
    Give({Session(4, 22, 60), Session(10, 22, 60)});
    Show();
    const struct {
        int first, last;
        const char* message;
    } cases[] = {
        {6, 8, "No data available"},
        {2, 1, "Please select a period to analyze"},
        {4, 10, nullptr},
    };
    // A message takes the place of the figures as the title of a single group. The case without a
    // message comes last, so it also shows that the figures return after both messages.
    for (const auto& c : cases) {
        ChooseOnGraph(March(c.first), March(c.last));
        if (c.message)
            EXPECT_EQ(Titles(), std::vector<std::string>{c.message}) << c.first << "-" << c.last;
        else
            EXPECT_GT(Titles().size(), 1u) << c.first << "-" << c.last;
    }
}

// A scale of 16 allows 960 minutes a page, a scale of 8 allows 480. A session joins the current
// page only if it fits there whole; a longer one starts a new page and is cut at the limit, and
// its remainder can share a page with the next. At 16: 300 + 500 = 800, then 2000 gives 960, 960
// and 80, and 80 + 100 = 180. At 8, the 20 left of the 500 stay alone because 2000 does not fit
// beside them.
TEST_F(WaveFormsReport, APeriodIsCutIntoPagesOfWholeSessions) {
    const struct {
        const char* option;
        std::vector<UINT> pages;
    } cases[] = {
        {"WF_SCALE=16\r\n", {800, 960, 960, 180}},
        {"WF_SCALE=8\r\n", {300, 480, 20, 480, 480, 480, 480, 180}},
    };
    Give({Session(1, 22, 300), Session(3, 22, 500), Session(5, 12, 2000), Session(8, 22, 100)});
    Show();
    ChooseOnGraph(March(1), March(8));
    for (const auto& c : cases) {
        // The options change after the period has been chosen, so the page cut has to take the
        // scale in force at the moment of the call.
        Options(c.option);
        CUIntArray pages;
        Waves().ComputePDFPages(pages);
        std::vector<UINT> got;
        for (INT_PTR i = 0; i < pages.GetSize(); ++i) got.push_back(pages[i]);
        EXPECT_EQ(got, c.pages) << c.option;
    }
}

TEST_F(WaveFormsReport, TheFiguresAndTheCurvesOnPaperAndTheDisplayedWindowPrinted) {
    const modkit::tern::ReportTemplates store(
        u"Bil_", {{PRINT_WAVEFORMS, u"Waveforms", 1}, {PRINT_WAVEFORMS_G, u"WaveformsG", 1}}, 2639);
    // The order of the entries is the order on paper: the curves come first, then the figures,
    // which is why the figures are looked for on the last page.
    store.Write(ReportModelMap{{u"Curves", {{PRINT_WAVEFORMS_G, 1, CString()}, {PRINT_WAVEFORMS, 1, CString()}}}},
                u"Curves");
    // The template is stored when a frame already exists, so that frame is destroyed and another
    // is made with the template in place. Give must come after this, as the document belongs to
    // the frame.
    frame->DestroyWindow();
    frame = nullptr;
    driver.Pump();
    Make();
    Options("WF_ORIENT=1\r\nWF_SCALE=8\r\n");
    // At 480 minutes a page, 420 and 300 do not fit together and take a page each, and 500 is
    // split into 480 and 20: four pages of curves.
    Give({Session(1, 22, 420), Session(2, 22, 300), Session(3, 22, 500)});
    Show();
    ChooseOnGraph(March(1), March(3));
    // Read before printing, to show afterwards that printing the whole period left the zoomed pane
    // where it was.
    const int displayed = Zoomed().GetDisplayedPointCountDC();
    const UINT start = Zoomed().GetStartOfDisplayDC();
    const std::string pdf = Path("curves.pdf");
    // The file answer and the dialog handler have to be in place before the command is sent,
    // because the dialog opens while that command is being handled.
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    driver.OnNextDialog([this](CDialog& dialog) {
        driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_ER_PDF));
        dialog.EndDialog(IDOK);
    });
    View().SendMessage(WM_COMMAND, CTernBilAnalysis::kCmdReportTemplates, 0);
    driver.Pump();
    ASSERT_TRUE(fs::exists(pdf));
    // 420, 300, 480 and 20 minutes of curves, landscape, then the figures.
    ASSERT_EQ(pdfprobe::PageCount(pdf), 5);
    // Pages count from 1. Only the curve pages are held to landscape; the orientation of the
    // figures page is left open.
    for (int p = 1; p <= 4; ++p) {
        const pdfprobe::Size size = pdfprobe::PageSize(pdf, p);
        EXPECT_GT(size.width, size.height) << "page " << p;
    }
    const std::string curves = pdfprobe::Text(pdf, 1);
    for (const char* text : {"Leaks", "Respiratory Rate", "% Spontaneous Cycles", "Marchetti Lucia", "SN2490000123"})
        EXPECT_NE(curves.find(text), std::string::npos) << text;
    const std::string figures = pdfprobe::Text(pdf, 5);
    for (const char* text : {"WaveForm Report", "Analysis period", "03/01/2024 22:01", "Percent of spontaneous cycles",
                             "Somnivale™ MapleST"})
        EXPECT_NE(figures.find(text), std::string::npos) << text;
    // The result is not checked: the picture is for looking at and does not decide the test.
    shots::Save(pdfprobe::Render(pdf, 1, Path("curves-1")), "petrel-waveforms-pdf-page1.png");
    // The screen as the user left it.
    EXPECT_EQ(Zoomed().GetDisplayedPointCountDC(), displayed);
    EXPECT_EQ(Zoomed().GetStartOfDisplayDC(), start);

    // The displayed window through the zoomed pane's print button: the window, then its figures.
    const std::string window = Path("window.pdf");
    // Unlike the handler for the report dialog, this one only clicks the button and does not call
    // EndDialog.
    driver.OnNextDialog(
        [this](CDialog& dialog) { driver.ClickDlgItem(&dialog, static_cast<int>(common::res::IDC_EW_PDF)); });
    driver.QueueFileAnswer(CString::FromUtf8(window));
    driver.ClickDlgItem(&Zoomed(), static_cast<int>(plover::panes::IDC_WF_PRINT_PAGE));
    driver.Pump();
    // The list must not be empty before back() is called on it.
    ASSERT_FALSE(driver.FileQuestions().empty());
    const CMyOleDateTime shown = Zoomed().GetTimeAt(static_cast<int>(start));
    // This is the name the program proposes, not the answer queued above. It holds the patient,
    // the report, the time of the first displayed minute and the window's length; a window
    // starting at 22:01 on 1 March would read 20240301@22H01. The two dots are expected: one ends
    // "min.", the other begins the extension.
    EXPECT_EQ(driver.FileQuestions().back().fileName.ToUtf8(),
              "Marchetti, Lucia - Waveforms - " + shown.Format(u"%Y%m%d@%HH%M").ToUtf8() + "_8h0min..pdf");
    ASSERT_TRUE(fs::exists(window));
    ASSERT_EQ(pdfprobe::PageCount(window), 2);
    EXPECT_GT(pdfprobe::PageSize(window, 1).width, pdfprobe::PageSize(window, 1).height);
    EXPECT_NE(pdfprobe::Text(window, 2).find("WaveForm Report"), std::string::npos);
    // The PDF itself is kept, replacing an earlier copy, only when the environment names a
    // directory for it.
    if (const char* keep = getenv("HERON_SHOT_DIR"))
        fs::copy_file(window, fs::path(keep) / "petrel-waveforms-window.pdf", fs::copy_options::overwrite_existing);
}

}  // namespace
