// The Osprey device sheet's rows for a fixed and an automatic device, read back from the PDF as a
// reader sees them; the print command, which hands a private temporary file to the spooler and
// leaves nothing behind; and the text export.

#include <stdlib.h>

#include <QImage>
#include <fstream>
#include <map>
#include <sstream>

#include "common/base/LinkSettingsFile.h"
#include "tests/modules/kit/device/SheetSupport.h"
#include "tests/modules/osprey/device/OspreyScreenFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace {

namespace fs = std::filesystem;
using ospreytest::COspreyDevice;
using ospreytest::Screen;
using screenkit::RowsOf;
using screenkit::Slurp;

// The tests set it with the worker paused, so that the sheet is made from the values the test put
// in the data and not from a fresh poll.
constexpr int kQuietMode = 99;  // no cycle of its own

// The sheet tests fill the view's data by hand, have the view make a PDF or an export, and read
// the result back from the file. They share a directory named after the process, which is made and
// removed with each test.
class OspreySheet : public ospreytest::ScreenTest {
protected:
    OspreySheet() { fs::create_directories(dir); }
    ~OspreySheet() override {
        // Has to come before the removal, which takes the documents with it.
        shots::KeepDocuments(dir.string());
        fs::remove_all(dir);
    }
    // Pressures are in tenths of the unit: 85 is printed as 8.5 cmH2O. Called again on the same
    // data, it leaves the other kind's values in place, such as the minimum and maximum pressure
    // after an automatic case; the mode decides which rows the sheet shows.
    static void Prepare(osprey::COspreyData& data, bool automatic, unsigned ramp) {
        data.SetSerialNumber(u"OS42017");
        osprey::COspreySettings& s = data.CurrentSettings();
        s.SetDeviceType(MORVANE_CEDAR);
        s.SetSoftVersion(u"VER: S011200");
        s.SetDate(CMyOleDateTime(2026, 3, 14, 21, 5, 0));
        s.SetPatientReference(u"R0042017");
        s.SetClientNumber(u"INV0000123");
        s.SetPressureUnit(PRESSURE_UNIT_CMH2O);
        s.SetRampTime(ramp);
        s.SetMaxRampTime(45);
        s.SetComfortPressure(40);
        if (automatic) {
            s.SetModeOsprey(0x24);
            s.SetMinPressure(50);
            s.SetMaxPressure(150);
            s.SetEnableDisableFlag(0x08);
            s.SetPresMaxCmdPause(110);
        } else {
            s.SetModeOsprey(0);
            s.SetConsPressure(85);
            s.SetEnableDisableFlag(0x01);  // pressure alteration allowed
            s.SetPatientPressure(70);
        }
    }
    // Initialised before the constructor's body runs, so the directory can be created there.
    fs::path dir = fs::temp_directory_path() / ("heron-osprey-sheet-" + std::to_string(::getpid()));
};

// The five rows of the head are the same in each case; the tail depends on the mode and the ramp.
// With a ramp of 0 the fixed device keeps its ramp row, "0 min (45 min)", but loses the comfort
// pressure.
TEST_F(OspreySheet, TheRowsOfAFixedAndOfAnAutomaticDevice) {
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    osprey::COspreyData& data = s.view->GetData();
    using Expected = std::vector<std::pair<std::string, std::string>>;
    const Expected head = {{"Date - Time", "03/14/2026 21:05"},
                           {"Device", "Morvane Cedar (VER: S011200)"},
                           {"Serial number", "OS42017"},
                           {"Patient reference", "R0042017"},
                           {"Inventory number", "INV0000123"}};
    struct Case {
        const char* name;
        bool automatic;
        unsigned ramp;
        Expected tail;
    };
    const Case cases[] = {
        {"auto",
         true,
         20,
         {{"Mode", "A-PAP+FL"},
          {"Min pressure", "5.0 cmH2O"},
          {"Max pressure", "15.0 cmH2O"},
          {"Latency time", "20 min (45 min)"},
          {"Pressure decrease", "slow"},
          {"Command on Flow Limitation Run", "enabled"},
          {"Max. pressure for command on Apnea", "11.0 cmH2O"},
          {"Comfort pressure", "4.0 cmH2O"}}},
        {"cpap",
         false,
         20,
         {{"Mode", "CPAP"},
          {"Prescribed pressure", "8.5 cmH2O"},
          {"Pressure alter", "yes"},
          {"Patient pressure", "7.0 cmH2O"},
          {"Ramp time", "20 min (45 min)"},
          {"Comfort pressure", "4.0 cmH2O"}}},
        {"cpap-no-ramp",
         false,
         0,
         {{"Mode", "CPAP"},
          {"Prescribed pressure", "8.5 cmH2O"},
          {"Pressure alter", "yes"},
          {"Patient pressure", "7.0 cmH2O"},
          {"Ramp time", "0 min (45 min)"}}},
    };
    for (const Case& c : cases) {
        Prepare(data, c.automatic, c.ramp);
        const std::string pdf = (dir / (std::string(c.name) + ".pdf")).string();
        ASSERT_EQ(s.view->MakeSettingsPDF(CString::FromUtf8(pdf), 0), 1) << c.name;
        EXPECT_EQ(pdfprobe::PageCount(pdf), 1) << c.name;
        // This text is not among the rows compared below, so it is looked for in the text of the
        // whole document.
        EXPECT_NE(pdfprobe::Text(pdf).find("setting change"), std::string::npos) << c.name;
        Expected expected = head;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        // Compares order and number too, so an extra, missing or moved row fails: 13 rows for the
        // automatic case, 11 for the fixed one, 10 without a ramp.
        EXPECT_EQ(RowsOf(pdf), expected) << c.name;
        const QImage page = pdfprobe::Render(pdf, 1, (dir / c.name).string());
        ASSERT_FALSE(page.isNull()) << c.name;
        shots::Save(page, std::string("osprey_settings_sheet_") + c.name + ".png");
    }
}

// Without a patient block the mode is at index 5, right after the head. With one, the patient
// takes that place and the mode moves to 6.
TEST_F(OspreySheet, ThePatientRowFollowsTheIdentityWhenTheDeviceNamesThePatient) {
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    osprey::COspreyData& data = s.view->GetData();
    Prepare(data, true, 20);
    CByteArray block = screenkit::PatientBlock(u"Lindqvist", u"Ma\u00EFa");
    data.SetInfosPat(block);
    const std::string pdf = (dir / "patient.pdf").string();
    ASSERT_EQ(s.view->MakeSettingsPDF(CString::FromUtf8(pdf), 0), 1);
    const auto rows = RowsOf(pdf);
    // Guards the indexing below, which goes up to rows[6].
    ASSERT_GT(rows.size(), 6u);
    EXPECT_EQ(rows[4].first, "Inventory number");
    // The accented letter shows that the name comes through the device's block and the PDF's text
    // unharmed.
    EXPECT_EQ(rows[5], (std::pair<std::string, std::string>{"Patient", "Lindqvist, Ma\u00EFa"}));
    EXPECT_EQ(rows[6].first, "Mode");
}

TEST_F(OspreySheet, PrintingHandsAPrivateTemporaryFileToTheSpoolerAndRemovesIt) {
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    Prepare(s.view->GetData(), true, 20);
    const screenkit::Spooler lp(dir);
    // The print command runs inside Run, so that it finds the test's spooler in place.
    lp.Run([&] { s.Command(COspreyDevice::ID_PRINT_SETTINGS); });
    EXPECT_TRUE(driver.Boxes().empty());
    lp.ExpectPrivateAndRemoved("NTR");
    // Reads what the spooler received, since the temporary file itself is gone by now.
    const auto rows = RowsOf(lp.Printed());
    // Five rows of the head and eight of the automatic device; no patient row, as Prepare sets no
    // patient block.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[5], (std::pair<std::string, std::string>{"Mode", "A-PAP+FL"}));
}

TEST_F(OspreySheet, TheExportIsWrittenUnderTheProposedName) {
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    // Holds two characters that can't stand in a file name everywhere. The proposal drops them
    // without a substitute: "A/B:C" becomes "ABC.txt".
    s.view->GetData().CurrentSettings().SetPatientReference(u"A/B:C");
    const fs::path file = dir / "export.txt";
    // The answer differs from the proposed name on purpose: the export must go to the path chosen,
    // while the proposal is checked in the recorded question.
    driver.QueueFileAnswer(CString::FromUtf8(file.string()));
    s.Command(COspreyDevice::ID_EXPORT_SESSIONS);
    ASSERT_EQ(driver.FileQuestions().size(), 1u);
    EXPECT_EQ(driver.FileQuestions()[0].fileName, CString(u"ABC.txt"));
    ASSERT_TRUE(fs::exists(file));
    const std::string bytes = Slurp(file);
    ASSERT_GE(bytes.size(), 2u);
    // The cast is needed where char is signed: there the byte 0xFF reads as -1 and would not equal
    // 0xFF.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF) << "UTF-16LE with its mark";
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, CString(u"Operation Done!"));
}

TEST_F(OspreySheet, TheSynchroPortIsTheOneOfTheLinkSettingsOrCom1WrittenBack) {
    Screen s('$');
    ASSERT_NE(s.view, nullptr);
    ospreytest::SynchroLine line;
    ASSERT_FALSE(line.slave.empty());
    // Puts the test's line behind port 1, so that opening COM1 reaches it and no real serial port.
    platform::SetSerialDevice(1, line.slave);
    s.Command(COspreyDevice::ID_SYNCHRO_PORT);
    EXPECT_TRUE(s.view->IsSynchroPortOpen());
    namespace ls = common::linksettings;
    // The file counts ports from zero, so COM1 is stored as 0. The default of -1 tells a missing
    // entry from a stored COM1.
    EXPECT_EQ(GetPrivateProfileInt(ls::kSynchroSection, ls::kSynchroPort, -1, ls::FilePath()), 0);
    s.Command(COspreyDevice::ID_CLOSE_SYNCHRO_PORT);
    EXPECT_FALSE(s.view->IsSynchroPortOpen());
    // Closing the synchro port must leave the device's own link alone, so the worker is still
    // running.
    EXPECT_TRUE(s.view->Worker().IsRunning());
}

}  // namespace
