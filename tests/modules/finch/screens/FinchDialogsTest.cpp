// The Morvane fixed-pressure dialogs: the error-stack dialog filled from a data object's counters
// and both stacks (merged by date), and the session dialog's texts and formats. Each dialog is
// shown once and grabbed for the shots gallery.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/finch/data/CFinchSession.h"
#include "modules/finch/screens/CErrorStackDlg.h"
#include "modules/finch/screens/CFinchSessionDlg.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using finch::CFinchData;
using finch::CFinchSession;

// A device error or a humidifier error of May 2024 at 08:00.
CDeviceError DeviceError(int number, int day) {
    // The number is cast without a check, so a test can make a record numbered 0 as well as a real
    // error. The year goes in as 24, while Days searches the lines for 2024.
    return CDeviceError(static_cast<CPAP_ERROR_NUMBER>(number), BYTE(day), BYTE(5), BYTE(24), BYTE(8), BYTE(0));
}
CDeviceHHError HumidifierError(int number, int day) {
    return CDeviceHHError(static_cast<CPAP_HH_ERROR>(number), BYTE(day), BYTE(5), BYTE(24), BYTE(8), BYTE(0));
}

// Which day of May each of the six lines names, 0 for an empty line.
std::vector<int> Days(const modkit::fixed::CErrorStackDlg& dialog) {
    std::vector<int> days;
    for (const CString& line : dialog.m_Lines) {
        int day = 0;
        // Tries each day of May and keeps the one whose date is in the line. The day is padded to
        // two digits, as in the line's own text, so 1 May is sought as 05/01/2024.
        for (int d = 1; d <= 31 && !line.IsEmpty(); ++d) {
            CString date;
            date.Format(u"05/%02d/2024", d);
            if (line.Find(date) >= 0) day = d;
        }
        days.push_back(line.IsEmpty() ? 0 : day);
    }
    return days;
}

TEST(FinchErrorStack, BothStacksMergeOldestFirst) {
    // This test has no fixture, so it registers the string table itself before any error text is
    // built; the FinchDialogs constructor does the same for the other tests.
    heron::RegisterStringTable();
    using Days6 = std::vector<int>;
    const struct {
        const char* what;
        std::vector<CDeviceError> device;
        std::vector<CDeviceHHError> humidifier;
        Days6 days;
    } cases[] = {
        {"1 and 3 May beside 2 May",
         {DeviceError(2, 1), DeviceError(4, 3)},
         {HumidifierError(101, 2)},
         {1, 2, 3, 0, 0, 0}},
        {"no errors", {}, {}, {0, 0, 0, 0, 0, 0}},
        {"equal dates: the humidifier first", {DeviceError(6, 4)}, {HumidifierError(100, 4)}, {4, 4, 0, 0, 0, 0}},
        {"a device record numbered 0 ends its stack",
         {DeviceError(2, 1), DeviceError(0, 2), DeviceError(7, 3)},
         {},
         {1, 0, 0, 0, 0, 0}},
        {"seven records, six lines",
         {DeviceError(1, 1), DeviceError(2, 3), DeviceError(4, 5), DeviceError(6, 7)},
         {HumidifierError(100, 2), HumidifierError(101, 4), HumidifierError(102, 6)},
         {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFinchData data;
        // Each stack is filled in the order listed and the two meet only in LoadData. In the case
        // with the record numbered 0, the error of 3 May is on the stack too, but it lies behind
        // that record and gives no line.
        for (const CDeviceError& e : c.device) data.AddErrorToStack(e);
        for (const CDeviceHHError& e : c.humidifier) data.AddHHErrorToStack(e);
        finch::CErrorStackDlg dialog;
        dialog.LoadData(data);
        // Days gives one entry per line, so the comparison checks the empty lines as well as the
        // order. Seven records of 1 to 7 May fill the six lines with days 1 to 6, and the newest
        // is left out.
        EXPECT_EQ(Days(dialog), c.days);
    }
    // Which record a line is: the equal-date case names the humidifier error's text first.
    CFinchData data;
    data.AddErrorToStack(DeviceError(6, 4));
    data.AddHHErrorToStack(HumidifierError(100, 4));
    finch::CErrorStackDlg dialog;
    dialog.LoadData(data);
    EXPECT_EQ(dialog.m_Lines[0], HumidifierError(100, 4).GetDescription(1, 0));
    EXPECT_EQ(dialog.m_Lines[1], DeviceError(6, 4).GetDescription(1, 0));
}

class FinchDialogs : public ::testing::Test {
protected:
    FinchDialogs() { heron::RegisterStringTable(); }
    static CString Text(CDialog& d, int id) {
        // A control that does not exist gives a marker text instead of a null dereference, so a
        // wrong id shows up as a failed comparison.
        CWnd* c = d.GetDlgItem(id);
        return c ? c->GetWindowTextString() : CString(u"<none>");
    }
    platform::ui::TestDriver driver;
};

TEST_F(FinchDialogs, ErrorStackShowsTheCountersByControl) {
    CFinchData data;
    // Device errors 1 to 14 counted n × 3, humidifier errors 100 to 105 counted 40 + n.
    for (unsigned n = 1; n <= 14; ++n) data.SetDeviceErrorStackCounter(n, n * 3);
    for (unsigned n = 100; n <= 105; ++n) data.SetHHErrorStackCounter(n, 40 + (n - 100));
    data.AddErrorToStack(DeviceError(2, 1));
    data.AddErrorToStack(DeviceError(11, 3));
    data.AddHHErrorToStack(HumidifierError(101, 2));
    finch::CErrorStackDlg dialog;
    dialog.LoadData(data);
    std::vector<CString> counters;
    CString first;
    // The callback has to be set before DoModal, which returns only when the dialog closes. The
    // click on IDOK at its end closes it; without it the test would hang.
    driver.OnNextDialog([&](CDialog& d) {
        for (int id : modkit::fixed::CErrorStackDlg::kCounterControls) counters.push_back(Text(d, id));
        first = Text(d, 1042);
        shots::Save(driver.Grab(&d), "finch_error_stack.png");
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Errors 1, 2, 4, 6, 7, 8, 10 to 14, then 100 to 105: 3, 5 and 9 have no control.
    const std::vector<CString> expected = {u"3",  u"6",  u"12", u"18", u"21", u"24", u"30", u"33", u"36",
                                           u"39", u"42", u"40", u"41", u"42", u"43", u"44", u"45"};
    // The order of kCounterControls is part of the check. Device error 14 and humidifier error 102
    // both count 42, so only their places in the list tell them apart.
    EXPECT_EQ(counters, expected);
    EXPECT_GE(first.Find(u"05/01/2024"), 0) << first.ToUtf8();
}

CFinchSession Session() {
    CFinchSession s;
    s.SetNumber(4);
    s.SetDateTime(CMyOleDateTime(2024, 3, 14, 22, 40, 0));
    // One day, 2 hours and 5 minutes: the dialog must fold the day into the hours and show 26h05.
    // The usage time below has 30 seconds, which are dropped, giving 07h09.
    s.SetGlobalDuration(CMyOleDateTimeSpan(1, 2, 5, 0));
    s.SetUsingDuration(CMyOleDateTimeSpan(0, 7, 9, 30));
    s.SetRampDuration(CMyOleDateTimeSpan(0, 0, 25, 0));
    // Pressures are in tenths of cmH2O: 85 shows as 8.5 and the mean of 79.6 rounds to 8.0. In
    // hPa, at about 0.98 per cmH2O, they become 8.3 and 7.8.
    s.SetPressure(85u);
    s.SetMeanPressure(79.6);
    return s;
}

TEST_F(FinchDialogs, SessionDialogTextsAndFormats) {
    const struct {
        const char* what;
        CMyOleDateTimeSpan ramp;
        CPAP_PRESSURE_UNIT unit;
        const char16_t* rampText;
        const char16_t* pressure;
        const char16_t* mean;
    } cases[] = {
        {"25 minutes, cmH2O", CMyOleDateTimeSpan(0, 0, 25, 0), PRESSURE_UNIT_CMH2O, u"25 min", u"8.5 cmH2O",
         u"8.0 cmH2O"},
        // Whole minutes, not the minutes past the hour; the pressures in the analysis's unit.
        {"70 minutes, hPa", CMyOleDateTimeSpan(0, 1, 10, 0), PRESSURE_UNIT_HPA, u"70 min", u"8.3 hPa", u"7.8 hPa"},
        {"no ramp", CMyOleDateTimeSpan(0, 0, 0, 0), PRESSURE_UNIT_CMH2O, u"0 min", u"8.5 cmH2O", u"8.0 cmH2O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFinchSession session = Session();
        session.SetRampDuration(c.ramp);
        finch::CFinchSessionDlg dialog(session, nullptr, c.unit);
        std::vector<CString> values;
        std::vector<CString> labels;
        driver.OnNextDialog([&](CDialog& d) {
            for (int id : finch::CFinchSessionDlg::kValueControls) values.push_back(Text(d, id));
            for (int id : {5054, 5053, 5055, 5056, 5057, 5058, 5059}) labels.push_back(Text(d, id));
            // One case alone writes the picture, since all cases share the file name and would
            // overwrite each other.
            if (c.unit == PRESSURE_UNIT_HPA) shots::Save(driver.Grab(&d), "finch_session_dialog.png");
            driver.ClickDlgItem(&d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The date is formatted by the session's own value, so the test fixes no date layout. The
        // order is that of kValueControls.
        const std::vector<CString> expected = {
            session.GetDateTime().FormatDateTime(), u"26h05", u"07h09", c.rampText, c.pressure, c.mean};
        EXPECT_EQ(values, expected);
        const std::vector<CString> texts = {u"Session",      u"Date - Time",      u"Duration",        u"Usage time",
                                            u"Time in ramp", u"Patient pressure", u"Average pressure"};
        EXPECT_EQ(labels, texts);
    }
}

}  // namespace
