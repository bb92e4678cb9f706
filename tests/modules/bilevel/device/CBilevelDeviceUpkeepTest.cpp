// The device screen's commands on what the Maple keeps for itself, against the simulated device:
// Cancel at every step of every command sending nothing; the inventory number asked with the
// warning before and after its edit; each erasure with its own line, then the configuration read
// again; the patient block round-tripped within the area the device reports and refused when the
// area is too short for its fields; the user configuration stored as the dialog left it, with only
// the ticked reminders restarted; the link speed on the link settings file; a link failure told
// once; and the sessions exported byte for byte.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/base/LinkSettingsFile.h"
#include "common/dialogs/CDlgEdit.h"
#include "common/resources/CommonResourceIds.h"
#include "modules/kit/morvane/screens/UserConfigDlg.h"
#include "platform/ui/CComboBox.h"
#include "plover/dialogs/CDeviceDataConfigurationDlg.h"
#include "plover/dialogs/CDlgRSLinkSetup.h"
#include "plover/patient/PatientResourceIds.h"
#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/support/Shots.h"

namespace {

namespace fs = std::filesystem;
using bileveltest::BilevelDevice;
using bileveltest::CBilevelDevice;
using bileveltest::Screen;
using bileveltest::Texts;
using Erase = CDeviceDataConfigurationDlg;
using L = devsim::bilevel::Layout;

// The commands sent whose letters are among `letters`, whole.
Texts Sent(Screen& s, const std::string& letters) {
    Texts out;
    // The letter compared is the second character, the one after '@': with the letters "oSg!Or",
    // "@o01" is kept whole and "@d" is dropped. The size test comes first because a one-character
    // entry has no letter to look at. Taking the list also empties it, so a command left out here
    // is not there for a later call.
    for (const std::string& t : s.Sent())
        if (t.size() > 1 && letters.find(t[1]) != std::string::npos) out.push_back(t);
    return out;
}

// A command runs its dialogs and warnings before it returns, so a test queues every answer first
// and sends the command last. Answers must be queued in the order the screen asks: for the
// inventory number, a warning, the edit, then a warning again.
class Upkeep : public bileveltest::ScreenTest {
protected:
    // The worker parked in a mode that sends nothing, the commands sent so far forgotten.
    static void Quiet(Screen& s) {
        // The mode is changed while the worker is paused. The list is emptied after the resume, so
        // that what the last poll sent is not counted against the command under test.
        ASSERT_TRUE(s.view->PauseWorkerThread());
        s.view->Worker().SetMode(99);
        ASSERT_TRUE(s.view->ResumeWorkerThread());
        s.Sent();
    }
    // The next one-line edit: `text` typed, its prompt kept, then `button`.
    void Edit(const CString& text, int button = IDOK) {
        // The text and the button are captured by value because the handler runs later, inside the
        // command, when this call has long returned.
        driver.OnNextDialog([this, text, button](CDialog& d) {
            // The cast is to a reference, so any other dialog coming up here throws instead of
            // being typed into.
            prompts.push_back(dynamic_cast<CDlgEdit&>(d).m_prompt);
            CWnd* edit = d.GetDlgItem(static_cast<int>(common::res::IDC_DLG_EDIT_TEXT));
            ASSERT_NE(edit, nullptr);
            // Emptied first, since the edit may open with the present value and the keys would be
            // added to it.
            edit->SetWindowText(u"");
            edit->SetFocus();
            // Typed as keys, not set as the window's text, so the entry goes the way a user's
            // does; the inventory test counts on a '#' being refused along that way.
            driver.Type(edit, text);
            driver.ClickDlgItem(&d, button);
        });
    }
    // The next dialog: `act` then `button`.
    void Then(int button, std::function<void(CDialog&)> act = {}) {
        driver.OnNextDialog([this, button, act](CDialog& d) {
            // The changes are made before the button closes the dialog. The test for an empty
            // function is needed because calling one throws.
            if (act) act(d);
            driver.ClickDlgItem(&d, button);
        });
    }
    std::vector<CString> prompts;
};

TEST_F(Upkeep, CancelAtEveryStepSendsNothing) {
    const auto newPatient = [this](CDialog& d) { driver.ClickDlgItem(&d, Erase::IDC_NEW_PATIENT_RECONFIGURE); };
    // For one command, each row goes a step further than the row before: the earlier questions are
    // accepted and the last one is cancelled. A new question in a command needs a new row, and an
    // accepting answer in the rows that go past it.
    const struct {
        const char* what;
        UINT command;
        std::function<void()> script;
    } steps[] = {
        {"inventory: first warning", CBilevelDevice::ID_INVENTORY_NUMBER, [this] { AnswerNextMessage(IDCANCEL); }},
        {"inventory: edit", CBilevelDevice::ID_INVENTORY_NUMBER,
         [this] {
             AnswerNextMessage(IDOK);
             Edit(u"X1", IDCANCEL);
         }},
        {"inventory: second warning", CBilevelDevice::ID_INVENTORY_NUMBER,
         [this] {
             AnswerNextMessage(IDOK);
             // The edit is accepted here, so the screen already holds a new number when the second
             // warning is cancelled, and still must not send it.
             Edit(u"X1");
             AnswerNextMessage(IDCANCEL);
         }},
        {"erase: choice", CBilevelDevice::ID_ERASE_DATA, [this] { Then(IDCANCEL); }},
        {"erase: sessions' warning", CBilevelDevice::ID_ERASE_DATA,
         [this] {
             Then(IDOK);
             AnswerNextMessage(IDCANCEL);
         }},
        {"erase: the new reference's edit", CBilevelDevice::ID_ERASE_DATA,
         [&] {
             // Ticking the new patient choice before OK leads to the reference's edit instead of
             // the sessions' warning.
             Then(IDOK, newPatient);
             Edit(u"NEW00001", IDCANCEL);
         }},
        {"erase: the new reference's warning", CBilevelDevice::ID_ERASE_DATA,
         [&] {
             Then(IDOK, newPatient);
             Edit(u"NEW00001");
             AnswerNextMessage(IDCANCEL);
         }},
        {"patient: dialog", CBilevelDevice::ID_PATIENT_INFORMATION, [this] { Then(IDCANCEL); }},
        {"patient: warning", CBilevelDevice::ID_PATIENT_INFORMATION,
         [this] {
             Then(IDOK);
             AnswerNextMessage(IDCANCEL);
         }},
        {"user configuration: dialog", CBilevelDevice::ID_USER_CONFIGURATION, [this] { Then(IDCANCEL); }},
        {"user configuration: warning", CBilevelDevice::ID_USER_CONFIGURATION,
         [this] {
             Then(IDOK);
             AnswerNextMessage(IDCANCEL);
         }},
        {"link speed: dialog", CBilevelDevice::ID_SERIAL_PORT, [this] { Then(IDCANCEL); }},
        {"link speed: warning", CBilevelDevice::ID_SERIAL_PORT,
         [this] {
             Then(IDOK);
             AnswerNextMessage(IDCANCEL);
         }},
    };
    Screen s;
    ASSERT_NE(s.view, nullptr);
    // Kept from before the steps: a new reference typed and then cancelled must not stay in the
    // program's own settings either, which the commands sent would not show.
    const CString reference = s.view->GetData().CurrentSettings().GetPatientReference();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Needed at each step, as one screen serves them all: a worker still polling would send
        // "@!", which is among the letters that must not appear.
        Quiet(s);
        step.script();
        s.Command(step.command);
        // Writes: inventory, reference, erase, memory, user configuration, link speed; and no
        // configuration read again after an erasure that did not happen.
        EXPECT_EQ(Sent(s, "RSoIcE!"), Texts{});
        EXPECT_FALSE(s.view->IsDisconnected());
    }
    EXPECT_EQ(s.view->GetData().CurrentSettings().GetPatientReference(), reference);
    EXPECT_EQ(s.view->GetProtocol().GetSpeed(), 38400u);
}

TEST_F(Upkeep, TheInventoryNumberIsAskedAboutBeforeAndAfterItsUnlabelledEdit) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    AnswerNextMessage(IDOK);
    Edit(u"INV#0042");
    AnswerNextMessage(IDOK);
    s.Command(CBilevelDevice::ID_INVENTORY_NUMBER);
    ASSERT_EQ(messages.size(), 2u);
    for (const CString& m : messages) EXPECT_GE(m.Find(u"You are about to change device settings."), 0) << m.ToUtf8();
    // One entry, and empty: the edit came up once, with no prompt.
    EXPECT_EQ(prompts, std::vector<CString>{CString()});
    // "INV#0042" loses its '#' and becomes the seven characters "INV0042"; three spaces then bring
    // it to ten after "@R".
    EXPECT_EQ(Sent(s, "R"), Texts{"@RINV0042   "}) << "the refused character dropped, padded to ten";
    // The padding is for the device alone: the program keeps the number without its spaces, in the
    // data and in the current settings alike.
    EXPECT_EQ(s.view->GetData().GetInventoryNumber(), CString(u"INV0042"));
    EXPECT_EQ(s.view->GetData().CurrentSettings().GetClientNumber(), CString(u"INV0042"));
}

TEST_F(Upkeep, EachErasureIsToldWithItsLineThenTheConfigurationIsReadAgain) {
    // The line is a piece of the warning's text, looked for anywhere in it. The writes are in the
    // order they must be sent: the wider erasure clears "01" before "02", and a new reference
    // sends "@S" with no "@o" from the program.
    const struct {
        int radio;  // 0: the first choice, preselected
        const char16_t* line;
        Texts writes;
    } choices[] = {
        {0, u"Do you want to erase all sessions on the device", {"@o01"}},
        {Erase::IDC_ERASE_SESSIONS_AND_GLOBAL, u"WARNING, global data will be erased!", {"@o01", "@o02"}},
        {Erase::IDC_NEW_PATIENT_RECONFIGURE, u"Entering a patient reference implies", {"@SBIL00099"}},
    };
    Screen s;
    ASSERT_NE(s.view, nullptr);
    for (const auto& c : choices) {
        SCOPED_TRACE(CString(c.line).ToUtf8());
        Quiet(s);
        // Cleared each round, so that the count of one below means one warning for this choice and
        // not a total.
        messages.clear();
        Then(IDOK, [&](CDialog& d) {
            if (c.radio) driver.ClickDlgItem(&d, c.radio);
        });
        if (c.radio == Erase::IDC_NEW_PATIENT_RECONFIGURE) Edit(u"BIL00099");
        AnswerNextMessage(IDOK);
        s.Command(CBilevelDevice::ID_ERASE_DATA);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_GE(messages[0].Find(c.line), 0) << messages[0].ToUtf8();
        Texts expected = c.writes;
        // Whatever was written, the same four reads must follow it, in this order. The worker is
        // quiet, so the "@!" found here comes from the command and not from polling.
        expected.insert(expected.end(), {"@g", "@!", "@O", "@r"});
        EXPECT_EQ(Sent(s, "oSg!Or"), expected);
        if (c.radio == Erase::IDC_NEW_PATIENT_RECONFIGURE) {
            EXPECT_EQ(prompts.back(), CString(u"Patient reference"));
            EXPECT_EQ(s.view->GetData().CurrentSettings().GetPatientReference(), CString(u"BIL00099"));
        }
    }
}

TEST_F(Upkeep, ThePatientBlockRoundTripsWithinItsAreaAndAShortAreaIsNeverReadPast) {
    using namespace plover::patient;
    // These identifiers and the texts below go together by index; a change of order in one must be
    // made in the other.
    const UINT fields[] = {IDC_PI_LAST_NAME, IDC_PI_FIRST_NAME, IDC_PI_SPE_DOCTOR, IDC_PI_GEN_DOCTOR};
    // A first name of 20 characters fills its 80 bytes: the sleep specialist still starts at 200.
    const CString typed[] = {u"Lindqvist", u"Ma\u00EFa-Josefin-Annikke", u"Dr \u5C71\u7530", u"Dr Berg"};
    // 230 units: the four fields' 220 and ten more; the unit after them is not the area's.
    constexpr unsigned kArea = 230;
    Screen s('%', [](BilevelDevice& d) {
        d.patientInfoSize = kArea;
        d.memory[L::kPatientInfo + kArea] = 0x5A5A;
    });
    ASSERT_NE(s.view, nullptr);
    // The boundary checks below rest on this length: 20 characters of four bytes are the 80 bytes
    // between 120 and 200.
    ASSERT_EQ(typed[1].GetLength(), 20);
    Then(IDOK, [&](CDialog& d) {
        for (int f = 0; f < 4; ++f) d.GetDlgItem(static_cast<int>(fields[f]))->SetWindowText(typed[f]);
    });
    AnswerNextMessage(IDOK);
    s.Command(CBilevelDevice::ID_PATIENT_INFORMATION);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_GE(messages[0].Find(u"Patient information"), 0) << messages[0].ToUtf8();
    EXPECT_TRUE(HasBox(u"Operation Done!"));
    // A copy taken on the device's side, so the checks below read one fixed state while the worker
    // goes on.
    const auto memory = s.Device([](BilevelDevice& d) { return d.memory; });
    // Character k of the field from byte `at`: four bytes (0, high, 0, low), two a unit.
    const auto character = [&](unsigned at, unsigned k) {
        // For character 3 of the field at 200, the byte is 212 and the unit 106 from the area's
        // start: that unit holds 0x5C and the next 0x71, which join as 0x5C71.
        const unsigned unit = L::kPatientInfo + (at + 4 * k) / 2;
        return memory[unit] << 8 | memory[unit + 1];
    };
    // Character 19 takes bytes 196 to 199, the last four before the next field, so a field cut
    // short or running over shows in this check or the next.
    EXPECT_EQ(character(120, 19), u'e') << "the first name's last character";
    EXPECT_EQ(character(200, 0), u'D') << "the sleep specialist's first";
    EXPECT_EQ(character(200, 3), 0x5C71);
    // "Dr Berg" is seven characters, 0 to 6, so 7 is the first place after it.
    EXPECT_EQ(character(320, 7), 0) << "zeros after the text";
    // The area is units 0 to 229. Unit 230 was marked before the screen opened, and a write one
    // unit too long would change it.
    EXPECT_EQ(memory[L::kPatientInfo + kArea], 0x5A5A) << "nothing written past the area";

    CString shown[4];
    // Closed with Cancel, so this second opening shows the fields without writing them again.
    Then(IDCANCEL, [&](CDialog& d) {
        for (int f = 0; f < 4; ++f) shown[f] = d.GetDlgItem(static_cast<int>(fields[f]))->GetWindowTextString();
    });
    s.Command(CBilevelDevice::ID_PATIENT_INFORMATION);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(shown[f], typed[f]) << f;

    // An area shorter than the fields: told, no dialog, nothing written.
    driver.ClearBoxes();
    // 200 units are 400 bytes, while the fields need 220 units, or 440 bytes: the last field, from
    // byte 320, would run past the end.
    s.Device([](BilevelDevice& d) { return d.patientInfoSize = 200; });
    Quiet(s);
    // The dialogs opened earlier in the test are counted too, so the check is that the number does
    // not grow.
    const auto dialogs = driver.DialogsShown().size();
    s.Command(CBilevelDevice::ID_PATIENT_INFORMATION);
    EXPECT_EQ(driver.DialogsShown().size(), dialogs);
    EXPECT_TRUE(HasBox(u"too small: nothing was written"));
    EXPECT_EQ(Sent(s, "I"), Texts{});
    EXPECT_FALSE(s.view->IsDisconnected());
}

TEST_F(Upkeep, TheUserConfigurationIsStoredAsTheDialogLeftItRestartingOnlyTheTickedReminders) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    Quiet(s);
    // A restart already asked for the mask stays asked for; the filter's is ticked now.
    s.view->GetData().CurrentSettings().SetReminderMaskFlag(true);
    modkit::morvane::UserConfigDlg* seen = nullptr;
    // Copied out of the dialog while it is open, as the checks come after the command has closed
    // it.
    int defined = -1, activated = -1;
    Then(IDOK, [&](CDialog& d) {
        seen = dynamic_cast<modkit::morvane::UserConfigDlg*>(&d);
        ASSERT_NE(seen, nullptr);
        defined = seen->m_AvailableLanguages;
        activated = seen->m_ActivatedLanguages;
        shots::Save(driver.Grab(&d), "bilevel_device_user_configuration.png");
        driver.ClickDlgItem(&d, CTernUserConfigDlg::kRestartIds[0]);
        driver.ClickDlgItem(&d, CTernUserConfigDlg::IDC_HPA);
    });
    AnswerNextMessage(IDOK);
    s.Command(CBilevelDevice::ID_USER_CONFIGURATION);
    // The letters leave the read "@d" and the write "@c": the configuration is read before the
    // dialog, written after the warning, then read again.
    const Texts sent = Sent(s, "dc");
    ASSERT_EQ(sent.size(), 3u) << ::testing::PrintToString(sent);
    EXPECT_EQ(sent.front(), "@d");
    EXPECT_EQ(sent.back(), "@d") << "read again after the write";
    const std::string& written = sent[1];
    ASSERT_EQ(written.size(), 27u) << written;
    EXPECT_EQ(written.substr(2, 2), "FF") << "hPa";
    char mask[9];
    // Eight hexadecimal digits with leading zeros, as in the command: a mask of 3 gives
    // "00000003". The array's ninth place is for the terminator.
    std::snprintf(mask, sizeof mask, "%08X", static_cast<unsigned>(activated));
    EXPECT_EQ(written.substr(6, 8), mask) << "the active mask sent as the defined one (was " << defined << ")";
    // C is 1100 in binary: two restarts are asked for, the filter's ticked in the dialog and the
    // mask's set beforehand, and the digit's other two bits stay clear.
    EXPECT_EQ(written.substr(14, 1), "C") << "filter ticked, mask kept";
}

// Picks `speed` in a speed list of the link dialog.
void Pick(CDialog& d, int id, const char16_t* speed) {
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
    ASSERT_NE(combo, nullptr);
    // A speed that is not in the list must fail here; otherwise the dialog would be accepted with
    // another choice and the test would blame the saving.
    ASSERT_GE(combo->SetCurSel(combo->FindStringExact(-1, speed)), 0) << CString(speed).ToUtf8();
}

TEST_F(Upkeep, TheLinkSpeedIsSavedInTheLinkSettingsAndGoesBackWhenItCannotBe) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        linktest::SettingsFile file("Port type=1\r\nID=COM1\r\nBaudRate=38400\r\n");
        Screen s;
        ASSERT_NE(s.view, nullptr);
        // The path is changed once the screen is open, so the link starts at 38400 as in the other
        // round and it is the saving that fails.
        if (!writable) common::linksettings::SetFilePath(u"/nonexistent-heron-dir/Wren.ini");
        Then(IDOK, [](CDialog& d) { Pick(d, CDlgRSLinkSetup::IDC_RS232_SPEED, u"19200"); });
        AnswerNextMessage(IDOK);
        s.sim->ClearReceived();
        s.Command(CBilevelDevice::ID_SERIAL_PORT);
        const unsigned speed = writable ? 19200u : 38400u;
        EXPECT_EQ(s.sim->Speed(), speed);
        EXPECT_EQ(s.view->GetProtocol().GetSpeed(), speed);
        // One speed command when the file is written. When it cannot be, there are two: one to
        // 19200 and one back to 38400, so that the device and the program end at the same speed.
        EXPECT_EQ(s.sim->FramesReceived('E'), writable ? 1 : 2);
        if (writable) {
            EXPECT_NE(file.Read().find("BaudRate=19200"), std::string::npos) << file.Read();
        }
        // Cleared after the speed commands, so a configuration poll counted below was sent at the
        // speed the link ended with.
        s.sim->ClearReceived();
        EXPECT_TRUE(Until([&] { return s.sim->FramesReceived('!') > 0; }, 5000)) << "the worker still talks";
    }
}

TEST_F(Upkeep, AnErasureTheLinkLosesIsToldOnceAndTheScreenDisconnects) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    // The device goes silent at the erasure.
    s.sim->Register(
        'o', [](devsim::DeviceSimulator&, devsim::DeviceState&, const devsim::Command&) { return devsim::Reply{}; });
    Then(IDOK);
    Quiet(s);
    AnswerNextMessage(IDOK);
    s.Command(CBilevelDevice::ID_ERASE_DATA);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Timeout error."));
    // Waited for, because the frame may be told after the command has returned.
    EXPECT_TRUE(Until([&] { return s.frame->taskDevice > 0; }, 3000));
    // These are two of the reads that follow an erasure that succeeds; a failed one must not go on
    // to them.
    EXPECT_EQ(Sent(s, "!O"), Texts{}) << "nothing after the failure";
}

std::string Slurp(const fs::path& path) {
    // Opened as binary so that the line ends and the mark are compared as they are in the file. A
    // file that cannot be opened gives an empty string, which then fails the comparison.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The export of a device read without its sessions: the columns' titles alone.
const std::u16string kNoSessions =
    u"Number;State;Date;Time;Duration;Usage;Mask disconnected;Time in ramp;Average respiratory rate;"
    u"Average leaks;Apnea number;Hypopnea number;setting change;Mode;Prescribed pressure;Patient pressure;"
    u"EPAP;IPAP;Backup frequency;I/E ratio;pressure rise time(rt);Insp. Sens;Exp. Sens;Ramp time;"
    u"Max ramp time;Comfort pressure;\r\n\r\n";

TEST_F(Upkeep, TheExportFileIsTheTextWithItsMarkInLittleEndianUnits) {
    // The process number keeps test runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("heron-bilevel-export-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Screen s;
    ASSERT_NE(s.view, nullptr);
    const struct {
        const char16_t* reference;
        const char16_t* proposed;
    } cases[] = {{u"", u"*.txt"}, {u"A/B|C", u"ABC.txt"}};
    // The proposed name comes from the patient reference: '/' and '|' are left out, and an empty
    // reference proposes "*". The answer given is the same path both times, so the second export
    // replaces the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.proposed).ToUtf8());
        driver.ClearBoxes();
        s.view->GetData().CurrentSettings().SetPatientReference(c.reference);
        const fs::path file = dir / "export.txt";
        driver.QueueFileAnswer(CString::FromUtf8(file.string()));
        s.Command(CBilevelDevice::ID_EXPORT_SESSIONS);
        const auto& asked = driver.FileQuestions().back();
        EXPECT_EQ(asked.fileName, CString(c.proposed));
        EXPECT_EQ(asked.filter, CString(u"Text file (*.txt)|*.txt||"));
        // The two bytes are the UTF-16 mark for little-endian text. Each unit follows low byte
        // first: 'N' is 4E then 00.
        std::string expected = "\xFF\xFE";
        for (const char16_t ch : kNoSessions) {
            expected += static_cast<char>(ch & 0xFF);
            expected += static_cast<char>(ch >> 8);
        }
        EXPECT_EQ(Slurp(file), expected);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, CString(u"Operation Done!"));
    }
    fs::remove_all(dir);
}

}  // namespace
