// The patient-reference, serial-number and reminder dialogs driven as a user would: what they
// show, what each field lets through, the values refused with their message, and the reminders'
// lists and boxes.

#include <QComboBox>
#include <QImage>
#include <array>

#include "plover/dialogs/CSetReferenceDlg.h"
#include "plover/dialogs/CSetReminderScDlg.h"
#include "plover/dialogs/CSetSerialNumberDlg.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;

// Comparing with BST_CHECKED makes the third, indeterminate state of a box count as not checked.
bool Checked(const CWnd& dialog, int id) {
    return dialog.IsDlgButtonChecked(id) == BST_CHECKED;
}

// Entry `index` picked in the list, as the user's click there does.
void Pick(const CWnd& dialog, int id, int index) {
    // Qt signals a changed index only when the index really changes, so picking the entry already
    // selected would set nothing off in the dialog. The control must be a QComboBox, or the cast
    // gives null.
    qobject_cast<QComboBox*>(Combo(dialog, id).GetQWidget())->setCurrentIndex(index);
}

// Replaces a field's content by typing, so each character passes the field's filter on its own,
// whereas SetWindowText hands over a whole text at once. The field is emptied first so that the
// length limit counts from zero.
void Retype(platform::ui::TestDriver& driver, CWnd* edit, const CString& text) {
    edit->SetWindowText(u"");
    edit->SetFocus();
    driver.Type(edit, text);
}

using ReferenceDialogs = DeviceDialogs;

TEST_F(ReferenceDialogs, ReferenceShowsItsTextsAndTakesUpToEightCharactersUnchanged) {
    // Unlike the serial number, the reference keeps small letters and punctuation as typed. Ten
    // characters are cut to the first eight: ABCDEFGHIJ becomes ABCDEFGH.
    const struct {
        const char16_t* typed;
        const char16_t* kept;
    } cases[] = {{u"", u""}, {u"ab-12_#&", u"ab-12_#&"}, {u"ABCDEFGHIJ", u"ABCDEFGH"}};
    for (const auto& c : cases) {
        CSetReferenceDlg dlg;
        dlg.SetReference(u"OLD");
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(ItemText(d, 13252), u"New patient and complete reconfiguration of the device");
            EXPECT_EQ(ItemText(d, 13017), u"Patient reference");
            EXPECT_EQ(ItemText(d, 13009), u"maximum height characters");
            EXPECT_EQ(ItemText(d, 13300), u"All the data will be erased and the default parameters will be entered.");
            EXPECT_EQ(ItemText(d, 13301),
                      u"If you program other settings on the Maintenance Card, they will be applied following this "
                      u"reconfiguration.");
            EXPECT_EQ(ItemText(d, 13004), u"OLD");
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(13004));
            // Only the case with empty text saves the picture, so it is written once, and before
            // Retype, while the field still shows OLD.
            if (*c.typed == 0) shots::Save(driver.Grab(&d), "reference-dialog.png");
            Retype(driver, d.GetDlgItem(13004), c.typed);
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetReference(), c.kept) << CString(c.typed);
    }
    // A second dialog for the other way out: the typed text reaches the object only on OK, so
    // Cancel leaves KEEP in place.
    CSetReferenceDlg dlg;
    dlg.SetReference(u"KEEP");
    driver.OnNextDialog([&](CDialog& d) {
        Retype(driver, d.GetDlgItem(13004), u"NEW");
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetReference(), u"KEEP");
}

TEST_F(ReferenceDialogs, SerialNumberTakesCapitalsAndDigitsOnlyAndFallsBackToTheLastAcceptedText) {
    CSetSerialNumberDlg dlg;
    // The value is padded with blanks, which the field must not show: they would use up part of
    // its length and are refused when typed.
    dlg.SetSerialNumber(u"SN1234    ");
    dlg.SetHour(1234);
    dlg.SetMinute(5);
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(ItemText(d, 13041), u"SN1234") << "without its trailing blanks";
        EXPECT_EQ(ItemText(d, 13044), u"1234");
        // Minutes are shown with two digits, 5 as 05, while hours are shown as they are.
        EXPECT_EQ(ItemText(d, 13045), u"05");
        shots::Save(driver.Grab(&d), "serial-number-dialog.png");
        CWnd* serial = d.GetDlgItem(13041);
        // The letters are raised to capitals and the hyphen is dropped, so ab-1 leaves AB1 and
        // typing carries on after a refused character.
        Retype(driver, serial, u"ab-1");
        EXPECT_EQ(ItemText(d, 13041), u"AB1");
        driver.Type(serial, u" é2");  // a blank and a letter outside ASCII are refused too
        EXPECT_EQ(ItemText(d, 13041), u"AB12");
        // One bad character refuses the whole text: the field goes back to AB12, the last accepted
        // content, instead of keeping X and Y.
        serial->SetWindowText(u"X_Y");
        EXPECT_EQ(ItemText(d, 13041), u"AB12") << "a pasted text is checked whole";
        // The field holds AB12, so of the thirty nines only sixteen fit within the limit of 20.
        driver.Type(serial, CString(u'9', 30));
        EXPECT_EQ(ItemText(d, 13041).GetLength(), 20);
        // The five digits fill the field; the letter is refused for what it is, and the 7 for
        // being a sixth character.
        Retype(driver, d.GetDlgItem(13044), u"65000x7");
        EXPECT_EQ(ItemText(d, 13044), u"65000") << "digits only, five at most";
        Retype(driver, d.GetDlgItem(13045), u"599");
        EXPECT_EQ(ItemText(d, 13045), u"59");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(dlg.GetSerialNumber(), CString(u"AB12") + CString(u'9', 16));
    // Starting from -1, which the field cannot yield, shows that GetTimeCounter really fills both
    // values.
    int hours = -1, minutes = -1;
    dlg.GetTimeCounter(hours, minutes);
    EXPECT_EQ(hours, 65000);
    EXPECT_EQ(minutes, 59);
}

TEST_F(ReferenceDialogs, SerialNumberRefusesATimeCounterOutOfRange) {
    // The field's filter limits only kind and number of characters, so 65001 hours or 60 minutes
    // can be entered and are caught on OK. The limits themselves, 65000 and 59, are accepted, and
    // empty fields count as 0.
    const struct {
        const char16_t* hours;
        const char16_t* minutes;
        bool accepted;
        int h, m;
    } cases[] = {
        {u"65001", u"0", false, 0, 0}, {u"99999", u"10", false, 0, 0}, {u"10", u"60", false, 0, 0},
        {u"", u"", true, 0, 0},        {u"0", u"59", true, 0, 59},     {u"65000", u"7", true, 65000, 7},
    };
    for (const auto& c : cases) {
        CSetSerialNumberDlg dlg;
        // Preset values that appear in no case, so a refused entry that was taken all the same
        // would show.
        dlg.SetHour(3);
        dlg.SetMinute(4);
        bool stayed = false;
        driver.ClearBoxes();
        driver.OnNextDialog([&](CDialog& d) {
            d.GetDlgItem(13044)->SetWindowText(c.hours);
            d.GetDlgItem(13045)->SetWindowText(c.minutes);
            driver.ClickDlgItem(&d, IDOK);
            // A refused OK leaves the modal loop running, which can only be seen from in here. The
            // dialog must then be cancelled, or DoModal would not return.
            stayed = d.IsModalLoopRunning();
            if (stayed) driver.ClickDlgItem(&d, IDCANCEL);
        });
        const INT_PTR result = dlg.DoModal();
        int h = -1, m = -1;
        dlg.GetTimeCounter(h, m);
        const CString what = CString(c.hours) + u":" + c.minutes;
        if (c.accepted) {
            EXPECT_EQ(result, IDOK) << what;
            EXPECT_EQ(h, c.h) << what;
            EXPECT_EQ(m, c.m) << what;
        } else {
            EXPECT_TRUE(stayed) << what;
            // Exactly one message is expected per refused entry; the boxes were cleared before
            // this pass, so earlier cases do not count.
            ASSERT_EQ(driver.Boxes().size(), 1u) << what;
            EXPECT_EQ(driver.Boxes()[0].text, u"Incorrect format !");
            EXPECT_TRUE(driver.Boxes()[0].type & MB_ICONERROR);
            EXPECT_EQ(h, 3) << what << ": nothing taken";
            EXPECT_EQ(m, 4) << what;
        }
    }
}

// Fixture for the four reminders, which share one layout and are handled as rows. PeriodsOf and
// ChangedOf return their values in the order of kRows, so one index names the same reminder in all
// three.
class ReminderDialog : public DeviceDialogs {
protected:
    struct Row {
        int label, list, check, months, monthsText, range;
    };
    // The rows stand in the order filter, mask, service, memory card. Changing it means changing
    // the two functions below and the label and expectation tables in the tests.
    static constexpr Row kRows[4] = {{13016, 13029, 13060, 13069, 13175, 13059},
                                     {13021, 13032, 13062, 13070, 13177, 13061},
                                     {13024, 13033, 13064, 13071, 13178, 13063},
                                     {13026, 13034, 13066, 13072, 13179, 13065}};
    using Periods = std::array<int, 4>;
    using Flags = std::array<bool, 4>;
    static Periods PeriodsOf(const CSetReminderScDlg& dlg) {
        return {dlg.GetFilterSet(), dlg.GetMaskSet(), dlg.GetServiceSet(), dlg.GetMemoryCardSet()};
    }
    static Flags ChangedOf(const CSetReminderScDlg& dlg) {
        return {dlg.IsFilterModified(), dlg.IsMaskModified(), dlg.IsServiceModified(), dlg.IsMemoryCardModified()};
    }
    // The month field, the word beside it and the range text go grey together. The check box is
    // left out because it follows the list, not the period.
    static void PeriodEnabled(const CDialog& d, const Row& row, bool enabled) {
        for (const int id : {row.months, row.monthsText, row.range}) EXPECT_EQ(Enabled(d, id), enabled) << id;
    }
};

TEST_F(ReminderDialog, OpensOnThePresetsWithItsTexts) {
    CSetReminderScDlg dlg;
    dlg.SetReminderFilter(6);
    dlg.SetFilterModified();
    dlg.SetReminderMask(12);   // a period but not marked to be written
    dlg.SetServiceModified();  // to be written, no period
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(ItemText(d, 13005), u"MODIFY REMINDER");
        const char16_t* labels[] = {u"Filter", u"Mask", u"Service", u"Memory Card"};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(ItemText(d, kRows[r].label), labels[r]);
            EXPECT_EQ(ItemText(d, kRows[r].check), u"Activated");
            EXPECT_EQ(ItemText(d, kRows[r].monthsText), u"months");
            EXPECT_EQ(ItemText(d, kRows[r].range), u"(1 .. 60)");
            EXPECT_EQ(Entries(Combo(d, kRows[r].list)), (std::vector<CString>{u"Unchanged", u"New setting"}));
        }
        // Two presets decide each row. The modified mark selects the list entry and enables the
        // box; a period other than 0 checks the box, which enables the field. Hence the mask, with
        // 12 months but no mark, has a box that is checked and disabled at once.
        const struct {
            const char16_t* months;
            const char16_t* selected;
            bool checkEnabled, checked, periodEnabled;
        } shown[] = {
            {u"6", u"New setting", true, true, true},
            {u"12", u"Unchanged", false, true, true},
            {u"0", u"New setting", true, false, false},
            {u"0", u"Unchanged", false, false, false},
        };
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(ItemText(d, kRows[r].months), shown[r].months) << r;
            EXPECT_EQ(Selected(Combo(d, kRows[r].list)), shown[r].selected) << r;
            EXPECT_EQ(Enabled(d, kRows[r].check), shown[r].checkEnabled) << r;
            EXPECT_EQ(Checked(d, kRows[r].check), shown[r].checked) << r;
            PeriodEnabled(d, kRows[r], shown[r].periodEnabled);
        }
        shots::Save(driver.Grab(&d), "reminders-dialog.png");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // OK without touching anything gives back the presets, including the mask's 12 months, which
    // stay unmarked.
    EXPECT_EQ(PeriodsOf(dlg), (Periods{6, 12, 0, 0}));
    EXPECT_EQ(ChangedOf(dlg), (Flags{true, false, true, false}));
}

TEST_F(ReminderDialog, ListsAndBoxesDecideWhatIsWrittenAndWhatIsChecked) {
    CSetReminderScDlg dlg;
    dlg.SetReminderFilter(6);
    dlg.SetFilterModified();
    dlg.SetReminderMask(3);
    dlg.SetMaskModified();
    driver.OnNextDialog([&](CDialog& d) {
        // Filter back to Unchanged: its box is cleared and disabled, its field no longer checked.
        Pick(d, kRows[0].list, 0);
        EXPECT_FALSE(Checked(d, kRows[0].check));
        EXPECT_FALSE(Enabled(d, kRows[0].check));
        PeriodEnabled(d, kRows[0], false);
        // 99 is outside 1 to 60, yet OK goes through, since a reminder whose box is cleared is not
        // checked. The result keeps the preset 6, so the 99 is not taken either.
        d.GetDlgItem(kRows[0].months)->SetWindowText(u"99");
        // Mask: box cleared by the user, period 0 accepted.
        driver.ClickDlgItem(&d, kRows[1].check);
        PeriodEnabled(d, kRows[1], false);
        // Service: New setting checks the box; 24 months typed.
        Pick(d, kRows[2].list, 1);
        EXPECT_TRUE(Checked(d, kRows[2].check));
        EXPECT_TRUE(Enabled(d, kRows[2].check));
        PeriodEnabled(d, kRows[2], true);
        // The letter is refused and the 5 would be a third character, so 24 is left.
        Retype(driver, d.GetDlgItem(kRows[2].months), u"24x5");
        EXPECT_EQ(ItemText(d, kRows[2].months), u"24");
        // Memory card: New setting, box cleared and checked again, 60 months.
        Pick(d, kRows[3].list, 1);
        // Picking New setting has already checked the box, so the first click clears it and the
        // second checks it again.
        driver.ClickDlgItem(&d, kRows[3].check);
        PeriodEnabled(d, kRows[3], false);
        driver.ClickDlgItem(&d, kRows[3].check);
        PeriodEnabled(d, kRows[3], true);
        // 60 is the highest period accepted; the next test has 61 refused.
        Retype(driver, d.GetDlgItem(kRows[3].months), u"60");
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(PeriodsOf(dlg), (Periods{6, 0, 24, 60}));
    EXPECT_EQ(ChangedOf(dlg), (Flags{false, true, true, true}));
}

TEST_F(ReminderDialog, ACheckedReminderWithoutAValidPeriodIsRefusedOnItsField) {
    // Each text is tried in each row, sixteen dialogs in all: zero, nothing, the first value above
    // the range, and the highest two digits can make.
    for (const char16_t* typed : {u"0", u"", u"61", u"99"}) {
        for (int r = 0; r < 4; ++r) {
            CSetReminderScDlg dlg;
            // Four different periods, none of them 30, so a value taken too early or put in the
            // wrong reminder shows in the result. Being marked and not 0, they also open with
            // every box checked, which is what makes OK check them.
            dlg.SetReminderFilter(1);
            dlg.SetReminderMask(2);
            dlg.SetReminderService(3);
            dlg.SetReminderMemoryCard(4);
            dlg.SetFilterModified();
            dlg.SetMaskModified();
            dlg.SetServiceModified();
            dlg.SetMemoryCardModified();
            bool stayed = false;
            CWnd* focus = nullptr;
            CWnd* field = nullptr;
            driver.ClearBoxes();
            driver.OnNextDialog([&](CDialog& d) {
                // All the fields first get a valid 30 and then the one under test is overwritten,
                // so exactly one can cause the refusal.
                for (int other = 0; other < 4; ++other) d.GetDlgItem(kRows[other].months)->SetWindowText(u"30");
                field = d.GetDlgItem(kRows[r].months);
                field->SetWindowText(typed);
                driver.ClickDlgItem(&d, IDOK);
                stayed = d.IsModalLoopRunning();
                // The focus is read before Cancel, while the dialog still exists. After DoModal
                // the two pointers are only compared, not used to reach a control.
                focus = CWnd::GetFocus();
                if (stayed) driver.ClickDlgItem(&d, IDCANCEL);
            });
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            const CString what = CString(u"reminder ") + CString(std::to_string(r).c_str()) + u" \"" + typed + u"\"";
            EXPECT_TRUE(stayed) << what;
            EXPECT_EQ(focus, field) << what;
            ASSERT_EQ(driver.Boxes().size(), 1u) << what;
            EXPECT_EQ(driver.Boxes()[0].text, u"Please enter a valid value.");
            EXPECT_TRUE(driver.Boxes()[0].type & MB_ICONERROR);
            // With the memory card at fault, three valid 30s stand before it and 1, 2, 3 still
            // come back: nothing is stored until every row has passed.
            EXPECT_EQ(PeriodsOf(dlg), (Periods{1, 2, 3, 4})) << what << ": the reminders before it are not taken";
        }
    }
}

TEST_F(ReminderDialog, CancelChangesNothing) {
    CSetReminderScDlg dlg;
    dlg.SetReminderMask(9);
    dlg.SetMaskModified();
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, kRows[1].check);  // sets the period to 0 at once
        // The filter is switched to New setting as well, so the test covers both a changed period
        // and a changed mark. Neither may reach the object: the mask keeps 9 and the filter stays
        // unmarked.
        Pick(d, kRows[0].list, 1);
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(PeriodsOf(dlg), (Periods{0, 9, 0, 0}));
    EXPECT_EQ(ChangedOf(dlg), (Flags{false, true, false, false}));
}

}  // namespace
