// The session detail dialog: its rows for each set of compliance options, the values and the
// settings by mode, the browse of a night calendar's double click from one end of the list to
// the other, and its look in CPAP and auto-CPAP mode.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/base/HeronMessages.h"
#include "common/graphs/CNightCalendar.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/CTernAutoSessionDlg.h"
#include "platform/core/Profile.h"
#include "tests/modules/gannet/data/SessionFixtures.h"
#include "tests/modules/gannet/screens/GannetScreensSupport.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using gannet::CTernAutoSession;
using gannet::CTernAutoSessionDlg;
using gannet_test::Bytes;
using Row = CTernAutoSessionDlg::EventRow;

CString Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text;
}

bool Shown(CWnd& d, int id) {
    return d.GetDlgItem(id)->IsWindowVisible() != FALSE;
}

// Converts to the dialog's client coordinates, so that the tops of two rows can be compared
// wherever the dialog stands.
int Top(CWnd& d, int id) {
    CRect r;
    d.GetDlgItem(id)->GetWindowRect(&r);
    d.ScreenToClient(&r);
    return r.top;
}

// The fixture's night, its mode byte and minutes in ramp changed, on day `day`.
CTernAutoSession Night(int day, bool cpap, int rampMinutes = 15) {
    Bytes b = gannet_test::kSessionV0;
    // The day is stored as two decimal digits, one in each half of the byte: 14 becomes 0x14. The
    // same number is passed as the session's number, which is why the titles read "Session 14".
    b[1] = static_cast<BYTE>((day / 10) << 4 | day % 10);
    if (cpap) b[67] = 0;
    // Two bytes, high byte first: 75 minutes are stored as 0x00 0x4B.
    b[42] = static_cast<BYTE>(rampMinutes >> 8);
    b[43] = static_cast<BYTE>(rampMinutes);
    return CTernAutoSession(day, b.data(), static_cast<int>(b.size()), 0, 0);
}

class SessionDetail : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        gannet_test::RegisterScreenResources();
        // The profile file is a setting of the whole process, so the old path is kept here and put
        // back in TearDown before the temporary file is removed. The process id in the name keeps
        // parallel runs apart.
        m_before = GetProfileFile();
        m_file = std::filesystem::temp_directory_path() / ("heron-detail-" + std::to_string(::getpid()) + ".ini");
        SetProfileFile(CString::FromUtf8(m_file.string()));
        Options(1, 0, 0);
    }
    void TearDown() override {
        SetProfileFile(m_before);
        std::filesystem::remove(m_file);
    }
    void Options(int ramp, int withoutHypopnea, int withoutApnea) {
        // Opening the stream truncates the file, so each call replaces all three options. It is
        // flushed and closed on return, and has to run before the dialog that is to see the
        // values.
        std::ofstream out(m_file);
        out << "[Compliance]\r\nActionTypeVisuRampe=" << ramp << "\r\nWithoutHypopneaCNT=" << withoutHypopnea
            << "\r\nWithoutApneaCNT=" << withoutApnea << "\r\n";
    }

    CString m_before;
    std::filesystem::path m_file;
    platform::ui::TestDriver driver;
};

TEST(SessionDetailRows, OptionsChooseTheRowsWithoutGaps) {
    using enum CTernAutoSessionDlg::EventRow;
    const std::vector<Row> all = {AH,       OBS_AH, CNT_AH, OBS_APNEAS, CNT_APNEAS, OBS_HYPOPNEAS, CNT_HYPOPNEAS,
                                  SNORINGS, RUNS};
    // A ramp option of 0 drops the separate apnoea and hypopnoea rows, while 1 and 2 give the same
    // rows. Leaving out either central count also removes AH and CNT_AH, and the averages remain
    // only when the ramp option is not 0 and nothing is left out.
    const struct {
        int ramp, hyp, apn;
        std::vector<Row> rows;
        bool averages;
    } cases[] = {
        {1, 0, 0, all, true},
        {1, 1, 0, {OBS_AH, OBS_APNEAS, CNT_APNEAS, OBS_HYPOPNEAS, SNORINGS, RUNS}, false},
        {1, 0, 1, {OBS_AH, OBS_APNEAS, CNT_HYPOPNEAS, OBS_HYPOPNEAS, SNORINGS, RUNS}, false},
        {1, 1, 1, {OBS_AH, OBS_APNEAS, OBS_HYPOPNEAS, SNORINGS, RUNS}, false},
        {0, 0, 0, {AH, OBS_AH, CNT_AH, SNORINGS, RUNS}, false},
        {0, 1, 0, {OBS_AH, SNORINGS, RUNS}, false},  // the totals without values are not shown empty
        {0, 0, 1, {OBS_AH, SNORINGS, RUNS}, false},
        {0, 1, 1, {OBS_AH, SNORINGS, RUNS}, false},
        {2, 0, 0, all, true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the check below fails if VisibleRows
        // does not set it.
        bool averages = !c.averages;
        EXPECT_EQ(CTernAutoSessionDlg::VisibleRows(c.ramp, c.hyp, c.apn, averages), c.rows) << c.ramp << c.hyp << c.apn;
        EXPECT_EQ(averages, c.averages) << c.ramp << c.hyp << c.apn;
    }
}

TEST_F(SessionDetail, AutoModeShowsItsSettingsAndEveryEventWithRamp) {
    const CTernAutoSession night = Night(14, false, 75);
    CTernAutoSessionDlg d(night, nullptr);
    // The handler is registered first because DoModal does not return until the dialog closes. It
    // must end by clicking IDOK, or the test would hang there.
    driver.OnNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(Item(dlg, 10495), CString(u"Session 14"));
        EXPECT_EQ(Item(dlg, 5035), CString(u"03/14/2021 - 22:45"));
        EXPECT_EQ(Item(dlg, 5037), CString(u"7 h 30"));
        EXPECT_EQ(Item(dlg, 10566), CString(u"0 h 12"));
        EXPECT_EQ(Item(dlg, 5039), CString(u"75 min")) << "whole minutes";
        EXPECT_EQ(Item(dlg, 10520), CString(u"12 l/min (0.2 l/s)"));
        EXPECT_EQ(Item(dlg, 10622), CString(u"Latency time"));
        EXPECT_TRUE(Shown(dlg, 10522));
        EXPECT_EQ(Item(dlg, 10524), CString(u"enabled"));
        EXPECT_EQ(Item(dlg, 10523), CString(u"slow"));
        EXPECT_EQ(Item(dlg, 10703), CString(u"15"));
        // 300 / 18 is 16.67, so this also shows that the average is rounded and not cut to 16.
        EXPECT_EQ(Item(dlg, 10716), CString(u"17 s")) << "300 s over 18 apnoeas";
        EXPECT_TRUE(Shown(dlg, 10716));
        EXPECT_EQ(Item(dlg, 10642), CString(u"(including ramp)"));
        driver.GrabToPng(&dlg, shots::Path("gannet-session-detail-auto.png"));
        driver.ClickDlgItem(&dlg, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
}

TEST_F(SessionDetail, CpapModeHidesTheAutoRowsAndTitlesTheRamp) {
    Options(1, 0, 1);
    const CTernAutoSession night = Night(15, true);
    CTernAutoSessionDlg d(night, nullptr);
    driver.OnNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(Item(dlg, 10622), CString(u"Ramp time"));
        EXPECT_EQ(Item(dlg, 10512), CString(u"Prescribed pressure"));
        for (int id : {10514, 10522, 10516, 10524}) EXPECT_FALSE(Shown(dlg, id)) << id;
        EXPECT_EQ(Item(dlg, 10523), CString(u"yes")) << "pressure alteration on";
        // Without central apnoeas: central hypopnoeas above the obstructive ones, no gap.
        EXPECT_LT(Top(dlg, 10618), Top(dlg, 10617));
        // The hidden AH row keeps its original position, so its top still serves as the mark for
        // the first row's place.
        EXPECT_EQ(Top(dlg, 10695), Top(dlg, 10694) + 0) << "OBS AH first, in the first row's place";
        EXPECT_FALSE(Shown(dlg, 10694));
        EXPECT_FALSE(Shown(dlg, 10716));
        driver.GrabToPng(&dlg, shots::Path("gannet-session-detail-cpap.png"));
        driver.ClickDlgItem(&dlg, IDOK);
    });
    d.DoModal();
}

TEST_F(SessionDetail, NoApnoeaShowsADashForItsAverage) {
    Bytes b = gannet_test::kSessionV0;
    // With these bytes zero the night has no apnoea, so there is no count to divide the total
    // duration by.
    for (int at : {22, 23, 24, 25}) b[static_cast<std::size_t>(at)] = 0;
    const CTernAutoSession night(3, b.data(), static_cast<int>(b.size()), 0, 0);
    CTernAutoSessionDlg d(night, nullptr);
    driver.OnNextDialog([&](CDialog& dlg) {
        EXPECT_EQ(Item(dlg, 10716), CString(u"-"));
        driver.ClickDlgItem(&dlg, IDOK);
    });
    d.DoModal();
}

}  // namespace

namespace {

// The analysis view opens the detail on a night calendar's double click, and again on the
// neighbours, from one end of the list to the other.
TEST_F(SessionDetail, TheNightCalendarsDoubleClickBrowsesTheDetail) {
    CWnd host;
    host.CreateEx(0, nullptr, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0);
    auto* view = new gannet::CTernAutoAnalysis;
    ASSERT_TRUE(view->Create(nullptr, u"analysis", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &host, 59648));
    gannet::CTernAutoData data;
    for (int day : {14, 15, 16}) {
        CTernAutoSession s = Night(day, false);
        // Night changes bytes without adjusting the stored checksum, so the state is set by hand
        // before the session is added.
        s.SetState(SESSION_VALID);
        data.AddSession(&s, true);
    }
    // The view is handed a pointer to the local data, which therefore has to stay alive until the
    // view's window is destroyed at the end.
    view->SendMessage(UM_SET_ANALYSIS_DATA, reinterpret_cast<WPARAM>(&data), 0);
    driver.Pump();
    std::vector<CString> shown;
    // One handler is queued for each dialog expected, seven in all: three steps forward, three
    // back, then OK. The id is captured by value because the handlers run after this loop has
    // ended.
    for (int id : {10042, 10042, 10042, 10041, 10041, 10041, IDOK})
        driver.OnNextDialog([&, id](CDialog& dlg) {
            shown.push_back(Item(dlg, 10495));
            driver.ClickDlgItem(&dlg, id);
        });
    // The block lies within the night that starts on the 15th at 22:45 and lasts 7 h 30, so the
    // first detail opened is Session 15, with one neighbour on each side.
    CNightCalendarItem block(CMyOleDateTime(2021, 3, 15, 23, 0, 0), CMyOleDateTime(2021, 3, 15, 23, 30, 0), 9);
    NMNIGHTCALENDAR note{{nullptr, 951, 102}, 0, 0, &block};
    LRESULT result = -1;
    // The handler is called directly with a hand-made notification. It comes back only after the
    // last dialog has closed, so the list of titles is complete by then. At either end a further
    // step shows the same session again.
    view->OnNightCalendarItemDblClk(&note.hdr, &result);
    EXPECT_EQ(shown, (std::vector<CString>{u"Session 15", u"Session 16", u"Session 16", u"Session 16", u"Session 15",
                                           u"Session 14", u"Session 14"}));
    // Seven entries show that each step opens a new dialog, including the steps that stay on the
    // same session.
    EXPECT_EQ(driver.DialogsShown(), std::vector<UINT>(7, 10652));
    view->DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
