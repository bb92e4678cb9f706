// The session display on the device screen, against the simulated Osprey device over a
// pseudo-terminal: the stored sessions browsed with "<<" and ">>" as a user does (a ring that
// wraps, each shown once and filed once), a stored session with a bad checksum, a session over a
// day, the session in progress, and Cancel back to the main page; pictures of what is shown.

#include <QImage>
#include <algorithm>

#include "modules/osprey/screens/CDisplaySessionView.h"
#include "tests/modules/osprey/device/OspreyScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using namespace ospreytest;
using osprey::CDisplaySessionView;

// The device counts the session it records now among its sessions: its stored ones are 1 to
// the count minus 1.
void CountTheSessionInProgress(OspreyDevice& o) {
    ++o.sessionCount;
    o.SessionCountChanged();
}

class OspreySessionBrowse : public ScreenTest {
protected:
    CDisplaySessionView* Display(Screen& s) { return s.view->Pages().SessionView(); }
    bool Enabled(CDisplaySessionView* v, UINT id) { return v->GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }
    // The user's button on the display, then the session it brings.
    bool Press(CDisplaySessionView* v, UINT id, int index, int meanPressure) {
        v->SendMessage(WM_COMMAND, id, 0);
        return Shown(v, index, meanPressure);
    }
    bool Shown(CDisplaySessionView* v, int index, int meanPressure) {
        return Until([&] {
            return v->m_pSession && v->m_nSessionIndex == index &&
                   v->m_pSession->GetPressionmoyenneSeance() == meanPressure && !v->m_bUpdateGuard;
        });
    }
};

TEST_F(OspreySessionBrowse, EveryStoredSessionIsShownOnceAndFiledOnceAcrossTheRingsEnd) {
    Screen s('$', [](OspreyDevice& o) {
        o.EmptyRing(o.ringSize - 300);
        o.AddSession(20, 3, 24, 22, 0, 25, 85);
        o.AddSession(21, 3, 24, 23, 0, 30, 95);  // across the ring's end
        o.AddSession(22, 3, 24, 23, 30, 20, 100);
        CountTheSessionInProgress(o);
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* v = Display(s);
    s.Command(COspreyDevice::ID_ALL_SESSIONS);
    ASSERT_TRUE(Shown(v, 3, 100)) << "the newest first";
    EXPECT_EQ(v->m_Title, CString(u"Session3"));
    EXPECT_FALSE(Enabled(v, CDisplaySessionView::kNextButton));
    EXPECT_TRUE(Enabled(v, CDisplaySessionView::kPreviousButton));
    EXPECT_FALSE(v->GetDlgItem(static_cast<int>(CDisplaySessionView::kExportButton))->IsWindowVisible());

    ASSERT_TRUE(Press(v, CDisplaySessionView::kPreviousButton, 2, 95));
    EXPECT_EQ(v->m_pSession->Get1mnBlocNumber(), 30u) << "read in two parts, shown whole";
    ASSERT_TRUE(Press(v, CDisplaySessionView::kPreviousButton, 1, 85));
    EXPECT_EQ(v->m_Title, CString(u"Session1"));
    EXPECT_FALSE(Enabled(v, CDisplaySessionView::kPreviousButton)) << "the oldest";
    EXPECT_TRUE(Enabled(v, CDisplaySessionView::kNextButton));
    shots::Save(driver.Grab(v), "osprey-session-display-device.png");

    // Back up to the newest: nothing is filed twice.
    ASSERT_TRUE(Press(v, CDisplaySessionView::kNextButton, 2, 95));
    ASSERT_TRUE(Press(v, CDisplaySessionView::kNextButton, 3, 100));
    EXPECT_FALSE(Enabled(v, CDisplaySessionView::kNextButton));
    ASSERT_EQ(v->m_pData->GetSessionCount(), 3);
    std::vector<int> pressures;
    for (int i = 0; i < 3; ++i) pressures.push_back(v->m_pData->GetOspreySession(i)->GetPressionmoyenneSeance());
    std::sort(pressures.begin(), pressures.end());
    EXPECT_EQ(pressures, (std::vector<int>{85, 95, 100}));
    EXPECT_TRUE(driver.Boxes().empty());

    // Cancel: the updates still queued are dropped, the main page comes back.
    const osprey::COspreySession* shown = v->m_pSession.get();
    for (int i = 0; i < 3; ++i) v->PostMessage(WM_COMMAND, CDisplaySessionView::kRefreshCommand, 0);
    v->SendMessage(WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(Until([&] { return s.view->Pages().MainPage()->IsWindowVisible(); }));
    EXPECT_FALSE(v->IsWindowVisible());
    EXPECT_EQ(v->m_pSession.get(), shown) << "none of them parsed";
}

TEST_F(OspreySessionBrowse, AStoredSessionWithABadChecksumShowsInvalidDataAndStopsTheWayBack) {
    Screen s('$', [](OspreyDevice& o) {
        o.EmptyRing(0);
        o.AddSession(20, 3, 24, 22, 0, 25, 85);
        o.AddSession(21, 3, 24, 23, 0, 30, 95);
        // The mean pressure of the older one changed behind its checksum.
        o.RingWord(o.newestSession + 2 + 2 * 9 + 1) = 96;  // two units a field, the low byte second
        o.AddSession(22, 3, 24, 23, 30, 20, 100);
        CountTheSessionInProgress(o);
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* v = Display(s);
    s.Command(COspreyDevice::ID_ALL_SESSIONS);
    ASSERT_TRUE(Shown(v, 3, 100));
    ASSERT_TRUE(Press(v, CDisplaySessionView::kPreviousButton, 2, 96));
    EXPECT_NE(v->m_pSession->GetState(), SESSION_VALID);
    EXPECT_FALSE(Enabled(v, CDisplaySessionView::kPreviousButton)) << "its pointer to the one before is not trusted";
    shots::Save(driver.Grab(v), "osprey-session-display-invalid.png");
    // "<<" pressed all the same only disables it.
    v->SendMessage(WM_COMMAND, CDisplaySessionView::kPreviousButton, 0);
    driver.Pump();
    EXPECT_EQ(v->m_nSessionIndex, 2);
    EXPECT_EQ(v->m_pData->GetSessionCount(), 1) << "the valid one";
    EXPECT_EQ(v->m_pData->GetNotOKSessionCount(), 1);
}

TEST_F(OspreySessionBrowse, ASessionOverADayDrawsADayOfHours) {
    Screen s('$', [](OspreyDevice& o) {
        o.EmptyRing(0);
        o.AddSession(20, 3, 24, 20, 0, 25 * 60 + 10, 90);
        CountTheSessionInProgress(o);
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* v = Display(s);
    s.Command(COspreyDevice::ID_ALL_SESSIONS);
    ASSERT_TRUE(
        Until([&] { return v->m_pSession && v->m_pSession->GetDurationHour() == 25 && !v->m_bUpdateGuard; }, 60000));
    EXPECT_EQ(v->m_pSession->Get1mnBlocNumber(), 1510u);
    EXPECT_EQ(CDisplaySessionView::LeakBars(*v->m_pSession).bars.size(), 24u);
    EXPECT_FALSE(Enabled(v, CDisplaySessionView::kPreviousButton)) << "the only one";
    shots::Save(driver.Grab(v), "osprey-session-display-day.png");
}

TEST_F(OspreySessionBrowse, TheSessionInProgressIsTitledWithTheDevicesCountAndNoButtons) {
    Screen s('$', [](OspreyDevice& o) {
        o.EmptyRing(0);
        o.AddSession(20, 3, 24, 22, 0, 25, 85);
        o.SetCurrentSession(30);
        CountTheSessionInProgress(o);
    });
    ASSERT_NE(s.view, nullptr);
    CDisplaySessionView* v = Display(s);
    s.Command(COspreyDevice::ID_CURRENT_SESSION);
    ASSERT_TRUE(Until([&] { return v->m_pSession != nullptr && !v->m_bUpdateGuard; }));
    EXPECT_EQ(v->m_Title.Find(u"Session2 - Compliance O"), 0) << v->m_Title.ToUtf8();
    for (UINT id : {CDisplaySessionView::kPreviousButton, CDisplaySessionView::kNextButton,
                    CDisplaySessionView::kExportButton, CDisplaySessionView::kProgressBar})
        EXPECT_FALSE(v->GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;
}

}  // namespace
