// The Bilevel settings window: the form over its whole client area as child 9063, the blank
// caption, the form's flags and title passed through, and a result only after the form's Save.

#include "modules/bilevel/screens/DlgCPAPSettings.h"
#include "tests/modules/bilevel/screens/BilevelScreensSupport.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

namespace {

using namespace screens_test;
using bilevel::CBILSettings;
using bilevel::DlgCPAPSettings;
using Form = bilevel::CPAPSettingsView;

// A MapleST's defaults in bilevel mode at IPAP `ipap` over EPAP 5.0.
CBILSettings Bilevel(int ipap) {
    // Pressures are in tenths of cmH2O, so 50 is an EPAP of 5.0 and an `ipap` of 150 is 15.0.
    CBILSettings s(MORVANE_MAPLEST);
    s.SetBilevelMode(true);
    s.SetLowPressureSetting(50);
    s.SetHighPressureSetting(ipap);
    return s;
}

class BilevelSettingsWindow : public ScreensTest {
protected:
    BilevelSettingsWindow() { bilevel_test::RegisterBilevelResources(); }
};

TEST_F(BilevelSettingsWindow, TheFormFillsTheWindowAndOnlyItsSaveGivesAResult) {
    const struct {
        const char* what;
        int button;  // on the form
        INT_PTR result;
        // In tenths: saving keeps the one scroll step, 150 + 10 = 160, while cancelling drops it
        // and leaves 150.
        int ipap;  // what GetSettings gives afterwards
    } cases[] = {
        {"saved", Form::IDC_BUTTON_SAVE, IDOK, 160},
        {"cancelled", Form::IDC_BUTTON_CANCEL, IDCANCEL, 150},
    };
    for (const auto& c : cases) {
        DlgCPAPSettings dialog(nullptr);
        dialog.SetDeviceDefaultSettings(CBILSettings(MORVANE_MAPLEST));
        dialog.SetDeviceSettings(Bilevel(150));
        dialog.SetTitle(u"BILEVEL  Morvane MapleST");
        dialog.SetUnit(u"cmH2O");
        dialog.SetDispProgReg(false);
        dialog.SetInitCTRLDone(false);
        EXPECT_EQ(dialog.GetTitle(), u"BILEVEL  Morvane MapleST");
        // Registered before DoModal, which blocks until the window closes; the checks and the
        // click run while it is open.
        driver.OnNextDialog([&](CDialog& d) {
            // The window's own caption is a single space; the title set above appears on the form
            // instead.
            EXPECT_EQ(d.GetWindowTextString(), u" ") << c.what;
            Form* form = dialog.GetForm();
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(d.GetDlgItem(static_cast<int>(DlgCPAPSettings::kFormId)), form);
            CRect client, placed;
            d.GetClientRect(&client);
            form->GetWindowRect(&placed);
            // GetWindowRect gives screen coordinates, so they are converted before being compared
            // with the client rectangle, which starts at 0,0.
            d.ScreenToClient(&placed);
            EXPECT_EQ(placed, client) << c.what << ": over the whole client area";
            EXPECT_TRUE(form->IsWindowVisible());
            EXPECT_FALSE(Visible(*form, Form::IDC_BUTTON_PROGRAMMED));
            EXPECT_EQ(form->GetWindowTextString(), u"BILEVEL  Morvane MapleST");
            // Both cases change the IPAP, so the cancelled one shows that an edit is really
            // discarded.
            Scroll(*form, Form::IDC_IPAP_BAR, SB_LINERIGHT);
            if (c.result == IDOK) driver.GrabToPng(&d, ShotPath("bilevel-settings-window"));
            // The buttons belong to the child form, so the click goes there and not to the dialog.
            driver.ClickDlgItem(form, c.button);
            driver.Pump();
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.what;
        EXPECT_EQ(dialog.GetForm(), nullptr) << "the form went with its window";
        // Starts as the other model, so the type check below shows that GetSettings fills `out`
        // even after a cancel.
        CBILSettings out(MORVANE_MAPLE);
        out.SetHighPressureSetting(150);
        dialog.GetSettings(out);
        EXPECT_EQ(out.GetIPAPSetting(), c.ipap) << c.what;
        EXPECT_EQ(out.GetDeviceType(), MORVANE_MAPLEST) << c.what;
    }
}

}  // namespace
