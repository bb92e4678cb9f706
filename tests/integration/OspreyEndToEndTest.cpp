// The Morvane auto-CPAP module's road, run as a user runs it: the program's own code in a data
// folder of its own, the Osprey module loaded from beside the program, and a simulated Cedar in
// auto mode on a pseudo-terminal at 115,200 baud, paced at the line's speed, holding a week of
// nights with a settings change and a session of more than a day. The device button finds the
// device, its screen identifies it and downloads its memory, the download is stored for a new
// patient made from the names the device keeps, the connection ends, the new file opens in the
// analysis view, each of its six reports is shown, every print item goes into one PDF through the
// PDF button, the waveforms alone into another, the same items to a stand-in print command and
// the data to a text file; then the patient's pages show the download. A second round, a Birch,
// the patient's card and the faults of the road each have their case.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "common/base/HeronMessages.h"
#include "heron/patients/PatientDataPage.h"
#include "heron/patients/PatientListPage.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/registry/CPUIDFinder.h"
#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"
#include "platform/core/CArchive.h"
#include "platform/scard/CSCard.h"
#include "plover/card/CDeviceSCard.h"
#include "tests/integration/MorvaneRoad.h"
#include "tests/modules/osprey/data/CardImages.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tools/devsim/modules/osprey/OspreyDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using namespace road_test;
using devsim::osprey::OspreyDevice;
using devsim::osprey::Therapy;

constexpr const char16_t* kLastName = u"Moreau";
constexpr const char16_t* kFirstName = u"\u00C9lise";
constexpr const char* kNamesShown = "Moreau|\xC3\x89lise|PAT00000001";
// The simulator's serial number, as the device sends it (20 characters).
constexpr const char* kSerial = "OS2420-000000004711 ";

// The nights the device holds: day of March 2024, start, minutes of therapy, pressure; the
// maximum pressure is lowered on the device before the night marked, and the last session runs
// for more than a day.
struct Night {
    int day, hour, minute, minutes, pressure;
    bool changed = false;
};
const std::vector<Night> kWeek = {
    {10, 22, 40, 385, 82},       {11, 23, 5, 412, 88},  {12, 22, 15, 298, 95},  {13, 22, 50, 431, 90},
    {14, 23, 20, 366, 86, true}, {15, 22, 30, 402, 84}, {16, 21, 45, 1570, 83},
};
constexpr Night kLaterNight = {18, 22, 30, 350, 92};
// The identification: software version, patient reference, serial number, inventory number, hour
// meter, model, configuration, the three advanced groups, session header size, user settings,
// default parameters.
const std::vector<std::string> kIdentification = {"@i", "@%", "@&", "@Q", "@+", "@g", "@!",
                                                  "@O", "@r", "@u", "@T", "@d", "@t"};

Therapy Auto() {
    Therapy t;
    t.pressure = 80;
    return t;
}
Therapy Lowered() {
    Therapy t = Auto();
    t.maxPressure = 160;
    t.pressure = 90;
    return t;
}

class OspreyEndToEnd : public MorvaneRoad {
protected:
    OspreyEndToEnd() : MorvaneRoad("COspreyDevice", "COspreyAnalysis") { shotPrefix = "osprey-road-"; }
    ~OspreyEndToEnd() override { Close(); }

    // The simulator as a device of model byte `model` ('#' Birch, '$' Cedar) with the week, in
    // auto mode or (`fixed`) in fixed CPAP.
    void Install(std::uint8_t model, bool fixed = false) {
        device = devsim::osprey::Install(*sim, model);
        sim->Update([&](devsim::DeviceState& s) {
            // The hour meter past the one at the first compliance and the hours of use since.
            s.hours = 2104;
            s.minutes = 40;
            Therapy first = Auto();
            Therapy later = Lowered();
            if (fixed) first.mode = later.mode = 0;
            device->EmptyRing(0);
            device->StartTherapy(first);
            for (const Night& n : kWeek) {
                if (n.changed) device->ChangeTherapy(later);
                device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.pressure);
            }
            device->SetPatientNames(kLastName, kFirstName);
        });
        WatchTheMemory();
    }
    // The program started beside a device of model byte `model` holding the week.
    void Start(std::uint8_t model = '$', bool fixed = false) {
        Install(model, fixed);
        StartWith("libosprey.so", Size::Wide);
    }
    int DeviceSessions() override {
        int n = 0;
        sim->Update([&](devsim::DeviceState&) { n = device->sessionCount; });
        return n;
    }
    void AddLaterNight() {
        sim->Update([&](devsim::DeviceState&) {
            const Night& n = kLaterNight;
            device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.pressure);
        });
    }

    // The device button, and the device's screen once it has identified the device: the worker
    // polls the hour meter after the identity reads.
    void Connect(const std::string& shotHome = {}) override {
        ConnectTo(
            "COspreyDevice",
            [](const std::vector<std::string>& got) {
                const long at = SequenceAt(got, kIdentification);
                return at >= 0 && std::count(got.begin() + at + static_cast<long>(kIdentification.size()), got.end(),
                                             std::string("@+")) >= 1;
            },
            shotHome);
    }
    static osprey::COspreyData Load(const fs::path& file) {
        osprey::COspreyData loaded = LoadBody<osprey::COspreyData>(file);
        loaded.SortSessionFromDLD();
        return loaded;
    }
    // The data file: its header as the formats fix it, and a body that loads back into the
    // module's data object with the device's sessions.
    void CheckDataFile(const fs::path& file, int code, const std::vector<Night>& nights) {
        ASSERT_NO_FATAL_FAILURE(ExpectDataFileHeader(file, code));
        osprey::COspreyData loaded = Load(file);
        ASSERT_EQ(loaded.GetSessionCount(), static_cast<int>(nights.size()));
        for (std::size_t i = 0; i < nights.size(); ++i) {
            const Night& n = nights[i];
            osprey::COspreySession* session = loaded.GetOspreySession(static_cast<int>(i));
            EXPECT_EQ(session->GetDateTime(), CMyOleDateTime(2024, 3, n.day, n.hour, n.minute, 0)) << i;
            EXPECT_EQ(session->GetUsingDuration().GetTotalMinutes(), n.minutes) << i;
            EXPECT_EQ(session->Get1mnBlocNumber(), static_cast<unsigned>(n.minutes)) << i;
        }
        EXPECT_EQ(loaded.GetSerialNumber().ToUtf8(), kSerial);
        EXPECT_EQ(loaded.GetDeviceType(), code);
    }
    // The first page whose text begins with `text`, counted from 1; 0 when none does.
    static int PageStarting(const std::vector<std::string>& pages, const std::string& text) {
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::size_t first = pages[p].find_first_not_of(" \n\f");
            if (first != std::string::npos && pages[p].compare(first, text.size(), text) == 0)
                return static_cast<int>(p) + 1;
        }
        return 0;
    }
    // The first page whose text holds `text`, counted from 1; 0 when none does.
    static int PageOf(const std::vector<std::string>& pages, const std::string& text) {
        for (std::size_t p = 0; p < pages.size(); ++p)
            if (pages[p].find(text) != std::string::npos) return static_cast<int>(p) + 1;
        return 0;
    }

    // The reports' settings are the device's: the change and the first ones (the download adds
    // the stack's records newest first), the newest what "@!" holds.
    void CheckSettingsAreTheDevices(osprey::COspreyData& data) {
        std::vector<int> shown;
        sim->Update([&](devsim::DeviceState&) {
            const auto& c = device->configuration;
            shown = {c[0], c[1], c[4], c[5], c[6], c[8], c[3], c[2], c[10] & 0xBC, c[11], c[7]};
        });
        const auto fields = [](const osprey::COspreySettings& s) { return AutoCpapStackFields(s); };
        ExpectSettingsAre<osprey::COspreySettings>(data, StackRecords(*sim, *device, 2, 11), shown, fields, true);
    }

    std::shared_ptr<OspreyDevice> device;
};

TEST_F(OspreyEndToEnd, ADownloadGoesToANewPatientIsAnalysedReportedPrintedExportedAndListed) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(Manager()->GetCurrentPage(), PatientMgrView::kPageHome);
    const int workers = ProtocolRSThread::m_nNbinstance;

    // The device button, detection, the module and its screen identifying the device.
    ASSERT_NO_FATAL_FAILURE(Connect("osprey-road-1-home-detecting"));
    EXPECT_NE(frame->GetModuleHandle(), nullptr);
    const long at = SequenceAt(sim->Received(), kIdentification);
    ASSERT_GE(at, 0) << ::testing::PrintToString(sim->Received());
    Grab(frame, "osprey-road-2-device-identified");
    ExpectWholeAtDefaultSize("device screen");

    // The download: its progress, the new patient's dialogs pre-filled from the device's names,
    // and the analysis view of the file.
    ASSERT_NO_FATAL_FAILURE(Download("osprey-road-3-download-progress"));
    ASSERT_TRUE(InAnalysis()) << ShownText();
    EXPECT_EQ(line.blocksAsked, 3) << "two blocks of 16384 units and the remainder";
    EXPECT_TRUE(Saw("manager")) << ShownText();
    EXPECT_TRUE(Saw("new patient", kNamesShown)) << ShownText();

    // The connection is over: no link worker left, and the device hears nothing more.
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_EQ(ProtocolRSThread::m_nNbinstance, workers);
    const int frames = sim->FramesReceived();
    driver.PumpFor(600);
    EXPECT_EQ(sim->FramesReceived(), frames);
    EXPECT_EQ(DeviceSessions(), static_cast<int>(kWeek.size())) << "kept: ActionAfterDeviceDownload 2";
    EXPECT_EQ(line.erasures, 0);

    // Stored for the new patient: the file shown, named by the identifier and the download's
    // minute, the registry and the record, owner-only.
    const std::vector<fs::path> files = DataFiles(Folder());
    ASSERT_EQ(files.size(), 1u) << ShownText();
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), files[0].filename().string());
    EXPECT_EQ(files[0].filename().string(),
              std::string(kPuid) + "_" + Stamp(Load(files[0]).GetDownloadDateTime()) + ".pat2");
    CheckDataFile(files[0], 2420, kWeek);
    auto* shownData = dynamic_cast<osprey::COspreyData*>(Doc().GetData());
    ASSERT_NE(shownData, nullptr);
    CheckSettingsAreTheDevices(*shownData);
    CheckRegistryHolds(kPuid, kLastName, kFirstName, kSerial, 2420);
    CheckRecordHolds(kPuid, kLastName, kFirstName, kSerial, 2420);
    EXPECT_EQ(frame->GetIdentityBand().Panel().GetLastName(), CString(kLastName));
    driver.PumpFor(300);
    Grab(frame, "osprey-road-8-analysis");

    // Each report in turn, as its button shows it, and nothing to tell.
    const struct {
        UINT button, window;
        const char* shot;
    } reports[] = {
        {961, 965, "9-synthesis"},  {962, 966, "10-compliance"}, {963, 967, "11-pressure"},
        {964, 968, "12-waveforms"}, {983, 970, "13-settings"},   {985, 986, "14-global-information"},
    };
    for (const auto& r : reports) {
        const std::size_t before = shown.size();
        ASSERT_NO_FATAL_FAILURE(Press(r.button));
        EXPECT_NE(ShownChild(Analysis(), r.window), nullptr) << r.shot;
        EXPECT_EQ(shown.size(), before) << r.shot << ": " << ShownText();
        driver.PumpFor(200);
        Grab(frame, shotPrefix + r.shot);
        ExpectWholeAtDefaultSize(r.shot);
    }

    // Every print item through the PDF button, read back as a reader sees it: the patient and
    // the notes on the first page, each report from a page of its own, in the caddy's order.
    const std::string pdf = Output("osprey-road-report.pdf");
    fs::remove(pdf);
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    ASSERT_NO_FATAL_FAILURE(Press(kPdfButton));
    ASSERT_TRUE(fs::exists(pdf)) << ShownText();
    const std::vector<std::string> pages = Pages(pdf);
    std::string all;
    for (const std::string& p : pages) all += p;
    for (const char* expected : {"Moreau", "\xC3\x89lise", "OS2420-000000004711", "OSP00042", "Morvane Cedar",
                                 "03/10/2024", "03/16/2024", "Mask disconnected"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected;
    for (const char* title :
         {"Patient information", "Notes", "Synthesis report", "Usage report", "Pressure, events and leaks Report",
          "WaveForm Report", "Settings list", "Global Information"})
        EXPECT_NE(all.find(title), std::string::npos) << title;
    // Each item's first page, in the caddy's order: the night calendar opens the synthesis, the
    // pressure graph the pressure report, the displayed waveforms their report.
    EXPECT_EQ(PageStarting(pages, "Patient information"), 1);
    EXPECT_EQ(PageOf(pages, "Notes"), 1) << "the notes share the patient's page";
    int previous = 1;
    for (const char* start :
         {"Night calendar", "Usage report", "Pressure graph", "Waveforms (", "Settings list", "Global Information"}) {
        const int page = PageStarting(pages, start);
        EXPECT_GT(page, previous) << start;
        previous = std::max(previous, page);
    }
    EXPECT_EQ(pdfprobe::PageCount(pdf), static_cast<int>(pages.size()));
    // The settings change, at the minute the device marked, beside the settings of before.
    const int settingsPage = PageStarting(pages, "Settings list");
    ASSERT_GT(settingsPage, 0);
    const std::string& settings = pages[static_cast<std::size_t>(settingsPage - 1)];
    for (const char* expected : {"03/14/2024 - 23:21", "16.0 cmH2O", "03/10/2024 - 22:40", "20.0 cmH2O"})
        EXPECT_NE(settings.find(expected), std::string::npos) << expected << "\n" << settings;

    // The waveforms alone, through the waveforms report's own PDF button.
    ASSERT_NO_FATAL_FAILURE(Press(964));
    CWnd* waves = ShownChild(Analysis(), kWaveFormsWindow);
    ASSERT_NE(waves, nullptr);
    const std::string alone = Output("osprey-road-waveforms.pdf");
    fs::remove(alone);
    driver.QueueFileAnswer(CString::FromUtf8(alone));
    driver.ClickDlgItem(waves, static_cast<int>(kWaveFormsPdf));
    driver.Pump();
    ASSERT_TRUE(fs::exists(alone)) << ShownText();
    const std::vector<std::string> wavePages = Pages(alone);
    ASSERT_FALSE(wavePages.empty());
    EXPECT_EQ(PageOf(wavePages, "Patient information"), 0);
    EXPECT_NE(PageOf(wavePages, "Moreau"), 0) << "the footer names the patient";

    // The same items to a stand-in print command, from a private file that is gone afterwards,
    // then the waveforms alone.
    StandInPrinter();
    ASSERT_NO_FATAL_FAILURE(Press(kPrintButton));
    const std::string printed = data.Path() + "/printed.pdf";
    ASSERT_TRUE(fs::exists(printed)) << ShownText();
    EXPECT_EQ(pdfprobe::PageCount(printed), static_cast<int>(pages.size()));
    EXPECT_FALSE(fs::exists(PrintedFrom())) << PrintedFrom();
    // The waveforms alone, through the waveforms report's print button.
    fs::remove(printed);
    driver.ClickDlgItem(waves, static_cast<int>(kWaveFormsPrint));
    driver.Pump();
    RealPrinter();
    ASSERT_TRUE(fs::exists(printed)) << ShownText();
    EXPECT_EQ(pdfprobe::PageCount(printed), static_cast<int>(wavePages.size()));

    // The data as text: UTF-16 with its mark, a title line, a line a session and an empty one,
    // the session of more than a day with its whole duration.
    const std::string text = Output("osprey-road-export.txt");
    fs::remove(text);
    driver.QueueFileAnswer(CString::FromUtf8(text));
    ASSERT_NO_FATAL_FAILURE(Press(kTextExportButton));
    const std::string bytes = Slurp(text);
    ASSERT_GE(bytes.size(), 2u) << ShownText();
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    ASSERT_EQ(bytes.size() % 2, 0u);
    std::string ascii;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) ascii.push_back(bytes[i + 1] ? '?' : bytes[i]);
    EXPECT_EQ(ascii.rfind("Number;", 0), 0u) << ascii.substr(0, 80);
    EXPECT_EQ(std::count(ascii.begin(), ascii.end(), '\n'), static_cast<long>(kWeek.size()) + 2) << ascii;
    EXPECT_NE(ascii.find(";26:10;"), std::string::npos) << ascii;

    // Back: the patient's data page with the one download, then the list of patients.
    driver.Click(&frame->GetTaskBar().TaskButton(0));
    driver.Pump();
    ASSERT_NE(Manager(), nullptr);
    ASSERT_EQ(Manager()->GetCurrentPage(), heron::patients::kPageData);
    CSmartList2Ctrl& history = Manager()->DataPage().List();
    UINT rows = 0;
    history.GetRowNumber(rows);
    ASSERT_EQ(rows, 1u);
    const std::vector<std::string> row = RowTexts(history, 0);
    ASSERT_EQ(row.size(), 8u);
    EXPECT_EQ(row[1], "Morvane Cedar");
    EXPECT_EQ(row[2], "Direct link");
    EXPECT_EQ(row[3], "03/10/2024");
    EXPECT_EQ(row[4], "03/16/2024");
    EXPECT_EQ(row[5], "7");
    Grab(frame, "osprey-road-15-data-page");

    driver.Click(&frame->GetTaskBar().TaskButton(3));
    driver.Pump();
    ASSERT_EQ(Manager()->GetCurrentPage(), heron::patients::kPageList);
    CSmartList2Ctrl& list = Manager()->ListPage().List();
    list.GetRowNumber(rows);
    ASSERT_EQ(rows, 1u);
    const std::vector<std::string> patient = RowTexts(list, 0);
    ASSERT_EQ(patient.size(), 6u);
    EXPECT_EQ(patient[0], "Moreau");
    EXPECT_EQ(patient[1], "\xC3\x89lise");
    EXPECT_EQ(patient[3], kPuid);
    EXPECT_EQ(patient[4], "Morvane Cedar");
    EXPECT_EQ(patient[5].substr(0, 19), "OS2420-000000004711");
    Grab(frame, "osprey-road-16-patient-list");
    std::cout << ShownText();
}

TEST_F(OspreyEndToEnd, TheSettingsFormSavedUneditedSendsTheDeviceWhatItHolds) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ExpectTheSettingsFormSavedUneditedKeeps(10010, 10000, 13172, [&] {
        return std::vector<int>(device->configuration.begin(), device->configuration.begin() + 12);
    });
}

TEST_F(OspreyEndToEnd, TheSameDeviceAgainGoesToItsPatientOnceAndANewNightToASecondFile) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    const std::vector<fs::path> first = DataFiles(Folder());
    ASSERT_EQ(first.size(), 1u);
    const std::string firstData = Slurp(first[0]);

    // The same data: the registered patient is proposed and accepted, and nothing is written.
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    ASSERT_GE(shown.size(), 2u) << ShownText();
    EXPECT_EQ(shown[0].kind, "confirmation");
    EXPECT_EQ(shown[0].text,
              "Identifier (PUID) already assigned : Moreau , \xC3\x89lise (Folder = PAT00000001)|"
              "Do you want to add these data to the patient ?");
    EXPECT_EQ(shown[1].text,
              "A previous compliance with same data has already been downloaded.|Data will not be saved.");
    EXPECT_FALSE(Saw("manager"));
    EXPECT_EQ(DataFiles(Folder()), first);
    EXPECT_EQ(Slurp(first[0]), firstData);
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), first[0].filename().string());

    // A night more on the device: a second file, named by the counter rule when the minute is
    // the first one's.
    AddLaterNight();
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    const std::vector<fs::path> both = DataFiles(Folder());
    ASSERT_EQ(both.size(), 2u) << ShownText();
    const fs::path second = both[0] == first[0] ? both[1] : both[0];
    const std::string plain = std::string(kPuid) + "_" + Stamp(Load(second).GetDownloadDateTime()) + ".pat2";
    EXPECT_EQ(second.filename().string(),
              plain == first[0].filename().string() ? plain.substr(0, plain.size() - 5) + "_0.pat2" : plain);
    std::vector<Night> nights = kWeek;
    nights.push_back(kLaterNight);
    CheckDataFile(second, 2420, nights);
    EXPECT_EQ(Slurp(first[0]), firstData);
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), second.filename().string());
    CheckRegistryHolds(kPuid, kLastName, kFirstName, kSerial, 2420);

    // How long the road takes for the Cedar's whole memory at 115,200 baud: from the command to
    // the file on disk, and the line's share.
    double handOver = 0;
    const std::string figures = line.Figures(second, kSpeed, handOver);
    std::cout << figures;
    std::ofstream(Output("osprey-road-timing.txt")) << figures;
    // The figure is the measure; the bound only catches a hand-over that hangs, and holds on a
    // loaded machine and under the sanitizers.
    EXPECT_LT(handOver, 10.0) << figures;
}

// The Birch in fixed CPAP: two blocks of memory, its own device code on disk, and the reports'
// rows of a fixed pressure.
TEST_F(OspreyEndToEnd, ABirchInFixedCpapGoesTheSameRoadWithTheFixedPressureRows) {
    shotPrefix = "osprey-birch-";
    ASSERT_NO_FATAL_FAILURE(Start('#', true));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    EXPECT_EQ(line.blocksAsked, 2);
    const std::vector<fs::path> files = DataFiles(Folder());
    ASSERT_EQ(files.size(), 1u) << ShownText();
    CheckDataFile(files[0], 2410, kWeek);
    CheckRegistryHolds(kPuid, kLastName, kFirstName, kSerial, 2410);
    driver.PumpFor(300);
    Grab(frame, "osprey-birch-synthesis");
    ASSERT_NO_FATAL_FAILURE(Press(983));
    driver.PumpFor(200);
    Grab(frame, "osprey-birch-settings");

    const std::string pdf = Output("osprey-birch-report.pdf");
    fs::remove(pdf);
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    ASSERT_NO_FATAL_FAILURE(Press(kPdfButton));
    ASSERT_TRUE(fs::exists(pdf)) << ShownText();
    std::string all;
    for (const std::string& p : Pages(pdf)) all += p;
    for (const char* expected :
         {"Morvane Birch", "Mode :", "CPAP", "Prescribed pressure :", "8.0 cmH2O", "9.0 cmH2O", "Pressure alter :"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected;
    for (const char* autoOnly : {"A-PAP", "Min pressure :", "Command on Flow Limitation Run :"})
        EXPECT_EQ(all.find(autoOnly), std::string::npos) << autoOnly;
}

// The patient's memory card, read from the card page on the card-image backend: the card's
// serial number names the registered patient, and its nights go into a second file of hers.
TEST_F(OspreyEndToEnd, ThePatientsCardIsReadFromTheCardPageIntoTheSamePatient) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    const std::vector<fs::path> downloaded = DataFiles(Folder());
    ASSERT_EQ(downloaded.size(), 1u);

    osprey::test::CardSpec card;
    card.serial = U16(kSerial);
    card.patientArea.fill(0);
    card.nights.clear();
    for (BYTE day : {0x20, 0x21, 0x22}) {
        osprey::test::CardNight night;
        night.header.day = day;
        night.header.durationHours = night.header.usageHours = 6;
        night.header.durationMinutes = night.header.usageMinutes = 30;
        night.minutes = osprey::test::Minutes(390);
        card.nights.push_back(night);
    }
    const CByteArray image = osprey::test::BuildCard(card);
    std::vector<BYTE> scrambled(image.GetData(), image.GetData() + image.GetSize());
    for (BYTE& b : scrambled) b ^= kCardScrambleMask;
    const fs::path cardFile = fs::path(data.Path()) / "card.img";
    std::ofstream(cardFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(scrambled.data()), static_cast<std::streamsize>(scrambled.size()));
    CSCard::UseCardImage(cardFile.string());

    driver.Click(&frame->GetTaskBar().TaskButton(0));
    driver.Pump();
    ASSERT_NE(Manager(), nullptr);
    ASSERT_EQ(Manager()->SendMessage(UM_SHOW_PAGE, heron::patients::kPageCardUtilities, 0), 0);
    driver.Pump();
    Grab(frame, "osprey-road-17-card-page");
    CWnd* read = Manager()->GetDlgItem(static_cast<int>(heron::patients::IDC_CU_DOWNLOAD));
    ASSERT_NE(read, nullptr);
    shown.clear();
    driver.Click(read);
    ASSERT_TRUE(driver.PumpUntil([&] { return DataFiles(Folder()).size() == 2; }, 30000)) << ShownText();
    ASSERT_TRUE(InAnalysis(30000)) << ShownText();
    CSCard::UseReader();
    driver.PumpFor(300);
    Grab(frame, "osprey-road-18-card-analysis");
    EXPECT_EQ(shown.empty() ? std::string() : shown[0].text,
              "Identifier (PUID) already assigned : Moreau , \xC3\x89lise (Folder = PAT00000001)|"
              "Do you want to add these data to the patient ?")
        << ShownText();
    EXPECT_FALSE(Saw("manager")) << ShownText();

    const std::vector<fs::path> files = DataFiles(Folder());
    const fs::path fromCard = files[0] == downloaded[0] ? files[1] : files[0];
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), fromCard.filename().string());
    osprey::COspreyData loaded = Load(fromCard);
    ASSERT_EQ(loaded.GetSessionCount(), 3);
    EXPECT_EQ(loaded.GetSession(0)->GetDataOrigin(), ORIGIN_MEMORY_CARD);
    EXPECT_EQ(loaded.GetSession(0)->GetDateTime(), CMyOleDateTime(2024, 3, 20, 22, 30, 0));
    EXPECT_EQ(loaded.GetSession(0)->GetUsingDuration().GetTotalMinutes(), 390);
    EXPECT_TRUE(OwnerOnly(fromCard));
    CheckRegistryHolds(kPuid, kLastName, kFirstName, kSerial, 2420);

    // Both on the patient's data page, the card's as a memory card's.
    driver.Click(&frame->GetTaskBar().TaskButton(0));
    driver.Pump();
    ASSERT_NE(Manager(), nullptr);
    ASSERT_EQ(Manager()->GetCurrentPage(), heron::patients::kPageData);
    CSmartList2Ctrl& history = Manager()->DataPage().List();
    UINT rows = 0;
    history.GetRowNumber(rows);
    ASSERT_EQ(rows, 2u);
    std::vector<std::string> origins;
    for (UINT r = 0; r < rows; ++r) origins.push_back(RowTexts(history, r)[2]);
    std::sort(origins.begin(), origins.end());
    EXPECT_EQ(origins, (std::vector<std::string>{"Direct link", "Memory Card"}));
    Grab(frame, "osprey-road-19-data-page-with-card");
}

// The device's sessions go only once the data file exists, and never when the download's parse
// found none of them.
TEST_F(OspreyEndToEnd, TheDevicesSessionsAreErasedOnlyOnceTheirFileExists) {
    const struct {
        const char* what;
        bool spoilNewest;
        int erasures;
        int left;
    } cases[] = {
        {"sessions found and stored", false, 1, 0},
        {"no session found in the image", true, 0, static_cast<int>(kWeek.size())},
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    SetAfterDownload(u"1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim->Update([&](devsim::DeviceState&) {
            device->EmptyRing(0);
            device->StartTherapy(Auto());
            for (const Night& n : kWeek) device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.pressure);
            // The newest record without its start marker: the walk back from it finds nothing.
            if (c.spoilNewest) device->RingWord(device->newestSession) = 0;
        });
        line.erasures = 0;
        line.fileAtErase = false;
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(Download());
        ASSERT_TRUE(InAnalysis()) << ShownText();
        driver.PumpFor(300);
        EXPECT_EQ(line.erasures, c.erasures);
        if (c.erasures > 0) {
            EXPECT_TRUE(line.fileAtErase) << "the erase came before the data file was on disk";
        }
        EXPECT_EQ(DeviceSessions(), c.left);
    }
}

TEST_F(OspreyEndToEnd, AStoreThatFailsIsToldAndTheDeviceKeepsItsSessions) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectAFailedStoreKeepsTheSessions();
}

TEST_F(OspreyEndToEnd, ADownloadCutShortIsNotCompleteAndStoresNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectADownloadCutShortStoresNothing();
}

TEST_F(OspreyEndToEnd, ADeviceFallingSilentMidDownloadIsToldAndNothingIsStored) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectASilentDeviceStoresNothing();
}

}  // namespace
