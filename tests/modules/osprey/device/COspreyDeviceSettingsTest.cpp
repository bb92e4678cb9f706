// The device screen's writes against the simulated device: the settings form opened on the
// device's settings and saved through the device screen, which keeps the device's own online and
// ramp flags, offers the printout by the print option and goes back to its main page; and the
// clock, only shown while the device gives therapy, written only once confirmed otherwise.

#include <algorithm>

#include "modules/osprey/screens/CPAPSettingsView.h"
#include "plover/dialogs/SetHourDlg.h"
#include "tests/modules/osprey/device/OspreyScreenFixture.h"

namespace {

using devsim::osprey::OspreyDevice;
using osprey::COspreyDevice;
using osprey::CPAPSettingsView;
using ospreytest::Screen;
using ospreytest::Texts;
namespace cfg = devsim::autocpap;

// Finds the first command that begins with `prefix`, whatever its data, or gives -1.
long IndexOf(const Texts& sent, const std::string& prefix) {
    for (long i = 0; i < static_cast<long>(sent.size()); ++i)
        if (sent[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0) return i;
    return -1;
}

// Sends the form the message Windows sends to the parent of a scroll bar: the code in the low
// word, the bar's handle as the last parameter, by which the form knows which bar moved. The
// position in the high word is 0, as a line step does not use it.
void Scroll(CWnd& form, int barId, UINT code) {
    CWnd* bar = form.GetDlgItem(barId);
    ASSERT_NE(bar, nullptr);
    form.SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
}

class DeviceWrites : public ospreytest::ScreenTest {};

TEST_F(DeviceWrites, TheFormSavedThroughTheScreenIsWhatTheDeviceHoldsWithItsOwnFlags) {
    // Without the print option there is no question, so OK prints nothing; with it, only OK
    // prints.
    const struct {
        int printOption;
        int answer;  // to "Operation Done!"
        int printed;
    } cases[] = {{0, IDOK, 0}, {1, IDCANCEL, 0}, {1, IDOK, 1}};
    for (const auto& c : cases) {
        // With IDOK 1 and IDCANCEL 2 the three cases are traced as 1, 12 and 11.
        SCOPED_TRACE(c.printOption * 10 + c.answer);
        // Set before the screen is made, so that the option holds for the whole run, whenever it
        // is read.
        CWinAppProfile().WriteProfileInt(u"General", u"PrintOption", c.printOption);
        messages.clear();
        // A device in therapy with its ramp running: neither flag is the form's to change.
        Screen s('$', [](OspreyDevice& d) { d.configuration[cfg::kFlags] |= 0x01 | 0x02; });
        ASSERT_NE(s.view, nullptr);
        s.Command(COspreyDevice::ID_SETTINGS);
        CPAPSettingsView* form = s.view->GetSettingsForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetShownSettings().GetConsPressure(), 90) << "the device's settings";
        // One step to the right raises the pressure from 90 to 100, the value the device must hold
        // after the save.
        Scroll(*form, CPAPSettingsView::IDC_CPAP_BAR, SB_LINERIGHT);
        AnswerNextMessage(IDOK);  // the form's warning
        AnswerNextMessage(c.answer);
        driver.ClickDlgItem(form, CPAPSettingsView::IDC_BUTTON_SAVE);

        EXPECT_EQ(s.Device([](OspreyDevice& d) { return int{d.configuration[cfg::kCons]}; }), 100);
        // Both bits must still be set. A save that sent the form's flags as they are would clear
        // them, and stop the therapy and the ramp on the device.
        EXPECT_EQ(s.Device([](OspreyDevice& d) { return d.configuration[cfg::kFlags] & 0x03; }), 0x03);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_GE(messages[1].Find(u"Operation Done!"), 0) << messages[1].ToUtf8();
        // The question is part of the "Operation Done!" message, not a message of its own. The two
        // sides are compared as booleans: present with the option, absent without it.
        EXPECT_EQ(messages[1].Find(u"Do you want to print these settings ?") >= 0, c.printOption != 0);
        EXPECT_EQ(std::count(s.frame->commands.begin(), s.frame->commands.end(), COspreyDevice::ID_PRINT_SETTINGS),
                  c.printed);
        EXPECT_EQ(s.view->GetSettingsForm(), nullptr);
        EXPECT_TRUE(s.view->Pages().MainPage()->IsWindowVisible());
        EXPECT_EQ(s.view->Worker().GetMode(), COspreyDevice::MODE_CONFIGURATION);
        // The page change after the save asks nothing more.
        EXPECT_EQ(messages.size(), 2u);
        EXPECT_FALSE(s.view->IsDisconnected());
    }
}

TEST_F(DeviceWrites, ASaveTheDeviceRefusesIsToldAndDisconnects) {
    Screen s('$', [](OspreyDevice& d) { d.configuration[cfg::kMax] = 200; });
    ASSERT_NE(s.view, nullptr);
    // Every settings write is now answered with error 02, so the save fails at the device after
    // the user has confirmed it.
    s.sim->Register('#', [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) {
        return devsim::Reply::Error("02");
    });
    s.Command(COspreyDevice::ID_SETTINGS);
    CPAPSettingsView* form = s.view->GetSettingsForm();
    ASSERT_NE(form, nullptr);
    AnswerNextMessage(IDOK);
    driver.ClickDlgItem(form, CPAPSettingsView::IDC_BUTTON_SAVE);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"A value in the command is not correct"));
    // The screen reports the disconnection to the frame some time after the click returns, so the
    // test waits for it instead of checking at once.
    EXPECT_TRUE(Until([&] { return s.frame->taskDevice > 0; }, 3000));
    EXPECT_EQ(messages.size(), 1u) << "no \"Operation Done!\" after a failure";
}

TEST_F(DeviceWrites, TheClockIsOnlyShownInTherapyAndWrittenOnlyOnceConfirmed) {
    const struct {
        bool online;
        int dialog;   // how the clock dialog ends
        int confirm;  // the warning after it
        bool written;
    } cases[] = {
        {true, 0, 0, false}, {false, IDCANCEL, 0, false}, {false, IDOK, IDCANCEL, false}, {false, IDOK, IDOK, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.online << c.dialog << c.confirm);
        messages.clear();
        Screen s('$', [&](OspreyDevice& d) {
            if (c.online) d.configuration[cfg::kFlags] |= 0x01;
        });
        ASSERT_NE(s.view, nullptr);
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(99);
        s.Sent();
        // The driver keeps its record from one case to the next, so the dialogs shown earlier are
        // subtracted below.
        const size_t clocks =
            std::count(driver.DialogsShown().begin(), driver.DialogsShown().end(), SetHourDlg::kTemplate);
        if (c.online) {
            AnswerNextMessage(IDOK);
        } else {
            EndNextDialog(c.dialog);
            // The warning follows only a clock dialog ended with OK. After a Cancel nothing is
            // queued, as no message is expected.
            if (c.dialog == IDOK) AnswerNextMessage(c.confirm);
        }
        s.Command(COspreyDevice::ID_SET_DATE_HOUR);
        const Texts sent = s.Sent();
        // "@a" is the command that writes the clock; it must be there in the last case and in no
        // other.
        EXPECT_EQ(IndexOf(sent, "@a") >= 0, c.written) << ::testing::PrintToString(sent);
        EXPECT_EQ(
            std::count(driver.DialogsShown().begin(), driver.DialogsShown().end(), SetHourDlg::kTemplate) - clocks,
            c.online ? 0 : 1);
        if (c.online) {
            ASSERT_EQ(messages.size(), 1u);
            // "Date - Time", then both clocks as day/month/year hour:minute.
            const CString& m = messages[0];
            EXPECT_GE(m.Find(u"Date - Time"), 0) << m.ToUtf8();
            EXPECT_GE(m.Find(u"PC Date/Hour: "), 0) << m.ToUtf8();
            EXPECT_GE(m.Find(u"Date/Hour device: "), 0) << m.ToUtf8();
            const int at = m.Find(u"Date/Hour device: ");
            // 18 is the length of "Date/Hour device: " and 16 that of a clock such as 03/03/2024
            // 14:05. Its separators are then at 2, 5, 10 and 13; the digits are not checked.
            const CString clock = m.Mid(at + 18, 16);
            EXPECT_EQ(clock.GetAt(2), u'/');
            EXPECT_EQ(clock.GetAt(5), u'/');
            EXPECT_EQ(clock.GetAt(10), u' ');
            EXPECT_EQ(clock.GetAt(13), u':');
        }
    }
}

}  // namespace
