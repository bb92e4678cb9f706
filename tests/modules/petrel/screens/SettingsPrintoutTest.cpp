// The bilevel device screen's settings sheet: its rows for a MapleST and a Maple in bilevel mode
// and for a CPAP record, read back from the PDF as a reader sees them; and the print command,
// which hands a private temporary file to the spooler and leaves nothing behind.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "heron/resources/ProgramResources.h"
#include "modules/petrel/device/CTernBilDevice.h"
#include "platform/core/Profile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "tests/modules/kit/device/SheetSupport.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using petrel::CTernBilDevice;
using petrel::CTernBilSettings;
using Rows = screenkit::SheetRows;
using screenkit::PatientBlock;
using screenkit::RowsOf;

// Each test drives a real view inside a real frame, with the profile and the PDFs in a temporary
// folder. Prepare() fills the data the view owns, Make() or the print command turns it into a PDF,
// and the rows are compared as text read back from that file.
class PetrelSettingsSheet : public ::testing::Test {
protected:
    // The folder has to exist before the profile is pointed into it, and the profile has to be set
    // before Open(), so that the view never sees the settings of whoever runs the test.
    PetrelSettingsSheet() {
        heron::RegisterStringTable();
        fs::create_directories(dir);
        m_oldProfile = GetProfileFile();
        SetProfileFile(CString::FromUtf8((dir / "cfmain.ini").string()));
        Open();
    }
    // The screen in its frame, in the interface language of the profile.
    void Open() {
        // The handle is tested as well as the pointer, since a frame whose creation failed has no
        // window to destroy.
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        frame = new CFrameWnd;
        AfxSetMainWnd(frame);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTernBilDevice);
        // When the very first creation fails, view keeps its null initial value. That is why the
        // tests assert on view before they use it.
        if (!frame->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700), nullptr, nullptr, 0,
                           &context))
            return;
        view = dynamic_cast<CTernBilDevice*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
    }
    // The window goes first, while its profile and folder still exist. The documents are kept
    // before remove_all() deletes the folder that holds them.
    ~PetrelSettingsSheet() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        AfxSetMainWnd(nullptr);
        SetProfileFile(m_oldProfile);
        shots::KeepDocuments(dir.string());
        fs::remove_all(dir);
    }

    // A device's data: identity, then the prescription of the model and mode given.
    void Prepare(DeviceType code, bool bilevel) {
        // A reference into the view's own data, so the setters below change what the next sheet
        // prints without any message to the view.
        petrel::CTernBilData& data = view->GetData();
        data.SetSerialNumber(u"P43018");
        data.SetSoftwareVersion(u"V2.07");
        data.SetInfosPat(PatientBlock(u"Okafor", u"Adaeze"));
        CTernBilSettings& s = data.CurrentSettings();
        // The fresh object carries the model code and drops what an earlier case set, so it must
        // come before the setters, whose values it would otherwise wipe out.
        s = CTernBilSettings(code);
        s.SetDate(CMyOleDateTime(2026, 11, 2, 8, 30, 0));
        s.SetPatientReference(u"R0043018");
        s.SetClientNumber(u"INV0000456");
        s.SetBilevelMode(bilevel);
        // Pressures are in tenths of cmH2O: 160 is read back as "16.0 cmH2O", 60 as "6.0" and the
        // comfort pressure 45 as "4.5".
        s.SetHighPressureSetting(160);
        s.SetLowPressureSetting(60);
        s.SetRampTime(10);
        s.SetMaxRampTime(30);
        s.SetComfortPressure(45);
        // The sheet cuts the last digit instead of rounding: 155 is read back as "15 bpm".
        s.SetBackUpFrequency(155);
        // Read back as "1/2.5 (28%)". The share is 1 / (1 + 2.5) = 28.57 %, again cut and not
        // rounded.
        s.SetIERatio(125);
        s.SetSensibiliteExpiBil(4);
        s.SetSensibiliteInspiBil(6);
        s.SetRiseTime(2);
        // The fixed pressure and the alteration are set in bilevel mode too, so the bilevel cases
        // also prove that the sheet leaves those rows out.
        s.SetConsPressure(95);
        s.SetPressureAlter(true);
        s.SetPatientPressure(90);
    }
    std::string Make(const std::string& name) {
        const std::string pdf = (dir / (name + ".pdf")).string();
        // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
        // value. The path is returned even on failure, and the caller's own checks then fail as
        // well.
        EXPECT_EQ(view->MakeSettingsPDF(CString::FromUtf8(pdf), 0), 1) << name;
        return pdf;
    }

    platform::ui::TestDriver driver;
    // The process id keeps test programs running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("heron-petrel-sheet-" + std::to_string(::getpid()));
    CFrameWnd* frame = nullptr;
    CTernBilDevice* view = nullptr;
    CString m_oldProfile;
};

TEST_F(PetrelSettingsSheet, RowsOfBothModelsInBilevelModeAndOfACpapRecord) {
    ASSERT_NE(view, nullptr);
    // The six identity rows are the same in every case but for the model name, which is written
    // here for the MapleST and replaced for the Maple.
    const Rows head = {{"Date - Time", "11/02/2026 08:30"}, {"Device", "Somnivale™ MapleST (V2.07)"},
                       {"Serial number", "P43018"},         {"Patient reference", "R0043018"},
                       {"Inventory number", "INV0000456"},  {"Patient", "Okafor, Adaeze"}};
    const Rows bilevelStart = {{"Mode", "Bilevel"},
                               {"EPAP", "6.0 cmH2O"},
                               {"IPAP", "16.0 cmH2O"},
                               {"Latency time", "10 min (MAX:30 min)"},
                               {"Comfort pressure", "4.5 cmH2O"}};
    const Rows bilevelEnd = {{"ESens", "4"}, {"ISens", "6"}, {"pressure rise time(rt)", "2"}};
    const struct Case {
        const char* name;
        DeviceType code;
        bool bilevel;
        Rows tail;
    } cases[] = {
        {"maplest-bilevel", SOMNIVALE_MAPLEST, true,
         [&] {
             // The backup frequency and the I/E ratio sit between the common start and end. They
             // are the only rows that set the MapleST apart from the Maple in bilevel mode.
             Rows r = bilevelStart;
             r.push_back({"Backup frequency", "15 bpm"});
             r.push_back({"I/E ratio", "1/2.5 (28%)"});
             r.insert(r.end(), bilevelEnd.begin(), bilevelEnd.end());
             return r;
         }()},
        {"maple-bilevel", SOMNIVALE_MAPLE, true,
         [&] {
             Rows r = bilevelStart;
             r.insert(r.end(), bilevelEnd.begin(), bilevelEnd.end());
             return r;
         }()},
        {"maple-cpap",
         SOMNIVALE_MAPLE,
         false,
         {{"Mode", "CPAP"},
          {"Prescribed pressure", "9.5 cmH2O"},
          {"Pressure alter", "yes"},
          {"Patient pressure", "9.0 cmH2O"},
          {"Ramp time", "10 min (30 min)"},
          {"Comfort pressure", "4.5 cmH2O"}}},
    };
    // The cases share one view, so each relies on Prepare() to replace the settings of the one
    // before.
    for (const Case& c : cases) {
        Prepare(c.code, c.bilevel);
        const std::string pdf = Make(c.name);
        EXPECT_EQ(pdfprobe::PageCount(pdf), 1) << c.name;
        EXPECT_NE(pdfprobe::Text(pdf).find("setting change"), std::string::npos) << c.name;
        Rows expected = head;
        if (c.code == SOMNIVALE_MAPLE) expected[1].second = "Somnivale™ Maple (V2.07)";
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(RowsOf(pdf), expected) << c.name;
        // Rows two label heights apart, and an empty row after the patient's.
        const auto words = pdfprobe::Words(pdf, 1);
        // The device and serial number rows are neighbours, so the distance between their tops is
        // the height of one row.
        const double step = pdfprobe::FindWord(words, "Serial").yMin - pdfprobe::FindWord(words, "Device").yMin;
        EXPECT_GT(step, 15) << c.name;
        // From the inventory number down to the mode there are three steps: the patient's row, the
        // empty row, then the mode. The tolerance is one unit of the page.
        EXPECT_NEAR(pdfprobe::FindWord(words, "Mode").yMin - pdfprobe::FindWord(words, "Inventory").yMin, 3 * step, 1)
            << c.name;
        const QImage page = pdfprobe::Render(pdf, 1, (dir / c.name).string());
        ASSERT_FALSE(page.isNull()) << c.name;
        // Counts the pixels of exactly the bar's colour in the top 60 lines of the page; blended
        // pixels at its edges do not count.
        int bar = 0;
        for (int x = 0; x < page.width(); ++x)
            for (int y = 0; y < 60; ++y) bar += page.pixelColor(x, y) == QColor(191, 215, 219);
        EXPECT_GT(bar, 500) << c.name;
        shots::Save(page, std::string("petrel_settings_sheet_") + c.name + ".png");
    }

    // No alteration: no patient-pressure row; another model is unknown; a block without names
    // leaves the patient's row empty rather than ", ".
    Prepare(SOMNIVALE_CEDAR, false);
    view->GetData().CurrentSettings().SetPressureAlter(false);
    view->GetData().SetInfosPat(CByteArray());
    const Rows rows = RowsOf(Make("unknown"));
    // Six identity rows, then mode, prescribed pressure, alteration, ramp time and comfort
    // pressure make 11. It is fatal because the lines below index into the rows.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[1].second, "<Unknown> (V2.07)");
    EXPECT_EQ(rows[5], (std::pair<std::string, std::string>{"Patient", ""}));
    EXPECT_EQ(rows[8], (std::pair<std::string, std::string>{"Pressure alter", "no"}));
    // The ramp time directly after the alteration in row 8 shows that the patient pressure row is
    // left out, not printed empty.
    EXPECT_EQ(rows[9].first, "Ramp time");
}

TEST_F(PetrelSettingsSheet, PrintingHandsAPrivateTemporaryFileToTheSpoolerAndRemovesIt) {
    ASSERT_NE(view, nullptr);
    Prepare(SOMNIVALE_MAPLEST, true);
    const screenkit::Spooler lp(dir);
    lp.Run([&] { view->SendMessage(WM_COMMAND, CTernBilDevice::ID_PRINT_SETTINGS, 0); });

    EXPECT_TRUE(driver.Boxes().empty());
    lp.ExpectPrivateAndRemoved("KRM");
    const Rows rows = RowsOf(lp.Printed());
    // Six identity rows and the ten of a MapleST in bilevel mode: five at the start, two of its
    // own, three at the end. Row 6 is therefore the first of the prescription.
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[6], (std::pair<std::string, std::string>{"Mode", "Bilevel"}));

    // A spooler that is not there is said, once.
    driver.ClearBoxes();
    lp.Run([&] { view->SendMessage(WM_COMMAND, CTernBilDevice::ID_PRINT_SETTINGS, 0); }, true);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_GE(driver.Boxes()[0].text.Find(u"lp"), 0) << driver.Boxes()[0].text.ToUtf8();
}

TEST_F(PetrelSettingsSheet, JapaneseTakesTheMinchoFontForTheWholeSheet) {
    // The last case returns to Arial after the Japanese one, so a font that stuck from the view
    // before would be noticed.
    const struct {
        int language;
        const char16_t* font;
    } cases[] = {{1033, u"Arial"}, {1041, u"MS Mincho"}, {1036, u"Arial"}};
    for (const auto& c : cases) {
        // The language has to be in the profile before Open() makes a new view, and Open() also
        // gives that view empty data, hence the Prepare() in every round.
        CWinAppProfile().WriteProfileInt(u"UI", u"Lang", c.language);
        Open();
        ASSERT_NE(view, nullptr);
        CString font;
        view->GetLanguageFont(font);
        EXPECT_EQ(font, c.font) << c.language;
        Prepare(SOMNIVALE_MAPLEST, true);
        const std::string pdf = Make("lang-" + std::to_string(c.language));
        const pdfprobe::Result fonts = pdfprobe::Run(QStringLiteral("pdffonts"), {pdfprobe::Q(pdf)});
        // An equality of two conditions checks both directions: the Mincho font is in the Japanese
        // file and in neither of the others.
        EXPECT_EQ(fonts.out.find("Mincho") != std::string::npos, c.language == 1041) << fonts.out;
    }
}

}  // namespace
