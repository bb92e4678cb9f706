// The Osprey session display: its pixel mapping, the title and date texts, a stored session and the
// session in progress parsed from the device buffer, a short buffer that keeps the last picture,
// and the pictures of both.

#include <QColor>
#include <QImage>

#include "modules/osprey/screens/CDisplaySessionView.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"
#include "tests/modules/kit/screens/SessionDisplayHost.h"
#include "tests/modules/osprey/data/SessionRecords.h"

namespace {

using namespace screens_test;
using osprey::CDisplaySessionView;
using osprey::DisplayCoef;
using osprey::test::Minute;
using osprey::test::Minutes;
using osprey::test::SessionHeader;
using osprey::test::SessionRecord;

// The x range counts points, so its last one is xMax - 1. For x = 30 of 0 to 60 the result is 11 +
// 30 * 99 / 60 = 60.5, rounded to 61. For y = 115 of 30 to 200 it is 69 - 85 * 48 / 170 = 45. With
// a single point the divisor xMax - xMin - 1 is 0, and the point must land on the left edge.
TEST(OspreyDisplayCoef, EndsLandOnePixelInsideTheLeftTopAndBottomAndOnTheRight) {
    const struct {
        CRect rect;
        double xMin, xMax, yMin, yMax;
        double x, y;
        int px, py;
    } cases[] = {
        {{10, 20, 110, 70}, 0, 61, 30, 200, 0, 30, 11, 69},     // first point, lowest value
        {{10, 20, 110, 70}, 0, 61, 30, 200, 60, 200, 110, 21},  // last point, highest value
        {{10, 20, 110, 70}, 0, 61, 30, 200, 30, 115, 61, 45},   // the middle, rounded half away from zero
        {{0, 0, 200, 100}, 0, 2, 0, 100, 1, 50, 200, 50},       // two points: the second on the right edge
        {{0, 0, 200, 100}, 0, 1, 0, 100, 0, 0, 1, 99},          // one point: on the left, not a division by 0
    };
    for (const auto& c : cases) {
        const DisplayCoef coef(c.rect, c.xMin, c.xMax, c.yMin, c.yMax);
        EXPECT_EQ(coef.X(c.x), c.px) << c.x;
        EXPECT_EQ(coef.Y(c.y), c.py) << c.y;
    }
}

using CountingView = kit_test::PaintCounting<CDisplaySessionView>;

// Puts the view in a visible parent window and plays the part of the link worker: a test fills the
// raw buffer, sets the view's session fields and sends the refresh command. The view works through
// pointers to this fixture's data and buffer. A new fixture is made for each test, so no session
// carries over.
class OspreySessionDisplay : public ScreensTest {
protected:
    // A fatal assertion cannot be used in a constructor, so the result of Create is kept in
    // created and the tests check it first.
    OspreySessionDisplay() {
        parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 620), nullptr, 0);
        // Both pointers mean the same object: view is used for the display itself, counting for
        // the number of paints.
        view = counting = new CountingView;
        created = view->Create(CDisplaySessionView::kClassName, CDisplaySessionView::kWindowName, WS_CHILD | WS_VISIBLE,
                               CRect(0, 0, 900, 620), &parent, 10029);
        view->m_pData = &data;
        view->m_pRawBuffer = &buffer;
    }
    // The child goes before its parent, and while data and buffer still exist, because the view
    // points to both. The IsWindow check covers a view whose window is already gone.
    ~OspreySessionDisplay() override {
        if (::IsWindow(view->GetSafeHwnd())) view->DestroyWindow();
        parent.DestroyWindow();
    }
    // The buffer is shared by all updates of a test, so it is emptied first; otherwise a new
    // record would be appended to the old one.
    void Fill(const std::vector<BYTE>& bytes) {
        buffer.RemoveAll();
        for (BYTE b : bytes) buffer.Add(b);
    }
    // A stored session as the worker hands it: the record, then the update.
    void ShowStored(int index, const std::vector<BYTE>& record) {
        // The switch to stored sessions is made on the first call, and again if a running
        // session's size was left set. Later calls skip it, so that the tests see the effect of
        // the new record alone and not that of a mode change.
        if (view->m_nCurrentSessionSize != 0 || !browsing) {
            view->m_nCurrentSessionSize = 0;
            view->SetCurrentSessionMode(false);
            browsing = true;
        }
        view->m_nSessionIndex = index;
        view->m_nSessionSize = 2 * static_cast<int>(osprey::COspreySession::kHeaderSize);
        Fill(record);
        view->m_bSessionLoaded = true;
        // SendMessage returns after the view has handled the command, so the record has been
        // looked at by then. The paint is still to come, and Pump lets it happen. A test that
        // needs the state between the two sends the command itself.
        view->SendMessage(WM_COMMAND, CDisplaySessionView::kRefreshCommand, 0);
        driver.Pump();
    }

    RecordingParent parent;
    CDisplaySessionView* view = nullptr;
    CountingView* counting = nullptr;
    BOOL created = FALSE;
    osprey::COspreyData data;
    CByteArray buffer;
    // Remembers that ShowStored has already switched the view to stored sessions.
    bool browsing = false;
};

// The expected pane is computed from the client area and the height of a real button, so it holds
// for whatever size the buttons get. With a width of 900 the text area runs from 3 to 897, 894 * 6
// / 9 / 2 = 298 is taken off the right, and the pane ends at 599: 596 pixels, two thirds of 894.
TEST_F(OspreySessionDisplay, TheCurvesFillTheLowerLeftTwoThirdsAndTheButtonsTheBottomRow) {
    ASSERT_TRUE(created);
    const struct { int width, height; } sizes[] = {{900, 620}, {1280, 800}, {700, 500}};
    for (const auto& size : sizes) {
        view->MoveWindow(0, 0, size.width, size.height);
        driver.Pump();
        CRect cancel;
        // GetWindowRect answers in screen coordinates, so the rectangle has to be converted before
        // it is compared with client positions.
        view->GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
        view->ScreenToClient(&cancel);
        // The text area: the client less 3 pixels, less the button row and 4 pixels below it.
        const CRect d(3, 3, size.width - 3, size.height - 3 - cancel.Height() - 4);
        EXPECT_EQ(cancel.top, size.height - 3 - cancel.Height()) << size.width;
        CRect pane;
        view->m_ChartFrame.GetWindowRect(&pane);
        view->ScreenToClient(&pane);
        const CRect expected(d.left, d.top + d.Height() / 2 + 50, d.right - d.Width() * 6 / 9 / 2, d.bottom - 50);
        EXPECT_EQ(pane, expected) << size.width << "x" << size.height;
    }
}

// For a stored session the compliance argument has no effect on the title. In the dates, 1033 is
// US English and puts the month first, 1036 is French. 2057 shares its primary language with 1033,
// so the order must depend on the whole identifier and not on "English".
TEST_F(OspreySessionDisplay, TitlesAndDatesFollowTheModeAndTheLanguage) {
    EXPECT_EQ(CDisplaySessionView::TitleText(12, false, false), CString(u"Session12"));
    EXPECT_EQ(CDisplaySessionView::TitleText(3, true, true), CString(u"Session3 - Compliance ON"));
    EXPECT_EQ(CDisplaySessionView::TitleText(3, true, false), CString(u"Session3 - Compliance OFF"));
    const CMyOleDateTime start(2024, 3, 14, 22, 30, 0);
    EXPECT_EQ(CDisplaySessionView::StartDateText(start, 1033), CString(u"03/14/2024"));
    EXPECT_EQ(CDisplaySessionView::StartDateText(start, 1036), CString(u"14/03/2024"));
    EXPECT_EQ(CDisplaySessionView::StartDateText(start, 2057), CString(u"14/03/2024")) << "British English";
}

// A first record must be shown and added to the data, the same record again must not be added
// twice, and a buffer that is too short must leave the shown session in place.
TEST_F(OspreySessionDisplay, AStoredSessionIsShownAddedOnceAndAShortBufferKeepsIt) {
    ASSERT_TRUE(created);
    SessionHeader h;
    h.meanPressure = 95;
    h.settingsChanges = 1;
    std::vector<Minute> minutes = Minutes(480);
    // Every kind of mark now and then, the header's counts agreeing with the minutes'.
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        // The values run through their ranges so that the curves have a shape: the pressure climbs
        // by 10 every 20 minutes from 60 to 130 and starts again, the leak goes from 10 to 39 and
        // the status from 40 to 199.
        Minute& m = minutes[i];
        m.pressure = static_cast<short>(60 + (i / 20) % 8 * 10);
        m.leak = static_cast<short>(10 + i % 30);
        m.status = static_cast<short>(40 + (i * 3) % 160);
        // The two events are assigned and not combined, which is right because they cannot meet: i
        // % 45 == 10 leaves 10 when divided by 15, i % 60 == 30 leaves 0. If they could, one would
        // overwrite the other and the header's counts would no longer match.
        if (i % 45 == 10) m.event = 0x02, h.obstructiveApneas += 2;
        if (i % 60 == 30) m.event = 0x10, h.centralHypopneas += 1;
        if (i % 35 == 5) m.snoring = 1, h.snorings += 1;
        if (i % 70 == 50) m.flow = 2, h.runs += 2;
        // Bit 0x80 of the flow marks a settings change and agrees with the single change in the
        // header. Minute 200 has no flow run, since 200 % 70 is 60, so the bit stands alone there.
        if (i == 200) m.flow |= 0x80;
    }
    ShowStored(5, SessionRecord(h, minutes));
    ASSERT_NE(view->m_pSession, nullptr);
    EXPECT_EQ(view->m_pSession->GetPressionmoyenneSeance(), 95);
    EXPECT_EQ(view->m_Title, CString(u"Session5"));
    EXPECT_EQ(data.GetSessionCount(), 1);
    EXPECT_EQ(view->m_pSession->GetDateTime().GetHour(), 22) << "the time row's hour";
    EXPECT_FALSE(Visible(*view, CDisplaySessionView::kExportButton));
    EXPECT_TRUE(Visible(*view, CDisplaySessionView::kPreviousButton));
    const QImage shot = driver.Grab(view);
    shots::Save(shot, "osprey-session-display-stored.png");
    EXPECT_NE(shot.pixelColor(5, 300), QColor(255, 255, 255));

    // The same session again is not added twice; a buffer shorter than a header changes nothing.
    ShowStored(5, SessionRecord(h, minutes));
    EXPECT_EQ(data.GetSessionCount(), 1);
    // Taken after the repeated update, so the comparisons below are made with the object that is
    // on display at this moment. The same address means that the session was not even replaced by
    // an equal one.
    const osprey::COspreySession* shown = view->m_pSession.get();
    SessionHeader other = h;
    // With another mean pressure the cut record has a changed header. If it were accepted, a new
    // session would be shown, so an unchanged pointer really means that it was refused.
    other.meanPressure = 80;
    std::vector<BYTE> cut = SessionRecord(other, minutes);
    // One minute takes 12 bytes, six values of two bytes, so the header now counts a minute more
    // than the record holds.
    cut.resize(cut.size() - 12);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } shortBuffers[] = {{"shorter than a header", std::vector<BYTE>(30, 0)},
                        {"a minute short of what its header counts", cut}};
    for (const auto& c : shortBuffers) {
        ShowStored(4, c.bytes);
        EXPECT_EQ(view->m_pSession.get(), shown) << c.name;
        // A refused record brings no paint that could release the guard, so the update has to
        // release it by itself. If it stayed set, later updates would go on waiting.
        EXPECT_FALSE(view->m_bUpdateGuard.load()) << c.name << ": the next update is not stalled";
    }
}

// The steps build on each other, as each record is compared with the one shown before it. The
// second has the same header and other minutes and must not paint, so a change in the minutes
// alone is not noticed. The third changes the mean pressure from 90 to 91 and paints again.
TEST_F(OspreySessionDisplay, OnlyAChangedHeaderRepaintsAndAnUpdateWhileOneIsPendingWaitsForIt) {
    ASSERT_TRUE(created);
    std::vector<Minute> minutes = Minutes(120);
    const struct {
        const char* name;
        BYTE meanPressure;
        short minutePressure;
        int paints;
    } steps[] = {
        {"the first session", 90, 90, 1},
        {"the same header, other minutes", 90, 120, 0},
        {"another header", 91, 120, 1},
    };
    for (const auto& step : steps) {
        SessionHeader h;
        h.meanPressure = step.meanPressure;
        for (Minute& m : minutes) m.pressure = step.minutePressure;
        // The count is taken before each step, so paints from creating the window or from earlier
        // steps do not matter.
        const int before = counting->paints;
        ShowStored(4, SessionRecord(h, minutes));
        EXPECT_EQ(counting->paints - before, step.paints) << step.name;
        EXPECT_FALSE(view->m_bUpdateGuard.load()) << step.name;
    }
    // A second update before the first one's paint waits for that paint, then shows its session:
    // a stored session's update comes only once.
    SessionHeader h;
    h.meanPressure = 92;
    Fill(SessionRecord(h, minutes));
    // There is no Pump after this command, so the session has been parsed but its paint is still
    // pending, and the guard stays set.
    view->SendMessage(WM_COMMAND, CDisplaySessionView::kRefreshCommand, 0);
    const osprey::COspreySession* first = view->m_pSession.get();
    EXPECT_TRUE(view->m_bUpdateGuard.load()) << "its paint is pending";
    h.meanPressure = 93;
    Fill(SessionRecord(h, minutes));
    // This update meets the guard and does not touch the shown session. Its record stays in the
    // buffer until the paint has happened, so the buffer must not be refilled in between.
    view->SendMessage(WM_COMMAND, CDisplaySessionView::kRefreshCommand, 0);
    EXPECT_EQ(view->m_pSession.get(), first);
    // The first Pump paints the session with 92, which releases the guard and lets the waiting
    // update read 93 from the buffer. The second Pump paints that one and leaves the guard clear.
    driver.Pump();
    ASSERT_NE(view->m_pSession, nullptr);
    EXPECT_EQ(view->m_pSession->GetPressionmoyenneSeance(), 93);
    driver.Pump();
    EXPECT_FALSE(view->m_bUpdateGuard.load());
}

// For a running session the index is not set by the caller: it comes from the device's session
// count, here 7. The comfort pressure 55 and the unit come from the current settings because the
// device is not on line, so the settings have to be filled before the update.
TEST_F(OspreySessionDisplay, TheSessionInProgressTakesTheDevicesCountAndItsSettingsOffLine) {
    ASSERT_TRUE(created);
    data.CurrentSettings().SetSessionCount(7);
    data.CurrentSettings().SetComfortPressure(55);
    data.CurrentSettings().SetPressureUnit(PRESSURE_UNIT_HPA);
    view->SetCurrentSessionMode(true);
    view->m_nSessionSize = static_cast<int>(osprey::COspreySession::kHeaderSize);
    view->m_nCurrentSessionSize = 100;
    Fill(SessionRecord({}, Minutes(90)));
    view->SendMessage(WM_COMMAND, CDisplaySessionView::kRefreshCommand, 0);
    driver.Pump();
    ASSERT_NE(view->m_pSession, nullptr);
    EXPECT_EQ(view->m_nSessionIndex, 7);
    // Compares the beginning of the title and leaves open whether compliance is reported as ON or
    // OFF.
    EXPECT_TRUE(view->m_Title.Find(u"Session7 - Compliance") == 0) << view->m_Title.ToUtf8();
    EXPECT_EQ(view->m_pSession->GetSessionSettings().GetComfortPressure(), 55u) << "not on line";
    // The device's unit: the texts in hPa, the curves' and histograms' names kept in cmH2O.
    EXPECT_EQ(CDisplaySessionView::MeansLines(*view->m_pSession)[3], CString(u"Average pressure : 8.8hPa"));
    // A running session has no neighbours to step to, so the two browsing buttons are hidden,
    // while for a stored session the previous button is visible.
    EXPECT_FALSE(Visible(*view, CDisplaySessionView::kPreviousButton));
    EXPECT_FALSE(Visible(*view, CDisplaySessionView::kNextButton));
    shots::Save(driver.Grab(view), "osprey-session-display-current-hpa.png");
}

}  // namespace

namespace {

using osprey::COspreySession;

// Builds a session straight from the record bytes, without a window, for the tests of the text and
// histogram functions. The unit is set after parsing; without it the texts come out in cmH2O.
COspreySession Parsed(const SessionHeader& h, const std::vector<Minute>& minutes, bool hPa = false) {
    const std::vector<BYTE> record = SessionRecord(h, minutes);
    COspreySession s(3, record.data(), record.size(), static_cast<int>(COspreySession::kHeaderSize), 0, 0);
    if (hPa) s.GetSessionSettings().SetPressureUnit(PRESSURE_UNIT_HPA);
    return s;
}

// Turns the lines into plain strings in the same order, so a failed comparison prints readable
// text.
std::vector<std::string> Utf8(const std::vector<CString>& lines) {
    std::vector<std::string> out;
    for (const CString& l : lines) out.push_back(l.ToUtf8());
    return out;
}

// The date and time rows: a stored session that is not valid shows "Invalid data" and 00:00; the
// session in progress of a device that has recorded nothing yet (an empty record, no start) shows
// blanks, never an invalid date and -1:-1.
TEST_F(OspreySessionDisplay, TheStartRowsOfValidInvalidAndNotStartedSessions) {
    // A start with all five parts at zero stands for a session that has not begun. The date has
    // three outcomes: no value for an invalid stored session, an empty text for one not started,
    // and otherwise the date. A running session is not held to its checksum, so the bad one still
    // shows 03/14/2024.
    SessionHeader noStart;
    noStart.day = noStart.month = noStart.year = noStart.hour = noStart.minute = 0;
    SessionHeader badChecksum;
    badChecksum.checksum = 0;
    const struct {
        const char* name;
        SessionHeader header;
        bool current;
        std::optional<CString> date;
        CString time;
    } cases[] = {
        {"stored", {}, false, CString(u"03/14/2024"), u"22:30"},
        {"in progress", {}, true, CString(u"03/14/2024"), u"22:30"},
        {"stored, bad checksum", badChecksum, false, std::nullopt, u"00:00"},
        {"in progress, bad checksum", badChecksum, true, CString(u"03/14/2024"), u"22:30"},
        {"in progress, not started", noStart, true, CString(), CString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDisplaySessionView::StartRows rows =
            CDisplaySessionView::StartTexts(Parsed(c.header, {}), c.current, 1033);
        EXPECT_EQ(rows.date, c.date);
        EXPECT_EQ(rows.time, c.time);
    }
}

// Pressures are kept in tenths of cmH2O and converted for display: 100 is 10.0 cmH2O or 9.8 hPa,
// 70 is 7.0 or 6.9. The mode decides which lines appear: fixed pressure has five, with "Ramp
// time", and the automatic modes have nine, with "Latency time".
TEST_F(OspreySessionDisplay, TheSettingsColumnFollowsTheSessionsModeRampAndUnit) {
    const struct {
        const char* name;
        BYTE deviceMode, optionBits, ramp;
        bool hPa;
        std::vector<std::string> lines;
    } cases[] = {
        {"auto, flow limitation on, slow decrease",
         0x3C,
         0x08,
         15,
         false,
         {"(2 setting change) : ", "Mode : A-PAP+FL", "Min. pressure : 4.0 cmH2O", "Max. pressure : 20.0 cmH2O",
          "Max. pressure for command on Apnea : 10.0 cmH2O", "Pressure decrease: slow",
          "Command on Flow Limitation Run: enabled", "Latency time : 15min[MAX : 45min] (6.0 cmH2O)",
          "Comfort pressure : 5.5 cmH2O"}},
        {"auto without flow limitation, fast decrease",
         0x10,
         0x00,
         15,
         false,
         {"(2 setting change) : ", "Mode : A-PAP", "Min. pressure : 4.0 cmH2O", "Max. pressure : 20.0 cmH2O",
          "Max. pressure for command on Apnea : 10.0 cmH2O", "Pressure decrease: fast",
          "Command on Flow Limitation Run: disabled", "Latency time : 15min[MAX : 45min] (6.0 cmH2O)",
          "Comfort pressure : 5.5 cmH2O"}},
        {"fixed pressure, no ramp: no comfort pressure after it",
         0x00,
         0x00,
         0,
         false,
         {"(2 setting change) : ", "Mode : CPAP", "Prescribed pressure : 10.0 cmH2O(7.0 cmH2O)",
          "Ramp time : 0min[MAX : 45min]", "Comfort pressure : 5.5 cmH2O"}},
        {"fixed pressure in hPa",
         0x00,
         0x00,
         10,
         true,
         {"(2 setting change) : ", "Mode : CPAP", "Prescribed pressure : 9.8 hPa(6.9 hPa)",
          "Ramp time : 10min[MAX : 45min] (5.9 hPa)", "Comfort pressure : 5.4 hPa"}},
    };
    for (const auto& c : cases) {
        SessionHeader h;
        h.settingsChanges = 2;
        h.deviceMode = c.deviceMode;
        h.optionBits = c.optionBits;
        h.rampTime = c.ramp;
        h.setPressure = 100;
        h.patientPressure = 70;
        const COspreySession s = Parsed(h, Minutes(10), c.hPa);
        // The 55 passed here makes the last line, 5.5 cmH2O. The pressure in brackets after the
        // ramp time comes from the session instead, 6.0 cmH2O, and is left out when the ramp time
        // is 0. The two must not be confused.
        EXPECT_EQ(Utf8(CDisplaySessionView::SettingsLines(s, 55)), c.lines) << c.name;
    }
}

// The leak is stored in hundredths of a litre per second: 25 is 0.25 l/s, and 25 * 60 / 100 = 15
// l/min. Hours are not wrapped at a day, so 26 stays 26 and does not become 2, and 75 minutes of
// ramp are not turned into 1h15.
TEST_F(OspreySessionDisplay, UsageKeepsItsTotalHoursAndThePressureItsUnit) {
    const struct {
        BYTE usageHours, usageMinutes, meanPressure, meanLeak;
        WORD ramp;
        bool hPa;
        std::vector<std::string> lines;
    } cases[] = {
        {7,
         45,
         95,
         25,
         12,
         false,
         {"Usage time : 7h45min", "Mask disconnected :  3min", "Time in ramp :  12min", "Average pressure : 9.5cmH2O",
          "Average leaks : 15 l/min  (0.25 l/s)"}},
        // A day and more keeps its hours, an hour and more in ramp its minutes.
        {26,
         5,
         95,
         25,
         75,
         true,
         {"Usage time : 26h05min", "Mask disconnected :  3min", "Time in ramp :  75min", "Average pressure : 9.3hPa",
          "Average leaks : 15 l/min  (0.25 l/s)"}},
    };
    for (const auto& c : cases) {
        SessionHeader h;
        // The session lasts 27 hours so that 26 hours and 5 minutes of usage fit into it.
        h.durationHours = 27;
        h.usageHours = c.usageHours;
        h.usageMinutes = c.usageMinutes;
        h.meanPressure = c.meanPressure;
        h.meanLeak = c.meanLeak;
        h.rampMinutes = c.ramp;
        h.maskOff = 3;
        EXPECT_EQ(Utf8(CDisplaySessionView::MeansLines(Parsed(h, Minutes(10), c.hPa))), c.lines) << int{c.usageHours};
    }
}

// A bar is a rectangle with its value as top and 0 as bottom, and both axes are given as start and
// end. The data lies outside the normal ranges on purpose: 25 hours, pressures below and above the
// limits, and a first hour with a very high leak.
TEST_F(OspreySessionDisplay, HistogramBarsStandAtTheirPressuresAndHoursWithinTheirAxes) {
    SessionHeader h;
    h.durationHours = 25;
    h.durationMinutes = 0;
    std::vector<Minute> minutes = Minutes(1500);
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        // Half of the 1500 minutes are at 2.5 and half at 21.5 cmH2O, so the levels 2 and 21 get
        // 50 percent each. From 30 / 10 - 1 = 2 to 200 / 10 + 1 = 21 there are 20 levels, and the
        // last bar reaches to 22, one past the axis.
        minutes[i].pressure = static_cast<short>(i < 750 ? 25 : 215);  // below 3 and above 20 cmH2O
        // 300 is 300 * 60 / 100 = 180 l/min and is cut to 153; 50 is 30 l/min and stays. The
        // hourly bars stop after 24 hours, at minute 1440, so the 25th hour has none. For
        // pressure, the first hour's 2.5 becomes 3 and 21.5 is cut at 21.
        minutes[i].leak = static_cast<short>(i < 60 ? 300 : 50);       // 180 l/min in the first hour
    }
    const COspreySession s = Parsed(h, minutes);
    const struct {
        const char* name;
        modkit::HistogramBars bars;
        std::size_t count;
        CPoint xRange, yRange;
        CRect first, last;
    } cases[] = {
        {"pressure levels, the last past the axis's end",
         CDisplaySessionView::PressureBars(s, 30, 200),
         20,
         {2, 21},
         {0, 101},
         {2, 50, 3, 0},
         {21, 50, 22, 0}},
        {"leak per hour: 24 of a 25-hour session, the first cut at 153",
         CDisplaySessionView::LeakBars(s),
         24,
         {0, 1440},
         {0, 153},
         {0, 153, 60, 0},
         {1380, 30, 1440, 0}},
        {"pressure per hour, cut at the upper limit / 10 + 1",
         CDisplaySessionView::HourlyPressureBars(s, 200),
         24,
         {0, 1440},
         {0, 21},
         {0, 3, 60, 0},
         {1380, 21, 1440, 0}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.bars.bars.size(), c.count) << c.name;
        EXPECT_EQ(c.bars.xRange, c.xRange) << c.name;
        EXPECT_EQ(c.bars.yRange, c.yRange) << c.name;
        EXPECT_EQ(c.bars.bars.front(), c.first) << c.name;
        EXPECT_EQ(c.bars.bars.back(), c.last) << c.name;
    }
}

// The event band's marks in the curves pane: the settings change over the band's full height,
// the hypopnoeas' mark inside the pane.
TEST_F(OspreySessionDisplay, EventMarksStayInsideTheirBand) {
    // Puts one mark in minute 0 and looks at single pixels just inside the pane's left edge. The
    // settings change is checked in rows 14 and 22, so that it is a line and not a dot. For the
    // hypopnoeas row 2 must not have their colour.
    ASSERT_TRUE(created);
    const struct {
        const char* name;
        Minute first;
        int row;
        QColor colour;
        bool expected;
    } cases[] = {
        {"a settings change is a red line down the band", {90, 10, 0, 0x80, 0, 0}, 14, QColor(255, 0, 0), true},
        {"hypopnoeas leave the pane's top rows alone", {90, 10, 0x30, 0, 0, 0}, 2, QColor(0, 128, 255), false},
    };
    int index = 9;
    for (const auto& c : cases) {
        std::vector<Minute> minutes = Minutes(60);
        minutes[0] = c.first;
        SessionHeader h;
        // index goes from 9 to 8, so the mean pressures are 89 and 88. An equal header would not
        // be painted again, and the second picture would still show the first case.
        h.meanPressure = static_cast<BYTE>(80 + index);                       // another header: a repaint
        // The upper four bits of the event byte are the number of central hypopnoeas in that
        // minute: 0x30 gives 3, and 0 gives none.
        h.centralHypopneas = static_cast<WORD>((c.first.event >> 4) & 0x0F);  // the minutes agree with it
        ShowStored(index--, SessionRecord(h, minutes));
        const QImage shot = driver.Grab(view);
        CRect pane;
        view->m_ChartFrame.GetWindowRect(&pane);
        view->ScreenToClient(&pane);
        // Minute 0 stands one pixel inside the pane's left edge.
        EXPECT_EQ(shot.pixelColor(pane.left + 1, pane.top + c.row) == c.colour, c.expected) << c.name;
        if (c.expected) {
            EXPECT_EQ(shot.pixelColor(pane.left + 1, pane.top + 22), c.colour) << c.name;
        }
    }
}

}  // namespace
