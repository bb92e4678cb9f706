// The Bilevel device sheet read back from its PDF as a reader sees it, for a CPAP, a Maple and a
// MapleST setting; the print command, which hands a private temporary file to the spooler and
// leaves nothing behind; and a file that cannot be made, which prints nothing.

#include <stdlib.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/modules/bilevel/device/BilevelScreenFixture.h"
#include "tests/modules/bilevel/device/SheetData.h"
#include "tests/modules/kit/device/SheetSupport.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"

namespace {

namespace fs = std::filesystem;
using bileveltest::CBilevelDevice;
using bileveltest::Screen;
using screenkit::RowsOf;
using Rows = screenkit::SheetRows;

// The worker mode that Quiet sets; CBilevelDevice's own modes are left aside while a sheet is
// made.
constexpr int kQuietMode = 99;  // no cycle of its own

// Gives each test a scratch folder for its PDFs and two helpers: Quiet stills the link worker,
// then Prepare fills the view's data that the sheet is drawn from.
class BilevelSheet : public bileveltest::ScreenTest {
protected:
    BilevelSheet() { fs::create_directories(dir); }
    ~BilevelSheet() override {
        // The documents are kept first, since the next line deletes the folder they are in.
        shots::KeepDocuments(dir.string());
        fs::remove_all(dir);
    }
    // The screen's data as a Maple or MapleST in bilevel or CPAP mode, with a ramp.
    static void Prepare(bilevel::CBilevelData& data, DeviceType code, bool bilevelMode) {
        bileveltest::PrepareSheetData(data, code, bilevelMode, 20, false);
        // The name has a letter outside ASCII, so the patient row also checks that such text
        // survives into the PDF.
        CByteArray block = screenkit::PatientBlock(u"Lindqvist", u"Ma\u00EFa");
        data.SetInfosPat(block);
    }
    // Pauses the worker before changing its mode. Null means there is no view or the pause was
    // refused; callers assert on it before they touch the view's data.
    static Screen* Quiet(Screen& s) {
        if (!s.view || !s.view->PauseWorkerThread()) return nullptr;
        s.view->Worker().SetMode(kQuietMode);
        return &s;
    }
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so each relies on the destructor of the one before to start empty. As a
    // member it is set before the constructor's body creates the folder.
    fs::path dir = fs::temp_directory_path() / ("heron-bilevel-sheet-" + std::to_string(::getpid()));
};

TEST_F(BilevelSheet, TheRowsOfACpapAMapleAndAMapleSTSetting) {
    // One MapleST screen serves all three cases: the model on the sheet follows the device code
    // Prepare puts in the data, not the simulated device.
    Screen s('&');
    ASSERT_NE(Quiet(s), nullptr);
    struct Case {
        const char* name;
        DeviceType code;
        bool bilevelMode;
        std::string model;
        std::vector<std::string> labels;  // after the identity
    };
    const std::vector<std::string> bilevel = {"Mode", "EPAP", "IPAP", "Latency time", "Comfort pressure"};
    const std::vector<std::string> triggers = {"ESens", "ISens", "pressure rise time(rt)"};
    // Takes its first list by value, so the shared label lists stay unchanged from case to case.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // With the six identity rows, the sheets have 6 + 5 = 11 rows for CPAP, 6 + 5 + 3 = 14 for the
    // Maple and 6 + 5 + 2 + 3 = 16 for the MapleST.
    const Case cases[] = {
        {"cpap",
         MORVANE_MAPLE,
         false,
         "Morvane Maple",
         {"Mode", "Prescribed pressure", "Pressure alter", "Ramp time", "Comfort pressure"}},
        {"maple", MORVANE_MAPLE, true, "Morvane Maple", join(bilevel, triggers)},
        {"maplest", MORVANE_MAPLEST, true, "Morvane MapleST",
         join(join(bilevel, {"Backup frequency", "I/E ratio"}), triggers)},
    };
    for (const Case& c : cases) {
        Prepare(s.view->GetData(), c.code, c.bilevelMode);
        const std::string pdf = (dir / (std::string(c.name) + ".pdf")).string();
        ASSERT_EQ(s.view->MakeSettingsPDF(CString::FromUtf8(pdf), 0), 1) << c.name;
        EXPECT_EQ(pdfprobe::PageCount(pdf), 1) << c.name;
        EXPECT_NE(pdfprobe::Text(pdf).find("Current settings"), std::string::npos) << c.name;
        const Rows rows = RowsOf(pdf);
        const Rows head = {{"Date - Time", "03/14/2026 21:05"}, {"Device", c.model + " (VER: B010400)"},
                           {"Serial number", "BL2430-3301"},    {"Patient reference", "BIL00037"},
                           {"Inventory number", "INV77"},       {"Patient", "Lindqvist, Ma\u00EFa"}};
        // Must stop the test on a mismatch, because the checks below index the rows up to this
        // count.
        ASSERT_EQ(rows.size(), head.size() + c.labels.size()) << c.name;
        EXPECT_EQ(Rows(rows.begin(), rows.begin() + 6), head) << c.name;
        for (std::size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(rows[6 + i].first, c.labels[i]) << c.name << i;
        const QImage page = pdfprobe::Render(pdf, 1, (dir / c.name).string());
        ASSERT_FALSE(page.isNull()) << c.name;
        shots::Save(page, std::string("bilevel_settings_sheet_") + c.name + ".png");
    }
}

TEST_F(BilevelSheet, PrintingHandsAPrivateTemporaryFileToTheSpoolerAndRemovesIt) {
    Screen s('%');
    ASSERT_NE(Quiet(s), nullptr);
    Prepare(s.view->GetData(), MORVANE_MAPLE, true);
    const screenkit::Spooler lp(dir);
    lp.Run([&] { s.Command(CBilevelDevice::ID_PRINT_SETTINGS); });
    EXPECT_TRUE(driver.Boxes().empty());
    lp.ExpectPrivateAndRemoved("NTR");
    const Rows rows = RowsOf(lp.Printed());
    // Six identity rows and the eight of a Maple in bilevel mode, so index 6 is the first setting.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[6], (std::pair<std::string, std::string>{"Mode", "Bilevel"}));
}

TEST_F(BilevelSheet, APdfThatCannotBeMadePrintsNothing) {
    Screen s('%');
    ASSERT_NE(Quiet(s), nullptr);
    Prepare(s.view->GetData(), MORVANE_MAPLE, true);
    // The folder "missing" is never created, so the file cannot be opened for writing and the call
    // returns 0 instead of 1.
    const std::string pdf = (dir / "missing" / "sheet.pdf").string();
    EXPECT_EQ(s.view->MakeSettingsPDF(CString::FromUtf8(pdf), 0), 0);
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
