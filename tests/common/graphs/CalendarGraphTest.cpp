// The calendar graph: its day columns and pages, the selection by program and by the mouse with
// the parent's notifications, the selected days on screen, and the pages of its PDF output.

#include <QCursor>
#include <cmath>
#include <vector>

#include "common/graphs/CCalendarGraph.h"
#include "common/graphs/GraphResourceIds.h"
#include "common/reports/CDCTxtBox.h"
#include "common/reports/CPDFDocument.h"
#include "platform/ui/Resources.h"
#include "tests/common/graphs/GraphTestSupport.h"
#include "tests/common/reports/ReportFixture.h"
#include "tests/support/TestDriver.h"

namespace {

CMyOleDateTime Date(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return CMyOleDateTime(y, m, d, h, min, s);
}

class ProbeCalendar : public CCalendarGraph {
public:
    using CCalendarGraph::FindItem;
    using CCalendarGraph::GetPageCount;
    using CCalendarGraph::OnBnClickedButtonZoom;
    using CCalendarGraph::ProjectX;
    using CCalendarGraph::ProjectY;
    void LayOut(const CDoubleRect& rect) {
        m_drawRect = rect;
        ComputeAxisRanges();
        ComputeProjections();
    }
    void SetZoomed(int z) { m_zoomed = z; }
    CRect GetHScrollBarRect() {
        CRect r;
        m_hScroll.GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    }
    // One value a day from `from`, `days` long.
    void Fill(const CMyOleDateTime& from, int days) {
        auto* c = new CCurve;
        c->SetChart(CC_HISTOGRAM, CColor(BC_BLUE, CS_RGB), 0.25);
        for (int i = 0; i < days; ++i) c->AddItem(from + COleDateTimeSpan(i, 0, 0, 0), 1.0 + i % 5);
        AddCurve(c);
        SetXAxisRange(from, from + COleDateTimeSpan(days - 1, 0, 0, 0), GRAPH_STEP_DAY);
        SetYAxisRange(u"", 0, 6, 1);
    }
};

// A 750-point wide rectangle leaves 640 points of plot: (640 / 16) - 1 = 39 columns at the
// default 8-point X font.
TEST(CalendarLayout, ColumnsPagesAndOverflowByWidthDaysAndZoom) {
    const struct {
        double width;
        int days;
        int zoomed;
        int visible, pages, overflow;
    } cases[] = {
        {750, 3, 1, 39, 1, 0},     // few days still get readable columns, the rest stay empty
        {750, 39, 1, 39, 1, 0},    // exactly one page
        {750, 40, 1, 39, 2, 1},    // one day more than fits
        {750, 100, 1, 39, 3, 1},   // pages of 39, 39 and 22
        {750, 100, 0, 100, 1, 1},  // zoomed out: all days share the width
        {120, 5, 1, 1, 5, 1},      // no room for a readable column: still one, never a division by 0
        {50, 5, 0, 5, 1, 1},       // a plot of negative width
    };
    for (const auto& c : cases) {
        ProbeCalendar g;
        g.Fill(Date(2024, 1, 1), c.days);
        g.SetZoomed(c.zoomed);
        g.LayOut(CDoubleRect(0, 0, c.width, 300));
        EXPECT_EQ(g.GetVisibleDays(), c.visible) << c.width << " " << c.days;
        EXPECT_EQ(g.GetPageCount(), c.pages) << c.width << " " << c.days;
        EXPECT_EQ(g.GetOverflow(), c.overflow) << c.width << " " << c.days;
    }
}

TEST(CalendarLayout, EveryTimeOfADayFallsInTheDaysColumnAndColumnsAreOneDayApart) {
    ProbeCalendar g;
    g.Fill(Date(2024, 1, 1), 10);
    g.LayOut(CDoubleRect(0, 0, 750, 300));
    const double first = g.ProjectX(Date(2024, 1, 1));
    EXPECT_NEAR(first, 60.0, 1e-6) << "the start date sits at the plot's left edge";
    EXPECT_DOUBLE_EQ(g.ProjectX(Date(2024, 1, 1, 23, 59, 59)), first);
    EXPECT_NEAR(g.ProjectX(Date(2024, 1, 2)) - first, 640.0 / 39, 1e-9);
}

TEST(CalendarSelection, DaysAreComparedByTheirWholeDayAndRangesGoByNoon) {
    ProbeCalendar g;
    g.Fill(Date(2024, 3, 1), 30);
    EXPECT_EQ(g.AddItemToSelection(Date(2024, 3, 5, 15, 30, 0)), 0);
    EXPECT_EQ(g.AddItemToSelection(Date(2024, 3, 5)), 0) << "the same day is not added twice";
    EXPECT_EQ(g.FindItemInSelection(Date(2024, 3, 5)), 0);
    std::vector<CMyOleDateTime> out;
    ASSERT_EQ(g.GetSelectedItems(out), 1);
    EXPECT_EQ(out[0], Date(2024, 3, 5, 15, 30, 0)) << "the time is kept";
    EXPECT_EQ(g.RemoveItemFromSelection(Date(2024, 3, 6)), 0);
    EXPECT_EQ(g.RemoveItemFromSelection(Date(2024, 3, 5, 1, 0, 0)), 1);
    EXPECT_EQ(g.GetSelectedCount(), 0);

    g.SelectItems(std::vector<CMyOleDateTime>{Date(2024, 3, 4)});
    CMyOleDateTime a, b;
    ASSERT_EQ(g.GetRangeOfSelection(a, b, true), 1);
    EXPECT_EQ(a, Date(2024, 3, 4, 12, 0, 0));
    EXPECT_EQ(b, Date(2024, 3, 5, 11, 59, 59));
    ASSERT_EQ(g.GetRangeOfSelection(a, b, false), 1);
    EXPECT_EQ(a, Date(2024, 3, 4, 12, 0, 0));
    EXPECT_EQ(b, Date(2024, 3, 4, 12, 0, 0));

    g.SelectItems(Date(2024, 3, 9, 18, 0, 0), Date(2024, 3, 7), 0);
    EXPECT_EQ(g.GetSelectedCount(), 0) << "an upside-down range selects nothing";
    g.SelectItems(Date(2024, 3, 7, 18, 0, 0), Date(2024, 3, 9), 0);
    EXPECT_EQ(g.GetSelectedCount(), 3);
    g.SelectAllItems();
    EXPECT_EQ(g.GetSelectedCount(), 30);
    EXPECT_TRUE(g.IsDateSelected(Date(2024, 3, 30)));

    CCalendarGraph empty;
    empty.SelectAllItems();
    empty.SelectItems(Date(2024, 3, 1), Date(2024, 3, 3), 0);
    EXPECT_EQ(empty.GetSelectedCount(), 0) << "a graph without curves keeps its selection";
}

// The parent of a calendar window: it hears the day clicks.
class Parent : public CWnd {
public:
    Parent() { MapNotify(graphs::NM_GRAPH_DAY_CLICKED, 9, &Parent::OnDay); }
    void OnDay(NMHDR* header, LRESULT*) {
        const auto* nm = reinterpret_cast<const NMCALENDARGRAPH*>(header);
        days.push_back(nm->day);
        codes.push_back(nm->hdr.code);
    }
    std::vector<CMyOleDateTime> days;
    std::vector<UINT> codes;
};

TEST(CalendarMouse, ClicksSelectAndTellTheParent) {
    platform::ui::EnsureApplication();
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 750, 300), nullptr, 0));
    ProbeCalendar g;
    ASSERT_TRUE(g.Create(CRect(0, 0, 750, 300), &parent, 9));
    g.Fill(Date(2024, 1, 1), 20);
    g.LayOut(CDoubleRect(0, 0, 750, 300));  // one point a pixel
    auto click = [&](int day, UINT keys) {
        const int x = static_cast<int>(g.ProjectX(Date(2024, 1, day)));
        g.SendMessage(WM_LBUTTONDOWN, keys, MAKELPARAM(x, 150));
    };
    auto selected = [&] {
        std::vector<int> days;
        std::vector<CMyOleDateTime> out;
        g.GetSelectedItems(out);
        for (const auto& d : out) days.push_back(d.GetDay());
        return days;
    };
    const struct {
        int day;
        UINT keys;
        std::vector<int> expected;
    } steps[] = {
        {5, 0, {5}},
        {8, MK_CONTROL, {5, 8}},
        {5, MK_CONTROL, {8}},
        {3, MK_CONTROL, {8, 3}},
        {10, MK_SHIFT, {3, 4, 5, 6, 7, 8, 9, 10}},    // from the first selected day
        {2, MK_SHIFT, {2, 3, 4, 5, 6, 7, 8, 9, 10}},  // back to the last selected day
        {7, 0, {7}},
    };
    std::size_t sent = 0;
    for (const auto& s : steps) {
        click(s.day, s.keys);
        EXPECT_EQ(selected(), s.expected) << s.day << " " << s.keys;
        ASSERT_EQ(parent.days.size(), ++sent);
        EXPECT_EQ(parent.days.back(), Date(2024, 1, s.day));
        EXPECT_EQ(parent.codes.back(), graphs::NM_GRAPH_DAY_CLICKED);
    }
    g.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(200, 295));  // on the labels: no day
    EXPECT_TRUE(selected().empty());
    ASSERT_EQ(parent.days.size(), ++sent);
    EXPECT_EQ(parent.days.back(), CMyOleDateTime(0.0)) << "the zero date for a miss";
    g.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(200, 295));
    EXPECT_EQ(parent.days.size(), sent) << "a miss on an empty selection tells nothing";
    const int past = static_cast<int>(g.ProjectX(Date(2024, 1, 25)));
    g.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(past, 150));
    EXPECT_EQ(parent.days.size(), sent) << "a column after the end date is no day";
}

TEST(CalendarMouse, ASelectedDayOutOfViewBecomesTheFirstColumnAndZoomingOutShowsAll) {
    heron::RegisterStringTable();
    platform::ui::EnsureApplication();
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 750, 300), nullptr, 0));
    ProbeCalendar g;
    ASSERT_TRUE(g.Create(CRect(0, 0, 750, 300), &parent, 9));
    g.Fill(Date(2024, 1, 1), 100);
    g.LayOut(CDoubleRect(0, 0, 750, 300));
    ASSERT_EQ(g.GetVisibleDays(), 39);
    EXPECT_EQ(g.GetDlgItem(graphs::IDC_GRAPH_ZOOM), nullptr);
    {
        Canvas canvas(750, 300);
        g.Draw(&canvas.dc, CRect(0, 0, 750, 300));
    }
    EXPECT_NE(g.GetDlgItem(graphs::IDC_GRAPH_ZOOM), nullptr) << "made by the first paint of too many days";
    g.LayOut(CDoubleRect(0, 0, 750, 300));  // back to 39 columns: the picture was 562.5 points wide
    const struct {
        int day, position;
    } cases[] = {
        {20, 0},   // already in view
        {39, 0},   // the last visible column
        {40, 39},  // one column beyond it
        {50, 39},  // in view again
        {10, 9},   // before the first visible column
    };
    for (const auto& c : cases) {
        g.SelectItems(std::vector<CMyOleDateTime>{Date(2024, 1, 1) + COleDateTimeSpan(c.day - 1, 0, 0, 0)});
        EXPECT_EQ(g.GetHScrollPosition(), c.position) << c.day;
    }
    g.OnBnClickedButtonZoom();
    EXPECT_EQ(g.IsZoomed(), 0);
    EXPECT_EQ(g.GetHScrollPosition(), 0);
    EXPECT_EQ(g.GetVisibleDays(), 100);
    EXPECT_EQ(g.GetPageCount(), 1);
}

TEST(CalendarMouse, EnsureVisibleScrollsADayToTheFirstColumnOnceTheBarExists) {
    heron::RegisterStringTable();
    platform::ui::EnsureApplication();
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 750, 300), nullptr, 0));
    ProbeCalendar g;
    g.Fill(Date(2024, 1, 1), 100);
    g.EnsureVisible(Date(2024, 2, 20));
    EXPECT_EQ(g.GetHScrollPosition(), 0) << "no window, no scroll bar: nothing moves";
    ASSERT_TRUE(g.Create(CRect(0, 0, 750, 300), &parent, 9));
    g.LayOut(CDoubleRect(0, 0, 750, 300));
    ASSERT_EQ(g.GetVisibleDays(), 39);
    const struct {
        CMyOleDateTime day;
        int position;
    } cases[] = {
        {Date(2024, 1, 20, 15, 30), 0},  // in view; the time of day does not matter
        {Date(2024, 2, 8, 23, 59), 0},   // day 39, the last visible column
        {Date(2024, 2, 9, 6, 0), 39},    // day 40 becomes the first column
        {Date(2024, 1, 5), 4},           // back before the first visible column
    };
    for (const auto& c : cases) {
        g.EnsureVisible(c.day);
        EXPECT_EQ(g.GetHScrollPosition(), c.position) << c.day.Format(u"%m/%d %H:%M").ToUtf8();
    }
    EXPECT_EQ(g.GetSelectedCount(), 0) << "scrolling selects nothing";
}

TEST(CalendarMouse, HandCursorsOverTheDays) {
    heron::RegisterStringTable();
    platform::ui::EnsureApplication();
    platform::ui::TestDriver driver;
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 750, 300), nullptr, 0));
    ProbeCalendar g;
    ASSERT_TRUE(g.Create(CRect(0, 0, 750, 300), &parent, 9));
    g.Fill(Date(2024, 1, 1), 20);
    g.LayOut(CDoubleRect(0, 0, 750, 300));  // one point a pixel
    const CPoint day(static_cast<int>(g.ProjectX(Date(2024, 1, 6))), 150), labels(200, 295);
    // The pointer's place, read by the cursor handler, goes with each move.
    auto move = [&](CPoint p) {
        CPoint screen = p;
        g.ClientToScreen(&screen);
        QCursor::setPos(screen.x, screen.y);
        driver.Move(&g, p);
    };
    move(day);
    EXPECT_EQ(platform::ui::CursorResourceId(platform::ui::LastCursor()), graphs::IDC_GRAPH_HAND);
    move(labels);
    EXPECT_NE(platform::ui::CursorResourceId(platform::ui::LastCursor()), graphs::IDC_GRAPH_HAND);
    g.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(day.x, day.y));
    EXPECT_EQ(platform::ui::CursorResourceId(platform::ui::LastCursor()), graphs::IDC_GRAPH_HAND_DOWN);
    g.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(labels.x, labels.y));
    EXPECT_EQ(platform::ui::LastCursor(), platform::ui::LoadCursorResource(IDC_ARROW));
}

TEST(CalendarScreen, SelectedDaysAreTintedAndAnEmptyGraphSaysSo) {
    heron::RegisterStringTable();
    Canvas canvas(750, 300);
    ProbeCalendar g;
    g.Fill(Date(2024, 1, 1), 20);
    g.SelectItems(std::vector<CMyOleDateTime>{Date(2024, 1, 4)});
    g.Draw(&canvas.dc, CRect(0, 0, 750, 300));
    const COLORREF tint = RGB(221, 230, 232);
    const int x = g.RATIO_X(g.ProjectX(Date(2024, 1, 4)));
    EXPECT_GT(canvas.Count(tint, CRect(x - 3, 0, x + 4, 300)), 50) << "the selected column";
    const int other = g.RATIO_X(g.ProjectX(Date(2024, 1, 9)));
    EXPECT_EQ(canvas.Count(tint, CRect(other - 3, 0, other + 4, 300)), 0);

    Canvas blank(300, 200);
    CCalendarGraph none;
    none.Draw(&blank.dc, CRect(0, 0, 300, 200));  // no curves, no range: no division, no endless loop
    SUCCEED();
}

// A month and a half of nights in a window: readable columns under the scroll bar, the zoom
// button with its picture, day numbers, a selected day and two settings changes.
TEST(CalendarScreen, CalendarGraphPicture) {
    heron::RegisterStringTable();
    platform::ui::EnsureApplication();
    platform::ui::TestDriver driver;
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 320), nullptr, 0));
    ProbeCalendar g;
    ASSERT_TRUE(g.Create(CRect(0, 0, 800, 320), &parent, 9));
    g.SetTitle(u"Daily use");
    g.Fill(Date(2024, 1, 1), 45);
    g.GetCurve(0)->SetLegend(u"Hours of use");
    g.SetYAxisRange(u"hours", 0, 6, 1);
    g.SetXAxisCaption(u"days");
    g.ShowNumberOnHAxis(1);
    g.AddSettingChange(Date(2024, 1, 3));
    g.AddSettingChange(Date(2024, 1, 10));
    g.SelectItems(std::vector<CMyOleDateTime>{Date(2024, 1, 1)});
    g.SelectItems(std::vector<CMyOleDateTime>{Date(2024, 1, 5)});
    const QImage picture = driver.Grab(&g);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString::fromStdString(ScreenshotPath("calendar-graph.png"))));

    auto* zoom = dynamic_cast<MyButton*>(g.GetDlgItem(graphs::IDC_GRAPH_ZOOM));
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->HasPicture(MyButton::kUp));
    EXPECT_TRUE(zoom->HasPicture(MyButton::kDown));
    CRect button;
    zoom->GetClientRect(&button);
    EXPECT_EQ(button.Size(), CSize(30, 30));
    // The marker's picture is stretched with halftoning: its colours are near, not exact.
    auto count = [&](QColor colour, const CRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (pdfprobe::Distance(picture.pixelColor(x, y), colour) < 90) ++n;
        return n;
    };
    const int x5 = g.RATIO_X(g.ProjectX(Date(2024, 1, 5))), x3 = g.RATIO_X(g.ProjectX(Date(2024, 1, 3)));
    const int axis = g.RATIO_Y(g.GetPlotArea().bottom);
    EXPECT_GT(count(QColor(221, 230, 232), CRect(x5 - 3, 40, x5 + 4, axis)), 50) << "the selected day";
    const CRect bar = g.GetHScrollBarRect();
    EXPECT_GT(count(QColor(0, 0, 255), CRect(x3 - 8, axis + 4, x3 + 8, bar.top)), 3) << "a settings change";
    EXPECT_EQ(count(QColor(0, 0, 255), CRect(x5 - 8, axis + 4, x5 + 8, bar.top)), 0);
}

// Right of the days on the screen stand the axis caption and, under it, the period's dates: a
// caption wider than a date ("Number of days") takes its one line of room from the days, so that
// it does not wrap onto the dates.
TEST(CalendarScreen, ALongAxisCaptionTakesItsLineFromTheDays) {
    platform::ui::EnsureApplication();
    const auto plotRight = [](const CString& caption) {
        ProbeCalendar g;
        g.Fill(Date(2024, 1, 1), 8);
        g.SetYAxisRange(u"h/d", 0, 15, 3);
        g.SetXAxisCaption(caption);
        g.ShowNumberOnHAxis(1);
        g.LayOut(CDoubleRect(0, 0, 700, 150));
        return g.GetPlotArea().right;
    };
    const double shortCaption = plotRight(u"days"), noCaption = plotRight(u"");
    EXPECT_DOUBLE_EQ(shortCaption, noCaption) << "a caption narrower than a date needs no more room";
    const CString longCaption = u"Number of days";
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CDCTxtBox bold(u"Arial", 8, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
    bold.SetFontStyle(TXT_FONT_BOLD);
    EXPECT_LE(plotRight(longCaption), 700 - (13 + bold.GetTextWidth(&dc, longCaption) + 2) + 0.01);
    EXPECT_LT(plotRight(longCaption), shortCaption);
}

class CalendarPdf : public ReportFixture {
protected:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

TEST_F(CalendarPdf, DaysSpreadOverPagesEachWithItsOwnAxes) {
    const std::string file = dir.File("calendar.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    doc.AddPages(3);
    doc.GotoPage(1);
    ProbeCalendar g;
    g.Fill(Date(2024, 1, 1), 100);
    g.ShowNumberOnHAxis(1);
    g.SetYAxisRange(u"litres", 0, 6, 1);
    // 440 points of plot on a portrait page: (440 / 16) - 1 = 26 columns a page.
    g.ExportPDF(&doc, CDoubleRect(20, 20, 570, 400));
    EXPECT_EQ(g.GetVisibleDays(), 26);
    EXPECT_EQ(g.GetPageCount(), 4);
    doc.Close();
    const struct {
        int page;
        const char* first;
        const char* last;
    } pages[] = {{1, "1", "26"}, {2, "27", "52"}, {3, "53", "78"}, {4, "79", "100"}};
    for (const auto& p : pages) {
        const auto words = pdfprobe::Words(file, p.page);
        auto has = [&](const std::string& t) {
            for (const auto& w : words)
                if (w.text == t) return true;
            return false;
        };
        EXPECT_TRUE(has(p.first)) << p.page;
        EXPECT_TRUE(has(p.last)) << p.page;
        EXPECT_TRUE(has("litres")) << "the Y axis on page " << p.page;
        EXPECT_FALSE(has("101")) << p.page;
        // Day numbers alone do not date the chart: the range's first and last dates stand beside
        // the axis, inside the graph.
        for (const char* date : {"01/01/2024", "04/09/2024"}) {
            const pdfprobe::Word w = pdfprobe::FindWord(words, date);
            EXPECT_EQ(w.text, date) << p.page;
            EXPECT_GT(w.xMin, pdfprobe::FindWord(words, p.last).xMax) << date << " right of the days";
            EXPECT_LE(w.xMax, 570) << date;
            EXPECT_LE(w.yMax, 400) << date;
        }
    }
}

// Turned dates under the axis keep their whole length and the settings-change markers under
// them stay inside the graph, on a graph as low as a report's (300 pixels): the labels and
// markers are those of a graph three times as high.
TEST(CalendarScreen, TurnedDatesAndTheirMarkersFitUnderTheAxis) {
    heron::RegisterStringTable();
    struct Measure {
        int labelTop = 1 << 20, labelBottom = -1, markers = 0;
    };
    const auto draw = [](int height) {
        Canvas canvas(640, height);
        ProbeCalendar g;
        g.Fill(Date(2024, 1, 1), 10);
        g.AddSettingChange(Date(2024, 1, 3));
        g.Draw(&canvas.dc, CRect(0, 0, 640, height));
        Measure m;
        const int axis = g.RATIO_Y(g.ProjectY(0.0));
        const int x = g.RATIO_X(g.ProjectX(Date(2024, 1, 1)));
        const QImage image = canvas.Image();
        for (int y = axis + 2; y < height; ++y)
            for (int dx = -4; dx <= 4; ++dx)
                if (qGray(image.pixel(x + dx, y)) < 160) {
                    m.labelTop = std::min(m.labelTop, y - axis);
                    m.labelBottom = std::max(m.labelBottom, y - axis);
                }
        EXPECT_EQ(g.GetMarkerRects().size(), 1u) << height;
        for (const auto& [rect, day] : g.GetMarkerRects()) {
            EXPECT_EQ(day, Date(2024, 1, 3));
            EXPECT_LE(rect.bottom, height) << "the marker inside the graph at " << height;
            m.markers += canvas.Count(RGB(0, 0, 255), rect) > 0 ? 1 : 0;
        }
        return m;
    };
    const Measure low = draw(300), high = draw(900);
    EXPECT_EQ(low.labelTop, high.labelTop);
    EXPECT_EQ(low.labelBottom, high.labelBottom) << "the turned date is cut";
    EXPECT_GT(low.labelBottom - low.labelTop, 50) << "\"Mo 01/01/2024\" turned";
    EXPECT_EQ(low.markers, 1);
    EXPECT_EQ(CCalendarGraph::SettingsChangeTip(Date(2024, 1, 3)), CString(u"01/03/2024: setting change"));
}

// A calendar whose curve has no value yet still has its days: axes, a selection, no "no data".
TEST_F(CalendarPdf, ACurveWithoutValuesStillShowsItsDays) {
    const std::string file = dir.File("waiting.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    ProbeCalendar g;
    auto* waiting = new CCurve;
    waiting->SetChart(CC_HISTOGRAM, CColor(BC_BLUE, CS_RGB), 0.25);
    g.AddCurve(waiting);
    g.SetXAxisRange(Date(2024, 3, 1), Date(2024, 3, 10), GRAPH_STEP_DAY);
    g.SetYAxisRange(u"litres", 0, 6, 1);
    g.SelectItems(Date(2024, 3, 2), Date(2024, 3, 4), 0);
    EXPECT_EQ(g.GetSelectedCount(), 3);
    Canvas canvas(750, 300);
    g.Draw(&canvas.dc, CRect(0, 0, 750, 300));
    g.ExportPDF(&doc, CDoubleRect(20, 20, 570, 400));
    doc.Close();
    bool noData = false, axis = false;
    for (const auto& w : pdfprobe::Words(file, 1)) {
        noData = noData || w.text == "available";
        axis = axis || w.text == "litres";
    }
    EXPECT_FALSE(noData);
    EXPECT_TRUE(axis);
}

TEST_F(CalendarPdf, ANarrowPageLeavesTheScreenWithoutZoomWhenItsDaysFit) {
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(dir.File("narrow.pdf"))), 1);
    Canvas canvas(1000, 300);  // 750 points: 39 columns
    ProbeCalendar g;
    g.Fill(Date(2024, 1, 1), 30);
    g.Draw(&canvas.dc, CRect(0, 0, 1000, 300));
    ASSERT_EQ(g.GetOverflow(), 0);
    g.ExportPDF(&doc, CDoubleRect(20, 20, 570, 400));  // 26 columns a page
    EXPECT_EQ(g.GetPageCount(), 2);
    g.Draw(&canvas.dc, CRect(0, 0, 1000, 300));
    EXPECT_EQ(g.GetOverflow(), 0) << "the page's width says nothing of the window's";
    doc.Close();
}

// After printing, a selection scrolls the window from where it was scrolled.
TEST_F(CalendarPdf, ASelectionAfterPrintingScrollsFromTheWindowsPosition) {
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 1000, 300), nullptr, 0));
    ProbeCalendar g;
    ASSERT_TRUE(g.Create(CRect(0, 0, 1000, 300), &parent, 9));
    g.Fill(Date(2024, 1, 1), 100);
    Canvas canvas(1000, 300);
    g.Draw(&canvas.dc, CRect(0, 0, 1000, 300));
    ASSERT_EQ(g.GetVisibleDays(), 39);
    g.SelectItems(std::vector<CMyOleDateTime>{Date(2024, 2, 9)});  // day 40
    ASSERT_EQ(g.GetHScrollPosition(), 39);
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(dir.File("scrolled.pdf"))), 1);
    g.ExportPDF(&doc, CDoubleRect(20, 20, 570, 400));  // 26 columns a page
    doc.Close();
    g.SelectItems(std::vector<CMyOleDateTime>{Date(2024, 2, 29)});  // day 60, in view
    EXPECT_EQ(g.GetHScrollPosition(), 39);
}

TEST_F(CalendarPdf, EverySettingsChangeIsMarkedUnderItsDay) {
    const std::string file = dir.File("changes.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    ProbeCalendar g;
    g.Fill(Date(2024, 1, 1), 20);
    g.ShowNumberOnHAxis(1);
    g.ShowSettingsChangedSymbol(0);  // the screen's choice: paper marks them all the same
    g.AddSettingChange(Date(2024, 1, 5));
    g.ExportPDF(&doc, CDoubleRect(20, 20, 570, 400));
    const double half = (g.ProjectX(Date(2024, 1, 2)) - g.ProjectX(Date(2024, 1, 1))) / 2;
    const int left5 = static_cast<int>(g.ProjectX(Date(2024, 1, 5)) - half);
    const int left6 = static_cast<int>(g.ProjectX(Date(2024, 1, 6)) - half);
    const int axis = static_cast<int>(g.ProjectY(0.0));
    doc.Close();
    const QImage page = pdfprobe::Render(file, 1, dir.File("changes"));
    ASSERT_FALSE(page.isNull());
    auto blue = [&](int left) {
        int n = 0;
        for (int y = axis + 6; y < axis + 26; ++y)
            for (int x = left; x < left + 13; ++x)
                if (pdfprobe::Distance(page.pixelColor(x, y), QColor(0, 0, 255)) < 200) ++n;
        return n;
    };
    EXPECT_GT(blue(left5), 5) << "the day of the change";
    EXPECT_EQ(blue(left6), 0) << "the next day";
    // Under the day's number, not over it.
    int markerTop = 1 << 20;
    for (int y = axis; y < axis + 30; ++y)
        for (int x = left5; x < left5 + 13; ++x)
            if (pdfprobe::Distance(page.pixelColor(x, y), QColor(0, 0, 255)) < 200) markerTop = std::min(markerTop, y);
    const pdfprobe::Word five = pdfprobe::FindWord(pdfprobe::Words(file, 1), "5");
    ASSERT_EQ(five.text, "5");
    EXPECT_GE(markerTop, five.yMax) << "the marker below the label";
}

// The printed Y graduations run across the days as grid lines of the graph's grid width and
// dash, whatever the grid switches say.
TEST_F(CalendarPdf, YGridLinesTakeTheGridWidthAndDash) {
    const std::string file = dir.File("grid.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    ProbeCalendar g;
    g.Fill(Date(2024, 1, 1), 10);
    g.SetYAxisRange(u"", 0, 60, 10);  // bars up to 5: the lines from 10 up cross no bar
    g.SetGridLineWidth(2, 4, 4);
    g.ExportPDF(&doc, CDoubleRect(20, 20, 570, 400));
    const int y = static_cast<int>(std::lround(g.ProjectY(40.0)));
    const int from = static_cast<int>(g.ProjectX(Date(2024, 1, 2))),
              to = static_cast<int>(g.ProjectX(Date(2024, 1, 9)));
    doc.Close();
    const QImage page = pdfprobe::Render(file, 1, dir.File("grid"));
    ASSERT_FALSE(page.isNull());
    int dark = 0, light = 0, changes = 0, darkest = 255;
    bool wasDark = false;
    for (int x = from; x < to; ++x) {
        darkest = std::min(darkest, page.pixelColor(x, y).lightness());
        const bool isDark = page.pixelColor(x, y).lightness() < 220;
        (isDark ? dark : light) += 1;
        if (x > from && isDark != wasDark) ++changes;
        wasDark = isDark;
    }
    EXPECT_GT(dark, (to - from) / 4) << "a line two points wide";
    EXPECT_GT(light, (to - from) / 4) << "with gaps";
    EXPECT_GT(changes, 10) << "every four points";
    EXPECT_GT(darkest, 140) << "a grey grid, at half the axis colour's ink";
}

}  // namespace
