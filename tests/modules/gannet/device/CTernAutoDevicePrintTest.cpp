// The device screen's settings sheet: its rows for a CPAP and an auto-CPAP device and for a model
// it does not know, read back from the PDF as a reader sees them; and the print command, which
// hands a private temporary file to the spooler and leaves nothing behind.

#include <stdlib.h>

#include <QImage>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/modules/gannet/device/DeviceScreenFixture.h"
#include "tests/modules/kit/device/SheetSupport.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace {

namespace fs = std::filesystem;
using gannet::CTernAutoDevice;
using screenkit::PatientBlock;
using screenkit::RowsOf;
using screentest::Screen;

constexpr int kQuietMode = 99;  // no cycle of its own

class SettingsSheet : public screentest::ScreenTest {
protected:
    // The member initializer of dir has run by now, although dir is declared last in the class.
    SettingsSheet() { fs::create_directories(dir); }
    ~SettingsSheet() override {
        // The documents have to be kept before the folder is deleted with everything in it.
        shots::KeepDocuments(dir.string());
        fs::remove_all(dir);
    }

    // Pressures are given in tenths, so 85 prints as 8.5 cmH2O, and the ramp times in minutes.
    // Neither branch resets what the other one set: after an automatic run the minimum of 50 and
    // the maximum of 150 are still there, so a CPAP sheet without those rows shows that the mode
    // selects them.
    void Prepare(gannet::CTernAutoData& data, bool automatic) {
        data.SetSerialNumber(u"N42017");
        data.SetSoftwareVersion(u"V3.12");
        data.SetInfosPat(PatientBlock(u"Marchetti", u"Lucia"));
        gannet::CTernAutoSettings& s = data.CurrentSettings();
        s.SetDeviceType(SOMNIVALE_CEDAR);
        s.SetDate(CMyOleDateTime(2026, 3, 14, 21, 5, 0));
        s.SetPatientReference(u"R0042017");
        s.SetClientNumber(u"INV0000123");
        s.SetPressureUnit(PRESSURE_UNIT_CMH2O);
        s.SetRampTime(20);
        s.SetMaxRampTime(45);
        s.SetComfortPressure(40);
        if (automatic) {
            s.SetModeOsprey(0x24, false);
            s.SetMinPressure(50);
            s.SetMaxPressure(150);
            s.SetEnableDisableFlag(0x08);
            s.SetPresMaxCmdPause(110);
        } else {
            s.SetModeOsprey(0, false);
            s.SetConsPressure(85);
            s.SetPressureAlter(1);
            s.SetPatientPressure(70);
        }
    }

    // The process id keeps test runs going on at the same time out of each other's folder. The
    // path is fixed at construction, so a later change of TMPDIR does not move it.
    fs::path dir = fs::temp_directory_path() / ("heron-gannet-sheet-" + std::to_string(::getpid()));
};

TEST_F(SettingsSheet, TheRowsOfAnAutoCpapAndOfACpapDeviceAndAnUnknownModel) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    gannet::CTernAutoData& data = s.view->GetData();

    using Expected = std::vector<std::pair<std::string, std::string>>;
    const Expected head = {{"Date - Time", "03/14/2026 21:05"}, {"Device", "Somnivale™ Cedar (V3.12)"},
                           {"Serial number", "N42017"},         {"Patient reference", "R0042017"},
                           {"Inventory number", "INV0000123"},  {"Patient", "Marchetti, Lucia"}};
    struct Case {
        const char* name;
        bool automatic;
        Expected tail;
    };
    // The same two ramp values, 20 and 45, appear under "Latency time" in the automatic mode and
    // under "Ramp time" in CPAP.
    const Case cases[] = {
        {"auto",
         true,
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
         {{"Mode", "CPAP"},
          {"Prescribed pressure", "8.5 cmH2O"},
          {"Pressure alter", "yes"},
          {"Patient pressure", "7.0 cmH2O"},
          {"Ramp time", "20 min (45 min)"},
          {"Comfort pressure", "4.0 cmH2O"}}},
    };
    for (const Case& c : cases) {
        Prepare(data, c.automatic);
        const std::string pdf = (dir / (std::string(c.name) + ".pdf")).string();
        ASSERT_EQ(s.view->MakeSettingsPDF(CString::FromUtf8(pdf), 0), 1) << c.name;
        EXPECT_EQ(pdfprobe::PageCount(pdf), 1) << c.name;
        EXPECT_NE(pdfprobe::Text(pdf).find("setting change"), std::string::npos) << c.name;
        Expected expected = head;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        // Compares whole lists, so a missing, extra or misplaced row fails as well as a wrong
        // text.
        EXPECT_EQ(RowsOf(pdf), expected) << c.name;
        const QImage page = pdfprobe::Render(pdf, 1, (dir / c.name).string());
        ASSERT_FALSE(page.isNull()) << c.name;
        // The bar under the title, in its blue-grey.
        int bar = 0;
        for (int x = 0; x < page.width(); ++x)
            for (int y = 0; y < 60; ++y) bar += page.pixelColor(x, y) == QColor(191, 215, 219);
        // Only exact matches of the colour within the top 60 pixel rows were counted, so blended
        // edge pixels add nothing; the bar has to supply more than 500 by itself.
        EXPECT_GT(bar, 500) << c.name;
        shots::Save(page, std::string("gannet_settings_sheet_") + c.name + ".png");
    }

    // Without pressure alteration there is no patient-pressure row; another model is unknown.
    Prepare(data, false);
    data.CurrentSettings().SetPressureAlter(0);
    data.CurrentSettings().SetDeviceType(SOMNIVALE_ALDER);
    // Empty patient data must leave the row in place with an empty value, or the rows after it
    // would move up.
    data.SetInfosPat(CByteArray());
    const std::string pdf = (dir / "unknown.pdf").string();
    ASSERT_EQ(s.view->MakeSettingsPDF(CString::FromUtf8(pdf), 0), 1);
    const auto rows = RowsOf(pdf);
    // Six head rows and the six of the CPAP case, less the patient pressure, make 11. "Ramp time"
    // therefore follows "Pressure alter" directly, at index 9.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[1].second, "<Unknown> (V3.12)");
    EXPECT_EQ(rows[5].second, "");
    EXPECT_EQ(rows[8], (std::pair<std::string, std::string>{"Pressure alter", "no"}));
    EXPECT_EQ(rows[9].first, "Ramp time");
}

TEST_F(SettingsSheet, PrintingHandsAPrivateTemporaryFileToTheSpoolerAndRemovesIt) {
    Screen s;
    ASSERT_NE(s.view, nullptr);
    ASSERT_TRUE(s.view->PauseWorkerThread());
    s.view->Worker().SetMode(kQuietMode);
    Prepare(s.view->GetData(), true);
    // Empties the log, so that the check after printing sees only what the print command might
    // have sent.
    s.Sent();
    const screenkit::Spooler lp(dir);
    lp.Run([&] { s.Command(CTernAutoDevice::ID_PRINT_SETTINGS); });

    EXPECT_TRUE(driver.Boxes().empty());
    lp.ExpectPrivateAndRemoved("KRM");
    const auto rows = RowsOf(lp.Printed());
    // Six head rows and the eight of the automatic mode; index 6 is the first row after the head.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[6], (std::pair<std::string, std::string>{"Mode", "A-PAP+FL"}));
    EXPECT_TRUE(s.Sent().empty()) << "the sheet is made from what the screen holds";

    // A spooler that is not there, or a temporary folder that cannot take the file, is said.
    for (const bool noFolder : {false, true}) {
        driver.ClearBoxes();
        const char* tmp = getenv("TMPDIR");
        // Copied because setenv may invalidate the pointer from getenv. Afterwards tmp only tells
        // whether the variable was set at all.
        const std::string tmpBefore = tmp ? tmp : "";
        if (noFolder) {
            // The folder is never created, so the temporary file cannot be opened there and the
            // command fails before it needs a spooler.
            setenv("TMPDIR", (dir / "missing").string().c_str(), 1);
            s.Command(CTernAutoDevice::ID_PRINT_SETTINGS);
        } else {
            lp.Run([&] { s.Command(CTernAutoDevice::ID_PRINT_SETTINGS); }, true);
        }
        // Restored before the assertion, which would leave the test on failure with the changed
        // variable still in force. A variable that was not set is removed again, since an empty
        // one is not the same.
        if (tmp)
            setenv("TMPDIR", tmpBefore.c_str(), 1);
        else
            unsetenv("TMPDIR");
        ASSERT_EQ(driver.Boxes().size(), 1u) << noFolder;
        EXPECT_GE(driver.Boxes()[0].text.Find(noFolder ? u"temporary file" : u"lp"), 0)
            << driver.Boxes()[0].text.ToUtf8();
    }
}

}  // namespace
