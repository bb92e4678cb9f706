// The user configuration as the Bilevel device view runs it on the bilevel settings record: the
// languages counted among the slots the device has, a months text that is not a number, and a
// humidifier level the buttons do not hold.

#include <QImage>
#include <array>
#include <iterator>

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/bilevel/screens/DeviceDialogs.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

namespace {

using screens_test::Checked;
using screens_test::Enabled;
using Dlg = bilevel::UserConfigDlg;

constexpr int kActivated = Dlg::IDC_FIRST_ACTIVATED;
constexpr int kCurrent = Dlg::IDC_FIRST_CURRENT;

class BilevelUserConfig : public screens_test::ScreensTest {
protected:
    // Slots 1 and 5 in the device, both activated, slot 5 current; `script` runs on the open
    // dialog, which is cancelled if the script left it open.
    INT_PTR Edit(Dlg& dlg, std::function<void(CDialog&)> script) {
        dlg.m_pSettings = &settings;
        dlg.m_AvailableLanguages = 0x22;
        dlg.m_ActivatedLanguages = 0x3;
        dlg.m_CurrentLanguage = 1;
        dlg.m_Contrast = 6;
        driver.OnNextDialog([&, script](CDialog& d) {
            script(d);
            if (d.IsModalLoopRunning()) driver.ClickDlgItem(&d, IDCANCEL);
        });
        return dlg.DoModal();
    }
    bilevel::CBILSettings settings{MORVANE_MAPLEST};
};

TEST_F(BilevelUserConfig, MaskBitsArePositionsAmongTheAvailableSlots) {
    Dlg dlg;
    driver.ClearBoxes();
    const INT_PTR result = Edit(dlg, [&](CDialog& d) {
        const struct {
            int slot;
            bool enabled, activated, current;
        } rows[] = {{0, false, false, false},
                    {1, true, true, false},
                    {2, false, false, false},
                    {5, true, true, true},
                    {6, false, false, false}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.slot);
            EXPECT_EQ(Enabled(d, kActivated + r.slot), r.enabled);
            EXPECT_EQ(Checked(d, kActivated + r.slot), r.activated);
            EXPECT_EQ(Checked(d, kCurrent + r.slot), r.current);
        }
        EXPECT_TRUE(shots::Save(driver.Grab(&d), "bilevel_user_configuration.png"));

        // Slot 5 switched off: no current language is left, and OK says so.
        driver.ClickDlgItem(&d, kActivated + 5);
        EXPECT_FALSE(Enabled(d, kCurrent + 5));
        driver.ClickDlgItem(&d, IDOK);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Veuillez s\u00e9lectionner la langue courante"));
        EXPECT_TRUE(d.IsModalLoopRunning());

        driver.ClickDlgItem(&d, kCurrent + 1);
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_ActivatedLanguages, 0x1) << "bit 0: slot 1";
    EXPECT_EQ(dlg.m_CurrentLanguage, 0);
    EXPECT_EQ(dlg.m_Contrast, 6);
}

TEST_F(BilevelUserConfig, AMonthsTextThatIsNoMonthCountKeepsTheDialogOpen) {
    Dlg dlg;
    const INT_PTR result = Edit(dlg, [&](CDialog& d) {
        driver.ClickDlgItem(&d, 13066);  // the memory card's reminder
        const char16_t* refused[] = {u"six", u"-1", u""};
        for (const char16_t* text : refused) {
            d.SetDlgItemText(13072, text);
            driver.ClickDlgItem(&d, IDOK);
            EXPECT_TRUE(d.IsModalLoopRunning()) << CString(text);
        }
        EXPECT_EQ(driver.Boxes().size(), std::size(refused)) << "the framework's message each time";
        d.SetDlgItemText(13072, u"60");
        driver.ClickDlgItem(&d, IDOK);
    });
    const Dlg::Reminder& card = dlg.m_Reminders[3];
    EXPECT_EQ((std::array<int, 3>{static_cast<int>(result), card.period, card.restart}),
              (std::array<int, 3>{IDOK, 60, 1}));
}

TEST_F(BilevelUserConfig, AHumidifierLevelAboveTenChecksNoButtonAndStaysTheRecords) {
    settings.SetHumidificerPCBDetected(1);
    settings.SetPermanentHH(1);
    settings.SetHumidifierSetting(12);
    Dlg dlg;
    Edit(dlg, [&](CDialog& d) {
        for (int level = 0; level <= 10; ++level) {
            EXPECT_TRUE(Enabled(d, Dlg::IDC_HH_OFF + level)) << level;
            EXPECT_FALSE(Checked(d, Dlg::IDC_HH_OFF + level)) << level;
        }
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.m_HumidifierSetting, -1);
    dlg.ApplyHumidifierSetting(settings);
    EXPECT_EQ(settings.GetHumidifierSetting(), 12);
}

}  // namespace
