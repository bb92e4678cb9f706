// The device screen's therapy writes against the simulated Maple: the settings form opened once on
// the device's settings and saved through the screen, dated when saved, keeping the device's own
// online and ramp flags, offering the printout by the print option and going back to the main
// page; a save without the form, a value that is not a byte refused before "@#", a save the
// device refuses told once; the online switch and the settings key; and the clock, only shown
// while the device gives therapy and written only once confirmed otherwise.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <utility>

#include "modules/bilevel/screens/CPAPSettingsView.h"
#include "platform/core/Profile.h"
#include "plover/dialogs/SetHourDlg.h"
#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

using bilevel::CPAPSettingsView;
using bileveltest::BilevelDevice;
using bileveltest::CBilevelDevice;
using bileveltest::Screen;
using bileveltest::Texts;
namespace cfg = devsim::bilevelshared;

// The configuration's status byte on the Maple: after its 13 settings bytes.
constexpr std::size_t kStatus = 13;

void Scroll(CWnd& form, int barId, UINT code) {
    CWnd* bar = form.GetDlgItem(barId);
    ASSERT_NE(bar, nullptr);
    form.SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
}

int CountOf(const Texts& sent, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(sent.begin(), sent.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; }));
}

// The writes among the commands sent.
Texts Writes(const Texts& sent) {
    Texts out;
    for (const std::string& t : sent)
        for (const char* w : {"@P", "@s", "@#"})
            if (t.rfind(w, 0) == 0) out.push_back(w);
    return out;
}

// The worker parked in a mode that sends nothing, so that only the command's exchanges are seen.
void Quiet(Screen& s) {
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(99);
    ASSERT_TRUE(s.view->ResumeWorkerThread());
}

int Status(Screen& s) {
    return s.Device([](BilevelDevice& d) { return int{d.configuration[kStatus]}; });
}

class SettingsWrites : public bileveltest::ScreenTest {};

TEST_F(SettingsWrites, TheFormSavedThroughTheScreenIsWhatTheDeviceHoldsWithItsOwnFlags) {
    // The print option, and whether the printout is wanted when it is offered.
    for (const auto& [printOption, wanted] : {std::pair{0, false}, std::pair{1, false}, std::pair{1, true}}) {
        SCOPED_TRACE(testing::Message() << printOption << wanted);
        CWinAppProfile().WriteProfileInt(u"General", u"PrintOption", printOption);
        messages.clear();
        // A device in therapy with its ramp running: neither flag is the form's to change.
        Screen s('%', [](BilevelDevice& d) { d.configuration[kStatus] |= cfg::kStatusOnline | cfg::kStatusRamp; });
        ASSERT_NE(s.view, nullptr);
        const CMyOleDateTime before = CMyOleDateTime::GetTickCount();
        s.Command(CBilevelDevice::ID_SETTINGS);
        CPAPSettingsView* form = s.view->GetSettingsForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetDlgCtrlID(), 9062);
        EXPECT_EQ(form->EditedSettings().GetIPAPSetting(), 150) << "the device's settings";
        EXPECT_FALSE(s.view->Pages().MainPage()->IsWindowVisible());
        if (printOption == 0) {
            EXPECT_TRUE(shots::Save(driver.Grab(s.view), "bilevel_device_settings_form.png"));
        }
        Scroll(*form, CPAPSettingsView::IDC_IPAP_BAR, SB_LINERIGHT);
        AnswerNextMessage(IDOK);  // the form's warning
        AnswerNextMessage(wanted || printOption == 0 ? IDOK : IDCANCEL);
        s.Sent();
        driver.ClickDlgItem(form, CPAPSettingsView::IDC_BUTTON_SAVE);

        const Texts sent = s.Sent();
        EXPECT_EQ(CountOf(sent, "@#"), 1) << ::testing::PrintToString(sent);
        EXPECT_GT(s.Device([](BilevelDevice& d) { return int{d.configuration[cfg::kIPAP]}; }), 150);
        EXPECT_EQ(Status(s) & (cfg::kStatusOnline | cfg::kStatusRamp), cfg::kStatusOnline | cfg::kStatusRamp);
        // Dated when saved, not with the invalid zero date.
        const CMyOleDateTime stamp = s.view->GetData().CurrentSettings().GetConfigDateTime();
        EXPECT_EQ(stamp.GetStatus(), COleDateTime::valid);
        EXPECT_GE(stamp.GetYear(), before.GetYear());
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_GE(messages[1].Find(u"Operation Done!"), 0) << messages[1].ToUtf8();
        EXPECT_EQ(messages[1].Find(u"Do you want to print these settings ?") >= 0, printOption != 0);
        EXPECT_EQ(std::count(s.frame->commands.begin(), s.frame->commands.end(), CBilevelDevice::ID_PRINT_SETTINGS),
                  wanted ? 1 : 0);
        EXPECT_EQ(s.view->GetSettingsForm(), nullptr);
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_EQ(s.view->Worker().GetMode(), CBilevelDevice::MODE_CONFIGURATION);
        EXPECT_EQ(messages.size(), 2u) << "the way back after the save asks nothing more";
        EXPECT_FALSE(s.view->IsDisconnected());
    }
}

TEST_F(SettingsWrites, TheFormIsMadeOnceAndTheDebugFlagShowsItsAdvancedButton) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    s.Command(CBilevelDevice::ID_SETTINGS);
    CPAPSettingsView* form = s.view->GetSettingsForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->m_bOnline);
    EXPECT_FALSE(form->m_bAdvanced) << "the debug view is locked";
    EXPECT_TRUE(form->GetDispProgReg());
    EXPECT_TRUE(form->GetDlgItem(CPAPSettingsView::IDC_BUTTON_PROGRAMMED)->IsWindowVisible());
    EXPECT_FALSE(form->GetDlgItem(CPAPSettingsView::IDC_BUTTON_ADVANCED)->IsWindowVisible());
    // Again while it is open: nothing read, the same form.
    Quiet(s);
    s.Sent();
    s.Command(CBilevelDevice::ID_SETTINGS);
    EXPECT_EQ(s.view->GetSettingsForm(), form);
    EXPECT_EQ(CountOf(s.Sent(), "@!"), 0);
}

TEST_F(SettingsWrites, ASaveWithoutTheFormWritesTheSettingsAsReadWithTheDevicesFlagAndShowsNothing) {
    Screen s('%', [](BilevelDevice& d) { d.configuration[kStatus] |= cfg::kStatusOnline; });
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    // The screen's copy says stand-by: the device's own flag is what is written.
    s.view->GetData().CurrentSettings().SetOnline(false);
    s.view->GetData().CurrentSettings().SetHighPressureSetting(160);
    s.Sent();
    s.Command(CBilevelDevice::ID_SAVE_SETTINGS);
    const Texts sent = s.Sent();
    EXPECT_EQ(Writes(sent), (Texts{"@P", "@s", "@#"})) << ::testing::PrintToString(sent);
    EXPECT_EQ(Status(s) & cfg::kStatusOnline, cfg::kStatusOnline);
    EXPECT_EQ(s.Device([](BilevelDevice& d) { return int{d.configuration[cfg::kIPAP]}; }), 160);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_FALSE(s.view->IsDisconnected());
}

TEST_F(SettingsWrites, ASaveThatFailsIsToldOnceAndGoesNoFurther) {
    // The device refusing the form's "@#"; an IPAP past a byte, refused before "@#" is sent.
    const struct {
        const char* what;
        bool form;
        const char16_t* told;
        Texts writes;
    } cases[] = {
        {"refused by the device", true, u"A value in the command is not correct", {"@P", "@s", "@#"}},
        {"a value past a byte", false, nullptr, {"@P", "@s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        driver.ClearBoxes();
        messages.clear();
        Screen s;
        ASSERT_NE(s.view, nullptr);
        if (c.form) {
            s.sim->Register('#', [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
                return devsim::Reply::Error("02");
            });
            s.Command(CBilevelDevice::ID_SETTINGS);
            ASSERT_NE(s.view->GetSettingsForm(), nullptr);
            AnswerNextMessage(IDOK);  // the form's warning
            s.Sent();
            driver.ClickDlgItem(s.view->GetSettingsForm(), CPAPSettingsView::IDC_BUTTON_SAVE);
        } else {
            Quiet(s);
            s.view->GetData().CurrentSettings().SetHighPressureSetting(300);
            s.Sent();
            s.Command(CBilevelDevice::ID_SAVE_SETTINGS);
        }
        EXPECT_EQ(Writes(s.Sent()), c.writes);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        if (c.told) {
            EXPECT_EQ(driver.Boxes()[0].text, CString(c.told));
        }
        EXPECT_EQ(s.Device([](BilevelDevice& d) { return int{d.configuration[cfg::kIPAP]}; }), 150);
        EXPECT_TRUE(Until([&] { return s.frame->taskDevice > 0; }, 3000)) << "disconnected";
        EXPECT_EQ(messages.size(), c.form ? 1u : 0u) << "no \"Operation Done!\"";
    }
}

TEST_F(SettingsWrites, TheOnlineSwitchTwiceRestoresTheStateAndTheKeyOpensTheFormOnlyInStandBy) {
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online);
        Screen s('%', [online](BilevelDevice& d) {
            if (online) d.configuration[kStatus] |= cfg::kStatusOnline;
        });
        ASSERT_NE(s.view, nullptr);
        Quiet(s);
        const int initial = Status(s);
        s.Sent();
        s.Command(CBilevelDevice::ID_TOGGLE_ONLINE);
        EXPECT_EQ(Status(s) & cfg::kStatusOnline, online ? 0 : cfg::kStatusOnline);
        s.Command(CBilevelDevice::ID_TOGGLE_ONLINE);
        EXPECT_EQ(Status(s), initial);
        EXPECT_EQ(CountOf(s.Sent(), "@#"), 2);

        s.Command(CBilevelDevice::ID_SETTINGS_KEY);
        EXPECT_GE(CountOf(s.Sent(), "@!"), 1) << "the configuration refreshed";
        EXPECT_EQ(s.view->GetSettingsForm() != nullptr, !online);
    }
}

TEST_F(SettingsWrites, InTherapyBothClocksAreShownRoundAnEmptyLineAndNothingIsWritten) {
    Screen s('%', [](BilevelDevice& d) { d.configuration[kStatus] |= cfg::kStatusOnline; });
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    s.Sent();
    AnswerNextMessage(IDOK);
    s.Command(CBilevelDevice::ID_SET_DATE_HOUR);
    EXPECT_EQ(CountOf(s.Sent(), "@a"), 0);
    EXPECT_EQ(std::count(driver.DialogsShown().begin(), driver.DialogsShown().end(), SetHourDlg::kTemplate), 0);
    ASSERT_EQ(messages.size(), 1u);
    // The box's title, the computer's clock, an empty line, the device's (the simulator's clock).
    const CString& m = messages[0];
    const int pc = m.Find(u" | PC Date/Hour: ");
    ASSERT_GT(pc, 0) << m.ToUtf8();
    EXPECT_EQ(m.Left(pc).Right(7), CString(u"Warning")) << m.ToUtf8();
    EXPECT_EQ(m.Right(40), CString(u" |  | Date/Hour device: 03/03/2024 14:05")) << m.ToUtf8();
    EXPECT_EQ(m.GetLength() - pc, 17 + 16 + 40) << "the computer's clock as dd/mm/yyyy hh:mm";
}

TEST_F(SettingsWrites, InStandByTheClockIsWrittenOnlyOnceTheDialogAndTheWarningAgree) {
    const struct {
        int dialog, warning;
        int writes;
    } answers[] = {{IDCANCEL, 0, 0}, {IDOK, IDCANCEL, 0}, {IDOK, IDOK, 1}};
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    for (const auto& a : answers) {
        SCOPED_TRACE(testing::Message() << a.dialog << "/" << a.warning);
        driver.OnNextDialog([&](CDialog& d) {
            EXPECT_EQ(d.GetTemplateID(), SetHourDlg::kTemplate);
            d.EndDialog(a.dialog);
        });
        if (a.dialog == IDOK) AnswerNextMessage(a.warning);
        s.Sent();
        s.Command(CBilevelDevice::ID_SET_DATE_HOUR);
        EXPECT_EQ(CountOf(s.Sent(), "@a"), a.writes);
        EXPECT_FALSE(s.view->IsDisconnected());
    }
}

}  // namespace
