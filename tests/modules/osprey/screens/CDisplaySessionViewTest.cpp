// The Osprey session display: its pixel mapping, the title and date texts, a stored session and the
// session in progress parsed from the device buffer, a short buffer that keeps the last picture,
// and the pictures of both.

#include <QColor>
#include <QImage>

#include "modules/osprey/screens/CDisplaySessionView.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"
#include "tests/modules/osprey/data/SessionRecords.h"

namespace {

using namespace screens_test;
using osprey::CDisplaySessionView;
using osprey::DisplayCoef;
using osprey::test::Minute;
using osprey::test::Minutes;
using osprey::test::SessionHeader;
using osprey::test::SessionRecord;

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

class OspreySessionDisplay : public ScreensTest {
protected:
    OspreySessionDisplay() {
        parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 620), nullptr, 0);
        view = new CDisplaySessionView;
        created = view->Create(CDisplaySessionView::kClassName, CDisplaySessionView::kWindowName, WS_CHILD | WS_VISIBLE,
                               CRect(0, 0, 900, 620), &parent, 10029);
        view->m_pData = &data;
        view->m_pRawBuffer = &buffer;
    }
    ~OspreySessionDisplay() override {
        if (::IsWindow(view->GetSafeHwnd())) view->DestroyWindow();
        parent.DestroyWindow();
    }
    void Fill(const std::vector<BYTE>& bytes) {
        buffer.RemoveAll();
        for (BYTE b : bytes) buffer.Add(b);
    }
    // A stored session as the worker hands it: the record, then the update.
    void ShowStored(int index, const std::vector<BYTE>& record) {
        if (view->m_nCurrentSessionSize != 0 || !browsing) {
            view->m_nCurrentSessionSize = 0;
            view->SetCurrentSessionMode(false);
            browsing = true;
        }
        view->m_nSessionIndex = index;
        view->m_nSessionSize = 2 * static_cast<int>(osprey::COspreySession::kHeaderSize);
        Fill(record);
        view->m_bSessionLoaded = true;
        view->SendMessage(WM_COMMAND, CDisplaySessionView::kRefreshCommand, 0);
        driver.Pump();
    }

    RecordingParent parent;
    CDisplaySessionView* view = nullptr;
    BOOL created = FALSE;
    osprey::COspreyData data;
    CByteArray buffer;
    bool browsing = false;
};

TEST_F(OspreySessionDisplay, TitlesAndDatesFollowTheModeAndTheLanguage) {
    EXPECT_EQ(CDisplaySessionView::TitleText(12, false, false), CString(u"Session12"));
    EXPECT_EQ(CDisplaySessionView::TitleText(3, true, true), CString(u"Session3 - Compliance ON"));
    EXPECT_EQ(CDisplaySessionView::TitleText(3, true, false), CString(u"Session3 - Compliance OFF"));
    const CMyOleDateTime start(2024, 3, 14, 22, 30, 0);
    EXPECT_EQ(CDisplaySessionView::StartDateText(start, 1033), CString(u"03/14/2024"));
    EXPECT_EQ(CDisplaySessionView::StartDateText(start, 1036), CString(u"14/03/2024"));
    EXPECT_EQ(CDisplaySessionView::StartDateText(start, 2057), CString(u"14/03/2024")) << "British English";
}

TEST_F(OspreySessionDisplay, AStoredSessionIsShownAddedOnceAndAShortBufferKeepsIt) {
    ASSERT_TRUE(created);
    SessionHeader h;
    h.obstructiveApneas = 4;
    h.meanPressure = 95;
    std::vector<Minute> minutes = Minutes(480);
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        minutes[i].pressure = static_cast<short>(60 + (i / 20) % 8 * 10);
        minutes[i].leak = static_cast<short>(10 + i % 30);
        if (i % 45 == 0) minutes[i].event = 0x21;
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
    const osprey::COspreySession* shown = view->m_pSession.get();
    ShowStored(4, std::vector<BYTE>(30, 0));
    EXPECT_EQ(view->m_pSession.get(), shown);
    EXPECT_FALSE(view->m_bUpdateGuard.load()) << "the next update is not stalled";
}

TEST_F(OspreySessionDisplay, TheSessionInProgressTakesTheDevicesCountAndItsSettingsOffLine) {
    ASSERT_TRUE(created);
    data.CurrentSettings().SetSessionCount(7);
    data.CurrentSettings().SetComfortPressure(55);
    view->SetCurrentSessionMode(true);
    view->m_nSessionSize = static_cast<int>(osprey::COspreySession::kHeaderSize);
    view->m_nCurrentSessionSize = 100;
    Fill(SessionRecord({}, Minutes(90)));
    view->SendMessage(WM_COMMAND, CDisplaySessionView::kRefreshCommand, 0);
    driver.Pump();
    ASSERT_NE(view->m_pSession, nullptr);
    EXPECT_EQ(view->m_nSessionIndex, 7);
    EXPECT_TRUE(view->m_Title.Find(u"Session7 - Compliance") == 0) << view->m_Title.ToUtf8();
    EXPECT_EQ(view->m_pSession->GetSessionSettings().GetComfortPressure(), 55u) << "not on line";
    EXPECT_FALSE(Visible(*view, CDisplaySessionView::kPreviousButton));
    EXPECT_FALSE(Visible(*view, CDisplaySessionView::kNextButton));
    shots::Save(driver.Grab(view), "osprey-session-display-current.png");
}

}  // namespace
