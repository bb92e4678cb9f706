// The Maple and MapleST session display inside a parent that records its commands, fed as the
// device view's worker feeds it: the stored sessions browsed down to session 1 (each filed once
// per browse, the buttons at the ends, a session that is not valid shown and browsed past), the
// session in progress (its title, the device's settings when the therapy is stopped, one paint
// for an unchanged poll), an empty buffer, the text lines of both models, both modes and both
// date orders, curves only past one minute, and pictures for the gallery.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/screens/CDisplaySessionView.h"
#include "platform/ui/CDialog.h"
#include "tests/modules/bilevel/data/NightRecords.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"
#include "tests/modules/kit/screens/SessionDisplayHost.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using bilevel::CBilevelSession;
using bilevel::CDisplaySessionView;
using bilevel::test::Minute;
using bilevel::test::SessionHeader;
using View = modkit::SessionDisplayFrame;

constexpr COLORREF kCyan = RGB(0, 255, 255);

using CountingView = kit_test::PaintCounting<CDisplaySessionView>;

// A stored night of `minutes` minutes (lasting `duration` minutes, as many unless given) on `day`
// of March 2024, whose minutes vary so that the curves have a shape; every 90th marks a settings
// change.
std::vector<BYTE> Night(int minutes, int day = 14, bool goodChecksum = true, int duration = -1) {
    SessionHeader h;
    // The day is packed as two decimal digits, one to each half of the byte: 14 becomes 0x14.
    h.day = static_cast<BYTE>((day / 10) << 4 | day % 10);
    // Duration and number of minutes can differ, which lets a record hold 1440 minutes while its
    // header says 24h10.
    if (duration < 0) duration = minutes;
    h.durationHours = static_cast<BYTE>(duration / 60);
    h.durationMinutes = static_cast<BYTE>(duration % 60);
    std::vector<Minute> m;
    // The multipliers keep neighbouring minutes apart and the remainders bound each value, for
    // instance 10 to 34 for the first field. The settings change first falls on minute 45, so a
    // night of 45 minutes or fewer has none.
    for (int i = 0; i < minutes; ++i)
        m.push_back({static_cast<short>(10 + i % 25), static_cast<short>(20 + (i * 7) % 70),
                     static_cast<short>(15 + (i * 3) % 90), static_cast<short>(i % 17 == 0 ? 0x11 : 0),
                     static_cast<short>(i % 90 == 45 ? 0x80 : 0), 0, 0});
    std::vector<BYTE> record = bilevel::test::SessionRecord(h, m);
    // Inverting all bits of the byte makes it differ from the right value whatever that was, so
    // the session cannot parse as valid.
    if (!goodChecksum) record[83] ^= 0xFF;
    return record;
}

// A session straight from a header, without a view: enough for the static functions that turn a
// session into text lines.
CBilevelSession Parsed(const SessionHeader& h, int minutes = 3) {
    const std::vector<BYTE> r =
        bilevel::test::SessionRecord(h, bilevel::test::Minutes(static_cast<std::size_t>(minutes)));
    return CBilevelSession(1, r.data(), r.size(), 0, 0, 0);
}

// The view, the parsed data and the raw buffer are joined as in the device view: a test fills the
// buffer, posts an update, and the view parses the bytes and files the result in the data.
// Settings changed in the data between two updates are seen by the next one.
class BilevelSessionDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        // With a count of 5, number 5 is the session in progress and 4 down to 1 are the stored
        // ones. The tests' numbers and the state of the browse buttons rest on this.
        data.CurrentSettings().SetSessionCount(5);
        data.CurrentSettings().SetDeviceType(MORVANE_MAPLEST);
        ASSERT_TRUE(kit_test::HostSessionDisplay(parent, view, CRect(0, 0, 935, 680)));
        view.m_pData = &data;
        view.m_pRawBuffer = &buffer;
        driver.Pump();
    }
    // As the device view starts a browse from the newest stored session.
    void StartBrowse() {
        view.m_nCurrentSessionSize = 0;
        view.SetCurrentSessionMode(false);
        // Older sessions can be reached through 10041; 10042 is off because a browse starts at the
        // newest one.
        view.EnableBrowse(true, false);
        view.m_nSessionSize = 2 * 84;
    }
    // Plays the worker's part: it puts a record in the buffer, marks it as read and posts the
    // update. The mark must be set before the messages are pumped, since an update that finds it
    // unset is dropped.
    void Deliver(const std::vector<BYTE>& bytes) {
        // Sized to the record, so no bytes of a longer one delivered before stay behind it. An
        // empty vector leaves an empty buffer, which one of the tests needs.
        buffer.SetSize(static_cast<INT_PTR>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buffer.GetData());
        view.m_bSessionLoaded = true;
        view.PostMessage(WM_COMMAND, View::ID_UPDATE_DISPLAY, 0);
        driver.Pump();
    }
    bool Enabled(UINT id) { return view.GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }
    bool Visible(UINT id) { return view.GetDlgItem(static_cast<int>(id))->IsWindowVisible(); }
    // Counts over the whole view. The curves are what is drawn in this colour, so zero means that
    // none was drawn.
    int CyanPixels() {
        const QImage image = driver.Grab(&view);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(0, 255, 255)) ++n;
        return n;
    }

    // Members are destroyed in reverse order, so the view goes first, while the data and the
    // buffer it points to, its parent and the driver still exist.
    platform::ui::TestDriver driver;
    screens_test::RecordingParent parent;
    bilevel::CBilevelData data;
    CByteArray buffer;
    CountingView view;
};

TEST_F(BilevelSessionDisplay, ABrowseFilesEachSessionOnceDownToSessionOneAndStopsAtTheEnds) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first browse" : "a second browse, into new data");
        // Empties the parsed sessions but not what the view remembers of the last browse. The
        // count reaches 4 again just if StartBrowse makes the view file anew.
        if (pass == 1) data.ClearParsedData();
        StartBrowse();
        std::vector<CString> titles;
        for (int number = 4; number >= 1; --number) {
            view.m_nSessionIndex = number;
            if (number < 4) view.EnableBrowse(true, true);  // as "<<" leaves them
            // Each session gets its own length and day, number 4 having 34 minutes on the 14th and
            // number 1 31 minutes on the 11th, so none can pass for a repeat of another.
            Deliver(Night(30 + number, 10 + number));
            titles.push_back(view.m_Title);
            EXPECT_EQ(Enabled(10042), number != 4) << "the newest stored session is the count - 1: " << number;
            EXPECT_EQ(Enabled(10041), number != 1) << number;
            EXPECT_TRUE(Visible(10041) && Visible(10042)) << "the load has ended";
        }
        EXPECT_EQ(titles.front(), CString(u"Session4"));
        EXPECT_EQ(titles.back(), CString(u"Session1"));
        EXPECT_EQ(data.GetSessionCount(), 4);
        // Forward again after session 1: nothing more is filed in this browse.
        view.m_nSessionIndex = 2;
        // A night of a day and length not yet delivered: if the count stays at 4, it is because
        // filing has ended for this browse, not because the record was known.
        Deliver(Night(50, 20));
        EXPECT_EQ(data.GetSessionCount(), 4);
    }
}

// "<<" asked for session 3 while an update the worker posted before still waits, the buffer
// holding session 4's bytes: it is dropped, never shown or filed as session 3.
TEST_F(BilevelSessionDisplay, AnUpdateBeforeTheAskedSessionIsReadIsDropped) {
    StartBrowse();
    view.m_nSessionIndex = 4;
    Deliver(Night(34, 14));
    ASSERT_EQ(data.GetSessionCount(), 1);
    view.m_nSessionIndex = 3;
    // The state "<<" leaves: the index already names session 3 while the buffer still holds
    // session 4. The flag is what tells the view that index and bytes do not belong together.
    view.m_bSessionLoaded = false;
    view.PostMessage(WM_COMMAND, View::ID_UPDATE_DISPLAY, 0);
    driver.Pump();
    EXPECT_EQ(data.GetSessionCount(), 1) << "session 4's bytes filed again as session 3";
    EXPECT_EQ(view.m_Title, CString(u"Session4"));
    // A dropped update must not leave the guard up, as a raised guard makes the view refuse the
    // next one.
    EXPECT_FALSE(view.m_bUpdateGuard);
    // Once the worker has read session 3, it is shown and filed.
    Deliver(Night(33, 13));
    EXPECT_EQ(view.m_Title, CString(u"Session3"));
    EXPECT_EQ(data.GetSessionCount(), 2);
}

TEST_F(BilevelSessionDisplay, ASessionThatIsNotValidIsShownAndBrowsedPast) {
    StartBrowse();
    // The second round delivers the same record under the same number, as when the user browses
    // back to it; it must be displayed again without a second entry among the sessions that are
    // not valid.
    for (int pass = 0; pass < 2; ++pass) {
        view.m_nSessionIndex = 3;
        view.EnableBrowse(true, true);
        Deliver(Night(40, 14, false));
        ASSERT_NE(view.m_pSession, nullptr);
        EXPECT_NE(view.m_pSession->GetState(), SESSION_VALID);
        EXPECT_FALSE(CDisplaySessionView::StartTexts(*view.m_pSession, false, 1033).date) << "\"Invalid data\"";
        EXPECT_TRUE(Enabled(10041)) << "the older sessions stay in reach";
    }
    EXPECT_EQ(data.GetSessionCount(), 0);
    // Entry 0 present and entry 1 absent together mean exactly one filed.
    EXPECT_EQ(data.GetNotOKSession(0) != nullptr && data.GetNotOKSession(1) == nullptr, true)
        << "shown twice, filed once";

    // Forgets the commands sent up so far, so that the comparison sees the button's alone.
    parent.commands.clear();
    view.SendMessage(WM_COMMAND, 10041, 0);
    EXPECT_EQ(parent.commands, std::vector<UINT>{10041});
    // Pressing the button clears the flag at once, so an update already in the queue cannot show
    // the old bytes as the older session.
    EXPECT_FALSE(view.m_bSessionLoaded) << "the worker reads the older session";
}

TEST_F(BilevelSessionDisplay, TheSessionInProgressShowsTheComplianceStateAndRepaintsOnlyOnChange) {
    const struct {
        const char* name;
        bool online;
        bool compliance;
        const char16_t* title;
        const char16_t* riseLine;
    } cases[] = {
        {"therapy running: the session's settings", true, true, u"Session5 - Compliance ON",
         u"pressure rise time(rt) : 2"},
        {"therapy stopped: the device's settings", false, false, u"Session5 - Compliance OFF",
         u"pressure rise time(rt) : 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bilevel::CBILSettings& device = data.CurrentSettings();
        device.SetOnline(c.online);
        device.SetComplianceActivated(c.compliance);
        device.SetBilevelMode(true);
        // The device says 4 while the recorded header says 2, so the rise line tells which of the
        // two settings the view has used.
        device.SetRiseTime(4);
        view.m_nCurrentSessionSize = 1;  // the minutes right after the header
        view.SetCurrentSessionMode(true);
        // Equal to the session count, which is the number of the session in progress and gives the
        // title "Session5".
        view.m_nSessionIndex = 5;
        view.m_nSessionSize = 84;
        const std::vector<BYTE> record = Night(3);
        // The paints are counted from here, since setting up the view and the case before have
        // already painted.
        const int before = view.paints;
        Deliver(record);
        ASSERT_NE(view.m_pSession, nullptr);
        EXPECT_EQ(view.m_Title, CString(c.title));
        const std::vector<CString> lines = CDisplaySessionView::SettingsLines(*view.m_pSession);
        EXPECT_NE(std::find(lines.begin(), lines.end(), CString(c.riseLine)), lines.end());
        EXPECT_EQ(view.paints, before + 1);
        // The next polls of the same minute: parsed, not painted.
        for (int poll = 0; poll < 3; ++poll) Deliver(record);
        EXPECT_EQ(view.paints, before + 1);
        EXPECT_FALSE(view.m_bUpdateGuard);
        // The session in progress offers no browsing, so these buttons are hidden and not merely
        // disabled.
        EXPECT_FALSE(Visible(10041) || Visible(10042) || Visible(10179) || Visible(10040));
    }
    // Valid and not valid sessions are added up, so filing the running session in either list
    // would show.
    EXPECT_EQ(data.GetSessionCount() + (data.GetNotOKSession(0) ? 1 : 0), 0) << "never filed";

    // An update while one waits for its paint is not taken.
    const CBilevelSession* shown = view.m_pSession.get();
    // Raised by hand to stand for an update whose paint is still to come. The handler is called
    // directly, and the unchanged pointer shows that it returned without parsing.
    view.m_bUpdateGuard = true;
    view.OnUpdateDisplay();
    EXPECT_EQ(view.m_pSession.get(), shown);
    view.m_bUpdateGuard = false;
}

TEST_F(BilevelSessionDisplay, AnEmptyBufferEndsTheLoadAndLeavesNoGuard) {
    StartBrowse();
    view.m_nSessionIndex = 4;
    // Hides the browse buttons until the load ends. The empty delivery below must bring them back,
    // or the user would be left without a way to browse on.
    view.StartSessionLoad();
    EXPECT_FALSE(Visible(10041));
    Deliver({});
    EXPECT_FALSE(view.m_bUpdateGuard);
    EXPECT_TRUE(Visible(10041) && Visible(10042));
    EXPECT_EQ(view.m_pSession, nullptr);
    // The next record is taken.
    Deliver(Night(10));
    EXPECT_NE(view.m_pSession, nullptr);
}

TEST_F(BilevelSessionDisplay, CancelDropsTheWaitingUpdatesAndLeaves) {
    StartBrowse();
    view.m_nSessionIndex = 4;
    // The buffer is filled here and not through Deliver, which pumps the messages: the update has
    // to be still in the queue when Cancel comes.
    buffer.SetSize(0);
    for (const BYTE b : Night(10)) buffer.Add(b);
    view.PostMessage(WM_COMMAND, View::ID_UPDATE_DISPLAY, 0);
    parent.commands.clear();
    // Sent, not posted, so it is handled before the waiting update, which the pump afterwards must
    // no longer find.
    view.SendMessage(WM_COMMAND, IDCANCEL, 0);
    driver.Pump();
    EXPECT_EQ(view.m_pSession, nullptr) << "the update was dropped";
    // The parent receives 10001, the view's own command for leaving, and not IDCANCEL.
    EXPECT_EQ(parent.commands, std::vector<UINT>{10001});
}

TEST_F(BilevelSessionDisplay, TheSessionColumnLines) {
    // The ratios stand on both sides of the range that is shown: 18 and 75 give "---", 19 and 74 a
    // ratio. A leak of 255, the most a byte holds, is 2.55 l/s and 2.55 * 60 = 153 l/min. Hours of
    // use run past 24 without turning into days, and the ramp stays in minutes, 75 and not 1h15.
    const struct {
        const char* name;
        BYTE meanIE;
        BYTE meanLeak;
        BYTE usageHours;
        WORD ramp;
        const char16_t* ratio;
        const char16_t* leak;
        const char16_t* usage;
        const char16_t* rampLine;
    } cases[] = {
        {"I:E 18", 18, 20, 7, 5, u"I/E ratio : --- (18%)", u"Average leaks : 12 l/min  (0.20 l/s)",
         u"Usage time : 7h45min", u"Time in ramp :  5min"},
        {"I:E 19", 19, 255, 7, 0, u"I/E ratio : 1/4.0 (19%)", u"Average leaks : 153 l/min  (2.55 l/s)",
         u"Usage time : 7h45min", u"Time in ramp :  0min"},
        {"I:E 74, a day and more", 74, 0, 26, 75, u"I/E ratio : 1/0.5 (74%)", u"Average leaks : 0 l/min  (0.00 l/s)",
         u"Usage time : 26h45min", u"Time in ramp :  75min"},
        {"I:E 75", 75, 20, 7, 5, u"I/E ratio : --- (75%)", u"Average leaks : 12 l/min  (0.20 l/s)",
         u"Usage time : 7h45min", u"Time in ramp :  5min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHeader h;
        h.meanIE = c.meanIE;
        h.meanLeak = c.meanLeak;
        h.usageHours = c.usageHours;
        h.rampMinutes = c.ramp;
        h.withoutCycle = 4;
        h.maskOff = 6;
        h.meanRate = 16;
        const std::vector<CString> lines = CDisplaySessionView::ComplianceLines(Parsed(h));
        const std::vector<CString> expected = {c.usage,
                                               u"Time with no respiratory cycle : 4min",
                                               u"Duration of mask disconnection : 6min",
                                               u"Average respiratory rate : 16",
                                               c.ratio,
                                               c.leak,
                                               c.rampLine};
        // The whole list is compared, so the order of the lines and their number are fixed along
        // with their texts.
        EXPECT_EQ(lines, expected);
    }

    SessionHeader h;
    // Obstructive and central events are added: 3 + 2 apneas and 4 + 1 hypopneas give 5 each.
    h.obstructiveApneas = 3;
    h.centralApneas = 2;
    h.obstructiveHypopneas = 4;
    h.centralHypopneas = 1;
    EXPECT_EQ(CDisplaySessionView::EventValues(Parsed(h)), (std::vector<CString>{u"5", u"5"}));
}

TEST_F(BilevelSessionDisplay, TheStartInTheLanguagesOrder) {
    SessionHeader bad;
    bad.month = 0x13;  // no thirteenth month: state 2
    // Both sessions are named variables because the table below keeps references to them.
    const CBilevelSession valid = Parsed(SessionHeader{});
    const CBilevelSession invalid = Parsed(bad);
    ASSERT_EQ(valid.GetState(), SESSION_VALID);
    ASSERT_NE(invalid.GetState(), SESSION_VALID);
    const struct {
        const char* name;
        const CBilevelSession& session;
        bool current;
        LANGID language;
        // No value means that the view writes "Invalid data" in place of the date; an empty string
        // is a date row left blank, as for the session in progress. The time is "--:--" in both.
        std::optional<CString> date;
        const char16_t* time;
    } cases[] = {
        {"US English", valid, false, 1033, CString(u"03/14/2024"), u"22:30"},
        {"British English", valid, false, 2057, CString(u"14/03/2024"), u"22:30"},
        {"French", valid, false, 1036, CString(u"14/03/2024"), u"22:30"},
        {"a stored session not valid", invalid, false, 1033, std::nullopt, u"--:--"},
        {"the session in progress is never \"Invalid data\"", invalid, true, 1033, CString(), u"--:--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDisplaySessionView::StartRows rows = CDisplaySessionView::StartTexts(c.session, c.current, c.language);
        EXPECT_EQ(rows.date, c.date);
        EXPECT_EQ(rows.time, CString(c.time));
    }
}

TEST_F(BilevelSessionDisplay, TheSettingsColumnOfEachModelAndMode) {
    // In bilevel mode the Maple has two lines fewer than the MapleST, the backup frequency and the
    // I/E ratio: here they are left out altogether, label included. In CPAP both models give the
    // same three lines.
    const struct {
        const char* name;
        DeviceType model;
        BYTE flags;
        int unit;
        std::vector<CString> lines;
    } cases[] = {
        {"MapleST bilevel",
         MORVANE_MAPLEST,
         0x08,
         0,
         {u"EPAP : 5.0 cmH2O", u"IPAP : 15.0 cmH2O", u"Backup frequency : 10 bpm", u"I/E ratio : 1/2.0 (33%)",
          u"pressure rise time(rt) : 2", u"Inspiratory Sensitivity : 3", u"Expiratory Sensitivity : 2",
          u"Comfort pressure : 4.0 cmH2O", u"Ramp duration : 15min[MAX : 45min]"}},
        {"Maple bilevel",
         MORVANE_MAPLE,
         0x08,
         0,
         {u"EPAP : 5.0 cmH2O", u"IPAP : 15.0 cmH2O", u"pressure rise time(rt) : 2", u"Inspiratory Sensitivity : 3",
          u"Expiratory Sensitivity : 2", u"Comfort pressure : 4.0 cmH2O", u"Ramp duration : 15min[MAX : 45min]"}},
        {"MapleST CPAP",
         MORVANE_MAPLEST,
         0x00,
         0,
         {u"Pressure level : 8.0 cmH2O(8.5 cmH2O)", u"Comfort pressure : 4.0 cmH2O",
          u"Ramp duration : 15min[MAX : 45min]"}},
        {"Maple CPAP in hPa",
         MORVANE_MAPLE,
         0x00,
         1,
         {u"Pressure level : 7.8 hPa(8.3 hPa)", u"Comfort pressure : 3.9 hPa", u"Ramp duration : 15min[MAX : 45min]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHeader h;
        h.flags = c.flags;
        // In tenths, shown in brackets after the CPAP level. With unit 1 the pressures are
        // converted for display: 8.5 cmH2O * 0.98 is about 8.3 hPa, and the comfort pressure of
        // 4.0 becomes 3.9.
        h.patientPressure = 85;
        CBilevelSession s = Parsed(h);
        // Night records and headers carry no model here, so model and unit are put on the parsed
        // session before its lines are made.
        s.GetSessionSettings().SetDeviceType(c.model);
        s.GetSessionSettings().SetPressureUnit(static_cast<CPAP_PRESSURE_UNIT>(c.unit));
        EXPECT_EQ(CDisplaySessionView::SettingsLines(s), c.lines);
    }
}

// Curves and histograms need more than one minute; a session of a day and more keeps every
// hourly bar inside the tables. Pictures for the gallery.
TEST_F(BilevelSessionDisplay, CurvesOnlyPastOneMinuteAndPicturesOfBothModels) {
    // One minute gives a curve no second point, so nothing is drawn. The case without minutes
    // still has a header, unlike an empty buffer, and so still yields a session. The last case has
    // 1440 minutes under a duration of 24h10, which reaches into a 25th hour.
    const struct {
        const char* name;
        DeviceType model;
        int minutes;
        int duration;
        bool current;
        bool curves;
    } cases[] = {
        {"maplest-stored", MORVANE_MAPLEST, 430, 430, false, true},
        {"maple-current", MORVANE_MAPLE, 200, 200, true, true},
        {"maplest-one-minute", MORVANE_MAPLEST, 1, 1, false, false},
        {"maple-no-minute", MORVANE_MAPLE, 0, 0, false, false},
        {"maplest-over-a-day", MORVANE_MAPLEST, 1440, 24 * 60 + 10, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Night() builds the same kind of record for either model; the model enters through the
        // device's settings and so must be set before the delivery.
        data.CurrentSettings().SetDeviceType(c.model);
        data.CurrentSettings().SetOnline(true);
        if (c.current) {
            view.m_nCurrentSessionSize = 1;
            view.SetCurrentSessionMode(true);
        } else {
            StartBrowse();
        }
        view.m_nSessionIndex = 3;
        Deliver(Night(c.minutes, 14, true, c.duration));
        ASSERT_NE(view.m_pSession, nullptr);
        view.Invalidate();
        EXPECT_EQ(CyanPixels() > 0, c.curves);
        const QImage image = driver.Grab(&view);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(shots::Save(image, std::string("bilevel-session-display-") + c.name + ".png"));
    }
}

// The frame's key handling with this module's service word (the kit's table of words and buttons
// runs in Petrel's display test).
TEST_F(BilevelSessionDisplay, PBehindTheServiceWordTogglesTheDisplayEventsSwitch) {
    // The switch is read without an object, so it is shared by all views and outlasts this test.
    // The test compares with the value found and assumes no starting state.
    const bool before = View::DisplayEvents();
    // Must be in place before the key is pressed, as the key opens the modal dialog that asks for
    // the word.
    driver.OnNextDialog([&](CDialog& d) {
        d.GetDlgItem(6036)->SetWindowText(u"QUILLET");
        driver.ClickDlgItem(&d, IDOK);
    });
    driver.KeyDown(&view, 'P');
    driver.Pump();
    EXPECT_NE(View::DisplayEvents(), before);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    // The box names the new state: a switch that was on reports 0.
    EXPECT_EQ(driver.Boxes()[0].text, CString(before ? u"Display Event= 0" : u"Display Event= 1"));
}

}  // namespace
