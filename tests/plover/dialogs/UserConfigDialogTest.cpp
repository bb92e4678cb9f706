// The Tern user configuration dialog: the available-slot mask to positions and back, the current
// language required, reminders and their period fields, the unit and the contrast.

#include "platform/ui/CSliderCtrl.h"
#include "plover/dialogs/CTernUserConfigDlg.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;
using Dlg = CTernUserConfigDlg;

// Opens the configuration dialog modally on preset members, works its controls from inside the
// modal loop, and checks the members it leaves after OK. Each test fills a dialog object, hands
// the driver a callback for the next dialog, then calls DoModal, which runs that callback and
// returns once OK is accepted. Two numberings meet here: controls go by slot, the bit number in
// the available mask, while the activated mask and the current language count positions among the
// available slots only.
class UserConfig : public DeviceDialogs {};

// Takes a slot, not a position: the ids of the 32 boxes follow one another, so slot 3 is the first
// id plus 3 even when slots 0 and 2 are unavailable.
int ActivatedBox(int slot) {
    return Dlg::IDC_FIRST_ACTIVATED + slot;
}
int CurrentRadio(int slot) {
    return Dlg::IDC_FIRST_CURRENT + slot;
}

TEST_F(UserConfig, AvailableSlotsMapToPositionsAndBack) {
    Dlg dlg;
    // Bits 1, 3 and 5 make slots 1, 3 and 5 available, at positions 0, 1 and 2. The gaps are
    // deliberate input: with adjacent slots from 0, slot and position would be equal and a mix-up
    // between them would go unnoticed.
    dlg.m_AvailableLanguages = (1 << 1) | (1 << 3) | (1 << 5);
    dlg.m_ActivatedLanguages = 5;  // positions 0 and 2: slots 1 and 5
    dlg.m_CurrentLanguage = 2;     // slot 5
    dlg.m_Contrast = 7;
    // Must be registered before DoModal, which does not return until the dialog closes. The lambda
    // captures by reference, so it works on the locals of this test while DoModal is still on the
    // stack.
    driver.OnNextDialog([&](CDialog& d) {
        ExpectTemplateSize(d, 580, 219);
        for (int s = 0; s < Dlg::kSlots; ++s) {
            const bool available = s == 1 || s == 3 || s == 5;
            const bool activated = s == 1 || s == 5;
            // Three separate states for each slot: the box is enabled by availability, ticked by
            // activation, and the radio is enabled by activation, not availability. Slot 3 is
            // available but not activated, so its box is enabled and its radio is not.
            EXPECT_EQ(Enabled(d, ActivatedBox(s)), available) << s;
            EXPECT_EQ(d.IsDlgButtonChecked(ActivatedBox(s)) == BST_CHECKED, activated) << s;
            EXPECT_EQ(Enabled(d, CurrentRadio(s)), activated) << s;
            EXPECT_EQ(d.IsDlgButtonChecked(CurrentRadio(s)) == BST_CHECKED, s == 5) << s;
        }
        // Slot names are looked up by slot, with a numbered fallback that counts from 1: slots 18
        // and 31 read Language 19 and Language 32.
        const struct {
            int id;
            const char16_t* text;
        } shown[] = {
            {Dlg::IDC_FIRST_SLOT_NAME, u"French"},
            {Dlg::IDC_FIRST_SLOT_NAME + 1, u"English US"},
            {Dlg::IDC_FIRST_SLOT_NAME + 17, u"Japanese"},
            {Dlg::IDC_FIRST_SLOT_NAME + 18, u"Language 19"},
            {Dlg::IDC_FIRST_SLOT_NAME + 31, u"Language 32"},
            {ActivatedBox(0), u"Activated"},
            {CurrentRadio(31), u"Display"},
            {Dlg::IDC_LANGUAGE_GROUP, u"Language"},
            {Dlg::IDC_REMINDER_GROUP, u"Reminder"},
            {Dlg::IDC_UNITS_GROUP, u"Units"},
            {Dlg::IDC_CONTRAST_GROUP, u"Contrast"},
            {Dlg::IDC_CMH2O, u"cmH2O"},
            {Dlg::IDC_HPA, u"hPa"},
            {13060, u"Filter"},
            {13066, u"Memory Card"},
            {13471, u"months"},
            {Dlg::IDC_DATE_NOTE, u"Note: the date is set by the device"},
        };
        for (const auto& s : shown) EXPECT_EQ(ItemText(d, s.id), s.text) << s.id;
        // The note has its text, as the table above checks, yet stays hidden.
        EXPECT_FALSE(Visible(d, Dlg::IDC_DATE_NOTE));
        auto* slider = dynamic_cast<CSliderCtrl*>(d.GetDlgItem(Dlg::IDC_CONTRAST));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetPos(), 7);
        EXPECT_EQ(slider->GetRangeMin(), 1);
        EXPECT_EQ(slider->GetRangeMax(), 10);
        driver.GrabToPng(&d, ShotPath("user-config-dialog"));

        // Slot 3 activated and made current; contrast one step up.
        driver.ClickDlgItem(&d, ActivatedBox(3));
        // The radio of slot 3 was disabled until its box was ticked, so the box has to be clicked
        // before the radio.
        EXPECT_TRUE(Enabled(d, CurrentRadio(3)));
        driver.ClickDlgItem(&d, CurrentRadio(3));
        EXPECT_FALSE(d.IsDlgButtonChecked(CurrentRadio(5))) << "one current language";
        slider->SetFocus();
        driver.Key(slider, VK_RIGHT);
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Boxes().empty());
    // Slots 1, 3 and 5 are now all activated, so positions 0, 1 and 2 give 1 + 2 + 4 = 7. The
    // current slot 3 is the second available one, hence position 1.
    EXPECT_EQ(dlg.m_ActivatedLanguages, 7);
    EXPECT_EQ(dlg.m_CurrentLanguage, 1);
    EXPECT_EQ(dlg.m_Contrast, 8);
    EXPECT_EQ(dlg.m_Unit, 0);
    EXPECT_EQ(dlg.m_UnitText, u"Unité Pression Inconnue");
}

// With slots 0 and 1 available, slots and positions coincide. Unticking slot 1, the current one,
// also clears and disables its radio; no other language takes over, so OK is refused until the
// user picks one.
TEST_F(UserConfig, ClearingTheCurrentLanguagesBoxAsksForACurrentLanguage) {
    Dlg dlg;
    dlg.m_AvailableLanguages = 0x3;
    dlg.m_ActivatedLanguages = 0x3;
    dlg.m_CurrentLanguage = 1;
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, ActivatedBox(1));
        EXPECT_FALSE(d.IsDlgButtonChecked(CurrentRadio(1)));
        EXPECT_FALSE(Enabled(d, CurrentRadio(1)));
        driver.ClickDlgItem(&d, IDOK);
        // The refused OK must leave the modal loop running, otherwise the clicks below would reach
        // a closed dialog.
        EXPECT_TRUE(d.IsModalLoopRunning());
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, u"Veuillez sélectionner la langue courante");
        EXPECT_EQ(driver.Boxes()[0].caption, u"Config User");
        // The type also carries the button bits, so only the icon part is compared.
        EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        driver.ClickDlgItem(&d, CurrentRadio(0));
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_ActivatedLanguages, 0x1);
    EXPECT_EQ(dlg.m_CurrentLanguage, 0);
}

// Each reminder is set as period, date text and restart flag. The date's visibility depends on the
// period alone: the third reminder has period 12 and flag 0, and still shows its date.
TEST_F(UserConfig, RemindersShowTheirDateOnlyWithAPeriodAndEditOnlyOnceTicked) {
    Dlg dlg;
    dlg.m_AvailableLanguages = 1;
    dlg.m_ActivatedLanguages = 1;
    dlg.m_Reminders[0] = {6, u"12/2026", 1};
    dlg.m_Reminders[1] = {0, u"01/2027", 0};
    dlg.m_Reminders[2] = {12, u"06/2027", 0};
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_TRUE(Visible(d, 13059));
        EXPECT_EQ(ItemText(d, 13059), u"12/2026");
        EXPECT_FALSE(Visible(d, 13061)) << "period 0 shows no date";
        EXPECT_TRUE(Visible(d, 13063));
        EXPECT_EQ(ItemText(d, 13069), u"6");
        EXPECT_TRUE(d.IsDlgButtonChecked(13060));
        // Holds even for the first reminder, whose box opens ticked: a field becomes editable
        // through a click on its box, not through the preset flag.
        for (int id : Dlg::kPeriodIds) EXPECT_FALSE(Enabled(d, id)) << id << ": disabled at opening";
        driver.ClickDlgItem(&d, 13062);
        EXPECT_TRUE(Enabled(d, 13070));
        CWnd* mask = d.GetDlgItem(13070);
        mask->SetWindowText(u"61");
        // A period of 61 keeps the dialog open, raises one message box and puts the focus back on
        // the field; 24 is accepted further down.
        driver.ClickDlgItem(&d, IDOK);
        EXPECT_TRUE(d.IsModalLoopRunning()) << "61 months refused";
        EXPECT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(CWnd::GetFocus(), mask);
        mask->SetWindowText(u"24");
        driver.ClickDlgItem(&d, 13060);
        EXPECT_FALSE(Enabled(d, 13069));
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Unticking clears the flag but keeps the period: 6 is returned although its field is disabled
    // again. The third reminder, never touched, keeps its 12.
    EXPECT_EQ(dlg.m_Reminders[0].restart, 0);
    EXPECT_EQ(dlg.m_Reminders[0].period, 6);
    EXPECT_EQ(dlg.m_Reminders[1].restart, 1);
    EXPECT_EQ(dlg.m_Reminders[1].period, 24);
    EXPECT_EQ(dlg.m_Reminders[2].period, 12);
}

// Reading and writing are not symmetrical: a preset of 1 selects hPa but comes back as 255, even
// when the user changes nothing.
TEST_F(UserConfig, UnitShowsHpaForAnyNonZeroAndReturnsZeroOr255) {
    const struct {
        int preset;
        bool hPa;
        // Zero means that no radio is clicked, so the row checks what plain OK makes of the
        // preset.
        int click;
        int result;
    } cases[] = {{0, false, 0, 0},
                 {1, true, 0, 255},
                 {255, true, 0, 255},
                 {1, true, Dlg::IDC_CMH2O, 0},
                 {0, false, Dlg::IDC_HPA, 255}};
    for (const auto& c : cases) {
        // A new dialog for each row, so that no unit or contrast is carried over from the row
        // before.
        Dlg dlg;
        dlg.m_AvailableLanguages = 1;
        dlg.m_ActivatedLanguages = 1;
        dlg.m_Unit = c.preset;
        dlg.m_Contrast = 3;
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_HPA) == BST_CHECKED, c.hPa) << c.preset;
            EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_CMH2O) == BST_CHECKED, !c.hPa) << c.preset;
            if (c.click) driver.ClickDlgItem(&d, c.click);
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_Unit, c.result) << c.preset << " " << c.click;
        EXPECT_EQ(dlg.m_Contrast, 3);
    }
}

}  // namespace
