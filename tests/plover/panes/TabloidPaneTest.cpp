// The overview waveform pane under its zoomed pane in a report window of their own: the strip and
// its controls, a click and the arrow, Home and End keys centring the zoomed pane, the signal list
// emphasising a curve, the flow-report button, and the marks kept in step with the zoomed pane.
// The last test grabs both panes over a whole night with a memorised page shown and the tip up.

#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPainter>

#include "plover/panes/CDlgWFReportSelection.h"
#include "tests/plover/panes/PaneFixture.h"

namespace {

using namespace panetest;

class TabloidPane : public ReportFixture {
protected:
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    void SetUp() override {
        ReportFixture::SetUp();
        ASSERT_TRUE(report.Make(1100, 470));
        report.zoomed = &zoomed;
        report.overview = &overview;
    }
    void Build(int samples) {
        ASSERT_TRUE(zoomed.Create(CRect(0, 0, 1100, 330), &report, 200, nullptr));
        ASSERT_TRUE(overview.Create(CRect(0, 340, 1100, 340 + overview.GetRectHeight()), &report, 201, nullptr));
        AddNightChannels(zoomed, &font.font);
        zoomed.SetLegendFont(&font.font);
        AddOverviewChannels(overview, &font.font);
        overview.SetLegendFont(&font.font);
        zoomed.AddZoomPageSize(u"72 s", 1801, true);
        zoomed.AddZoomPageSize(u"2 min", 3001, false);
        zoomed.AddZoomPageSize(u"12 min", 18001, false);
        zoomed.AddZoomPageSize(u"1 h", 90001, false);
        Night night(samples);
        night.FillInto(zoomed);
        night.FillTwoInto(overview);
        CString title(u"Flow and pressure");
        zoomed.SetTitle(title, 0);
        overview.SetTitle(u"Night");
        overview.SetLegendTitle(u"Emphasis");
        overview.AddSelectableSignal(u"Flow");
        overview.AddSelectableSignal(u"Pressure");
        overview.SetSlaveZoomedGraph(&zoomed);
        zoomed.OnComboPageSizeChange();
        driver.Pump();
    }
    // The zoomed pane's window, as the overview marks it.
    void ExpectInStep() {
        CWaveFormGraph& g = overview.GetGraph();
        EXPECT_EQ(g.GetCursorPosInDtArray(), zoomed.GetCursorPosInDtArray());
        EXPECT_EQ(g.GetSelectionStartPosInDtArray(), zoomed.GetStartOfDisplayDC());
        EXPECT_EQ(g.GetSelectionCountInDtArray(), zoomed.GetDisplayedPointCountDC());
    }
    static CRect PlaceOf(CWnd& pane, UINT id) {
        CRect r;
        pane.GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
        pane.ScreenToClient(&r);
        return r;
    }

    platform::ui::TestDriver driver;
    Report report;
    Arial font;
    CZoomedBarTitledWaveForm zoomed;
    CTabloidBarTitledWaveForm overview{true};
};

TEST_F(TabloidPane, StripHoldsTheGraphWithoutTimeLegendAndItsControls) {
    Build(20000);
    EXPECT_EQ(overview.GetRectHeight(), 108);
    EXPECT_TRUE(overview.GetGraph().IsDrawWithoutLegendX());
    CRect client;
    overview.GetClientRect(&client);
    const int r = client.right, t = client.top;
    EXPECT_EQ(PlaceOf(overview, IDC_WF_FLOW_REPORT), CRect(r - 458, t + 1, r - 410, t + 26));
    EXPECT_EQ(PlaceOf(overview, IDC_WF_LEGEND_LABEL), CRect(r - 400, t + 6, r - 210, t + 26));
    const CRect list = PlaceOf(overview, IDC_WF_SIGNAL_LIST);
    EXPECT_EQ(CRect(list.left, list.top, list.right, t + 26), CRect(r - 200, t + 2, r - 10, t + 26));
    for (UINT id : {IDC_WF_FLOW_REPORT, IDC_WF_LEGEND_LABEL, IDC_WF_SIGNAL_LIST})
        EXPECT_TRUE(overview.GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;
    EXPECT_EQ(overview.GetDlgItem(IDC_WF_LEGEND_LABEL)->GetWindowTextString(), CString(u"Emphasis"));
    EXPECT_EQ(Entries(ComboOf(overview, IDC_WF_SIGNAL_LIST)), (std::vector<CString>{u"Flow", u"Pressure"}));
    EXPECT_EQ(ComboOf(overview, IDC_WF_SIGNAL_LIST).GetCurSel(), 0);
    auto* button = static_cast<MyButton*>(overview.GetDlgItem(IDC_WF_FLOW_REPORT));
    EXPECT_TRUE(button->HasPicture(MyButton::kUp));
    EXPECT_TRUE(button->HasPicture(MyButton::kDown));
    report.Take();
    driver.Click(button);
    EXPECT_EQ(report.Take(), std::vector<UINT>{IDC_WF_FLOW_REPORT});

    // Without its controls the pane shows none of them; its legend title is the placeholder.
    CTabloidBarTitledWaveForm bare(false);
    ASSERT_TRUE(bare.Create(CRect(0, 340, 1100, 448), &report, 202, nullptr));
    driver.Pump();
    for (UINT id : {IDC_WF_FLOW_REPORT, IDC_WF_LEGEND_LABEL, IDC_WF_SIGNAL_LIST})
        EXPECT_FALSE(bare.GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;
    EXPECT_EQ(bare.GetDlgItem(IDC_WF_LEGEND_LABEL)->GetWindowTextString(), CString(u"<à definir>"));
    bare.DestroyWindow();
}

TEST_F(TabloidPane, AClickCentresTheZoomedPaneThere) {
    Build(20000);
    const CRect strip = overview.GetGraph().GetChannel(kFlow).GetRectDrawDC();
    for (double across : {0.5, 0.02, 0.98, 0.3}) {
        const CPoint at(strip.left + static_cast<int>(across * strip.Width()), strip.CenterPoint().y);
        driver.Click(&overview, at);
        const int sample = overview.GetGraph().GetCursorPosInDtArray();
        EXPECT_EQ(zoomed.GetCursorPosInDtArray(), sample) << across;
        EXPECT_EQ(zoomed.GetStartOfDisplayDC(), std::clamp(sample - 900, 0, 20000 - 1801)) << across;
        ExpectInStep();
    }
    // The same point again changes nothing; a click with Shift held is no click.
    const CPoint again(strip.left + static_cast<int>(0.3 * strip.Width()), strip.CenterPoint().y);
    report.Take();
    driver.Click(&overview, again);
    EXPECT_TRUE(report.Take().empty());
    driver.Click(&overview, CPoint(strip.left + 5, strip.CenterPoint().y), MK_LBUTTON, MK_SHIFT);
    EXPECT_TRUE(report.Take().empty());
}

TEST_F(TabloidPane, ArrowHomeAndEndKeysMoveTheZoomedPaneByItsPage) {
    Build(20000);
    zoomed.SetCenterPos(10000, true, false);
    ExpectInStep();
    struct Step {
        UINT key;
        bool shift;
        int cursor;
    };
    // Page 1801: a step of 1800, 900 with Shift held.
    for (const Step& s :
         {Step{VK_RIGHT, false, 11800}, Step{VK_LEFT, false, 10000}, Step{VK_RIGHT, true, 10900},
          Step{VK_LEFT, true, 10000}, Step{VK_END, false, 19999}, Step{VK_RIGHT, false, 19999},
          Step{VK_LEFT, true, 19099}, Step{VK_HOME, false, 0}, Step{VK_LEFT, false, 0}, Step{VK_RIGHT, false, 1800}}) {
        if (s.shift) driver.KeyDown(&overview, VK_SHIFT, MK_SHIFT);
        EXPECT_EQ(overview.IsShiftHeld(), s.shift);
        driver.Key(&overview, s.key, s.shift ? MK_SHIFT : 0);
        if (s.shift) driver.KeyUp(&overview, VK_SHIFT);
        EXPECT_FALSE(overview.IsShiftHeld());
        EXPECT_EQ(zoomed.GetCursorPosInDtArray(), s.cursor) << s.key << " " << s.shift;
        ExpectInStep();
    }
    // A held key's repeat count multiplies the step.
    overview.OnKeyDown(VK_RIGHT, 3, 0);
    EXPECT_EQ(zoomed.GetCursorPosInDtArray(), 1800 + 3 * 1800);
}

TEST_F(TabloidPane, SignalListEmphasisesTheChosenOfTwoCurves) {
    Build(20000);
    CComboBox& list = ComboOf(overview, IDC_WF_SIGNAL_LIST);
    auto height = [&](int c) { return overview.GetGraph().GetChannel(c).GetRectDrawDC().Height(); };
    Pick(list, 1);
    EXPECT_EQ(overview.GetChannel(kPressure).GetImportance(), 10);
    EXPECT_EQ(overview.GetChannel(kFlow).GetImportance(), 0);
    EXPECT_GT(height(kPressure), height(kFlow));
    Pick(list, 0);
    EXPECT_EQ(overview.GetChannel(kFlow).GetImportance(), 10);
    EXPECT_EQ(overview.GetChannel(kPressure).GetImportance(), 0);
    EXPECT_GT(height(kFlow), height(kPressure));
    // The zoomed pane's channels are its own.
    EXPECT_EQ(zoomed.GetChannel(kFlow).GetImportance(), 3);
}

TEST_F(TabloidPane, MarksFollowTheZoomedPaneAndOnlyAChangeIsDrawn) {
    Build(20000);
    CTabloidBarTitledWaveForm alone(true);
    alone.SynchronizeWithSlaveWF();  // no slave: nothing
    // A change is drawn at once over the painted graph; the same state again draws nothing.
    const QImage before = driver.Grab(&overview);
    zoomed.SetCenterPos(3000, false, false);
    overview.SynchronizeWithSlaveWF();
    ExpectInStep();
    const QImage moved = driver.Grab(&overview);
    EXPECT_NE(before, moved);
    overview.SynchronizeWithSlaveWF();
    EXPECT_EQ(driver.Grab(&overview), moved);
    // A hidden overview takes the state and shows it when next painted.
    overview.ShowWindow(SW_HIDE);
    zoomed.SetCenterPos(15000, false, false);
    overview.SynchronizeWithSlaveWF();
    ExpectInStep();
    overview.ShowWindow(SW_SHOW);
    EXPECT_FALSE(driver.Grab(&overview).isNull());
    // An overview holding fewer samples keeps its marks on its own.
    Night(8000).FillTwoInto(overview);
    overview.SynchronizeWithSlaveWF();
    EXPECT_EQ(overview.GetGraph().GetCursorPosInDtArray(), 7999);
    EXPECT_EQ(overview.GetGraph().GetSelectionStartPosInDtArray() + overview.GetGraph().GetSelectionCountInDtArray(),
              8000);
}

// Both panes over an 8-hour night at 25 Hz: a memorised page shown again from the list, the tip of
// the value probe over an apnoea.
TEST_F(TabloidPane, ShotOfBothPanesWithAMemorisedPageAndTheTip) {
    Build(8 * 3600 * 25);
    zoomed.SetCenterPos(4 * 3600 * 25 + 40000, true, false);
    driver.Key(&zoomed, VK_SUBTRACT);  // 2 min
    driver.ClickDlgItem(&zoomed, IDC_WF_ADD_SELECTION);
    zoomed.SetCenterPos(9000, true, false);
    driver.OnNextDialog([&](CDialog& d) {
        static_cast<CListBox*>(d.GetDlgItem(IDC_WF_SELECTION_LIST))->SetCurSel(1);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DISPLAY);
        driver.ClickDlgItem(&d, IDOK);
    });
    driver.ClickDlgItem(&zoomed, IDC_WF_VIEW_SELECTION);
    ASSERT_EQ(zoomed.GetDisplayedPointCountDC(), 3001);
    ExpectInStep();
    // The probe over an apnoea of the page.
    const CRect row = zoomed.GetGraph().GetChannel(kApnoea).GetRectDrawDC();
    CPoint over;
    for (int x = row.right - 2; x > row.left; --x)
        if (zoomed.GetGraph().GetValueTagAt(CPoint(x, row.CenterPoint().y)) != CString(u"NODATA")) {
            over = CPoint(x, row.CenterPoint().y);
            break;
        }
    ASSERT_NE(over, CPoint());
    driver.Press(&zoomed, over, MK_RBUTTON);
    ASSERT_TRUE(zoomed.GetToolTip()->IsTipShown());

    QImage shot = driver.Grab(&report);
    const QImage tip = driver.Grab(zoomed.GetToolTip());
    CRect tipRect, reportRect;
    zoomed.GetToolTip()->GetWindowRect(&tipRect);
    report.GetWindowRect(&reportRect);
    {
        QPainter p(&shot);
        p.drawImage(tipRect.left - reportRect.left, tipRect.top - reportRect.top, tip);
    }
    EXPECT_TRUE(shots::Save(shot, "waveform-panes.png"));
    driver.Release(&zoomed, over, MK_RBUTTON);
    // The title names the memorised page's span.
    const int start = zoomed.GetStartOfDisplayDC();
    EXPECT_EQ(zoomed.GetShownTitle(), CString(u"Flow and pressure : ") +
                                          zoomed.GetGraph().GetTimeAt(start).Format(IDS_WF_DATE_FORMAT) + u" / " +
                                          zoomed.GetGraph().GetTimeAt(start + 3000).Format(IDS_WF_DATE_FORMAT));
}

}  // namespace
