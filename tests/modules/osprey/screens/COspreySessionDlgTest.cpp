// The session detail dialog: its values and the settings rows of each mode, whole hours and
// minutes past a day and an hour, pressures in the session's unit, and the dialog opened by a
// double click on the synthesis report's night calendar; its look in CPAP and auto mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/graphs/CNightCalendar.h"
#include "heron/resources/ProgramResources.h"
#include "modules/osprey/analysis/COspreySynthesisReport.h"
#include "modules/osprey/screens/COspreySessionDlg.h"
#include "platform/core/ResourceRegistration.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/modules/osprey/analysis/AnalysisFixture.h"
#include "tests/modules/osprey/data/SessionRecords.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

// Opens the dialog in two ways: directly on a session parsed from a synthetic record, and through
// a notification sent to the synthesis report. Night builds the record bytes and the session, and
// Run shows it modally. Because a modal dialog blocks its caller, the code that reads the controls
// and closes the dialog is handed to the test driver before the dialog opens. Texts and visibility
// are read by control id while the dialog is still up.
HERON_DECLARE_EMBEDDED_RESOURCES(osprey)

namespace {

using osprey::COspreySession;
using osprey::COspreySessionDlg;
using osprey::test::Minute;
using osprey::test::Minutes;
using osprey::test::SessionHeader;
using osprey::test::SessionRecord;

// Looks the template up first, so the resources are registered only if nothing in the test program
// has done so yet. The table and its registration are static because they must outlive this call.
void RegisterResources() {
    if (platform::ui::FindDialogTemplate(COspreySessionDlg::kTemplate)) return;
    static platform::ResourceTable table("OspreyScreens");
    static const platform::ResourceRegistration registration(table, HERON_EMBEDDED_RESOURCES(osprey), "osprey");
}

std::string Item(CWnd& d, int id) {
    CString text;
    d.GetDlgItemText(id, text);
    return text.ToUtf8();
}

// A missing control counts as not shown, so an EXPECT_FALSE on this also passes for an id the
// dialog does not have. IsWindowVisible takes the parents into account, so ask only while the
// dialog is on screen.
bool Shown(CWnd& d, int id) {
    CWnd* c = d.GetDlgItem(id);
    return c && c->IsWindowVisible();
}

// A night of `minutes` one-minute blocks whose pressure climbs through the night and whose leak
// peaks in the third hour, in auto mode or at a fixed pressure.
COspreySession Night(SessionHeader h, int minutes, bool hPa = false) {
    std::vector<Minute> blocks = Minutes(static_cast<std::size_t>(minutes));
    for (int i = 0; i < minutes; ++i) {
        // Rises by 10 every 40 minutes and wraps after twelve steps, so it stays within 60 to 170.
        // Minute 439 gives 439 / 40 = 10, so 60 + 100 = 160; minute 480 is back at 60.
        blocks[static_cast<std::size_t>(i)].pressure = static_cast<short>(60 + (i / 40) * 10 % 120);
        // Minutes 120 to 179 get 220; the others run from 20 to 59.
        blocks[static_cast<std::size_t>(i)].leak = static_cast<short>(i / 60 == 2 ? 220 : 20 + i % 40);
    }
    const std::vector<BYTE> record = SessionRecord(h, blocks);
    // 12 is the number the dialog shows as "Session 12".
    COspreySession s(12, record.data(), record.size(), static_cast<int>(COspreySession::kHeaderSize), 0, 0);
    if (hPa) s.GetSessionSettings().SetPressureUnit(PRESSURE_UNIT_HPA);
    return s;
}

class OspreySessionDetail : public ::testing::Test {
protected:
    void SetUp() override {
        heron::RegisterStringTable();
        RegisterResources();
    }
    // Runs the dialog on `session`, `check` looking at it before OK closes it.
    template <class Check>
    INT_PTR Run(const COspreySession& session, Check check, const char* shot = nullptr) {
        COspreySessionDlg d(session, nullptr);
        // Must be set before DoModal, which returns only once this handler has clicked OK.
        // Capturing by reference is sound because the handler runs inside DoModal, while Run's
        // frame still exists.
        driver.OnNextDialog([&](CDialog& dlg) {
            check(dlg);
            if (shot) driver.GrabToPng(&dlg, shots::Path(shot));
            driver.ClickDlgItem(&dlg, IDOK);
        });
        return d.DoModal();
    }

    platform::ui::TestDriver driver;
};

TEST_F(OspreySessionDetail, AnAutoNightShowsItsValuesAndAllSevenSettingsRows) {
    SessionHeader h;
    h.durationHours = 7;
    h.durationMinutes = 20;
    h.usageHours = 7;
    h.usageMinutes = 5;
    // Minutes, shown split as 01h15, whereas rampMinutes below stays a plain count of minutes.
    h.maskOff = 75;
    h.rampMinutes = 12;
    h.meanPressure = 95;
    // Shown as 15 l/min and 0.3 l/s, which fits hundredths of a litre per second: 0.25 * 60 = 15,
    // and 0.25 rounds to 0.3.
    h.meanLeak = 25;
    h.obstructiveApneas = 4;
    h.centralApneas = 1;
    h.obstructiveHypopneas = 6;
    h.centralHypopneas = 2;
    h.snorings = 30;
    h.runs = 7;
    h.settingsChanges = 2;
    // This bit makes the pressure decrease row read "slow"; the settings form writes the same 0x08
    // for its slow choice.
    h.optionBits = 0x08;
    // One block a minute: 7 * 60 + 20 = 440, the same count that is passed to Night.
    h.blocks = 440;
    const INT_PTR result = Run(
        Night(h, 440),
        [&](CDialog& d) {
            const struct {
                int id;
                const char* text;
            } values[] = {
                {10495, "Session 12"},
                {5035, "03/14/2024 - 22:30"},
                {5037, "07h20"},
                {5038, "07h05"},
                {10566, "01h15"},
                {5039, "12 min"},
                {5042, "9.5 cmH2O"},
                {10520, "15 l/min (0.3 l/s)"},
                {10517, "A-PAP+FL setting change (2)"},
                {10525, "15 min [Max.: 45 min](6.0 cmH2O)"},
                {10527, "4"},
                {10528, "1"},
                {10529, "6"},
                {10530, "2"},
                {10531, "30"},
                {10532, "7"},
                {10622, "Latency time"},
                {10512, "Min. pressure"},
                {10518, "4.0 cmH2O"},
                {10513, "Max. pressure"},
                {10521, "20.0 cmH2O"},
                {10522, "10.0 cmH2O"},
                {10515, "Pressure decrease"},
                {10523, "slow"},
                {10524, "enabled"},
                {10499, "Settings"},
                {10615, "Apneas OBS"},
                {10618, "Hypopneas CNT"},
            };
            for (const auto& v : values) EXPECT_EQ(Item(d, v.id), v.text) << v.id;
            // Text can be read from a hidden control too, so the loop above does not prove that
            // the rows are on screen.
            for (int id : {10517, 10525, 10518, 10521, 10523, 10524, 10522}) EXPECT_TRUE(Shown(d, id)) << id;
            EXPECT_FALSE(Shown(d, 13005));
        },
        "osprey-session-detail-auto.png");
    EXPECT_EQ(result, IDOK);
}

TEST_F(OspreySessionDetail, AFixedPressureNightShowsFiveRowsInItsUnit) {
    // Pressures are stored in tenths of cmH2O and converted for display: 100 is 10.0 cmH2O, times
    // 0.980665 gives 9.8 hPa, and 70 gives 6.86, shown as 6.9. With a ramp of 0 the bracketed
    // comfort pressure is left out of the ramp text.
    const struct {
        const char* name;
        BYTE ramp;
        bool alter, hPa;
        const char* prescribed;
        const char* patient;
        const char* alterText;
        const char* rampText;
    } cases[] = {
        {"cmH2O, a ramp, no alteration", 15, false, false, "10.0 cmH2O", "7.0 cmH2O", "no",
         "15 min [Max.: 45 min](6.0 cmH2O)"},
        {"hPa, no ramp: no comfort pressure", 0, true, true, "9.8 hPa", "6.9 hPa", "yes", "0 min [Max.: 45 min]"},
    };
    for (const auto& c : cases) {
        SessionHeader h;
        h.deviceMode = 0;
        h.rampTime = c.ramp;
        h.setPressure = 100;
        h.patientPressure = 70;
        // Bit 0x01 is the one the "Pressure alter" row reports as yes or no.
        h.optionBits = c.alter ? 0x01 : 0x00;
        Run(
            Night(h, 480, c.hPa),
            [&](CDialog& d) {
                // The same controls serve both modes under other captions: 10622 reads "Latency
                // time" on an auto night, and 10512 reads "Min. pressure".
                EXPECT_EQ(Item(d, 10622), "Ramp time") << c.name;
                EXPECT_EQ(Item(d, 10512), "Prescribed pressure") << c.name;
                EXPECT_EQ(Item(d, 10518), c.prescribed) << c.name;
                EXPECT_EQ(Item(d, 10513), "Patient pressure") << c.name;
                EXPECT_EQ(Item(d, 10521), c.patient) << c.name;
                EXPECT_EQ(Item(d, 10515), "Pressure alter") << c.name;
                EXPECT_EQ(Item(d, 10523), c.alterText) << c.name;
                EXPECT_EQ(Item(d, 10525), c.rampText) << c.name;
                EXPECT_EQ(Item(d, 10517), "CPAP setting change (0)") << c.name;
                // The values 10522 and 10524 are visible on an auto night; hiding these two rows
                // leaves five of the seven.
                for (int id : {10514, 10522, 10516, 10524}) EXPECT_FALSE(Shown(d, id)) << c.name << " " << id;
            },
            c.hPa ? "osprey-session-detail-cpap-hpa.png" : "osprey-session-detail-cpap.png");
    }
}

TEST_F(OspreySessionDetail, DurationsKeepTheirHoursPastADayAndTheRampItsMinutesPastAnHour) {
    SessionHeader h;
    // 25 h 10 is 1510 minutes, the block count given to Night. Formatting it as a time of day
    // would wrap it to 01h10, and likewise 24 h 30 to 00h30.
    h.durationHours = 25;
    h.durationMinutes = 10;
    h.usageHours = 24;
    h.usageMinutes = 30;
    h.rampMinutes = 75;
    Run(Night(h, 1510), [&](CDialog& d) {
        EXPECT_EQ(Item(d, 5037), "25h10");
        EXPECT_EQ(Item(d, 5038), "24h30");
        EXPECT_EQ(Item(d, 5039), "75 min");
    });
}

class OspreyCalendarDetail : public osprey::test::OspreyViewTest {};

TEST_F(OspreyCalendarDetail, ADoubleClickOnTheSynthesisCalendarOpensTheSessionsDetail) {
    Give({{.day = 2, .hour = 22, .minutes = 150}, {.day = 3, .hour = 23, .minutes = 60}});
    auto& report = *dynamic_cast<osprey::COspreySynthesisReport*>(View().GetReport(osprey::AR_SYNTHESIS));
    std::string title;
    // The title is taken only from a session dialog, so it stays empty if another dialog or none
    // opens and the last check fails. EndDialog runs in either case, so SendMessage can return.
    driver.OnNextDialog([&](CDialog& d) {
        if (dynamic_cast<COspreySessionDlg*>(&d)) title = Item(d, 5035);
        d.EndDialog(IDOK);
    });
    // Runs from 23:10 to 23:40, inside the session that starts at 23:00 on day 3. The title
    // expected below is the session's own start, so the item's start time cannot simply be passed
    // through.
    CNightCalendarItem item(CMyOleDateTime(2026, 3, 3, 23, 10, 0), CMyOleDateTime(2026, 3, 3, 23, 40, 0), 9);
    NMNIGHTCALENDAR note{};
    note.hdr = {report.GetNightCalendar().GetSafeHwnd(), 951, 102};
    note.item = &item;
    // SendMessage is synchronous: the item and the note on this stack stay valid while the dialog
    // is open, and the title is set when the call returns. The control id 951 is passed both in
    // WPARAM and in the header, as WM_NOTIFY requires.
    report.SendMessage(WM_NOTIFY, 951, reinterpret_cast<LPARAM>(&note));
    EXPECT_EQ(title, "03/03/2026 - 23:00");
}

}  // namespace
