// The zoomed waveform pane in a report window of its own, driven as a user would: the page-size
// list and its keys and wheel, centring, the reference channel's scale and offset, the exclude
// box, the cursor drag and value probe with their tip, "Print page", and pages memorised with
// "+", shown again from "View" and exported to PDF.

#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPainter>

// The report windows' messages beside the pane's names: one print message, not two.
#include "common/base/HeronMessages.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFPageSize.h"
#include "plover/panes/CDlgWFReportSelection.h"
#include "tests/plover/panes/PaneFixture.h"

namespace {

using namespace panetest;
using platform::ui::TestDriver;
using Pane = CZoomedBarTitledWaveForm;

// The pane sends its commands to the report, which records them for Take(). Most tests use the
// pane member through Build; those that loop over cases make a local Pane and destroy its window
// at the end of each round, while report.zoomed still points at the member.
class ZoomedPane : public ReportFixture {
protected:
    static void SetUpTestSuite() {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
    }
    void SetUp() override {
        ReportFixture::SetUp();
        ASSERT_TRUE(report.Make(1100, 420));
        // Gives the report its way back to the pane, which must be set before a command arrives
        // that the report answers by calling the pane.
        report.zoomed = &pane;
    }

    // As the report sets a pane up: channels, the page sizes 1801, 3001 and 18001 (the default
    // given), the night, its title, then the first page.
    void Build(Pane& p, int samples, int defaultPage = 0, Pane::WaveFormCtrlTypes type = Pane::WF_CTRL_NONE,
               int disabledFrom = -1, int disabledTo = -1) {
        // An assertion in a helper ends just the helper: if Create fails, the calling test goes on
        // and fails again at its next step.
        ASSERT_TRUE(p.Create(CRect(0, 0, 1100, 320), &report, 200, nullptr));
        p.SetWaveFormControlType(type);
        AddNightChannels(p, &font.font);
        p.SetLegendFont(&font.font);
        // The third argument marks the default size; a defaultPage outside 0 to 2 would mark none.
        p.AddZoomPageSize(u"72 s", 1801, defaultPage == 0);
        p.AddZoomPageSize(u"2 min", 3001, defaultPage == 1);
        p.AddZoomPageSize(u"12 min", 18001, defaultPage == 2);
        // Filling the data also fills the page-size list, so the sizes have to be added before
        // this.
        Night(samples, disabledFrom, disabledTo).FillInto(p);
        CString title(u"Night");
        p.SetTitle(title, 0);
        // Stands for the report applying the chosen size: without it the list would have a choice
        // but the graph no page taken from it.
        p.OnComboPageSizeChange();
        driver.Pump();
    }
    // Reference channel: the pressure (0..20, step 4); scales x1 (chosen), x2, x0, x4; offsets
    // 0 (chosen), +5, -5.
    void AddScalesAndOffsets(Pane& p) {
        // The channel has to be named first, since factors and offsets added without one leave the
        // axes as they are.
        p.SetScaleOffsetSensibleChannel(kPressure);
        p.AddScaleFactor(u"x1", 1, true);
        p.AddScaleFactor(u"x2", 2, false);
        p.AddScaleFactor(u"x0", 0, false);
        p.AddScaleFactor(u"x4", 4, false);
        p.AddOffsetValue(u"0", 0, true);
        p.AddOffsetValue(u"+5", 5, false);
        p.AddOffsetValue(u"-5", -5, false);
    }
    // across runs from 0 at the left edge of the channel's drawing area to 1 at the right; the
    // point lies halfway up the strip.
    static CPoint InStrip(Pane& p, int channel, double across) {
        const CRect r = p.GetGraph().GetChannel(channel).GetRectDrawDC();
        return CPoint(r.left + static_cast<int>(across * r.Width()), r.CenterPoint().y);
    }
    static int SampleUnder(Pane& p, CPoint at) {
        CWaveFormGraph& g = p.GetGraph();
        // Goes from x to a place on the time axis, from there to a date, and from the date to the
        // sample index. This gives the expected cursor without asking the pane. The cast needs an
        // x that is not negative.
        return g.GetPosInDtArray(g.GetTimeAxis()[static_cast<int>(g.GetPosInTimeAxisFromX(static_cast<UINT>(at.x)))]);
    }
    // Points along the apnoea row with (or without) a value text, left to right.
    static std::vector<CPoint> Tagged(Pane& p, bool withValue) {
        std::vector<CPoint> out;
        const CRect r = p.GetGraph().GetChannel(kApnoea).GetRectDrawDC();
        // One pixel is left out at either end to keep off the border of the strip.
        for (int x = r.left + 1; x < r.right - 1; ++x) {
            const CPoint at(x, r.CenterPoint().y);
            // The comparison with withValue lets one loop collect either kind of point: a value
            // text for true, the "NODATA" text for false.
            if ((p.GetGraph().GetValueTagAt(at) != CString(u"NODATA")) == withValue) out.push_back(at);
        }
        return out;
    }
    static CString Time(Pane& p, int index) { return p.GetGraph().GetTimeAt(index).Format(IDS_WF_DATE_FORMAT); }

    // Members are destroyed in reverse order, so the pane goes before the font and the report
    // whose addresses it was given. Keep pane last.
    TestDriver driver;
    Report report;
    Arial font;
    Pane pane;
};

TEST_F(ZoomedPane, PageSizeListOffersTheSizesUpToTheNightThenAll) {
    struct Case {
        int samples;
        int defaultPage;
        int requested;
        std::vector<CString> entries;
        int chosen;
        int next;  // chosen by the next fill
        bool enabled;
    };
    // A size is offered when it is no longer than the night: 5000 samples take 1801 and 3001 but
    // not 18001, and a night of exactly 1801 still offers "72 s". "All" is always there and is
    // chosen when the default does not fit.
    const std::vector<Case> cases = {
        {5000, 2, -1, {u"72 s", u"2 min", u"All"}, 2, 2, true},  // the default is longer than the night
        {5000, 0, -1, {u"72 s", u"2 min", u"All"}, 0, 0, true},
        {5000, 0, 3001, {u"72 s", u"2 min", u"All"}, 1, 0, true},   // a request is used once
        {5000, 1, 0, {u"72 s", u"2 min", u"All"}, 2, 1, true},      // 0 asks for "All"
        {5000, 1, 18001, {u"72 s", u"2 min", u"All"}, 1, 1, true},  // not offered: the default
        {20000, 2, -1, {u"72 s", u"2 min", u"12 min", u"All"}, 2, 2, true},
        {1801, 0, -1, {u"72 s", u"All"}, 0, 0, true},
        {1, 0, -1, {u"All"}, 0, 0, false},
        {0, 0, -1, {u"All"}, 0, 0, false},
    };
    for (const Case& c : cases) {
        Pane p;
        ASSERT_TRUE(p.Create(CRect(0, 0, 1100, 320), &report, 201, nullptr));
        AddNightChannels(p, &font.font);
        p.AddZoomPageSize(u"72 s", 1801, c.defaultPage == 0);
        p.AddZoomPageSize(u"2 min", 3001, c.defaultPage == 1);
        p.AddZoomPageSize(u"12 min", 18001, c.defaultPage == 2);
        p.AddZoomPageSize(u"none", 0, false);  // a page without samples is refused
        // Asked for before the data come, as the fill is what reads the request; -1 leaves the
        // default in charge.
        p.SetPageSize(c.requested);
        Night(c.samples).FillInto(p);
        CComboBox& list = ComboOf(p, IDC_WF_PAGE_SIZE);
        EXPECT_EQ(Entries(list), c.entries) << c.samples << "/" << c.requested;
        EXPECT_EQ(list.GetCurSel(), c.chosen) << c.samples << "/" << c.requested;
        // Two samples are needed for a span, so with 0 or 1 the buttons and lists are disabled.
        for (UINT id : {IDC_WF_PRINT_PAGE, IDC_WF_VIEW_SELECTION, IDC_WF_ADD_SELECTION, IDC_WF_SCALE, IDC_WF_OFFSET})
            EXPECT_EQ(p.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE, c.enabled)
                << c.samples << ":" << id;
        // A second fill shows that the request is spent: with 3001 requested the choice was entry
        // 1 and now falls back to the default, entry 0.
        p.AdjustControlsToData();
        EXPECT_EQ(list.GetCurSel(), c.next) << c.samples << "/" << c.requested;
        // The window goes before the next round creates another one with the same id under the
        // same report.
        p.DestroyWindow();
    }
}

TEST_F(ZoomedPane, CentringKeepsThePageInsideTheNightAndTitlesItsSpan) {
    Build(pane, 5000);
    ASSERT_EQ(pane.GetDisplayedPointCountDC(), 1801);
    struct Case {
        int position;
        int start;
        int cursor;
    };
    // A page of 1801 has 900 samples before its centre, so 2500 gives 1600. The start is held
    // between 0 and 5000 - 1801 = 3199, and the cursor separately between 0 and 4999; near the
    // ends the cursor is therefore off centre.
    for (const Case& c : {Case{10, 0, 10}, Case{2500, 1600, 2500}, Case{4990, 3199, 4990}, Case{0, 0, 0},
                          Case{4999, 3199, 4999}, Case{-20, 0, 0}, Case{9000, 3199, 4999}}) {
        // Starts each case from the same page, from sample 1100, so the centring that follows has
        // a real move to report even for the position of the case before.
        pane.SetCenterPos(2000, false, false);
        report.Take();
        pane.SetCenterPos(c.position, true, false);
        EXPECT_EQ(pane.GetStartOfDisplayDC(), c.start) << c.position;
        EXPECT_EQ(pane.GetCursorPosInDtArray(), c.cursor) << c.position;
        EXPECT_EQ(pane.GetDisplayedPointCountDC(), 1801) << c.position;
        // The title carries the span with seconds (format id 0 was given).
        EXPECT_EQ(pane.GetShownTitle(),
                  CString(u"Night : ") + Time(pane, c.start) + u" / " + Time(pane, c.start + 1800))
            << c.position;
        EXPECT_EQ(report.Take(), (std::vector<UINT>{ID_WF_DISPLAY_MOVED, ID_WF_DISPLAY_DATA_CHANGED})) << c.position;
        // Centring where it already is redraws nothing unless forced.
        pane.SetCenterPos(c.position, true, false);
        EXPECT_TRUE(report.Take().empty()) << c.position;
        pane.SetCenterPos(c.position, true, true);
        // Forced, the same position sends both commands again although nothing moved.
        EXPECT_EQ(report.Take().size(), 2u) << c.position;
    }
    // 1600 samples at 25 Hz are 64 s after 22:30:00.
    EXPECT_EQ(Time(pane, 1600), CString(u"03/14/2026 22:31:04"));

    // By date: a sample's own time stamp; never the first sample, nor a time the night lacks.
    const CMyOleDateTime at2500 = CMyOleDateTime(2026, 3, 14, 22, 31, 40);
    // Sample 2500 is 100 s into the night, 22:31:40.
    EXPECT_TRUE(pane.SetCenterPos(at2500));
    EXPECT_EQ(pane.GetCursorPosInDtArray(), 2500);
    // The first sample's date is refused although the night has it, so a caller cannot take false
    // to mean that the date lies outside.
    EXPECT_FALSE(pane.SetCenterPos(CMyOleDateTime(2026, 3, 14, 22, 30, 0)));
    EXPECT_FALSE(pane.SetCenterPos(CMyOleDateTime(2026, 3, 14, 21, 0, 0)));
    // A refused date leaves the cursor where the last good call put it.
    EXPECT_EQ(pane.GetCursorPosInDtArray(), 2500);
}

TEST_F(ZoomedPane, WheelAndKeypadStepThroughThePageSizesAroundTheCursor) {
    Build(pane, 5000);
    pane.SetCenterPos(4000, true, false);
    struct Step {
        int wheel;  // 0: the key instead
        UINT key;
        int count;
    };
    // Wheel down and the minus key go to the next longer page, wheel up and the plus key to the
    // next shorter one. The sizes are 1801, 3001 and the whole 5000; the repeated steps show that
    // the ends hold instead of wrapping round.
    for (const Step& s : {Step{-120, 0, 3001}, Step{0, VK_SUBTRACT, 5000}, Step{0, VK_SUBTRACT, 5000},
                          Step{0, VK_ADD, 3001}, Step{120, 0, 1801}, Step{120, 0, 1801}, Step{0, VK_ADD, 1801}}) {
        if (s.wheel != 0)
            driver.Wheel(&pane, s.wheel, InStrip(pane, kFlow, 0.5));
        else
            driver.Key(&pane, s.key);
        EXPECT_EQ(pane.GetDisplayedPointCountDC(), s.count) << s.wheel << "/" << s.key;
        EXPECT_EQ(pane.GetCursorPosInDtArray(), 4000);
        // The page is centred on the cursor as far as the night allows: for 3001 samples 4000 -
        // 1500 = 2500 is cut to 1999, for 1801 samples 4000 - 900 = 3100 fits, and for 5000 the
        // start can just be 0.
        const int expectedStart = std::clamp(4000 - s.count / 2, 0, 5000 - s.count);
        EXPECT_EQ(pane.GetStartOfDisplayDC(), expectedStart) << s.count;
    }
    // A hidden pane ignores them.
    pane.ShowWindow(SW_HIDE);
    // The handlers are called directly, since the driver acts like a user and a user cannot reach
    // a hidden pane. Either call would have led to 3001 samples from here.
    pane.OnMouseWheel(0, -120, CPoint(0, 0));
    pane.OnKeyDown(VK_SUBTRACT, 1, 0);
    EXPECT_EQ(pane.GetDisplayedPointCountDC(), 1801);
}

TEST_F(ZoomedPane, ScaleAndOffsetKeysMoveTheReferenceAxis) {
    Build(pane, 5000, 0, Pane::WF_CTRL_SCALE_OFFSET);
    AddScalesAndOffsets(pane);
    driver.Pump();
    for (UINT id : {IDC_WF_SCALE_LABEL, IDC_WF_SCALE, IDC_WF_OFFSET})
        EXPECT_TRUE(pane.GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;
    EXPECT_FALSE(pane.GetDlgItem(IDC_WF_EXCLUDE_INVALID)->IsWindowVisible());
    // The label shows its text without the report setting one.
    EXPECT_EQ(pane.GetDlgItem(IDC_WF_SCALE_LABEL)->GetWindowTextString(), CString(u"Flow"));
    struct Step {
        UINT key;
        double min, max, step;
    };
    const CWaveFormChannel& ref = pane.GetChannel(kPressure);
    // The factor divides the span about its centre, 10 for 0 to 20: x2 gives 5 to 15 and halves
    // the step to 2. The offset then shifts both ends, so +5 gives 10 to 20. With x4 the span is 5
    // around 15, hence 12.5 to 17.5.
    for (const Step& s :
         {Step{VK_MULTIPLY, 5, 15, 2}, Step{VK_DOWN, 10, 20, 2},
          Step{VK_MULTIPLY, 5, 25, 4},  // the x0 factor counts as x1
          Step{VK_MULTIPLY, 12.5, 17.5, 1}, Step{VK_MULTIPLY, 12.5, 17.5, 1}, Step{VK_UP, 7.5, 12.5, 1},
          Step{VK_UP, 7.5, 12.5, 1}, Step{VK_DIVIDE, 0, 20, 4}, Step{VK_DOWN, 5, 25, 4}, Step{VK_DOWN, -5, 15, 4}}) {
        driver.Key(&pane, s.key);
        EXPECT_DOUBLE_EQ(ref.GetYAxisMin(), s.min) << s.key;
        EXPECT_DOUBLE_EQ(ref.GetYAxisMax(), s.max) << s.key;
        EXPECT_DOUBLE_EQ(ref.GetYAxisStep(), s.step) << s.key;
    }
    // The other channels keep their axes.
    EXPECT_DOUBLE_EQ(pane.GetChannel(kFlow).GetYAxisMin(), -60);
    EXPECT_DOUBLE_EQ(pane.GetChannel(kFlow).GetYAxisMax(), 60);

    // Hidden lists take no keys.
    pane.HideComboBox();
    // Taken after the last step, with the minimum at -5; the Up key would have brought back +5 and
    // the multiply key x2.
    const double before = ref.GetYAxisMin();
    driver.Key(&pane, VK_UP);
    driver.Key(&pane, VK_MULTIPLY);
    EXPECT_DOUBLE_EQ(ref.GetYAxisMin(), before);
    driver.Pump();
    EXPECT_FALSE(pane.GetDlgItem(IDC_WF_SCALE)->IsWindowVisible());
}

// Before the report names a reference channel, the lists move but no axis does.
TEST_F(ZoomedPane, ScaleAndOffsetWaitForAReferenceChannel) {
    Build(pane, 5000, 0, Pane::WF_CTRL_SCALE_OFFSET);
    // -1 and kChannels lie just outside the valid indexes on either side; both are refused and the
    // pane stays without a reference.
    pane.SetScaleOffsetSensibleChannel(-1);
    pane.SetScaleOffsetSensibleChannel(kChannels);
    EXPECT_EQ(pane.GetScaleOffsetSensibleChannel(), -1);
    pane.AddScaleFactor(u"x1", 1, true);
    pane.AddScaleFactor(u"x2", 2, false);
    pane.AddOffsetValue(u"0", 0, true);
    pane.AddOffsetValue(u"+5", 5, false);
    driver.Pump();
    driver.Key(&pane, VK_MULTIPLY);
    driver.Key(&pane, VK_DOWN);
    // The two functions behind the lists are also called directly, as they have to cope with a
    // missing reference themselves.
    pane.ApplyScaleOffsetToGraph(1, 1);
    pane.AdjustOffsetsToScale(0, 5);
    EXPECT_EQ(ComboOf(pane, IDC_WF_SCALE).GetCurSel(), 1);
    // Without a reference range there is nothing to measure offsets against, so both entries stay.
    EXPECT_EQ(ComboOf(pane, IDC_WF_OFFSET).GetCount(), 2);
    // The spans as the channels were set up, for instance 120 for an axis from -60 to 60. The last
    // channel is left out of the loop.
    const double spans[] = {120, 20, 60};
    for (int c = 0; c < kChannels - 1; ++c)
        EXPECT_DOUBLE_EQ(pane.GetChannel(c).GetYAxisMax() - pane.GetChannel(c).GetYAxisMin(), spans[c]) << c;
}

TEST_F(ZoomedPane, OffsetsAreCutToTheReferenceRangeForANewSpan) {
    struct Case {
        int chosen;  // index among -10, -5, 0, 5, 10
        double low, high;
        std::vector<CString> kept;
        int choice;
    };
    // The span passed in already holds the chosen offset, so that is taken off first. 5 to 15 with
    // +5 chosen is 0 to 10 without it, and 0, +5 and +10 keep that within 0 to 20. 2 to 12 with -5
    // is 7 to 17, where -5 and 0 fit but +5 would reach 22.
    const std::vector<Case> cases = {
        {2, 5, 15, {u"-5", u"0", u"+5"}, 1},                  // c = 0 stays chosen
        {3, 5, 15, {u"0", u"+5", u"+10"}, 0},                 // c = 5: the first entry
        {1, 2, 12, {u"-5", u"0"}, 0},                         // c = -5
        {2, 0, 20, {u"-10", u"-5", u"0", u"+5", u"+10"}, 2},  // same span: unchanged
        {2, -30, 30, {}, -1},                                 // wider than the range: none fits
    };
    for (const Case& c : cases) {
        Pane p;
        Build(p, 3000, 0, Pane::WF_CTRL_SCALE_OFFSET);
        p.SetScaleOffsetSensibleChannel(kPressure);
        const int offsets[] = {-10, -5, 0, 5, 10};
        const char16_t* labels[] = {u"-10", u"-5", u"0", u"+5", u"+10"};
        for (int k = 0; k < 5; ++k) p.AddOffsetValue(labels[k], offsets[k], k == c.chosen);
        // After the cut a choice of 0 is kept at its new index, as in the first case, where it
        // moves from entry 2 to 1. In the second case +5 survives, yet the choice goes to the
        // first entry.
        p.AdjustOffsetsToScale(c.low, c.high);
        EXPECT_EQ(Entries(ComboOf(p, IDC_WF_OFFSET)), c.kept) << c.chosen << " " << c.low;
        // -1 is the list's answer for no choice, as when no offset is left.
        EXPECT_EQ(ComboOf(p, IDC_WF_OFFSET).GetCurSel(), c.choice) << c.chosen << " " << c.low;
        p.DestroyWindow();
    }
}

TEST_F(ZoomedPane, ExcludeBoxMasksTheInvalidZones) {
    // Samples 1000 to 1500 are disabled, both ends included.
    Build(pane, 5000, 0, Pane::WF_CTRL_EXCLUDE_INVALID, 1000, 1500);
    driver.Pump();
    CWnd* box = pane.GetDlgItem(IDC_WF_EXCLUDE_INVALID);
    ASSERT_TRUE(box->IsWindowVisible());
    EXPECT_EQ(box->GetWindowTextString(), CString(u"Exclude invalid zones"));
    EXPECT_FALSE(pane.GetDlgItem(IDC_WF_SCALE)->IsWindowVisible());
    // The zone is in the data already, but it does not count until the box is checked.
    EXPECT_TRUE(pane.IsDateEnabled(1200));
    report.Take();
    driver.ClickDlgItem(&pane, IDC_WF_EXCLUDE_INVALID);
    EXPECT_TRUE(pane.GetGraph().IsDisableMaskON());
    // The mask changes what is drawn but not where the page is, so no moved command comes with it.
    EXPECT_EQ(report.Take(), std::vector<UINT>{ID_WF_DISPLAY_DATA_CHANGED});
    struct Case {
        int position;
        bool enabled;
    };
    // The cases stand on either side of both borders of the zone; -1 and 5000 lie outside the
    // night and are reported as not enabled.
    for (const Case& c :
         {Case{999, true}, Case{1000, false}, Case{1500, false}, Case{1501, true}, Case{-1, false}, Case{5000, false}})
        EXPECT_EQ(pane.IsDateEnabled(c.position), c.enabled) << c.position;
    driver.ClickDlgItem(&pane, IDC_WF_EXCLUDE_INVALID);
    EXPECT_FALSE(pane.GetGraph().IsDisableMaskON());
    EXPECT_TRUE(pane.IsDateEnabled(1200));
}

// The graph gives a value text over the apnoea row where an apnoea is; elsewhere "NODATA".
TEST_F(ZoomedPane, LeftDragMovesTheCursorAndTheTipFollowsAtTheLowerRightCorner) {
    Build(pane, 5000);
    pane.SetCenterPos(2500, true, false);
    CToolTipCtrl* tip = pane.GetToolTip();
    ASSERT_NE(tip, nullptr);
    const std::vector<CPoint> tagged = Tagged(pane, true), untagged = Tagged(pane, false);
    // The steps below take points at a quarter, at half and at the end of this list and expect the
    // cursor to grow each time, so the list has to be long enough to keep them apart.
    ASSERT_GT(tagged.size(), 20u);
    ASSERT_FALSE(untagged.empty());
    report.Take();
    // A move without a button: the command, no tip.
    driver.Move(&pane, tagged[0]);
    // The report hears of moves without a button too, so a moved command does not by itself mean
    // that the cursor changed.
    EXPECT_EQ(report.Take(), std::vector<UINT>{ID_WF_DISPLAY_MOVED});
    EXPECT_FALSE(tip->IsTipShown());

    auto tipCorner = [&] {
        CRect r;
        tip->GetWindowRect(&r);
        return CPoint(r.right, r.bottom);
    };
    auto screen = [&](CPoint p) {
        pane.ClientToScreen(&p);
        return p;
    };
    const CPoint press = tagged[0];
    driver.Press(&pane, press);
    // The press itself places the cursor; no move is needed to start the drag.
    EXPECT_EQ(pane.GetCursorPosInDtArray(), SampleUnder(pane, press));
    EXPECT_EQ(report.Take(), std::vector<UINT>{ID_WF_DISPLAY_MOVED});
    ASSERT_TRUE(tip->IsTipShown());
    EXPECT_EQ(tip->GetShownText(), pane.GetGraph().GetValueTagAt(press));
    // On the press the tip's lower right corner lies exactly at the pointer; during the drag it
    // lies one pixel further up and left.
    EXPECT_EQ(tipCorner(), screen(press));

    int last = pane.GetCursorPosInDtArray();
    for (size_t k : {tagged.size() / 4, tagged.size() / 2, tagged.size() - 1}) {
        const CPoint at = tagged[k];
        driver.Move(&pane, at, MK_LBUTTON);
        // The points run from left to right, so the sample under them must grow; this would catch
        // a cursor that stays behind.
        EXPECT_GT(pane.GetCursorPosInDtArray(), last) << k;
        EXPECT_EQ(pane.GetCursorPosInDtArray(), SampleUnder(pane, at)) << k;
        last = pane.GetCursorPosInDtArray();
        EXPECT_TRUE(tip->IsTipShown()) << k;
        EXPECT_EQ(tip->GetShownText(), pane.GetGraph().GetValueTagAt(at)) << k;
        EXPECT_EQ(tipCorner(), screen(at) - CSize(1, 1)) << k;
    }
    // Off the apnoea the tip goes; the drag goes on.
    driver.Move(&pane, untagged.back(), MK_LBUTTON);
    EXPECT_FALSE(tip->IsTipShown());
    EXPECT_EQ(pane.GetCursorPosInDtArray(), SampleUnder(pane, untagged.back()));
    driver.Move(&pane, tagged[1], MK_LBUTTON);
    EXPECT_TRUE(tip->IsTipShown());
    // One command for each move since the press: three along the row, one off the apnoea and one
    // back onto it.
    EXPECT_EQ(report.Take().size(), 5u);
    // The page does not move under a drag.
    EXPECT_EQ(pane.GetStartOfDisplayDC(), 1600);
    // The release ends both parts of the drag: the tip goes and the mouse capture is given back,
    // without which other windows would get no mouse input.
    driver.Release(&pane, tagged[1]);
    EXPECT_FALSE(tip->IsTipShown());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ZoomedPane, RightButtonProbesValuesAndHidesTheTipWhereNoChannelHasData) {
    Build(pane, 5000);
    pane.SetCenterPos(2500, true, false);
    CToolTipCtrl* tip = pane.GetToolTip();
    const int cursor = pane.GetCursorPosInDtArray();
    // Any point with a value text would do; the sixth keeps a little away from the left edge.
    const CPoint over = Tagged(pane, true)[5];
    driver.Press(&pane, over, MK_RBUTTON);
    ASSERT_TRUE(tip->IsTipShown());
    EXPECT_EQ(tip->GetShownText(), pane.GetGraph().GetValueTagAt(over));
    EXPECT_EQ(pane.GetCursorPosInDtArray(), cursor);  // probing leaves the cursor
    // A curve, the legend column and the apnoea row between apnoeas hold no value text.
    const CRect strip = pane.GetGraph().GetChannel(kApnoea).GetRectDisplayDC();
    for (CPoint none : {InStrip(pane, kFlow, 0.5), CPoint(pane.GetGraph().GetLegendLeft() + 10, strip.CenterPoint().y),
                        Tagged(pane, false)[0]}) {
        // Makes sure the place really has no value, so that a hidden tip below means what it
        // should.
        ASSERT_EQ(pane.GetGraph().GetValueTagAt(none), CString(u"NODATA"));
        driver.Move(&pane, none, MK_RBUTTON);
        EXPECT_FALSE(tip->IsTipShown()) << none.x << "," << none.y;
        // Returning to a point with a value shows the tip again, so the next round starts with one
        // that can be hidden.
        driver.Move(&pane, over, MK_RBUTTON);
        EXPECT_TRUE(tip->IsTipShown());
    }
    EXPECT_EQ(pane.GetCursorPosInDtArray(), cursor);
    driver.Release(&pane, over, MK_RBUTTON);
    EXPECT_FALSE(tip->IsTipShown());
    // A press with Control held is no probe.
    driver.Press(&pane, over, MK_RBUTTON, MK_CONTROL);
    EXPECT_FALSE(tip->IsTipShown());
    driver.Release(&pane, over, MK_RBUTTON, MK_CONTROL);
}

TEST_F(ZoomedPane, ControlsSitOnTheTitleBarAsLaidOutAndPrintPageAsksTheReport) {
    Build(pane, 5000, 0, Pane::WF_CTRL_SCALE_OFFSET);
    driver.Pump();
    CRect client;
    pane.GetClientRect(&client);
    // The places are measured from the right edge and the top of the client area, so they follow
    // the pane's width.
    const int r = client.right, t = client.top;
    struct Place {
        UINT id;
        CRect at;
        const char16_t* text;
    };
    // The exclude box, from r - 530 to r - 320, covers the room of the scale and offset lists.
    // They can share it because the control type shows one set or the other, while the places are
    // given to both.
    for (const Place& p : {Place{IDC_WF_PRINT_PAGE, CRect(r - 100, t + 2, r - 10, t + 26), u"Print page"},
                           Place{IDC_WF_ADD_SELECTION, CRect(r - 140, t + 2, r - 110, t + 26), u"+"},
                           Place{IDC_WF_VIEW_SELECTION, CRect(r - 230, t + 2, r - 140, t + 26), u"View"},
                           Place{IDC_WF_PAGE_SIZE, CRect(r - 320, t + 2, r - 240, t + 26), nullptr},
                           Place{IDC_WF_EXCLUDE_INVALID, CRect(r - 530, t + 2, r - 320, t + 26), nullptr},
                           Place{IDC_WF_SCALE, CRect(r - 384, t + 2, r - 330, t + 26), nullptr},
                           Place{IDC_WF_OFFSET, CRect(r - 460, t + 2, r - 394, t + 26), nullptr},
                           Place{IDC_WF_SCALE_LABEL, CRect(r - 590, t + 6, r - 470, t + 26), u"Flow"}}) {
        CWnd* c = pane.GetDlgItem(static_cast<int>(p.id));
        ASSERT_NE(c, nullptr) << p.id;
        CRect at;
        c->GetWindowRect(&at);
        pane.ScreenToClient(&at);
        // A drop-down list keeps the height of its field.
        const bool list = p.id == IDC_WF_PAGE_SIZE || p.id == IDC_WF_SCALE || p.id == IDC_WF_OFFSET;
        // For the lists the expected bottom is put in place of the real one, so it is not
        // compared; the other controls are compared on all four sides.
        EXPECT_EQ(CRect(at.left, at.top, at.right, list ? p.at.bottom : at.bottom), p.at) << p.id;
        if (p.text) {
            EXPECT_EQ(c->GetWindowTextString(), CString(p.text)) << p.id;
        }
    }
    // The graph keeps to the graph width.
    pane.SetGraphWidth(700);
    // The width given is that of the graph, not of the window, which stays 1100 wide.
    EXPECT_EQ(pane.GetWorkingRect().Width(), 700);
    EXPECT_LE(pane.GetGraph().GetRectDisplayDC().right, pane.GetWorkingRect().right);

    // The add button's tip shows after its delay: the pane relays the moves over the button.
    MSG move{pane.GetDlgItem(IDC_WF_ADD_SELECTION)->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, {0, 0}};
    // The message is passed in by hand because PreTranslateMessage is normally reached from the
    // message loop. The point is in the button's own coordinates.
    pane.PreTranslateMessage(&move);
    // Waits up to two seconds, as the tip comes on a timer and not with the move.
    EXPECT_TRUE(driver.PumpUntil([&] { return pane.GetToolTip()->IsTipShown(); }, 2000));
    EXPECT_EQ(pane.GetToolTip()->GetShownText(), CString(u"Exclude invalid zones"));

    report.Take();
    driver.ClickDlgItem(&pane, IDC_WF_PRINT_PAGE);
    EXPECT_EQ(report.Take(), std::vector<UINT>{UM_ACTION_EDITION_WAVEFORM});
    // The parameter is recorded beside the command, so the single 0 also shows that the request
    // was sent once.
    EXPECT_EQ(report.printParams, std::vector<WPARAM>{0});
}

// Three pages memorised with "+", listed and shown again from "View", exported to PDF; a deletion
// confirmed with OK leaves two.
TEST_F(ZoomedPane, MemorisedPagesAreListedShownAgainAndExported) {
    Build(pane, 20000);
    struct Memo {
        int centre;
        UINT pageKey;  // 0: the page as it is
        int start, count;
        CString text;
    };
    // The page key is pressed before centring and steps up from the size in use: 1801 first, then
    // 3001, then 18001. The start and count are left at 0 here and read from the pane once it
    // shows the page.
    std::vector<Memo> memos = {
        {10000, 0, 0, 0, u"72 s"}, {3000, VK_SUBTRACT, 0, 0, u"2 min"}, {15000, VK_SUBTRACT, 0, 0, u"12 min"}};
    for (Memo& m : memos) {
        if (m.pageKey) driver.Key(&pane, m.pageKey);
        pane.SetCenterPos(m.centre, true, false);
        m.start = pane.GetStartOfDisplayDC();
        m.count = pane.GetDisplayedPointCountDC();
        // Drops the commands from the key and the centring, so that what follows comes from the
        // button.
        report.Take();
        driver.ClickDlgItem(&pane, IDC_WF_ADD_SELECTION);
        EXPECT_EQ(report.Take(), std::vector<UINT>{ID_WF_SELECTION_ADDED});
    }
    ASSERT_TRUE(pane.HasReportSelection());
    ASSERT_EQ(pane.GetSelectionList()->GetSelectionCount(), 3);
    // Centred on 15000 the page would start at 6000 and run past the end, so it is pulled back to
    // the last start that fits, 1999.
    EXPECT_EQ(memos[2].start, 20000 - 18001);

    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetWindowTextString(), CString(u"Report / Memorized selection"));
        auto& list = *static_cast<CListBox*>(d.GetDlgItem(IDC_WF_SELECTION_LIST));
        ASSERT_EQ(list.GetCount(), 4);
        CString line;
        list.GetText(0, line);
        EXPECT_EQ(line, CString(u"Start\tDuration"));
        for (int i = 0; i < 3; ++i) {
            list.GetText(i + 1, line);
            EXPECT_EQ(line,
                      Time(pane, memos[static_cast<size_t>(i)].start) + u"\t" + memos[static_cast<size_t>(i)].text);
        }
        EXPECT_EQ(list.GetCurSel(), 0);
        EXPECT_EQ(d.GetDlgItem(IDC_WF_SELECTION_DISPLAY)->GetWindowTextString(), CString(u"Display"));
        EXPECT_EQ(d.GetDlgItem(IDC_WF_SELECTION_DELETE)->GetWindowTextString(), CString(u"Delete"));
        // The page of the second record comes back with its page size, the report hearing first.
        report.Take();
        list.SetCurSel(2);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DISPLAY);
        // The dialog sends its command to the report, which then has the pane show the record; the
        // pane's own two commands come out of that call, hence the order.
        EXPECT_EQ(report.Take(),
                  (std::vector<UINT>{ID_WF_SHOW_SELECTION, ID_WF_DISPLAY_MOVED, ID_WF_DISPLAY_DATA_CHANGED}));
        EXPECT_EQ(pane.GetStartOfDisplayDC(), memos[1].start);
        EXPECT_EQ(pane.GetDisplayedPointCountDC(), memos[1].count);
        // The cursor comes back with the page: 3000 was the centre when the record was made.
        EXPECT_EQ(pane.GetCursorPosInDtArray(), 3000);
        EXPECT_EQ(ComboOf(pane, IDC_WF_PAGE_SIZE).GetCurSel(), 1);
        EXPECT_TRUE(d.IsModalLoopRunning());
        // A double click on the first record's line shows it.
        auto* widget = qobject_cast<QListWidget*>(list.GetQWidget());
        ASSERT_NE(widget, nullptr);
        // Item 0 is the header, so item 1 is the first record.
        const QRect row = widget->visualItemRect(widget->item(1));
        const QPoint centre = widget->viewport()->mapTo(widget, row.center());
        driver.DoubleClick(&list, CPoint(centre.x(), centre.y()));
        EXPECT_EQ(pane.GetStartOfDisplayDC(), memos[0].start);
        EXPECT_EQ(pane.GetDisplayedPointCountDC(), 1801);
        driver.ClickDlgItem(&d, IDOK);
    });
    // The click opens the dialog modally and returns when the steps above have closed it.
    driver.ClickDlgItem(&pane, IDC_WF_VIEW_SELECTION);
    EXPECT_EQ(driver.DialogsShown(), std::vector<UINT>{IDD_WF_REPORT_SELECTION});

    auto exportTo = [&](const std::string& name) {
        CPDFDocument doc;
        const std::string file = dir.File(name);
        EXPECT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
        // A value the export cannot leave behind, so the comparison below shows that y was
        // written.
        double y = -1;
        pane.ExportPDFWithMemoSelection(doc, y);
        CPDFPageSize size;
        doc.GetPageSize(-1, size);
        EXPECT_DOUBLE_EQ(y, size.GetHeight() - size.GetBMargin());
        // The file has to be closed before the probe opens it by name.
        doc.Close();
        return file;
    };
    auto expectSpans = [&](const std::string& file, const std::vector<Memo>& pages) {
        // A new document already has one page, so the first record must be drawn on that one and
        // the later ones on pages added for them.
        ASSERT_EQ(pdfprobe::PageCount(file), static_cast<int>(pages.size()));
        for (size_t i = 0; i < pages.size(); ++i) {
            const std::string text = pdfprobe::Text(file, static_cast<int>(i) + 1);
            // The last sample of a page is start + count - 1, so 9100 with 1801 samples ends at
            // 10900. Both ends are looked for in the text of the page, which the probe counts from
            // 1.
            const int first = pages[i].start, last = pages[i].start + pages[i].count - 1;
            EXPECT_NE(text.find(pane.GetGraph().GetTimeAt(first).FormatDateTime().ToUtf8()), std::string::npos)
                << i << ": " << text;
            EXPECT_NE(text.find(pane.GetGraph().GetTimeAt(last).FormatDateTime().ToUtf8()), std::string::npos)
                << i << ": " << text;
        }
    };
    expectSpans(exportTo("three.pdf"), memos);

    // The second record deleted and confirmed: two pages.
    driver.OnNextDialog([&](CDialog& d) {
        auto& list = *static_cast<CListBox*>(d.GetDlgItem(IDC_WF_SELECTION_LIST));
        list.SetCurSel(2);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DELETE);
        driver.ClickDlgItem(&d, IDOK);
    });
    driver.ClickDlgItem(&pane, IDC_WF_VIEW_SELECTION);
    expectSpans(exportTo("two.pdf"), {memos[0], memos[2]});

    // A shorter night in the pane since: a page that starts beyond it is left out, one that
    // starts inside it ends with it.
    Night(5000).FillInto(pane);
    // The records hold sample positions and are drawn from the pane's present data. The first
    // starts at 9100, beyond 5000 samples; the third starts at 1999 and is cut at 4999, the last
    // sample.
    const std::string shorter = exportTo("shorter.pdf");
    ASSERT_EQ(pdfprobe::PageCount(shorter), 1);
    EXPECT_NE(pdfprobe::Text(shorter, 1).find(pane.GetGraph().GetTimeAt(4999).FormatDateTime().ToUtf8()),
              std::string::npos);
}

// With extra dates the report memorises the pane's graph too: the export draws those copies,
// whatever the pane shows since.
TEST_F(ZoomedPane, ExtraRecordsExportTheGraphsAsTheyWereMemorised) {
    Build(pane, 20000);
    // Makes the report answer "+" with an extra record as well, which holds these dates and a copy
    // of the pane's graph.
    report.withDates = true;
    report.dates.Add(CMyOleDateTime(2026, 3, 14, 0, 0, 0));
    std::vector<std::pair<int, int>> spans;
    for (int centre : {5000, 12000}) {
        pane.SetCenterPos(centre, true, false);
        // Centres 5000 and 12000 with 1801 samples give starts of 4100 and 11100.
        spans.emplace_back(pane.GetStartOfDisplayDC(), pane.GetDisplayedPointCountDC());
        driver.ClickDlgItem(&pane, IDC_WF_ADD_SELECTION);
    }
    CDlgWFReportSelection& list = *pane.GetSelectionList();
    ASSERT_EQ(list.GetSelectionSuppCount(), 2);
    std::vector<CString> expected;
    // The texts are made while the pane still has the long night; after the refill these positions
    // no longer exist in it.
    for (auto [start, count] : spans) {
        expected.push_back(pane.GetGraph().GetTimeAt(start).FormatDateTime());
        expected.push_back(pane.GetGraph().GetTimeAt(start + count - 1).FormatDateTime());
    }
    // The extra dates of the displayed record come back to the report.
    driver.OnNextDialog([&](CDialog& d) {
        static_cast<CListBox*>(d.GetDlgItem(IDC_WF_SELECTION_LIST))->SetCurSel(2);
        driver.ClickDlgItem(&d, IDC_WF_SELECTION_DISPLAY);
        CArray<CMyOleDateTime> dates;
        pane.GetDisplayReportSelection(dates);
        ASSERT_EQ(dates.GetSize(), 1);
        EXPECT_EQ(dates[0], CMyOleDateTime(2026, 3, 14, 0, 0, 0));
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    driver.ClickDlgItem(&pane, IDC_WF_VIEW_SELECTION);

    // Another, shorter night in the pane now.
    Night(3000).FillInto(pane);
    const std::string file = dir.File("extra.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    double y = 0;
    pane.ExportPDFWithMemoSelection(doc, y);
    doc.Close();
    // Both starts lie beyond the 3000 samples now in the pane, so drawn from there both pages
    // would be left out; two pages can just come from the copies.
    ASSERT_EQ(pdfprobe::PageCount(file), 2);
    for (int page = 0; page < 2; ++page) {
        const std::string text = pdfprobe::Text(file, page + 1);
        for (int k = 0; k < 2; ++k)
            EXPECT_NE(text.find(expected[static_cast<size_t>(2 * page + k)].ToUtf8()), std::string::npos)
                << page << ": " << text;
    }
}

TEST_F(ZoomedPane, EmptyAndSingleSampleNightsAreHandledWithoutData) {
    // No sample at all and a single one are the two nights too short for a span; both go through
    // the whole set of user actions.
    for (int samples : {0, 1}) {
        Pane p;
        Build(p, samples, 0, Pane::WF_CTRL_SCALE_OFFSET);
        AddScalesAndOffsets(p);
        driver.Pump();
        // Just "All" is offered for such nights, so the page is as long as the night: 0 or 1
        // sample.
        EXPECT_EQ(p.GetDisplayedPointCountDC(), samples);
        EXPECT_EQ(p.GetCursorPosInDtArray(), 0);
        for (UINT key : {VK_UP, VK_DOWN, VK_MULTIPLY, VK_DIVIDE, VK_ADD, VK_SUBTRACT}) driver.Key(&p, key);
        driver.Wheel(&p, -120);
        // The strip still has a rectangle without data, so the drag and the probe below hit the
        // graph and have to find no sample under them.
        const CPoint inside = InStrip(p, kFlow, 0.5);
        driver.Press(&p, inside);
        driver.Move(&p, inside + CSize(20, 0), MK_LBUTTON);
        driver.Release(&p, inside + CSize(20, 0));
        driver.Click(&p, inside, MK_RBUTTON);
        EXPECT_FALSE(p.GetToolTip()->IsTipShown()) << samples;
        // Position 5 lies past the end of either night and the redraw is forced, so the limits and
        // the drawing are both used.
        p.SetCenterPos(5, true, true);
        EXPECT_FALSE(p.SetCenterPos(CMyOleDateTime(2026, 3, 14, 22, 30, 0)));
        p.OnComboPageSizeChange();
        p.AdjustOffsetsToScale(0, 10);
        // The disabled buttons memorise nothing; the export of no list draws nothing.
        driver.ClickDlgItem(&p, IDC_WF_ADD_SELECTION);
        EXPECT_FALSE(p.HasReportSelection());
        CPDFDocument doc;
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(dir.File("none.pdf"))), 1);
        // -7 is no place on a page, so finding it again shows that the export returned before it
        // touched y.
        double y = -7;
        p.ExportPDFWithMemoSelection(doc, y);
        EXPECT_EQ(y, -7);
        // The one page is that of the new document; the export added none.
        EXPECT_EQ(doc.GetPageCount(), 1);
        doc.Close();
        EXPECT_FALSE(driver.Grab(&p).isNull());
        // Without samples there is no span and the title stands alone; a single sample gives the
        // same time at both ends.
        const CString title =
            samples == 0 ? CString(u"Night") : CString(u"Night : ") + Time(p, 0) + u" / " + Time(p, 0);
        EXPECT_EQ(p.GetShownTitle(), title) << samples;
        p.DestroyWindow();
    }
}

}  // namespace
