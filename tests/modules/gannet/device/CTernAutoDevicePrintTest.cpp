// The device screen's settings sheet: its rows for a CPAP and an auto-CPAP device and for a model
// it does not know, read back from the PDF as a reader sees them; and the print command, which
// hands a private temporary file to the spooler and leaves nothing behind.

#include <stdlib.h>

#include <QImage>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/modules/gannet/device/DeviceScreenFixture.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace {

namespace fs = std::filesystem;
using gannet::CTernAutoDevice;
using screentest::Screen;

constexpr int kQuietMode = 99;  // no cycle of its own

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The patient block as the device holds it: UTF-16 high byte first, 30 characters then 20.
CByteArray PatientBlock(const std::u16string& last, const std::u16string& first) {
    CByteArray block;
    block.SetSize(512);
    for (INT_PTR i = 0; i < block.GetSize(); ++i) block[i] = 0;
    auto put = [&](int offset, const std::u16string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            block[offset + 2 * static_cast<INT_PTR>(i)] = static_cast<BYTE>(text[i] >> 8);
            block[offset + 2 * static_cast<INT_PTR>(i) + 1] = static_cast<BYTE>(text[i] & 0xFF);
        }
    };
    put(0, last);
    put(60, first);
    return block;
}

// The sheet's rows in their order: each label (left of the value column) with its value.
std::vector<std::pair<std::string, std::string>> Rows(const std::string& pdf) {
    std::map<int, std::pair<std::string, std::string>> byLine;
    for (const pdfprobe::Word& w : pdfprobe::Words(pdf, 1)) {
        // Below the title and its bar, above the bottom margin's texts.
        if (w.yMin < 40 || w.yMin > 700) continue;
        auto& row = byLine[static_cast<int>(w.yMin + 0.5)];
        std::string& side = w.xMin < 235 ? row.first : row.second;
        if (!side.empty()) side += ' ';
        side += w.text;
    }
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& [y, row] : byLine)
        if (!row.first.empty()) rows.push_back(row);
    return rows;
}

class SettingsSheet : public screentest::ScreenTest {
protected:
    SettingsSheet() { fs::create_directories(dir); }
    ~SettingsSheet() override {
        shots::KeepDocuments(dir.string());
        fs::remove_all(dir);
    }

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
        EXPECT_EQ(Rows(pdf), expected) << c.name;
        const QImage page = pdfprobe::Render(pdf, 1, (dir / c.name).string());
        ASSERT_FALSE(page.isNull()) << c.name;
        // The bar under the title, in its blue-grey.
        int bar = 0;
        for (int x = 0; x < page.width(); ++x)
            for (int y = 0; y < 60; ++y) bar += page.pixelColor(x, y) == QColor(191, 215, 219);
        EXPECT_GT(bar, 500) << c.name;
        shots::Save(page, std::string("gannet_settings_sheet_") + c.name + ".png");
    }

    // Without pressure alteration there is no patient-pressure row; another model is unknown.
    Prepare(data, false);
    data.CurrentSettings().SetPressureAlter(0);
    data.CurrentSettings().SetDeviceType(SOMNIVALE_ALDER);
    data.SetInfosPat(CByteArray());
    const std::string pdf = (dir / "unknown.pdf").string();
    ASSERT_EQ(s.view->MakeSettingsPDF(CString::FromUtf8(pdf), 0), 1);
    const auto rows = Rows(pdf);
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
    s.Sent();
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    {
        std::ofstream lp(bin / "lp");
        lp << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << (dir / "lp-args").string() << "'; done\n"
           << "for last; do :; done\nls -l \"$last\" > '" << (dir / "lp-mode").string() << "'\n"
           << "cp \"$last\" '" << (dir / "printed.pdf").string() << "'\n";
    }
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const std::string pathBefore = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + pathBefore).c_str(), 1);
    s.Command(CTernAutoDevice::ID_PRINT_SETTINGS);
    setenv("PATH", pathBefore.c_str(), 1);

    EXPECT_TRUE(driver.Boxes().empty());
    const std::string args = Slurp(dir / "lp-args");
    ASSERT_NE(args.rfind("--\n"), std::string::npos) << args;
    const std::string temp = args.substr(args.rfind("--\n") + 3, args.size() - args.rfind("--\n") - 4);
    EXPECT_NE(fs::path(temp).filename().string().rfind("KRM", 0), std::string::npos) << temp;
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(Slurp(dir / "lp-mode").substr(0, 10), "-rw-------");
    const auto rows = Rows((dir / "printed.pdf").string());
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[6], (std::pair<std::string, std::string>{"Mode", "A-PAP+FL"}));
    EXPECT_TRUE(s.Sent().empty()) << "the sheet is made from what the screen holds";

    // A spooler that is not there, or a temporary folder that cannot take the file, is said.
    for (const bool noFolder : {false, true}) {
        driver.ClearBoxes();
        const char* tmp = getenv("TMPDIR");
        const std::string tmpBefore = tmp ? tmp : "";
        if (noFolder)
            setenv("TMPDIR", (dir / "missing").string().c_str(), 1);
        else
            setenv("PATH", (dir / "nowhere").string().c_str(), 1);
        s.Command(CTernAutoDevice::ID_PRINT_SETTINGS);
        setenv("PATH", pathBefore.c_str(), 1);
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
