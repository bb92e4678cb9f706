// The Gannet settings form in its three hosts: what its Save and Cancel send, the scroll rules
// of its bars and how they pull one another, the controls written back into the record, Default,
// and the card's setting groups.

#include "common/dialogs/MsgDlg.h"
#include "modules/gannet/screens/CPAPSettingsView.h"
#include "modules/gannet/screens/DlgCPAPSettings.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "plover/card/CTernDeviceSCard.h"
#include "tests/modules/gannet/screens/ScreensTestSupport.h"

namespace {

using namespace screens_test;
using namespace gannet::settings_ids;
using gannet::CPAPSettingsView;
using gannet::CTernAutoSettings;

// A device's settings: CPAP 10.0 cmH2O, auto range 6.0 to 16.0, ramp 15 of 30 minutes from 5.0.
CTernAutoSettings DeviceSettings(DeviceType code = SOMNIVALE_CEDAR) {
    CTernAutoSettings s(code);
    s.SetConsPressure(100);
    s.SetPatientPressure(100);
    s.SetMinPressure(60);
    s.SetMaxPressure(160);
    s.SetComfortPressure(50);
    s.SetRampTime(15);
    s.SetMaxRampTime(30);
    s.SetPresMaxCmdPause(120);
    s.SetHumidificerPCBDetected(1);
    s.SetHumidifierLevel(3);
    s.SetValidatedHH(1);
    s.SetCalibH2OTank(true);
    return s;
}

[[maybe_unused]] CTernAutoSettings AutoSettings() {
    CTernAutoSettings s = DeviceSettings();
    s.SetModeOsprey(0x24, false);
    s.SetOspreyMemory(0x24, false);
    return s;
}

class SettingsForm : public ScreensTest {
protected:
    SettingsForm() { parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 660), nullptr, 0); }
    ~SettingsForm() override {
        if (form && ::IsWindow(form->GetSafeHwnd())) form->DestroyWindow();
        parent.DestroyWindow();
    }
    // The form as the device view makes it.
    CPAPSettingsView& OpenOnDevice(const CTernAutoSettings& settings, bool advanced = false) {
        form = new CPAPSettingsView;
        form->m_bOnline = true;
        form->m_bAdvanced = advanced;
        EXPECT_TRUE(form->Create(CPAPSettingsView::kClassName, CPAPSettingsView::kWindowName, WS_CHILD | WS_VISIBLE,
                                 CRect(0, 0, 1000, 660), &parent, CPAPSettingsView::kChildId));
        form->SetDeviceSettings(settings, CTernAutoSettings(settings.GetDeviceType()));
        form->OnInitialUpdate();
        driver.Pump();
        return *form;
    }
    CTernAutoSettings Result() {
        CTernAutoSettings out;
        form->GetNewSettings(out);
        return out;
    }
    // Answers the next common message box; its title and first line are kept.
    void AnswerNextBox(int answer) {
        driver.OnNextDialog([this, answer](CDialog& d) {
            auto* box = dynamic_cast<MsgDlg*>(&d);
            ASSERT_NE(box, nullptr);
            boxTitles.push_back(box->GetTitle());
            boxLines.push_back(ItemText(d, 6028));
            driver.ClickDlgItem(&d, answer);
        });
    }

    RecordingParent parent;
    CPAPSettingsView* form = nullptr;
    std::vector<CString> boxTitles;
    std::vector<CString> boxLines;
};

TEST_F(SettingsForm, DeviceHostSendsWriteAfterTheWarningAndLeaveOnCancel) {
    CPAPSettingsView& f = OpenOnDevice(DeviceSettings());
    EXPECT_EQ(f.GetDlgCtrlID(), 10000);
    EXPECT_TRUE(Visible(f, IDC_BUTTON_PROGRAMMED)) << "online with the programmed sets";
    EXPECT_FALSE(Visible(f, IDC_BUTTON_ADVANCED));

    AnswerNextBox(IDCANCEL);
    driver.ClickDlgItem(&f, IDC_BUTTON_SAVE);
    EXPECT_TRUE(parent.commands.empty()) << "declined: nothing for the device view";
    EXPECT_EQ(ReadIncrement(), 10) << "the step is written before the question";
    ASSERT_EQ(boxLines.size(), 1u);
    EXPECT_EQ(boxLines[0], u"Warning. You are about to change device settings.");

    AnswerNextBox(IDOK);
    driver.ClickDlgItem(&f, IDC_BUTTON_SAVE);
    driver.ClickDlgItem(&f, IDC_BUTTON_PROGRAMMED);
    driver.ClickDlgItem(&f, IDCANCEL);
    f.SendMessage(UM_GO_BACK, 0, 0);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{10167, 10168, 10001, 10001}));
    EXPECT_EQ(f.SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0), 0);
}

TEST_F(SettingsForm, DialogHostEndsItsDialogWithTheEditedSettings) {
    for (const int button : {static_cast<int>(IDC_BUTTON_SAVE), static_cast<int>(IDCANCEL)}) {
        gannet::DlgCPAPSettings dialog(&parent);
        dialog.SetDeviceSettings(DeviceSettings());
        dialog.SetDeviceDefaultSettings(CTernAutoSettings(SOMNIVALE_CEDAR));
        dialog.SetInitCTRLDone(false);
        dialog.SetDispProgReg(false);
        driver.OnNextDialog([&](CDialog& d) {
            CPAPSettingsView* f = dialog.GetForm();
            ASSERT_NE(f, nullptr);
            EXPECT_FALSE(Visible(*f, IDC_BUTTON_PROGRAMMED));
            EXPECT_FALSE(Visible(*f, IDC_CIRCUIT_GROUP));
            EXPECT_FALSE(Visible(*f, IDC_HH_GROUP));
            EXPECT_EQ(d.GetWindowTextString(), u"Programmed settings");
            Scroll(*f, IDC_PRESSURE_BAR, SB_LINERIGHT);
            if (button == IDC_BUTTON_SAVE) driver.GrabToPng(&d, ShotPath("gannet-settings-dialog"));
            driver.ClickDlgItem(f, button);
            driver.Pump();
        });
        const INT_PTR result = dialog.DoModal();
        CTernAutoSettings out;
        dialog.GetNewSettings(out);
        if (button == IDC_BUTTON_SAVE) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(out.GetConsPressure(), 110);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(out.GetConsPressure(), 100) << "the record given, untouched";
        }
    }
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(SettingsForm, CardHostFillsTheDocumentAndTheCardMaskThenReturnsToTheMainWindow) {
    RecordingParent main;
    main.CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    AfxSetMainWnd(&main);
    CTernAutoSettings document = DeviceSettings();
    CTernDeviceSCard card;
    card.SetMask(0x0080);
    CRuntimeClass* cls = const_cast<CRuntimeClass*>(CPAPSettingsView::GetThisClass());
    form = dynamic_cast<CPAPSettingsView*>(cls->CreateObject());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 660), &parent, 59648));
    form->SendMessage(UM_SET_PROTOCOL_THREAD, 0, 0);
    form->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(static_cast<CPPCSettings*>(&document)), 0);
    form->SendMessage(UM_SET_MEMORY_CARD, reinterpret_cast<WPARAM>(static_cast<CDeviceSCard*>(&card)), 0);
    form->OnInitialUpdate();
    driver.Pump();
    EXPECT_TRUE(Visible(*form, CTernBaseSettingsView::IDC_CHECK_PRESSURES));
    EXPECT_FALSE(Visible(*form, IDC_BUTTON_PROGRAMMED)) << "no device: no programmed sets";
    EXPECT_FALSE(Enabled(*form, IDC_RADIO_HH_OFF)) << "humidifier not on the card";
    driver.GrabToPng(form, ShotPath("gannet-settings-card"));

    driver.ClickDlgItem(form, IDCANCEL);
    EXPECT_EQ(main.commands, (std::vector<UINT>{1115}));
    EXPECT_EQ(document.GetConsPressure(), 100) << "Cancel writes nothing";

    Scroll(*form, IDC_PRESSURE_BAR, SB_LINERIGHT);
    driver.ClickDlgItem(form, CTernBaseSettingsView::IDC_CHECK_PATIENT_CIRCUIT);
    driver.ClickDlgItem(form, IDC_BUTTON_SAVE);
    EXPECT_EQ(main.commands, (std::vector<UINT>{1115, 1115}));
    EXPECT_TRUE(boxTitles.empty()) << "humidifier group off: no compatibility question";
    EXPECT_EQ(document.GetConsPressure(), 110);
    EXPECT_EQ(card.GetMask() & 0xCC80, 0x4080) << "pressures and circuit on the card";
    EXPECT_TRUE(parent.commands.empty());
    AfxSetMainWnd(nullptr);
    main.DestroyWindow();
}

}  // namespace
