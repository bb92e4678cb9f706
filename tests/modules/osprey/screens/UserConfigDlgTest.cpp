// The Morvane user configuration as the Osprey device view runs it: languages by their index among
// the available slots, the unit, the reminders, the humidifier level kept for the caller, and OK
// and Cancel captioned from the texts in force.

#include "modules/osprey/data/COspreySettings.h"
#include "modules/osprey/screens/DeviceDialogs.h"
#include "platform/core/ResourceChain.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

namespace {

using namespace screens_test;
using Dlg = osprey::UserConfigDlg;

// Runs the user configuration dialog with scripted clicks and checks what it hands back. A test
// fills the dialog's public members, Run opens it and plays the script on its controls, and the
// same members hold the result after DoModal. The settings record supplies the humidifier state
// and stays unchanged until ApplyHumidifierSetting is called. A script must press OK itself for
// its changes to count, because Run cancels a dialog that is still open.
constexpr int kActivated = 13073;
// The base ids of the two check box columns, activated and current. The language slot is added to
// them, so kCurrent + 2 belongs to slot 2.
constexpr int kCurrent = 13105;

class OspreyUserConfig : public ScreensTest {
protected:
    // Runs the dialog on `dlg`, answering with `script` and then the OK or Cancel button.
    INT_PTR Run(Dlg& dlg, std::function<void(CDialog&)> script) {
        driver.OnNextDialog([&, script](CDialog& d) {
            script(d);
            // Keeps DoModal from waiting for ever when the script leaves the dialog open, for
            // instance after a failed ASSERT has returned from it early. The window is tested
            // first because the script's OK may already have closed it.
            if (::IsWindow(d.GetSafeHwnd()) && d.IsModalLoopRunning()) driver.ClickDlgItem(&d, IDCANCEL);
        });
        return dlg.DoModal();
    }
    osprey::COspreySettings settings{MORVANE_CEDAR};
};

TEST_F(OspreyUserConfig, LanguagesAreCountedAmongTheAvailableSlots) {
    Dlg dlg;
    // The masks use two countings: bits of the available mask are slots, while the activated mask
    // and the current index count positions among the available ones. With slots 0 and 2
    // available, position 1 is slot 2.
    dlg.m_pSettings = &settings;
    dlg.m_AvailableLanguages = 0x5;  // slots 0 and 2
    dlg.m_ActivatedLanguages = 0x2;  // the second available: slot 2
    dlg.m_CurrentLanguage = 1;
    driver.ClearBoxes();
    const INT_PTR result = Run(dlg, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(10568)->GetWindowTextString(), u"French");
        // Slot 20 has the name "Language 21": the names count from one, the slots from zero.
        EXPECT_EQ(ItemText(d, 10568 + 20), u"Language 21");
        EXPECT_TRUE(Enabled(d, kActivated) && !Checked(d, kActivated));
        EXPECT_FALSE(Enabled(d, kCurrent)) << "not activated: cannot be current";
        EXPECT_FALSE(Enabled(d, kActivated + 1)) << "slot 1 is not in the device";
        EXPECT_TRUE(Checked(d, kActivated + 2));
        EXPECT_TRUE(Checked(d, kCurrent + 2));
        driver.GrabToPng(&d, ShotPath("osprey-user-configuration"));

        // Switching a language off also takes away its current mark and disables that box, which
        // leaves the dialog without a current language.
        driver.ClickDlgItem(&d, kActivated + 2);  // the current language switched off
        EXPECT_FALSE(Checked(d, kCurrent + 2));
        EXPECT_FALSE(Enabled(d, kCurrent + 2));
        driver.ClickDlgItem(&d, IDOK);
        ASSERT_EQ(driver.Boxes().size(), 1u) << "no current language: refused";
        EXPECT_EQ(driver.Boxes()[0].caption, u"Config User");
        EXPECT_TRUE(d.IsModalLoopRunning());

        // The order matters: the current box of slot 0 stays disabled until the slot is activated.
        driver.ClickDlgItem(&d, kActivated);
        driver.ClickDlgItem(&d, kCurrent);
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Slot 0 is position 0 among the available languages, hence bit 0 and index 0.
    EXPECT_EQ(dlg.m_ActivatedLanguages, 0x1);
    EXPECT_EQ(dlg.m_CurrentLanguage, 0);
}

TEST_F(OspreyUserConfig, UnitAndContrastComeBackAsTheDeviceCodesThem) {
    // The unit is coded 0 or 255, not 0 or 1: button 13137 stands for 0 and 13138 for 255. A click
    // of 0 means that no button is pressed, so the code has to come back as it went in.
    const struct {
        int unit;
        int click;
        int expected;
    } cases[] = {{0, 0, 0}, {255, 0, 255}, {0, 13138, 255}, {255, 13137, 0}};
    for (const auto& c : cases) {
        Dlg dlg;
        dlg.m_pSettings = &settings;
        dlg.m_AvailableLanguages = 0x1;
        dlg.m_ActivatedLanguages = 0x1;
        dlg.m_Unit = c.unit;
        dlg.m_Contrast = 7;
        Run(dlg, [&](CDialog& d) {
            EXPECT_TRUE(Checked(d, c.unit == 0 ? 13137 : 13138));
            if (c.click) driver.ClickDlgItem(&d, c.click);
            driver.ClickDlgItem(&d, IDOK);
        });
        EXPECT_EQ(dlg.m_Unit, c.expected) << c.unit << " " << c.click;
        EXPECT_EQ(dlg.m_Contrast, 7);
    }
}

TEST_F(OspreyUserConfig, RemindersShowTheirDateOnlyForAPeriodAndRefuseMoreThanSixtyMonths) {
    Dlg dlg;
    dlg.m_pSettings = &settings;
    dlg.m_AvailableLanguages = 0x1;
    dlg.m_ActivatedLanguages = 0x1;
    // The first reminder has a period and so shows its date; the second is left without one, and
    // its period field is disabled until its box is ticked.
    dlg.m_Reminders[0].period = 6;
    dlg.m_Reminders[0].nextDate = u"06/2027";
    const INT_PTR result = Run(dlg, [&](CDialog& d) {
        EXPECT_TRUE(Visible(d, 13059));
        EXPECT_FALSE(Visible(d, 13061)) << "mask: no period, no date";
        EXPECT_FALSE(Enabled(d, 13070));
        driver.ClickDlgItem(&d, 13062);
        EXPECT_TRUE(Enabled(d, 13070));
        // One more than the limit of 60. The refusal keeps the dialog open, so the same run can go
        // on with 12.
        d.SetDlgItemText(13070, u"61");
        driver.ClickDlgItem(&d, IDOK);
        EXPECT_TRUE(d.IsModalLoopRunning()) << "61 months refused";
        d.SetDlgItemText(13070, u"12");
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_Reminders[1].period, 12);
    EXPECT_EQ(dlg.m_Reminders[1].restart, 1);
}

TEST_F(OspreyUserConfig, TheHumidifierLevelIsOfferedByTheBoardAndKeptForTheCaller) {
    // The level can be changed when the board is present and the humidifier is either permanent or
    // validated. The first row fails on the board alone, the last on having neither of the other
    // two.
    const struct {
        int board, permanent, validated;
        bool enabled;
    } cases[] = {
        {0, 1, 1, false},
        {1, 1, 0, true},
        {1, 0, 1, true},
        {1, 0, 0, false},
    };
    for (const auto& c : cases) {
        settings.SetHumidificerPCBDetected(static_cast<BYTE>(c.board));
        settings.SetPermanentHH(c.permanent);
        settings.SetValidatedHH(c.validated);
        settings.SetHumidifierSetting(3);
        Dlg dlg;
        dlg.m_pSettings = &settings;
        dlg.m_AvailableLanguages = 0x1;
        dlg.m_ActivatedLanguages = 0x1;
        Run(dlg, [&](CDialog& d) {
            // The level is the offset from IDC_HH_OFF, so the stored 3 selects the button at + 3
            // and the click below asks for 7.
            EXPECT_TRUE(Checked(d, Dlg::IDC_HH_OFF + 3));
            EXPECT_EQ(Enabled(d, Dlg::IDC_HH_OFF + 7), c.enabled);
            EXPECT_FALSE(Visible(d, Dlg::IDC_PERMANENT_HH));
            if (c.enabled) driver.ClickDlgItem(&d, Dlg::IDC_HH_OFF + 7);
            driver.ClickDlgItem(&d, IDOK);
        });
        SCOPED_TRACE(testing::Message() << c.board << c.permanent << c.validated);
        EXPECT_EQ(dlg.m_HumidifierSetting, c.enabled ? 7 : 3);
        // OK leaves the choice in the dialog's member alone. The record changes at the
        // ApplyHumidifierSetting call that follows, so a caller can still drop the choice.
        EXPECT_EQ(settings.GetHumidifierSetting(), 3) << "the record waits for the caller's confirmation";
        dlg.ApplyHumidifierSetting(settings);
        EXPECT_EQ(settings.GetHumidifierSetting(), c.enabled ? 7 : 3);
    }
}

TEST_F(OspreyUserConfig, OkAndCancelTakeTheirCaptionsFromTheTexts) {
    // A language pack in force: the template's English gives way to its texts.
    static platform::ResourceTable pack("UserConfigPack");
    pack.AddString(2528, u"Valider");
    pack.AddString(2464, u"Annuler");
    platform::ResourceChain::Instance().SetCurrent(&pack);
    Dlg dlg;
    dlg.m_pSettings = &settings;
    Run(dlg, [&](CDialog& d) {
        EXPECT_EQ(ItemText(d, IDOK), u"Valider");
        EXPECT_EQ(ItemText(d, IDCANCEL), u"Annuler");
    });
    // The chain is shared by the whole program, so the pack is taken out again; otherwise the
    // tests that follow would read its captions.
    platform::ResourceChain::Instance().SetCurrent(nullptr);
}

}  // namespace
