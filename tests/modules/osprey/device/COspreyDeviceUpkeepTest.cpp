// The device screen's commands on what the device keeps for itself, against the simulated device:
// the user configuration with its humidifier level (stored only once the change is confirmed),
// the patient information written within the area the device reports and read back the same, the
// inventory number, each erasure, and the therapy and stand-by switches.

#include <QImage>
#include <algorithm>

#include "common/resources/CommonResourceIds.h"
#include "modules/kit/morvane/screens/UserConfigDlg.h"
#include "plover/dialogs/CDeviceDataConfigurationDlg.h"
#include "plover/patient/PatientResourceIds.h"
#include "tests/modules/osprey/device/OspreyScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using devsim::osprey::OspreyDevice;
using modkit::morvane::UserConfigDlg;
using osprey::COspreyDevice;
using ospreytest::Screen;
using ospreytest::Texts;
using L = devsim::osprey::Layout;
namespace cfg = devsim::autocpap;
using namespace plover::patient;

// Keeps the order in which the commands went out. A command is added once for each prefix it
// begins with, so the prefixes given should not overlap, or the counts in the tests would be too
// high.
Texts Only(const Texts& sent, std::initializer_list<const char*> prefixes) {
    Texts out;
    for (const std::string& t : sent)
        for (const char* p : prefixes)
            if (t.rfind(p, 0) == 0) out.push_back(t);
    return out;
}

class Upkeep : public ospreytest::ScreenTest {
protected:
    // The order counts: the worker is paused first, and reading Sent() last empties the record of
    // what it had sent. What the tests find there afterwards comes from their own commands.
    void Quiet(Screen& s) {
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(99);
        s.Sent();
    }
    // The text typed into the one-line edit of the next dialog, then its OK.
    void TypeAndOk(const CString& text, CString* shown = nullptr) {
        // The dialog opens after this function has returned, so the text is captured by value. The
        // string behind shown belongs to the caller and must live until the dialog has been
        // answered.
        driver.OnNextDialog([this, text, shown](CDialog& d) {
            CWnd* edit = d.GetDlgItem(static_cast<int>(common::res::IDC_DLG_EDIT_TEXT));
            ASSERT_NE(edit, nullptr);
            edit->SetWindowText(u"");
            edit->SetFocus();
            // Typed as keys rather than set as text, so that the edit can refuse characters one by
            // one; "A#B_C" has to end up as "ABC".
            driver.Type(edit, text);
            // Read before OK is clicked, while the edit still exists.
            if (shown) *shown = edit->GetWindowTextString();
            driver.ClickDlgItem(&d, IDOK);
        });
    }
};

TEST_F(Upkeep, TheUserConfigurationStoresTheHumidifierLevelOnlyOnceTheChangeIsConfirmed) {
    for (const int confirm : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(confirm);
        Screen s;
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        int unit = -1;
        bool usable = false;
        driver.OnNextDialog([&](CDialog& d) {
            // A cast to a reference throws if another dialog opens, instead of carrying on with a
            // wrong one.
            auto& dialog = dynamic_cast<UserConfigDlg&>(d);
            // The unit and the button's state are taken before any click, so they are what the
            // device's settings gave the dialog.
            unit = dialog.m_Unit;
            usable = d.GetDlgItem(UserConfigDlg::IDC_HH_OFF + 4)->IsWindowEnabled();
            if (confirm == IDOK) shots::Save(driver.Grab(&d), "osprey_device_user_configuration.png");
            driver.ClickDlgItem(&d, UserConfigDlg::IDC_HH_OFF + 4);
            driver.ClickDlgItem(&d, CTernUserConfigDlg::IDC_HPA);
            driver.ClickDlgItem(&d, IDOK);
        });
        // Answers the confirmation that follows the dialog's own OK. The dialog is accepted in
        // both cases, so this answer alone decides whether anything is written.
        AnswerNextMessage(confirm);
        s.Command(COspreyDevice::ID_USER_CONFIGURATION);
        EXPECT_EQ(unit, 0) << "the device's unit";
        EXPECT_TRUE(usable) << "a permanent humidifier on a detected board";
        const auto& settings = s.view->GetData().CurrentSettings();
        // Reads "@d" and writes "@c" are kept together, so their order shows as well: a refused
        // change leaves the one read, a confirmed one has its write in second place.
        const Texts sent = Only(s.Sent(), {"@d", "@c"});
        if (confirm == IDOK) {
            ASSERT_EQ(sent.size(), 3u) << ::testing::PrintToString(sent);
            EXPECT_EQ(sent[1].substr(0, 4), "@cFF") << "hPa";
            // The level is in the low four bits. It is checked in the view's record and in the
            // device's own settings, since either could change without the other.
            EXPECT_EQ(settings.GetHumidifierSetting() & 0x0F, 4);
            EXPECT_EQ(s.Device([](OspreyDevice& d) { return d.userSettings[27] & 0x0F; }), 4);
        } else {
            EXPECT_EQ(sent, Texts{"@d"}) << "nothing written";
            EXPECT_EQ(settings.GetHumidifierSetting() & 0x0F, 1) << "the record keeps the device's level";
            EXPECT_EQ(settings.GetPressureUnit(), PRESSURE_UNIT_CMH2O);
        }
    }
}

TEST_F(Upkeep, AFailedFirstReadOfTheUserConfigurationIsToldAndNoDialogOpens) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    // Replaces the answer to 'd' with an empty one, so the read times out. It has to come after
    // the Screen is built, because the identification sends "@d" too and would fail already.
    s.sim->Register(
        'd', [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) { return devsim::Reply{}; });
    const size_t dialogs = driver.DialogsShown().size();
    s.Command(COspreyDevice::ID_USER_CONFIGURATION);
    EXPECT_EQ(driver.DialogsShown().size(), dialogs);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Timeout error."));
    // The frame hears of the failure some time after the command has returned, hence the wait of
    // up to 3000 ms.
    EXPECT_TRUE(Until([&] { return s.frame->taskDevice > 0; }, 3000));
}

TEST_F(Upkeep, ThePatientInformationRoundTripsAndNothingIsWrittenPastItsArea) {
    // An area of 230 units: the four fields (220) and ten more the device keeps; the unit after
    // it is not the area's.
    constexpr unsigned kArea = 230;
    Screen s('$', [](OspreyDevice& d) {
        d.patientInfoSize = kArea;
        // The loop runs one unit past the area on purpose. That unit then gets 0x1234, a mark that
        // any write beyond the 230 units would destroy.
        for (unsigned i = 0; i <= kArea; ++i) d.memory[L::kPatientInfo + i] = 0;
        d.memory[L::kPatientInfo + kArea] = 0x1234;
    });
    ASSERT_NE(s.view, nullptr);
    const UINT ids[] = {IDC_PI_LAST_NAME, IDC_PI_FIRST_NAME, IDC_PI_SPE_DOCTOR, IDC_PI_GEN_DOCTOR};
    // The texts differ in length and go beyond ASCII; the two ideographs need both bytes of each
    // character, so a lost high byte would show when they are read back.
    const CString typed[] = {u"AB", u"Zo\u00e9", u"Dr \u5c71\u7530", u"G"};
    driver.OnNextDialog([&](CDialog& d) {
        for (int i = 0; i < 4; ++i) d.GetDlgItem(static_cast<int>(ids[i]))->SetWindowText(typed[i]);
        driver.ClickDlgItem(&d, IDOK);
    });
    AnswerNextMessage(IDOK);
    s.Command(COspreyDevice::ID_PATIENT_INFORMATION);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_GE(messages[0].Find(u"Patient information"), 0) << messages[0].ToUtf8();
    ASSERT_TRUE(HasBox(u"Operation Done!"));
    EXPECT_EQ(driver.Boxes().back().caption, CString(u"  "));

    const auto memory = s.Device([](OspreyDevice& d) { return d.memory; });
    // "AB": 0, 0x00, 0, 0x41, 0, 0x00, 0, 0x42 (a unit a byte), then zero units to 60.
    const std::vector<std::uint16_t> ab = {0x00, 0x41, 0x00, 0x42};
    EXPECT_EQ(std::vector<std::uint16_t>(memory.begin() + L::kPatientInfo, memory.begin() + L::kPatientInfo + 4), ab);
    EXPECT_TRUE(std::all_of(memory.begin() + L::kPatientInfo + 4, memory.begin() + L::kPatientInfo + 60,
                            [](std::uint16_t w) { return w == 0; }));
    EXPECT_EQ(memory[L::kPatientInfo + kArea], 0x1234) << "nothing written past the area";

    // Read back: the dialog shows the four texts as they were typed.
    CString shown[4];
    driver.OnNextDialog([&](CDialog& d) {
        for (int i = 0; i < 4; ++i) shown[i] = d.GetDlgItem(static_cast<int>(ids[i]))->GetWindowTextString();
        // Cancelled, so this second pass only reads, and no confirmation needs an answer.
        driver.ClickDlgItem(&d, IDCANCEL);
    });
    s.Command(COspreyDevice::ID_PATIENT_INFORMATION);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shown[i], typed[i]) << i;
}

TEST_F(Upkeep, TheInventoryNumberRefusesTheDevicesCharactersAndIsStoredOnceWritten) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    CString shown;
    TypeAndOk(u"A#B_C", &shown);
    AnswerNextMessage(IDOK);
    s.Command(COspreyDevice::ID_INVENTORY_NUMBER);
    EXPECT_EQ(shown, CString(u"ABC"));
    // Three characters and seven spaces make the ten that are sent, while the view's data and
    // record keep "ABC" without the padding.
    EXPECT_EQ(Only(s.Sent(), {"@R"}), Texts{"@RABC       "}) << "padded to ten";
    EXPECT_EQ(s.view->GetData().GetInventoryNumber(), CString(u"ABC"));
    EXPECT_EQ(s.view->GetData().CurrentSettings().GetClientNumber(), CString(u"ABC"));

    // No at the warning: nothing sent, nothing stored.
    TypeAndOk(u"XYZ");
    AnswerNextMessage(IDCANCEL);
    s.Command(COspreyDevice::ID_INVENTORY_NUMBER);
    // The earlier Sent() emptied the record, so the first "@R" cannot be mistaken for one sent
    // here.
    EXPECT_TRUE(Only(s.Sent(), {"@R"}).empty());
    EXPECT_EQ(s.view->GetData().GetInventoryNumber(), CString(u"ABC"));
}

TEST_F(Upkeep, EachErasureSendsItsCommandsOnlyAfterItsConfirmation) {
    using Dlg = CDeviceDataConfigurationDlg;
    const struct {
        // A radio of 0 means that no button is clicked and the dialog's own first choice stands.
        int radio;
        const char16_t* question;
        int answer;
        Texts writes;
    } cases[] = {
        {0, u"Do you want to erase all sessions on the device", IDOK, {"@o01"}},
        {Dlg::IDC_ERASE_SESSIONS_AND_GLOBAL, u"WARNING, global data will be erased!", IDOK, {"@o01", "@o02"}},
        {Dlg::IDC_NEW_PATIENT_RECONFIGURE, u"put the device on stand by", IDOK, {"@SNEWPAT01"}},
        {Dlg::IDC_ERASE_SESSIONS_AND_GLOBAL, u"WARNING, global data will be erased!", IDCANCEL, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.question).ToUtf8());
        // The messages belong to the fixture and would add up over the cases, but exactly one is
        // expected for each.
        messages.clear();
        Screen s;
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        driver.OnNextDialog([&](CDialog& d) {
            if (c.radio) driver.ClickDlgItem(&d, c.radio);
            driver.ClickDlgItem(&d, IDOK);
        });
        // Queued after the erase dialog's answer because the answers are used in the order the
        // dialogs open: first the choice, then the new patient's reference.
        if (c.radio == Dlg::IDC_NEW_PATIENT_RECONFIGURE) TypeAndOk(u"NEWPAT01");
        AnswerNextMessage(c.answer);
        s.Command(COspreyDevice::ID_ERASE_DATA);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_GE(messages[0].Find(c.question), 0) << messages[0].ToUtf8();
        const Texts sent = s.Sent();
        EXPECT_EQ(Only(sent, {"@o", "@S"}), c.writes);
        if (!c.writes.empty()) {
            // The search for the reads starts at the last write, so a read made before the erasure
            // does not count. If that write were missing, both searches would start at the end and
            // fail.
            const auto last = std::find(sent.begin(), sent.end(), c.writes.back());
            EXPECT_NE(std::find(last, sent.end(), "@!"), sent.end()) << "the configuration read again";
            EXPECT_NE(std::find(last, sent.end(), "@O"), sent.end()) << "and the advanced settings";
        }
    }
}

TEST_F(Upkeep, TheTherapySwitchInvertsTheOnlineFlagAndTheSettingsKeyOpensTheFormOnlyOnStandBy) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online);
        Screen s('$', [online](OspreyDevice& d) {
            // Sets the lowest flag bit before the view identifies the device, so that its record
            // starts with the therapy on.
            if (online) d.configuration[cfg::kFlags] |= 0x01;
        });
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        s.Command(COspreyDevice::ID_SETTINGS_KEY);
        EXPECT_EQ(s.view->GetSettingsForm() != nullptr, !online);
        // Runs in both cases, once with the settings form open and once without, and the flag on
        // the device must be inverted each time.
        s.Command(COspreyDevice::ID_TOGGLE_ONLINE);
        EXPECT_EQ(s.Device([](OspreyDevice& d) { return (d.configuration[cfg::kFlags] & 0x01) != 0; }), !online);
    }
}

}  // namespace
