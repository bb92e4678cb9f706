// The bilevel session detail dialog: every value with its format (durations past a day, the time
// in ramp past an hour, indices over the hours of use or none without use, the I/E class), the
// settings column by mode and model (CPAP with and without alteration, a Maple's backup values
// hidden under their labels), the ramp line with and without its comfort pressure, the
// histograms of a MapleST and of a Maple, and the dialog opened from the synthesis calendar.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/bilevel/analysis/CBilevelSynthesisReport.h"
#include "modules/bilevel/screens/CBilevelSessionDlg.h"
#include "tests/modules/bilevel/analysis/ReportFixture.h"
#include "tests/modules/bilevel/data/NightRecords.h"
#include "tests/modules/bilevel/screens/BilevelScreensSupport.h"
#include "tests/modules/kit/analysis/ReportActions.h"
#include "tests/modules/kit/screens/DetailDialogs.h"

namespace {

using bilevel::CBilevelSession;
using bilevel::CBilevelSessionDlg;
using bilevel::test::Minute;
using bilevel::test::SessionHeader;

using kit_test::ItemShown;
using kit_test::ItemText;

// A session of this header, its minutes' rate rising through the night and its leak peaking in
// the second hour, with the settings of `model`.
CBilevelSession Session(SessionHeader h, DeviceType model = MORVANE_MAPLEST) {
    // The header's duration may pass a day while the record stops at 1440 one-minute blocks: 25h10
    // is 1510 minutes and gives 1440 blocks. The duration shown must therefore come from the
    // header, not from counting blocks.
    const int minutes = std::min(1440, h.durationHours * 60 + h.durationMinutes);
    std::vector<Minute> blocks;
    // The rate climbs by one every 30 minutes from 8 and wraps after 26 steps, so minute 779 has
    // 33 and minute 780 is back at 8. The leak is 240 in minutes 60 to 119 and between 20 and 49
    // elsewhere.
    for (int i = 0; i < minutes; ++i)
        blocks.push_back({.rate = static_cast<short>(8 + i / 30 % 26),
                          .spontaneous = static_cast<short>(40 + i % 50),
                          .leak = static_cast<short>(i / 60 == 1 ? 240 : 20 + i % 30)});
    const std::vector<BYTE> record = bilevel::test::SessionRecord(h, blocks);
    CBilevelSession s(12, record.data(), record.size(), 0, 0, 0);
    // The model is set on the parsed session's settings, so one and the same record can be shown
    // as a MapleST's or as a Maple's.
    s.GetSessionSettings().SetDeviceType(model);
    return s;
}

class BilevelSessionDetail : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        bilevel_test::RegisterBilevelResources();
    }
    // Runs the dialog on `session`, `check` looking at it before OK closes it.
    template <class Check>
    INT_PTR Run(const CBilevelSession& session, Check check, const char* shot = nullptr) {
        // Must stand before the dialog and outlive its run: while it is in force, template numbers
        // are looked up in the module before the kit.
        const platform::ResourceScope scope("bilevel");
        CBilevelSessionDlg d(session, nullptr);
        return kit_test::RunDetailDialog(driver, d, check, shot);
    }
    // The pixels of `colour` inside the group box `box` of the dialog.
    int PixelsIn(CDialog& d, int box, QRgb colour) {
        // The box's rectangle comes in screen coordinates and is brought into the dialog's client
        // coordinates, those in which the picture is read. The loops clamp it to the picture, so a
        // box reaching past an edge is counted as far as it is visible and no pixel outside is
        // read.
        const QImage image = driver.Grab(&d);
        CRect r;
        d.GetDlgItem(box)->GetWindowRect(&r);
        d.ScreenToClient(&r);
        int n = 0;
        for (int y = std::max(0, int(r.top)); y < std::min(image.height(), int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(image.width(), int(r.right)); ++x)
                if (image.pixel(x, y) == colour) ++n;
        return n;
    }
    platform::ui::TestDriver driver;
};

// Each expected text follows from the header set here or from the defaults of SessionHeader, which
// give the pressures, ramp, sensitivities and backup values. The session number 12 is the one
// passed by Session().
TEST_F(BilevelSessionDetail, ABilevelNightOfAMapleSTShowsEveryValue) {
    SessionHeader h;
    h.durationHours = 25;
    h.durationMinutes = 10;
    // Two and a half hours of use are the divisor of both indices: 3 + 2 apneas give 5 / 2.5 =
    // 2.0, and one hypopnea gives 1 / 2.5 = 0.4. The 25 hours of duration play no part in them.
    h.usageHours = 2;
    h.usageMinutes = 30;
    // The same 75 minutes go into the mask and the ramp fields on purpose: one is shown as hours
    // and minutes, "01h15", the other as "75 min".
    h.maskOff = 75;
    h.rampMinutes = 75;
    h.meanRate = 15;
    // 40 % of the cycle leaves 60 %, and 60 / 40 gives the 1/1.5 shown beside it.
    h.meanIE = 40;
    // The leak is stored in hundredths of a litre per second: 25 is 0.25 l/s, shown with one
    // decimal as 0.3, and 0.25 * 60 = 15 l/min.
    h.meanLeak = 25;
    h.obstructiveApneas = 3;
    h.centralApneas = 2;
    h.obstructiveHypopneas = 1;
    h.settingsChanges = 2;
    const INT_PTR result = Run(
        Session(h),
        [&](CDialog& d) {
            const struct {
                int id;
                const char* text;
            } values[] = {
                {10495, "Session 12"},
                {10608, "Date"},
                {5035, "03/14/2024 - 22:30"},
                {10609, "Duration"},
                {5037, "25h10"},
                {10497, "Compliance"},
                {10610, "Usage time"},
                {5038, "02h30"},
                {10611, "Mask disconnected"},
                {10566, "01h15"},
                {10612, "Time in ramp"},
                // The whole count, not its minutes within the hour.
                {5039, "75 min"},
                {9079, "Average respiratory rate"},
                {9083, "15 bpm"},
                {9080, "I/E ratio"},
                {9084, "40 % (~ 1/1.5)"},
                {10614, "Average leaks"},
                {10520, "15 l/min (0.3 l/s)"},
                {10500, "Detected events"},
                {10615, "Apneas"},
                {10527, "5 [2.0]"},
                {10617, "Hypopneas"},
                {10529, "1 [0.4]"},
                {10499, "Last settings"},
                {10621, "Mode"},
                {10517, "Bilevel setting change (2)"},
                {10622, "Ramp time"},
                {10525, "15 min [Max.: 45 min](4.0 cmH2O)"},
                {9065, "EPAP"},
                {9071, "5.0 cmH2O"},
                {9066, "IPAP"},
                {9072, "15.0 cmH2O"},
                {9067, "pressure rise time(rt)"},
                {9068, "2"},
                {9069, "Backup frequency"},
                {9070, "10 bpm"},
                {9073, "Insp. Sens"},
                {9074, "3"},
                {9075, "Exp. Sens"},
                {9076, "2"},
                {9077, "I/E ratio"},
                {9078, "1/2.0 (33%)"},
            };
            for (const auto& v : values) {
                // Text and visibility are checked apart, since a hidden control can still hold the
                // right text.
                EXPECT_EQ(ItemText(d, v.id), v.text) << v.id;
                EXPECT_TRUE(ItemShown(d, v.id)) << v.id;
            }
            for (int id : {10616, 10528, 10618, 10530, 10619, 10532, 10620, 10531, 13005})
                EXPECT_FALSE(ItemShown(d, id)) << id;
        },
        "bilevel-session-detail-maplest.png");
    EXPECT_EQ(result, IDOK);
}

TEST_F(BilevelSessionDetail, TheSettingsColumnByModeAndModel) {
    // The controls that have no meaning in CPAP. The IPAP pair 9066 and 9072 is not among them,
    // because CPAP reuses it for the patient's pressure when alteration is allowed; the case
    // without alteration lists it as hidden as well.
    const std::vector<int> bilevelOnly = {9069, 9070, 9077, 9078, 9073, 9075, 9074, 9076};
    const struct {
        const char* name;
        DeviceType model;
        std::uint8_t flags;
        std::vector<std::pair<int, const char*>> texts;
        std::vector<int> hidden;
    } cases[] = {
        {"Maple, bilevel: backup values hidden, their labels kept",
         MORVANE_MAPLE,
         0x08,
         {{9065, "EPAP"}, {9071, "5.0 cmH2O"}, {9069, "Backup frequency"}, {9077, "I/E ratio"}, {9076, "2"}},
         {9070, 9078}},
        {"CPAP, no alteration",
         MORVANE_MAPLEST,
         0x00,
         {{10517, "CPAP setting change (0)"},
          {9065, "Prescribed pressure"},
          {9071, "8.0 cmH2O"},
          {9067, "Pressure alter"},
          {9068, "no"}},
         {9066, 9072, 9069, 9070, 9077, 9078, 9073, 9075, 9074, 9076}},
        {"CPAP, the patient may alter the pressure",
         MORVANE_MAPLEST,
         0x01,
         {{9066, "Patient pressure"}, {9072, "7.5 cmH2O"}, {9068, "yes"}},
         bilevelOnly},
    };
    for (const auto& c : cases) {
        SessionHeader h;
        h.flags = c.flags;
        // Stored in tenths, so 75 reads "7.5 cmH2O". It is set in every case, but expected on
        // screen just where flag 0x01 lets the patient alter the pressure.
        h.patientPressure = 75;
        // The session is a temporary that lives to the end of this full expression, so the
        // reference given to the dialog holds for the whole modal run.
        Run(Session(h, c.model), [&](CDialog& d) {
            for (const auto& [id, text] : c.texts) {
                EXPECT_EQ(ItemText(d, id), text) << c.name << " " << id;
                EXPECT_TRUE(ItemShown(d, id)) << c.name << " " << id;
            }
            for (int id : c.hidden) EXPECT_FALSE(ItemShown(d, id)) << c.name << " " << id;
            for (int id : {10517, 10525}) EXPECT_TRUE(ItemShown(d, id)) << c.name << " " << id;
        });
    }
}

TEST_F(BilevelSessionDetail, NoRampNoComfortPressureAndNoUseNoIndex) {
    SessionHeader h;
    h.rampTime = 0;
    h.usageHours = 0;
    h.usageMinutes = 0;
    // Apneas without any use: the index has no hours to divide by and must read 0.0, while the
    // count itself is still shown.
    h.obstructiveApneas = 4;
    Run(Session(h), [&](CDialog& d) {
        EXPECT_EQ(ItemText(d, 10525), "0 min [Max.: 45 min]");
        EXPECT_EQ(ItemText(d, 10527), "4 [0.0]");
        EXPECT_EQ(ItemText(d, 10529), "0 [0.0]");
    });
}

TEST_F(BilevelSessionDetail, FourHistogramsOnAMapleSTThreeOnAMaple) {
    const QRgb blue = qRgb(0, 0, 255);
    for (DeviceType model : {MORVANE_MAPLEST, MORVANE_MAPLE}) {
        SessionHeader h;
        // 220 minutes, enough to cover the second hour, where Session() puts the leak's peak.
        h.durationHours = 3;
        h.durationMinutes = 40;
        Run(
            Session(h, model),
            [&](CDialog& d) {
                EXPECT_GT(PixelsIn(d, 10503, blue), 0) << model;
                EXPECT_GT(PixelsIn(d, 10502, qRgb(255, 0, 0)), 0) << model;
                // Compared as two truths: box 9085 must have blue bars on a MapleST and none on a
                // Maple, so a fourth histogram drawn for the wrong model fails too.
                EXPECT_EQ(PixelsIn(d, 9085, blue) > 0, model == MORVANE_MAPLEST) << model;
            },
            model == MORVANE_MAPLE ? "bilevel-session-detail-maple.png" : nullptr);
    }
}

class BilevelCalendarDetail : public bilevel::test::ReportTest {};

TEST_F(BilevelCalendarDetail, ADoubleClickOnTheSynthesisCalendarOpensTheSessionsDetail) {
    // This fixture does not go through the SetUp of BilevelSessionDetail, so the dialog's template
    // has to be registered here.
    bilevel_test::RegisterBilevelResources();
    GiveStored(bilevel::test::Fortnight(), MORVANE_MAPLEST);
    auto& report = *dynamic_cast<bilevel::CBilevelSynthesisReport*>(View().GetReport(bilevel::AR_SYNTHESIS));
    std::string date;
    // Set before the double click, because the dialog is modal and the click does not return until
    // it closes. Whatever dialog opens is closed, so the test cannot hang; if it is another one,
    // the date stays empty and the comparison below fails.
    driver.OnNextDialog([&](CDialog& d) {
        if (dynamic_cast<CBilevelSessionDlg*>(&d)) date = ItemText(d, 5035);
        d.EndDialog(IDOK);
    });
    // 14:00 lies half an hour after the night's start at 13:30, so the click lands inside its bar
    // and not on its edge.
    analysis_test::DoubleClickBar(report, report.GetNightCalendar(), CMyOleDateTime(2026, 3, 5, 14, 0, 0));
    EXPECT_EQ(date, "03/05/2026 - 13:30");
}

}  // namespace
