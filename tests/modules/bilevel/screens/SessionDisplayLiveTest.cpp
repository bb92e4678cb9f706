// The session display on the device screen against the simulated Maple and MapleST over a
// pseudo-terminal, in the worker's modes 7 and 6: the stored sessions browsed with "<<" and ">>"
// as a user does (one with a bad checksum browsed past, one of no minute, one over a day that the
// parser takes as broken, each filed once), the session in progress polled and painted once while it does not change,
// and Cancel back to the main page; pictures for the gallery.

#include <QImage>
#include <string>
#include <vector>

#include "modules/bilevel/screens/CDisplaySessionView.h"
#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using namespace bileveltest;
using bilevel::CDisplaySessionView;

// The device counts the session it records now among its sessions: its stored ones are 1 to the
// count minus 1.
void CountTheSessionInProgress(BilevelDevice& d) {
    ++d.sessionCount;
    d.SessionCountChanged();
}

class BilevelSessionLive : public ScreenTest {
protected:
    CDisplaySessionView* Display(Screen& s) { return s.view->GetSessionView(); }
    bool Enabled(CDisplaySessionView* v, UINT id) { return v->GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }
    // The session `number` shown, `minutes` long as its header says, and painted.
    bool Shown(CDisplaySessionView* v, int number, int minutes) {
        return Until([&] {
            return v->m_pSession && v->m_nSessionIndex == number &&
                   v->m_pSession->GetDurationHour() * 60 + v->m_pSession->GetDurationMin() == minutes &&
                   !v->m_bUpdateGuard;
        });
    }
    bool Press(CDisplaySessionView* v, UINT id, int number, int minutes) {
        v->SendMessage(WM_COMMAND, id, 0);
        return Shown(v, number, minutes);
    }
};

TEST_F(BilevelSessionLive, TheStoredSessionsOfAMapleSTAreBrowsedPastABadOneAndFiledOnce) {
    Screen s('&', [](BilevelDevice& d) {
        d.EmptyRing(0);
        d.AddSession(10, 3, 24, 22, 0, 25 * 60 + 10, 150, 50);  // over a day
        d.AddSession(11, 3, 24, 23, 0, 0, 150, 50);             // no minute
        d.AddSession(12, 3, 24, 22, 30, 200, 160, 60);
        d.AddSession(13, 3, 24, 22, 15, 90, 140, 40);
        // Its mean rate changed behind its checksum (markers, then the header a byte a unit).
        d.RingWord(d.newestSession + 2 + 19) = 99;
        d.AddSession(14, 3, 24, 21, 45, 300, 170, 70);
        CountTheSessionInProgress(d);
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* v = Display(s);
    ASSERT_NE(v, nullptr);
    s.Command(CBilevelDevice::ID_ALL_SESSIONS);
    ASSERT_TRUE(Shown(v, 5, 300)) << "the newest first";
    EXPECT_EQ(v->m_Title, CString(u"Session5"));
    EXPECT_FALSE(Enabled(v, CDisplaySessionView::kNextButton));
    EXPECT_TRUE(Enabled(v, CDisplaySessionView::kPreviousButton));
    shots::Save(driver.Grab(v), "bilevel-session-display-device-stored.png");

    ASSERT_TRUE(Press(v, CDisplaySessionView::kPreviousButton, 4, 90));
    EXPECT_EQ(v->m_pSession->GetFrequenceMoyenneSeance(), 99);
    EXPECT_NE(v->m_pSession->GetState(), SESSION_VALID);
    EXPECT_TRUE(Enabled(v, CDisplaySessionView::kPreviousButton)) << "the older ones stay in reach";
    shots::Save(driver.Grab(v), "bilevel-session-display-device-invalid.png");
    ASSERT_TRUE(Press(v, CDisplaySessionView::kPreviousButton, 3, 200));
    ASSERT_TRUE(Press(v, CDisplaySessionView::kPreviousButton, 2, 0));
    EXPECT_EQ(v->m_pSession->Get1mnBlocNumber(), 0u);
    ASSERT_TRUE(Press(v, CDisplaySessionView::kPreviousButton, 1, 25 * 60 + 10));
    // More minutes than a day holds: the parser keeps none and marks the record broken.
    EXPECT_NE(v->m_pSession->GetState(), SESSION_VALID);
    EXPECT_EQ(v->m_pSession->GetMinuteCount(), 0u);
    EXPECT_FALSE(Enabled(v, CDisplaySessionView::kPreviousButton)) << "the oldest";
    shots::Save(driver.Grab(v), "bilevel-session-display-device-day.png");

    // Back up to the newest: nothing is filed twice.
    for (int number = 2; number <= 5; ++number) {
        const int minutes[] = {0, 0, 0, 200, 90, 300};
        ASSERT_TRUE(Press(v, CDisplaySessionView::kNextButton, number, minutes[number])) << number;
    }
    EXPECT_FALSE(Enabled(v, CDisplaySessionView::kNextButton));
    EXPECT_EQ(v->m_pData->GetSessionCount(), 3);
    EXPECT_NE(v->m_pData->GetNotOKSession(1), nullptr);
    EXPECT_EQ(v->m_pData->GetNotOKSession(2), nullptr) << "the two broken ones filed once each";
    EXPECT_TRUE(driver.Boxes().empty());

    // Cancel: the updates still queued are dropped, the main page comes back.
    const bilevel::CBilevelSession* shown = v->m_pSession.get();
    for (int i = 0; i < 3; ++i) v->PostMessage(WM_COMMAND, CDisplaySessionView::ID_UPDATE_DISPLAY, 0);
    v->SendMessage(WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(Until([&] { return s.view->Pages().MainPage()->IsWindowVisible(); }));
    EXPECT_FALSE(v->IsWindowVisible());
    EXPECT_EQ(v->m_pSession.get(), shown) << "none of them parsed";
}

TEST_F(BilevelSessionLive, TheSessionInProgressOfAMapleIsPaintedOnceWhileItDoesNotChange) {
    Screen s('%', [](BilevelDevice& d) {
        d.EmptyRing(0);
        d.AddSession(20, 3, 24, 22, 0, 25, 150, 50);
        d.SetCurrentSession(30);
        CountTheSessionInProgress(d);
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* v = Display(s);
    ASSERT_NE(v, nullptr);
    s.Command(CBilevelDevice::ID_CURRENT_SESSION);
    ASSERT_TRUE(Until([&] { return v->m_pSession != nullptr && !v->m_bUpdateGuard; }));
    EXPECT_EQ(v->m_Title.Find(u"Session2 - Compliance O"), 0) << v->m_Title.ToUtf8();
    EXPECT_EQ(v->m_pSession->Get1mnBlocNumber(), 30u);
    EXPECT_EQ(v->m_pSession->GetMinuteCount(), 30u) << "the minutes after the device's header";
    // The simulator's minutes: rates 12 to 16, spontaneous shares 60 to 79, leaks 15 to 44.
    using S = bilevel::CBilevelSession::Signal;
    EXPECT_EQ(v->m_pSession->GetSignal(S::SIGNAL_RESP_RATE)[0], 12);
    EXPECT_EQ(v->m_pSession->GetSignal(S::SIGNAL_CYCLE_SPON)[1], 61);
    EXPECT_EQ(v->m_pSession->GetSignal(S::SIGNAL_LEAK)[29], 44);
    // Every value of every minute is the one the device records, read from its ring a byte a
    // unit, 14 units a minute from 86 units after the session's start.
    const std::vector<devsim::bilevel::Minute> recorded = BilevelDevice::NightMinutes(30, false);
    for (std::size_t m = 0; m < recorded.size(); ++m) {
        const devsim::bilevel::Minute& r = recorded[m];
        const short values[] = {r.rate, r.spontaneous, r.leak, r.events, r.runs, r.snores, r.seventh};
        for (std::size_t k = 0; k < bilevel::kSignalCount; ++k)
            ASSERT_EQ(v->m_pSession->GetSignal(static_cast<S>(k)).at(m), values[k])
                << "minute " << m << " signal " << k;
    }
    for (UINT id : {CDisplaySessionView::kPreviousButton, CDisplaySessionView::kNextButton,
                    CDisplaySessionView::kExportButton, CDisplaySessionView::kProgressBar})
        EXPECT_FALSE(v->GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;
    shots::Save(driver.Grab(v), "bilevel-session-display-device-current.png");
}

}  // namespace
