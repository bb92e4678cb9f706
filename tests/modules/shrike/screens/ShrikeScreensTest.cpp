// The fixed-pressure dialogs: the error stacks merged by date into six lines, the error-stack
// dialog filled from a card's error area, and the session dialog's texts and buttons.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/screens/CErrorStackDlg.h"
#include "modules/shrike/screens/CTernStdSessionDlg.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

using modkit::fixed::ErrorRecord;
using modkit::fixed::MergeErrorLines;

// The text is just the number, so a merged line shows which record it came from. The hour is
// fixed, so the date alone decides the order; day 0 makes an invalid date.
ErrorRecord Record(int number, int day, int month = 10, int year = 2009) {
    return ErrorRecord{number, CMyOleDateTime(year, month, day, 8, 0, 0), CString::FromUtf8(std::to_string(number))};
}

// UTF-8 strings compare directly with the expected lists and print readably when a case fails.
std::vector<std::string> Lines(const std::vector<CString>& lines) {
    std::vector<std::string> out;
    for (const CString& l : lines) out.push_back(l.ToUtf8());
    return out;
}

// The merge compares the front records of the two stacks and takes the earlier one. In the
// interleaved case device days 1 and 5 meet humidifier days 3 and 7, which gives 1, 100, 4, 102.
// Each stack is passed in already oldest first.
TEST(ErrorStackMerge, OldestFirstHumidifierOnEqualDatesSixAtMost) {
    using R = std::vector<ErrorRecord>;
    using L = std::vector<std::string>;
    // With seven records the newest, 102 of day 7, is the one dropped. A record numbered 0 also
    // hides those behind it: device record 4 is missing although its date is valid.
    const struct {
        const char* what;
        R device, humidifier;
        L lines;
    } cases[] = {
        {"nothing", {}, {}, {}},
        {"the humidifier error a day earlier", {Record(2, 2)}, {Record(101, 1)}, {"101", "2"}},
        {"equal dates", {Record(2, 1)}, {Record(101, 1)}, {"101", "2"}},
        {"the device error earlier", {Record(2, 1)}, {Record(101, 3)}, {"2", "101"}},
        {"one stack only", {Record(1, 1), Record(4, 2)}, {}, {"1", "4"}},
        {"interleaved", {Record(1, 1), Record(4, 5)}, {Record(100, 3), Record(102, 7)}, {"1", "100", "4", "102"}},
        {"seven records give six lines",
         {Record(1, 1), Record(2, 2), Record(4, 3), Record(6, 4)},
         {Record(100, 5), Record(101, 6), Record(102, 7)},
         {"1", "2", "4", "6", "100", "101"}},
        {"a record numbered 0 ends its stack",
         {Record(1, 1), Record(0, 2), Record(4, 3)},
         {Record(100, 9)},
         {"1", "100"}},
        // An undated record is never "earlier": the other stack's record goes first.
        {"an invalid date", {Record(1, 0)}, {Record(100, 4)}, {"100", "1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(MergeErrorLines(c.device, c.humidifier)), c.lines) << c.what;
}

class ShrikeDialogs : public ::testing::Test {
protected:
    // The string table has to be registered before a dialog is made, as the dialogs take their
    // texts from it.
    ShrikeDialogs() { heron::RegisterStringTable(); }
    CString Text(CDialog& d, int id) {
        CWnd* c = d.GetDlgItem(id);
        return c ? c->GetWindowTextString() : CString(u"<none>");
    }
    platform::ui::TestDriver driver;
};

// An error area: device counters 1 to 14 at bytes 1 to 14, humidifier counters 100 to 103 and 105
// at 15 to 19, then six entries of minute, hour, day, month, year - 2000, code.
CByteArray ErrorArea() {
    CByteArray area;
    area.SetSize(60);
    // The three entries below fill bytes 20 to 37. The other three, up to byte 55, stay zero and
    // must give no line.
    for (int i = 0; i < 60; ++i) area[i] = 0;
    // Counter n holds 2n, so a displayed value tells which byte it came from: 28 is counter 14.
    // The humidifier bytes hold 50 to 54 for the same reason.
    for (int n = 1; n <= 14; ++n) area[n] = static_cast<BYTE>(n * 2);
    for (int i = 0; i < 5; ++i) area[15 + i] = static_cast<BYTE>(50 + i);
    // Deliberately out of date order, with a humidifier code between two device codes, so the
    // lines come out right only if the entries are ordered by date. The first reads 22:30 on 2
    // October 2009, code 4.
    const BYTE entries[][6] = {{30, 22, 2, 10, 9, 4}, {15, 21, 1, 10, 9, 101}, {0, 7, 5, 10, 9, 11}};
    for (int e = 0; e < 3; ++e)
        for (int k = 0; k < 6; ++k) area[20 + 6 * e + k] = entries[e][k];
    return area;
}

TEST_F(ShrikeDialogs, ErrorStackShowsTheCountersAndTheMergedLines) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "no errors" : "a card's errors");
        shrike::CTernStdData data;
        if (!empty) data.SetErrorsStackAndCounterFromBuffer(ErrorArea());
        shrike::CErrorStackDlg dialog;
        dialog.LoadData(data);
        std::vector<CString> counters;
        std::vector<CString> lines;
        // Set up before DoModal(), which does not return until the dialog closes. The texts are
        // copied here while the controls exist, and the click on OK ends the dialog.
        driver.OnNextDialog([&](CDialog& d) {
            for (int id : modkit::fixed::CErrorStackDlg::kCounterControls) counters.push_back(Text(d, id));
            for (int id : modkit::fixed::CErrorStackDlg::kLineControls) lines.push_back(Text(d, id));
            if (!empty) shots::Save(driver.Grab(&d), "shrike_error_stack.png");
            driver.ClickDlgItem(&d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Asserted, not just expected, because the checks below index into both lists.
        ASSERT_EQ(counters.size(), 17u);
        ASSERT_EQ(lines.size(), 6u);
        if (empty) {
            // Data never filled from a buffer shows every counter as 0, not blank, while the error
            // lines stay blank.
            for (const CString& c : counters) EXPECT_EQ(c, CString(u"0"));
            for (const CString& l : lines) EXPECT_TRUE(l.IsEmpty()) << l.ToUtf8();
            continue;
        }
        // Counters 1, 2, 4 ... of the device; 3, 5 and 9 are not shown. Device counter 3 is also
        // the humidifier's 104.
        EXPECT_EQ(counters[0], CString(u"2"));
        EXPECT_EQ(counters[1], CString(u"4"));
        EXPECT_EQ(counters[2], CString(u"8"));
        // Eleven device counters are shown, so index 10 is counter 14 and index 11 starts the
        // humidifier's with 100.
        EXPECT_EQ(counters[10], CString(u"28"));
        EXPECT_EQ(counters[11], CString(u"50"));
        // Byte 3 of the area, 2 * 3, since 104 has no byte of its own; 105 is therefore in byte
        // 19, which holds 54.
        EXPECT_EQ(counters[15], CString(u"6")) << "104";
        EXPECT_EQ(counters[16], CString(u"54")) << "105";
        // The humidifier error of 1 October first, then 2 and 5 October.
        EXPECT_FALSE(lines[0].IsEmpty());
        EXPECT_FALSE(lines[2].IsEmpty());
        EXPECT_TRUE(lines[3].IsEmpty());
        // Only the date is looked for, so the rest of the line's wording is left open.
        EXPECT_GE(lines[0].Find(u"10/01/2009"), 0) << lines[0].ToUtf8();
        EXPECT_GE(lines[1].Find(u"10/02/2009"), 0) << lines[1].ToUtf8();
        EXPECT_GE(lines[2].Find(u"10/05/2009"), 0) << lines[2].ToUtf8();
    }
}

shrike::CTernStdSession Session(int number) {
    shrike::CTernStdSession s;
    s.SetNumber(static_cast<unsigned>(number));
    // The day follows the number: session 3 falls on 13 March.
    s.SetDateTime(CMyOleDateTime(2024, 3, 10 + number, 22, 40, 0));
    // The arguments are days, hours, minutes and seconds, so a day and an hour must show as 25
    // hours.
    s.SetGlobalDuration(CMyOleDateTimeSpan(1, 1, 5, 0));
    // The 30 seconds are cut off, not rounded up: the dialog shows "7 h 09".
    s.SetUsingDuration(CMyOleDateTimeSpan(0, 7, 9, 30));
    s.SetRampDuration(CMyOleDateTimeSpan(0, 1, 12, 0));
    s.SetPressure(105u);
    s.SetMeanPressure(98u);
    return s;
}

// Each of the three buttons closes the dialog with its own id as the result, which is how a caller
// can tell them apart.
TEST_F(ShrikeDialogs, SessionDialogTextsAndItsButtons) {
    const struct {
        int button;
        int result;
    } cases[] = {{IDOK, IDOK}, {10041, 10041}, {10042, 10042}};
    for (const auto& c : cases) {
        shrike::CTernStdSessionDlg dialog(Session(3), nullptr);
        std::vector<std::string> texts;
        driver.OnNextDialog([&](CDialog& d) {
            // The ids are in the order of the expected texts below; a change to one list needs the
            // same change in the other.
            for (int id : {10495, 5035, 5037, 5038, 5039, 5040, 5042, 5058}) texts.push_back(Text(d, id).ToUtf8());
            if (c.button == IDOK) shots::Save(driver.Grab(&d), "shrike_session_dialog.png");
            driver.ClickDlgItem(&d, c.button);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        // 25 hours and 5 minutes in all; the ramp's minutes part only.
        EXPECT_EQ(texts, (std::vector<std::string>{"Session 3", "03/13/2024 - 22:40", "25 h 05", "7 h 09", "12 min",
                                                   "10.5 cmH2O", "9.8 cmH2O", "Prescribed pressure"}));
    }
}

}  // namespace
