// The units, pressure-unit, device-language and humidifier dialogs driven as a user would: the
// preset shown, the click that chooses, the value read back after OK, and Cancel that changes
// nothing.

#include <QImage>

#include "plover/dialogs/CSetHumidifierDlg.h"
#include "plover/dialogs/CSetLanguageDlg.h"
#include "plover/dialogs/CSetPressureUnitsDlg.h"
#include "plover/dialogs/CSetSizeAndWeightUnitsDlg.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;

// Sets a preset, opens the dialog, clicks in it and reads the result through the dialog's getters,
// for four dialogs that each set one device or display option. The lambda given to OnNextDialog
// works on the open dialog during DoModal, and the checks after DoModal see what OK or Cancel left
// behind. Controls are addressed by a first id plus an index, so the order of slots and levels is
// part of what is tested. Where an object is opened twice, the second run starts from the result
// of the first.
bool Checked(const CWnd& dialog, int id) {
    return dialog.IsDlgButtonChecked(id) == BST_CHECKED;
}

using UnitsDialogs = DeviceDialogs;

TEST_F(UnitsDialogs, SizeAndWeightUnitsShowThePresetAndFollowTheClick) {
    // Both presets are run with both answers, four dialogs in all, so that OK and Cancel are
    // tested in each direction.
    for (const bool preset : {true, false}) {
        for (const int answer : {IDOK, IDCANCEL}) {
            CSetSizeAndWeightUnitsDlg dlg;
            dlg.SetStdUnits(preset);
            driver.OnNextDialog([&](CDialog& d) {
                EXPECT_EQ(ItemText(d, 13005), u"Please choose units for size and weight");
                EXPECT_EQ(ItemText(d, 13362), u"cm / kg");
                EXPECT_EQ(ItemText(d, 13363), u"in / lb");
                EXPECT_EQ(Checked(d, 13362), preset);
                EXPECT_EQ(Checked(d, 13363), !preset);
                if (preset && answer == IDOK) shots::Save(driver.Grab(&d), "size-weight-units-dialog.png");
                driver.ClickDlgItem(&d, preset ? 13363 : 13362);
                // dlg is asked while its own window is still open: the choice is stored by the
                // click and does not wait for OK.
                EXPECT_EQ(dlg.IsStdUnits(), !preset) << "a click sets the units at once";
                driver.ClickDlgItem(&d, answer);
            });
            EXPECT_EQ(dlg.DoModal(), answer);
            // Since the click has already changed the value, Cancel has to bring the preset back.
            // With preset true and Cancel it is false while the dialog is open and true
            // afterwards.
            EXPECT_EQ(dlg.IsStdUnits(), answer == IDOK ? !preset : preset) << preset << " " << answer;
        }
    }
}

TEST_F(UnitsDialogs, PressureUnitOpensOnCmH2OUnlessThePresetIsHpa) {
    // 2 and -1 stand for no unit. The dialog opens on cm H2O for them, and OK then returns
    // PRESSURE_UNIT_CMH2O and not the odd preset.
    const struct {
        int preset;
        int checked;
    } cases[] = {{0, 13137}, {1, 13138}, {2, 13137}, {-1, 13137}};
    for (const auto& c : cases) {
        CSetPressureUnitsDlg dlg;
        dlg.SetUnits(static_cast<CPAP_PRESSURE_UNIT>(c.preset));
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(ItemText(d, 13005), u"Pressure unit");
            EXPECT_EQ(ItemText(d, 13137), u"cm H2O");
            EXPECT_EQ(ItemText(d, 13138), u"hPa");
            EXPECT_TRUE(Checked(d, c.checked)) << c.preset;
            if (c.preset == 1) shots::Save(driver.Grab(&d), "pressure-units-dialog.png");
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetUnits(), c.checked == 13138 ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O) << c.preset;
    }
    // One object for two runs: the first stores hPa with OK, so the cm H2O click in the second run
    // would show if Cancel let it through.
    CSetPressureUnitsDlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, 13138);
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetUnits(), PRESSURE_UNIT_HPA);
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, 13137);
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetUnits(), PRESSURE_UNIT_HPA) << "Cancel changes nothing";
}

TEST_F(UnitsDialogs, LanguageOpensWithNoneChosenAndTakesTheClickedSlot) {
    // The index is the language slot. Slot k has its label at 13233 + k, its radio at 13105 + k
    // and its activation box at 13073 + k. There are 32 slots, of which these 18 have a name.
    const char16_t* names[] = {u"French",     u"English US", u"English",   u"German",  u"Italian",   u"Spanish",
                               u"Portuguese", u"Dutch",      u"Danish",    u"Finnish", u"Norwegian", u"Swedish",
                               u"Polish",     u"Czech",      u"Hungarian", u"Turkish", u"Greek",     u"Japanese"};
    CSetLanguageDlg dlg;
    // A preset is given on purpose, so that finding no radio on below proves that it is not shown.
    dlg.SetLanguage(CPAP_LANG_GERMAN);
    dlg.SetEnableActivation(false);
    driver.OnNextDialog([&](CDialog& d) {
        for (int k = 0; k < 18; ++k) {
            EXPECT_EQ(ItemText(d, 13233 + k), names[k]) << k;
            EXPECT_TRUE(Visible(d, 13233 + k)) << k;
            EXPECT_TRUE(Visible(d, 13105 + k)) << k;
        }
        for (int k = 0; k < 32; ++k) {
            EXPECT_FALSE(Checked(d, 13105 + k)) << k << ": the preset is not shown";
            EXPECT_FALSE(Visible(d, 13073 + k)) << k << ": no activation boxes";
        }
        for (int k = 18; k < 32; ++k) EXPECT_FALSE(Visible(d, 13105 + k)) << k;
        // The labels of the slots without a name all carry the id 0xFFFF, so an id cannot tell
        // them apart and the children are counted instead: 32 - 18 = 14.
        int unnamed = 0, shownUnnamed = 0;
        for (CWnd* c : d.GetChildren())
            if (c->GetDlgCtrlID() == 0xFFFF) {
                ++unnamed;
                if (c->IsWindowVisible()) ++shownUnnamed;
            }
        EXPECT_EQ(unnamed, 14);
        EXPECT_EQ(shownUnnamed, 0) << "the unnamed slots' labels are hidden";
        EXPECT_FALSE(Enabled(d, IDOK));
        ExpectTemplateSize(d, 345, 256);
        shots::Save(driver.Grab(&d), "language-dialog.png");
        // Enter stands for the default button. OK is disabled until a slot is chosen, so the
        // dialog must not close with no language selected.
        driver.Key(&d, VK_RETURN);
        EXPECT_TRUE(d.IsModalLoopRunning()) << "Enter on the disabled OK";
        driver.ClickDlgItem(&d, 13105 + 17);
        EXPECT_TRUE(Enabled(d, IDOK));
        // Moves from slot 17 to 4 and back. Each click has to switch off the other radio, and the
        // last one decides, which gives slot 17, Japanese.
        driver.ClickDlgItem(&d, 13105 + 4);
        driver.ClickDlgItem(&d, 13105 + 17);
        EXPECT_FALSE(Checked(d, 13105 + 4)) << "one group of 32";
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetLanguage(), CPAP_LANG_JAPANESE);

    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, 13105);
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    // The object still holds Japanese from the first run, so the click on slot 0 would turn it to
    // French if Cancel stored it.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetLanguage(), CPAP_LANG_JAPANESE) << "Cancel changes nothing";
}

TEST_F(UnitsDialogs, LanguageShowsTheNamedSlotsActivationBoxesWhenAsked) {
    CSetLanguageDlg dlg;
    dlg.SetEnableActivation(true);
    driver.OnNextDialog([&](CDialog& d) {
        // Only the slots with a name, 0 to 17, get their activation box; the rest stay hidden even
        // when activation is asked for.
        for (int k = 0; k < 32; ++k) EXPECT_EQ(Visible(d, 13073 + k), k < 18) << k;
        EXPECT_EQ(ItemText(d, 13073), u"activated");
        driver.ClickDlgItem(&d, 13105 + 1);
        driver.ClickDlgItem(&d, 13073 + 1);  // never read
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetLanguage(), CPAP_LANG_ENGLISH_US);
}

TEST_F(UnitsDialogs, HumidifierBlockedHeatingDisablesTheLevelsAndEitherWaySetsOff) {
    CSetHumidifierDlg dlg;
    // The first argument tells whether heating is allowed: true leaves the box 13003 clear and
    // IsHHDisabled false. The second is the level, whose radio is 13046 + level.
    dlg.SetHumidifier(true, 7);
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(ItemText(d, 13005), u"MODIFY HUMIDIFIER");
        EXPECT_EQ(ItemText(d, 13003), u"Fonction chauffe inhibée");
        EXPECT_EQ(ItemText(d, 13046), u"0 (OFF)");
        EXPECT_EQ(ItemText(d, 13056), u"10");
        EXPECT_FALSE(Checked(d, 13003));
        EXPECT_TRUE(Checked(d, 13046 + 7));
        for (int i = 0; i < 11; ++i) EXPECT_TRUE(Enabled(d, 13046 + i)) << i;
        shots::Save(driver.Grab(&d), "humidifier-dialog.png");
        // Ticking the box greys all eleven levels, 13046 to 13056, and moves the choice from 7 to
        // level 0.
        driver.ClickDlgItem(&d, 13003);
        for (int i = 0; i < 11; ++i) EXPECT_FALSE(Enabled(d, 13046 + i)) << i;
        EXPECT_TRUE(Checked(d, 13046));
        // Clearing it enables the levels again but does not bring back the 7, so OK returns 0.
        driver.ClickDlgItem(&d, 13003);
        for (int i = 0; i < 11; ++i) EXPECT_TRUE(Enabled(d, 13046 + i)) << i;
        EXPECT_TRUE(Checked(d, 13046)) << "cleared again, the level stays off";
        EXPECT_FALSE(Checked(d, 13046 + 7));
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetHumidifierLevel(), 0);
    EXPECT_FALSE(dlg.IsHHDisabled());

    CSetHumidifierDlg blocked;
    // Opening with heating blocked disables the levels but still shows the stored 3. Only a click
    // on the box sets the level to off, so 3 is still there after Cancel.
    blocked.SetHumidifier(false, 3);
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_TRUE(Checked(d, 13003));
        EXPECT_TRUE(Checked(d, 13046 + 3));
        for (int i = 0; i < 11; ++i) EXPECT_FALSE(Enabled(d, 13046 + i)) << i;
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    EXPECT_EQ(blocked.DoModal(), IDCANCEL);
    EXPECT_EQ(blocked.GetHumidifierLevel(), 3);
    EXPECT_TRUE(blocked.IsHHDisabled());

    // The radios cover levels 0 to 10. A preset of 12 has none, so OK without a click returns 12
    // unchanged, while a click on 13046 + 2 replaces it with 2.
    const struct {
        int preset;
        int clicked;  // -1: none
        int returned;
    } levels[] = {{0, 13046 + 10, 10}, {5, -1, 5}, {12, -1, 12}, {12, 13046 + 2, 2}};
    for (const auto& l : levels) {
        // A new dialog for each row, so that the level returned comes from this row's preset or
        // click alone.
        CSetHumidifierDlg one;
        one.SetHumidifier(true, l.preset);
        driver.OnNextDialog([&](CDialog& d) {
            if (l.clicked >= 0) driver.ClickDlgItem(&d, l.clicked);
            driver.ClickDlgItem(&d, IDOK);
        });
        ASSERT_EQ(one.DoModal(), IDOK);
        EXPECT_EQ(one.GetHumidifierLevel(), l.returned) << l.preset << " " << l.clicked;
    }
}

}  // namespace
