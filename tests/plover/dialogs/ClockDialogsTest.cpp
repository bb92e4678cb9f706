// The clock, time-shift and target-model dialogs, driven as a user would: presets shown, the
// calendar and the time fields, the live PC clock, refusals and their boxes, values read back.

#include <QImage>

#include "platform/ui/CEdit.h"
#include "plover/dialogs/CSetTimeShiftDlg.h"
#include "plover/dialogs/CTargetDlg.h"
#include "plover/dialogs/SetHourDlg.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;

// The dialog on a clock the test sets.
class ClockedSetHourDlg : public SetHourDlg {
public:
    // The seconds are not zero, so a test can tell whether they were taken over or dropped.
    CMyOleDateTime clock{2026, 5, 4, 9, 30, 17};
    int clockReads = 0;

protected:
    CMyOleDateTime CurrentPCTime() const override {
        // The overridden method is const, so the counter is raised through a cast; that is well
        // defined because the dialogs in these tests are not const objects.
        ++const_cast<ClockedSetHourDlg*>(this)->clockReads;
        return clock;
    }
};

// The first cell of the calendar showing `day` of `month`.
CPoint CellOf(const SetHourDlg& dlg, int month, int day) {
    // Cells with an empty rectangle are skipped, as they have no place to click. The year is not
    // compared. When no cell matches, the failure is recorded and (0, 0) returned, so the script
    // can go on and end its dialog.
    for (int i = 0; i < Calendar::kCellCount; ++i) {
        const CalendarCell& cell = dlg.m_Calendar.GetCell(i);
        if (!cell.rect.IsRectEmpty() && cell.date.GetMonth() == month && cell.date.GetDay() == day)
            return cell.rect.CenterPoint();
    }
    ADD_FAILURE() << "no cell for " << month << "/" << day;
    return CPoint(0, 0);
}

class ClockDialogs : public DeviceDialogs {};

TEST_F(ClockDialogs, SetHourShowsThePresetAndTakesTheChosenDayAndTypedTime) {
    ClockedSetHourDlg dlg;
    dlg.m_DateTime = CMyOleDateTime(2026, 3, 15, 7, 5, 42);
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 224, 256);
        // Month comes before day, so this is 4 May, and the 17 seconds of the clock are not shown.
        EXPECT_EQ(ItemText(d, SetHourDlg::IDC_PC_TIME), u"PC Date/Hour: 05/04/2026 09:30");
        EXPECT_EQ(ItemText(d, SetHourDlg::IDC_HOUR), u"07");
        EXPECT_EQ(ItemText(d, SetHourDlg::IDC_MINUTE), u"05");
        EXPECT_EQ(ItemText(d, SetHourDlg::IDC_TIME_LABEL), u"Time");
        EXPECT_EQ(ItemText(d, SetHourDlg::IDC_PC_DATE_HOUR), u"PC Date/Hour");
        EXPECT_EQ(ItemText(d, IDOK), u"OK");
        // The calendar lies inside its frame, 5 pixels in from the sides and 30 from the top.
        CRect box;
        d.GetDlgItem(SetHourDlg::IDC_CALENDAR_FRAME)->GetWindowRect(&box);
        // GetWindowRect gives screen coordinates, while the calendar's frame is in client
        // coordinates; without the conversion the comparison would depend on where the dialog
        // stands.
        d.ScreenToClient(&box);
        const CRect frame = dlg.m_Calendar.GetFrameDate();
        EXPECT_EQ(frame, CRect(box.left + 5, box.top + 30, box.right - 5, box.bottom - 30));
        // Grabbed before the cells are read, so that their rectangles belong to the calendar as
        // painted in this picture.
        const QImage shot = driver.Grab(&d);
        shot.save(QString::fromStdString(ShotPath("set-hour-dialog")));
        // March first, the preset day marked in red.
        EXPECT_EQ(dlg.m_Calendar.GetCell(0).date.GetMonth(), 3);
        const CPoint marked = CellOf(dlg, 3, 15);
        CRect cell;
        // Looks up the rectangle of the marked cell again, since CellOf gives only its centre,
        // where the number could cover the colour.
        for (int i = 0; i < Calendar::kCellCount; ++i)
            if (dlg.m_Calendar.GetCell(i).rect.PtInRect(marked)) cell = dlg.m_Calendar.GetCell(i).rect;
        const QColor mark = shot.pixelColor(cell.left + 1, cell.top + 1);  // beside its white number
        // The limits leave some room around pure red, so a slight difference in rendering does not
        // fail the test.
        EXPECT_TRUE(mark.red() > 240 && mark.green() < 16 && mark.blue() < 16) << mark.name().toStdString();

        // 2 April is clicked while the calendar starts at March, so a day outside the first month
        // shown can be chosen directly.
        driver.Click(&d, CellOf(dlg, 4, 2));
        EXPECT_EQ(dlg.m_Calendar.GetDateProg().GetDay(), 2);
        CWnd* hour = d.GetDlgItem(SetHourDlg::IDC_HOUR);
        hour->SetFocus();
        // Selects the whole text, so that typing replaces "07" and does not add to it.
        dynamic_cast<CEdit*>(hour)->SetSel(0, -1);
        driver.Type(hour, u"23");
        CWnd* minute = d.GetDlgItem(SetHourDlg::IDC_MINUTE);
        minute->SetFocus();
        dynamic_cast<CEdit*>(minute)->SetSel(0, -1);
        // One digit is enough: "9" is read as minute 9, giving 23:09 below.
        driver.Type(minute, u"9");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(dlg.m_DateTime, CMyOleDateTime(2026, 4, 2, 23, 9, 0));
    // The preset had 42 seconds and the dialog has no field for them, so OK sets them to 0. They
    // are checked on their own, which does not depend on how the comparison above treats seconds.
    EXPECT_EQ(dlg.m_DateTime.GetSecond(), 0);
}

TEST_F(ClockDialogs, SetHourFieldsTakeBackTheirLastTextAndWarnOutOfRange) {
    struct Case {
        const char* what;
        int field;
        const char16_t* typed;
        const char16_t* shown;
        size_t boxes;  // while typing
    } cases[] = {
        {"digit then letter", SetHourDlg::IDC_HOUR, u"2x", u"2", 0},
        {"letter alone", SetHourDlg::IDC_MINUTE, u"a", u"", 0},
        {"hour 24", SetHourDlg::IDC_HOUR, u"24", u"24", 1},
        {"minute 60", SetHourDlg::IDC_MINUTE, u"60", u"60", 1},
        {"hour 23", SetHourDlg::IDC_HOUR, u"23", u"23", 0},
    };
    // A refused character is handled differently from a number out of range. The "x" of "2x" is
    // taken back without a box and leaves "2"; "24" gives one box as the 4 arrives, but stays in
    // the field for the user to correct.
    for (const Case& c : cases) {
        ClockedSetHourDlg dlg;
        dlg.m_DateTime = CMyOleDateTime(2026, 3, 15, 7, 5, 0);
        // The driver is shared by all cases, so the boxes of the one before must go before this
        // one's are counted.
        driver.ClearBoxes();
        driver.OnNextDialog([&](CDialog& d) {
            CWnd* field = d.GetDlgItem(c.field);
            // Emptied first, so the field holds nothing but what the case types.
            field->SetWindowText(u"");
            field->SetFocus();
            driver.Type(field, c.typed);
            EXPECT_EQ(field->GetWindowTextString(), c.shown) << c.what;
            EXPECT_EQ(driver.Boxes().size(), c.boxes) << c.what;
            if (c.boxes) {
                EXPECT_EQ(driver.Boxes()[0].text, u"Incorrect Date/hour !") << c.what;
                EXPECT_EQ(driver.Boxes()[0].caption, u"") << c.what;
                EXPECT_EQ(driver.Boxes()[0].type & (MB_ICONWARNING | MB_TOPMOST), MB_ICONWARNING | MB_TOPMOST);
                EXPECT_EQ(CWnd::GetFocus(), field) << c.what;
            }
            // Ended directly, without OK, so no check made on confirming can add to the boxes.
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.what;
    }
}

TEST_F(ClockDialogs, SetHourRefusedOkKeepsTheDialogAndItsClockRunning) {
    const struct {
        const char* what;
        const char16_t* hour;
        const char16_t* minute;
        int focus;
    } refused[] = {
        {"empty hour", u"", u"10", SetHourDlg::IDC_HOUR},
        {"hour 24", u"24", u"10", SetHourDlg::IDC_HOUR},
        {"empty minute", u"10", u"", SetHourDlg::IDC_MINUTE},
        {"minute 75", u"10", u"75", SetHourDlg::IDC_MINUTE},
    };
    // Each row spoils one field and leaves the other valid, so the focus after the refusal shows
    // which field was blamed.
    for (const auto& r : refused) {
        ClockedSetHourDlg dlg;
        const CMyOleDateTime preset(2026, 3, 15, 7, 5, 0);
        dlg.m_DateTime = preset;
        driver.OnNextDialog([&](CDialog& d) {
            d.GetDlgItem(SetHourDlg::IDC_HOUR)->SetWindowText(r.hour);
            d.GetDlgItem(SetHourDlg::IDC_MINUTE)->SetWindowText(r.minute);
            // Comes after the fields are set, so that any box raised by setting them is dropped
            // and the count below is that of the OK click alone.
            driver.ClearBoxes();
            driver.ClickDlgItem(&d, IDOK);
            EXPECT_TRUE(d.IsModalLoopRunning()) << r.what;
            ASSERT_EQ(driver.Boxes().size(), 1u) << r.what;
            EXPECT_EQ(driver.Boxes()[0].text, u"Incorrect Date/hour !");
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(r.focus)) << r.what;
            // The PC clock line keeps following the clock.
            dlg.clock = CMyOleDateTime(2026, 5, 4, 9, 31, 2);
            // The clock has moved to another minute, the smallest change this line can show. The
            // wait allows 3 seconds for a tick to pick it up, after the refusal and with its box
            // already gone.
            EXPECT_TRUE(driver.PumpUntil(
                [&] { return ItemText(d, SetHourDlg::IDC_PC_TIME) == u"PC Date/Hour: 05/04/2026 09:31"; }, 3000))
                << r.what;
            driver.ClickDlgItem(&d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << r.what;
        EXPECT_EQ(dlg.m_DateTime, preset) << "Cancel changes nothing";
    }
}

TEST_F(ClockDialogs, SetHourPcButtonTakesThePcTimeWithItsSeconds) {
    ClockedSetHourDlg dlg;
    dlg.m_DateTime = CMyOleDateTime(2020, 1, 1, 0, 0, 0);
    driver.OnNextDialog([&](CDialog& d) {
        // Set while the dialog is open, so a result with 48 seconds proves that the button reads
        // the clock when clicked and does not reuse the time read at opening.
        dlg.clock = CMyOleDateTime(2026, 5, 4, 9, 30, 48);
        driver.ClickDlgItem(&d, SetHourDlg::IDC_PC_DATE_HOUR);
    });
    // The script never clicks OK: the PC time button itself ends the dialog with IDOK.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_DateTime, CMyOleDateTime(2026, 5, 4, 9, 30, 48));
    // No tick reads the clock once the dialog has ended.
    const int reads = dlg.clockReads;
    // Long enough for a timer with a one-second period, if left running, to fire and raise the
    // counter.
    driver.PumpFor(1200);
    EXPECT_EQ(dlg.clockReads, reads);
}

TEST_F(ClockDialogs, SetHourMonthButtonsStopAtTheCalendarLimitsWithABeep) {
    const struct {
        CMyOleDateTime preset;
        int button;
        int firstMonthAfter;
        size_t beeps;
    } cases[] = {
        {CMyOleDateTime(2036, 10, 3, 0, 0, 0), SetHourDlg::IDC_NEXT_MONTH, 10, 1},
        {CMyOleDateTime(2036, 10, 3, 0, 0, 0), SetHourDlg::IDC_PREVIOUS_MONTH, 9, 0},
        {CMyOleDateTime(1996, 1, 3, 0, 0, 0), SetHourDlg::IDC_PREVIOUS_MONTH, 1, 1},
        {CMyOleDateTime(2026, 12, 3, 0, 0, 0), SetHourDlg::IDC_NEXT_MONTH, 1, 0},
    };
    // At October 2036 a step forward, and at January 1996 a step back, leaves the month as it is
    // and beeps once. A step back from October 2036 is allowed and gives September; a step on from
    // December 2026 goes over the year end to January without a beep.
    for (const auto& c : cases) {
        ClockedSetHourDlg dlg;
        dlg.m_DateTime = c.preset;
        // The driver's list of beeps grows over the cases, so only the difference belongs to this
        // one.
        const size_t before = driver.Beeps().size();
        driver.OnNextDialog([&](CDialog& d) {
            driver.ClickDlgItem(&d, c.button);
            // Painted before the cells are read, so the check on the first cell sees the month
            // after the click.
            driver.Grab(&d);
            EXPECT_EQ(dlg.m_Calendar.GetDateWindow().GetMonth(), c.firstMonthAfter);
            EXPECT_EQ(dlg.m_Calendar.GetCell(0).date.GetMonth(), c.firstMonthAfter) << "repainted";
            driver.ClickDlgItem(&d, IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(driver.Beeps().size() - before, c.beeps);
    }
}

TEST_F(ClockDialogs, TimeShiftOpensOnThePresetAndGivesSignedQuarterHours) {
    const struct {
        int preset;
        const char16_t* sign;
        const char16_t* entry;
        int result;  // OK without a change
    } cases[] = {
        {5, u"+", u"01:15", 5},     {48, u"+", u"12:00", 48}, {1, u"+", u"00:15", 1}, {255, u"-", u"00:15", -1},
        {208, u"-", u"12:00", -48}, {-3, u"-", u"00:45", -3}, {200, u"-", u"", 200},  {0, u"+", u"", 0},
        {129, u"-", u"", 129},      {60, u"+", u"", 60},
    };
    // A preset counts quarter hours: 5 is 75 minutes, "01:15". It may also be a signed value
    // stored as a byte: 208 is 208 - 256 = -48, "-" with "12:00". Values beyond 48 quarters either
    // way, such as 200 (-56) or 60, and 0 have a sign but no matching entry; OK then gives the
    // preset back as it was, 200 and not -56.
    for (const auto& c : cases) {
        CSetTimeShiftDlg dlg;
        dlg.SetTimeShift(c.preset);
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(Entries(Combo(d, CSetTimeShiftDlg::IDC_SIGN)), (std::vector<CString>{u"-", u"+"}));
            const auto steps = Entries(Combo(d, CSetTimeShiftDlg::IDC_SHIFT));
            // Entry i stands for (i + 1) * 15 minutes: entry 3 is 60 minutes and entry 47 is 720.
            // The assertion is fatal because entry 47 is read below.
            ASSERT_EQ(steps.size(), 48u);
            EXPECT_EQ(steps[0], u"00:15");
            EXPECT_EQ(steps[3], u"01:00");
            EXPECT_EQ(steps[47], u"12:00");
            EXPECT_EQ(Selected(Combo(d, CSetTimeShiftDlg::IDC_SIGN)), c.sign) << c.preset;
            EXPECT_EQ(Selected(Combo(d, CSetTimeShiftDlg::IDC_SHIFT)), c.entry) << c.preset;
            EXPECT_EQ(ItemText(d, CSetTimeShiftDlg::IDC_TIME_SHIFT_GROUP), u"Time shift");
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetTimeShift(), c.result) << c.preset;
    }
}

TEST_F(ClockDialogs, TimeShiftChosenMinusQuarterHourStoresAsByte255AndReopensThere) {
    CSetTimeShiftDlg dlg;
    dlg.SetTimeShift(10);
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 234, 105);
        driver.GrabToPng(&d, ShotPath("time-shift-dialog"));
        CComboBox& sign = Combo(d, CSetTimeShiftDlg::IDC_SIGN);
        sign.SetFocus();
        // "-" is listed above "+", so one step up from the preset's "+" reaches it.
        driver.Key(&sign, VK_UP);
        CComboBox& shift = Combo(d, CSetTimeShiftDlg::IDC_SHIFT);
        shift.SetFocus();
        // Home goes to the first entry, 00:15, from the 02:30 of preset 10.
        driver.Key(&shift, VK_HOME);
        EXPECT_EQ(Selected(sign), u"-");
        EXPECT_EQ(Selected(shift), u"00:15");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetTimeShift(), -1);
    // Narrowing -1 to a byte gives 255, the value the second dialog has to understand.
    const BYTE stored = static_cast<BYTE>(dlg.GetTimeShift());
    CSetTimeShiftDlg again;
    again.SetTimeShift(stored);
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(Selected(Combo(d, CSetTimeShiftDlg::IDC_SIGN)), u"-");
        EXPECT_EQ(Selected(Combo(d, CSetTimeShiftDlg::IDC_SHIFT)), u"00:15");
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // On opening, 255 is shown as minus a quarter hour, but it is not turned into -1 unless OK is
    // clicked.
    EXPECT_EQ(again.GetTimeShift(), 255) << "Cancel keeps the preset";
}

TEST_F(ClockDialogs, TargetChecksThePresetModelAndOkNeedsOne) {
    const struct {
        int preset;
        int checked;
    } cases[] = {{2450, 13036}, {2460, 13037}, {2470, 13038}, {2480, 13039}, {2490, 13040}, {2400, 0}, {-1, 0}};
    // The five buttons have consecutive ids and the models go up by 10, so 2450 is 13036 and 2490
    // is 13040. 2400 and -1 match no button: nothing is checked and OK stays disabled.
    for (const auto& c : cases) {
        CTargetDlg dlg;
        dlg.SetDeviceType(c.preset);
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(d.GetCheckedRadioButton(13036, 13040), c.checked) << c.preset;
            EXPECT_EQ(Enabled(d, IDOK), c.checked != 0) << c.preset;
            EXPECT_EQ(ItemText(d, CTargetDlg::IDC_TITLE), u"Maintenance card");
            EXPECT_EQ(ItemText(d, CTargetDlg::IDC_DEVICE_TYPE_GROUP), u"Device type");
            EXPECT_EQ(ItemText(d, 13036), u"Somnivale™ Alder");
            EXPECT_EQ(ItemText(d, 13040), u"Somnivale™ MapleST");
            if (c.checked == 0) {
                // Without this click the two presets that match no model could not be confirmed;
                // 13039 gives 2450 + 3 * 10 = 2480.
                driver.ClickDlgItem(&d, 13039);
                EXPECT_TRUE(Enabled(d, IDOK)) << "a click on a model enables OK";
            }
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.preset;
        EXPECT_EQ(dlg.GetDeviceType(), c.checked ? 2450 + (c.checked - 13036) * 10 : 2480) << c.preset;
    }
}

TEST_F(ClockDialogs, TargetDoubleClickOnAModelEndsAsOk) {
    CTargetDlg dlg;
    dlg.SetDeviceType(2400);
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 170, 174);
        driver.GrabToPng(&d, ShotPath("target-dialog"));
        // OK sent some other way with no model chosen is refused.
        d.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(d.IsModalLoopRunning());
        // Button 13037 is the second model, 2450 + 10 = 2460; the double click both chooses it and
        // confirms.
        driver.DoubleClick(d.GetDlgItem(13037));
        // Lets messages still queued by the double click be handled before the script returns.
        driver.Pump();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetDeviceType(), 2460);
}

}  // namespace
