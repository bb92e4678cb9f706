// The Morvane bilevel module's road, run as a user runs it: the program's own code in a data
// folder of its own, the Bilevel module loaded from beside the program, and a simulated MapleST
// in bilevel mode on a pseudo-terminal at 115,200 baud, paced at the line's speed, holding a week
// of nights with a settings change, a backup-rate change, a session past noon and one of more than
// a day. The device button finds the device, its screen identifies it and downloads its memory,
// the download is stored for a new patient made from the names the device keeps, the connection
// ends, the new file opens in the analysis view, every report button it has is pressed, every
// print item goes into one PDF through the PDF button, the waveforms alone into another, the same
// items to a stand-in print command and the data to a text file; then the patient's pages show
// the download. A second round, a Maple in CPAP, the patient's card and the faults of the road
// each have their case.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "common/base/HeronMessages.h"
#include "heron/patients/PatientDataPage.h"
#include "heron/patients/PatientPageIds.h"
#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "platform/core/CArchive.h"
#include "platform/scard/CSCard.h"
#include "plover/card/CDeviceSCard.h"
#include "tests/integration/MorvaneRoad.h"
#include "tests/modules/bilevel/data/CardImages.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tools/devsim/modules/bilevel/BilevelDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using namespace road_test;
using devsim::bilevel::BilevelDevice;

constexpr const char16_t* kLastName = u"Moreau";
constexpr const char16_t* kFirstName = u"\u00C9lise";
constexpr const char* kNamesShown = "Moreau|\xC3\x89lise|PAT00000001";
// The simulator's serial number, as the device sends it (20 characters).
constexpr const char* kSerial = "BL2430-000000003301 ";
// The analysis view's six report buttons (the module's classes live in the plug-in: the road meets
// them as windows), each with its report's window, in the caddy's order of the reports.
struct ReportButton {
    UINT button, window;
    const char* shot;
};
constexpr ReportButton kReports[] = {
    {961, 965, "9-synthesis"},  {962, 966, "10-compliance"}, {993, 969, "11-respiratory-rate"},
    {964, 968, "12-waveforms"}, {983, 970, "13-settings"},   {985, 986, "14-global-information"},
};

// The nights the device holds: day of March 2024, start, minutes of therapy, IPAP and EPAP
// (tenths of cmH2O; EPAP 0 for CPAP); the pressures change on the device before the night marked
// `changed`, the backup rate before the one marked `backup`.
struct Night {
    int day, hour, minute, minutes, ipap, epap;
    bool changed = false, backup = false;
};
const std::vector<Night> kWeek = {
    {10, 22, 40, 385, 150, 50},
    {11, 23, 5, 412, 150, 50},
    {12, 22, 15, 298, 160, 60, true},
    {13, 13, 30, 95, 160, 60},
    {14, 22, 50, 431, 160, 60, false, true},
    {15, 22, 30, 402, 160, 60},
    {16, 21, 45, 1570, 160, 60},
};
constexpr Night kLaterNight = {18, 22, 30, 350, 160, 60};
// The most minutes a session of this module holds; a longer one is refused.
constexpr int kMostMinutes = 1440;
// The backup rate the device is changed to (tenths of a breath a minute), from its first 12.0.
constexpr std::uint8_t kLaterBackup = 140;
// Where the configuration keeps the backup rate.
constexpr std::size_t kBackupAt = 5;

class BilevelEndToEnd : public MorvaneRoad {
protected:
    BilevelEndToEnd() : MorvaneRoad("CBilevelDevice", "CBilevelAnalysis") { shotPrefix = "bilevel-road-"; }
    ~BilevelEndToEnd() override { Close(); }

    // The simulator as a device of model byte `model` ('%' Maple, '&' MapleST) with the week, in
    // bilevel mode or (`cpap`) in CPAP at the nights' IPAP.
    void Install(std::uint8_t model, bool cpap = false) {
        device = devsim::bilevel::Install(*sim, model);
        sim->Update([&](devsim::DeviceState& s) {
            s.hours = 2104;
            s.minutes = 40;
            device->EmptyRing(0);
            device->ChangeTherapy(kWeek[0].ipap, cpap ? 0 : kWeek[0].epap);
            device->StartSettingsStack(device->RunningSettings());
            device->markNextSession = false;
            bool laterBackup = false;
            for (const Night& n : kWeek) {
                if (n.changed) device->ChangeTherapy(n.ipap, cpap ? 0 : n.epap);
                if (n.backup) {
                    device->configuration[kBackupAt] = kLaterBackup;
                    device->PushSettingsRecord(device->RunningSettings());
                    device->markNextSession = true;
                    laterBackup = true;
                }
                // The nights from the change on run at the later backup rate.
                devsim::bilevel::SessionHeader header =
                    device->NightHeader(n.day, 3, 24, n.hour, n.minute, n.minutes, n.ipap, cpap ? 0 : n.epap);
                if (laterBackup) header.backupRate = kLaterBackup;
                ASSERT_TRUE(
                    device->WriteSession(header, BilevelDevice::NightMinutes(n.minutes, device->markNextSession)));
                device->markNextSession = false;
            }
            device->SetPatientNames(kLastName, kFirstName);
        });
        WatchTheMemory();
    }
    void Start(std::uint8_t model = '&', bool cpap = false) {
        ASSERT_NO_FATAL_FAILURE(Install(model, cpap));
        StartWith("libbilevel.so", Size::Wide);
    }
    int DeviceSessions() override {
        int n = 0;
        sim->Update([&](devsim::DeviceState&) { n = static_cast<int>(device->sessionCount); });
        return n;
    }

    // The device button, and the device's screen once it has identified the device and its
    // timer has read the configuration again.
    void Connect(const std::string& shotHome = {}) override {
        ConnectTo(
            "CBilevelDevice",
            [](const std::vector<std::string>& got) {
                const auto model = std::find(got.begin(), got.end(), std::string("@g"));
                return model != got.end() && std::count(model, got.end(), std::string("@!")) >= 2;
            },
            shotHome);
    }
    static bilevel::CBilevelData Load(const fs::path& file) { return LoadBody<bilevel::CBilevelData>(file); }
    // The data file: its header as the formats fix it, and a body that loads back into the
    // module's data object with the device's sessions.
    void CheckDataFile(const fs::path& file, int code, const std::vector<Night>& nights) {
        ASSERT_NO_FATAL_FAILURE(ExpectDataFileHeader(file, code));
        bilevel::CBilevelData loaded = Load(file);
        // A session of more than a day is kept with its header alone, among the refused ones.
        int valid = 0, refused = 0;
        for (const Night& n : nights) {
            const bool whole = n.minutes <= kMostMinutes;
            const bilevel::CBilevelSession* session =
                whole ? loaded.GetBilevelSession(valid++) : loaded.GetNotOKSession(refused++);
            ASSERT_NE(session, nullptr) << n.day;
            EXPECT_EQ(session->GetDateTime(), CMyOleDateTime(2024, 3, n.day, n.hour, n.minute, 0)) << n.day;
            EXPECT_EQ(session->Get1mnBlocNumber(), static_cast<unsigned>(n.minutes)) << n.day;
            EXPECT_EQ(session->GetState(), whole ? SESSION_VALID : SESSION_BAD_CHECKSUM) << n.day;
        }
        EXPECT_EQ(loaded.GetSessionCount(), valid);
        EXPECT_EQ(loaded.GetNotOKSession(refused), nullptr);
        EXPECT_EQ(loaded.GetSerialNumber().ToUtf8(), kSerial);
        EXPECT_EQ(loaded.GetDeviceType(), code);
    }

    std::shared_ptr<BilevelDevice> device;
};

TEST_F(BilevelEndToEnd, ADownloadGoesToANewPatientIsAnalysedReportedPrintedExportedAndListed) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(Manager()->GetCurrentPage(), PatientMgrView::kPageHome);
    const int workers = ProtocolRSThread::m_nNbinstance;

    ASSERT_NO_FATAL_FAILURE(Connect("bilevel-road-1-home-detecting"));
    EXPECT_NE(frame->GetModuleHandle(), nullptr);
    Grab(frame, "bilevel-road-2-device-identified");
    ExpectWholeAtDefaultSize("device screen");

    // The download with its progress, the new patient's dialogs pre-filled from the device's
    // names, and the analysis view of the file.
    ASSERT_NO_FATAL_FAILURE(Download("bilevel-road-3-download-progress"));
    ASSERT_TRUE(InAnalysis()) << ShownText();
    EXPECT_EQ(line.blocksAsked, 3) << "two blocks of 16384 units and the remainder";
    EXPECT_TRUE(Saw("manager")) << ShownText();
    EXPECT_TRUE(Saw("new patient", kNamesShown)) << ShownText();

    // The connection is over: no link worker left, the module freed, the device hears nothing.
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_EQ(ProtocolRSThread::m_nNbinstance, workers);
    const int frames = sim->FramesReceived();
    driver.PumpFor(600);
    EXPECT_EQ(sim->FramesReceived(), frames);
    EXPECT_EQ(DeviceSessions(), static_cast<int>(kWeek.size())) << "kept: ActionAfterDeviceDownload 2";
    EXPECT_EQ(line.erasures, 0);

    // Stored for the new patient, owner-only.
    const std::vector<fs::path> files = DataFiles(Folder());
    ASSERT_EQ(files.size(), 1u) << ShownText();
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), files[0].filename().string());
    EXPECT_EQ(files[0].filename().string(),
              std::string(kPuid) + "_" + Stamp(Load(files[0]).GetDownloadDateTime()) + ".pat2");
    CheckDataFile(files[0], 2440, kWeek);
    auto* shownData = dynamic_cast<bilevel::CBilevelData*>(Doc().GetData());
    ASSERT_NE(shownData, nullptr);
    EXPECT_EQ(shownData->GetSettingsCount(), 3) << "the first settings and the two changes";
    CheckRegistryHolds(kPuid, kLastName, kFirstName, kSerial, 2440);
    CheckRecordHolds(kPuid, kLastName, kFirstName, kSerial, 2440);
    EXPECT_EQ(frame->GetIdentityBand().Panel().GetLastName(), CString(kLastName));
    driver.PumpFor(300);
    Grab(frame, "bilevel-road-8-analysis");

    // Every report button the view has, as the user presses it; nothing to tell.
    int reports = 0;
    for (const ReportButton& r : kReports) {
        const std::size_t before = shown.size();
        ASSERT_NO_FATAL_FAILURE(Press(r.button));
        EXPECT_EQ(shown.size(), before) << r.shot << ": " << ShownText();
        if (!ShownChild(Analysis(), r.window)) continue;
        ++reports;
        driver.PumpFor(200);
        Grab(frame, shotPrefix + r.shot);
        ExpectWholeAtDefaultSize(r.shot);
    }
    EXPECT_EQ(reports, static_cast<int>(std::size(kReports))) << "every report of the view shown";

    // Every print item through the PDF button, read back: the patient and the notes on the first
    // page, each report from a page of its own after it, the patient named in the footer.
    const std::string pdf = Output("bilevel-road-report.pdf");
    fs::remove(pdf);
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    ASSERT_NO_FATAL_FAILURE(Press(kPdfButton));
    ASSERT_TRUE(fs::exists(pdf)) << ShownText();
    const std::vector<std::string> pages = Pages(pdf);
    ASSERT_GE(pages.size(), static_cast<std::size_t>(1 + reports));
    for (const char* expected : {"Patient information", "Moreau", "\xC3\x89lise", "Notes"})
        EXPECT_NE(pages[0].find(expected), std::string::npos) << expected;
    for (const std::string& page : pages) EXPECT_NE(page.find("Moreau \xC3\x89lise"), std::string::npos);
    // The synthesis after the patient's page, its settings those at the period's end, then the
    // compliance report.
    const auto pageOf = [&](const std::string& text) {
        for (std::size_t p = 0; p < pages.size(); ++p)
            if (pages[p].find(text) != std::string::npos) return static_cast<int>(p) + 1;
        return 0;
    };
    EXPECT_GT(pageOf("Synthesis report"), 1);
    EXPECT_GT(pageOf("Usage report"), pageOf("Synthesis report"));
    for (const char* title :
         {"Respiratory parameters report", "WaveForm Report", "Settings list", "Global Information"})
        EXPECT_GT(pageOf(title), 1) << title;
    EXPECT_NE(pages[static_cast<std::size_t>(std::max(pageOf("Synthesis report"), 1) - 1)].find("14 bpm"),
              std::string::npos)
        << "the backup rate of the last nights";
    EXPECT_EQ(pdfprobe::Info(pdf, "Pages"), std::to_string(pages.size())) << "saved without protection asked";

    // The waveforms alone, through the waveforms report's own PDF button.
    std::size_t wavePages = 0;
    if (CWnd* waves = (Press(964), ShownChild(Analysis(), kWaveFormsWindow))) {
        const std::string alone = Output("bilevel-road-waveforms.pdf");
        fs::remove(alone);
        driver.QueueFileAnswer(CString::FromUtf8(alone));
        driver.ClickDlgItem(waves, static_cast<int>(kWaveFormsPdf));
        driver.Pump();
        ASSERT_TRUE(fs::exists(alone)) << ShownText();
        const std::vector<std::string> alonePages = Pages(alone);
        ASSERT_FALSE(alonePages.empty());
        wavePages = alonePages.size();
        for (const std::string& page : alonePages) EXPECT_EQ(page.find("Patient information"), std::string::npos);
    }

    // The same items to a stand-in print command, from a private file gone afterwards.
    StandInPrinter();
    ASSERT_NO_FATAL_FAILURE(Press(kPrintButton));
    RealPrinter();
    const std::string printed = data.Path() + "/printed.pdf";
    ASSERT_TRUE(fs::exists(printed)) << ShownText();
    EXPECT_EQ(pdfprobe::PageCount(printed), static_cast<int>(pages.size()));
    const std::string from = PrintedFrom();
    EXPECT_NE(fs::path(from).filename().string().find("NTR"), std::string::npos) << from;
    EXPECT_FALSE(fs::exists(from)) << from;
    if (wavePages > 0) {
        fs::remove(printed);
        StandInPrinter();
        driver.ClickDlgItem(ShownChild(Analysis(), kWaveFormsWindow), static_cast<int>(kWaveFormsPrint));
        driver.Pump();
        RealPrinter();
        ASSERT_TRUE(fs::exists(printed)) << ShownText();
        EXPECT_EQ(pdfprobe::PageCount(printed), static_cast<int>(wavePages));
    }

    // The data as text: UTF-16 with its mark, a title line, a line a session and an empty one.
    const std::string text = Output("bilevel-road-export.txt");
    fs::remove(text);
    driver.QueueFileAnswer(CString::FromUtf8(text));
    ASSERT_NO_FATAL_FAILURE(Press(kTextExportButton));
    const std::string bytes = Slurp(text);
    ASSERT_GE(bytes.size(), 2u) << ShownText();
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    ASSERT_EQ(bytes.size() % 2, 0u);
    CString table;
    shownData->ASCIIExport(table);
    EXPECT_EQ(bytes.size(), 2 + 2 * static_cast<std::size_t>(table.GetLength())) << "no terminating zero";
    std::string ascii;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) ascii.push_back(bytes[i + 1] ? '?' : bytes[i]);
    EXPECT_EQ(ascii.rfind("Number;", 0), 0u) << ascii.substr(0, 80);
    EXPECT_EQ(std::count(ascii.begin(), ascii.end(), '\n'), static_cast<long>(kWeek.size()) + 2) << ascii;

    // Back: the patient's data page with the one download.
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
    EXPECT_EQ(row[1], "Morvane MapleST");
    EXPECT_EQ(row[2], "Direct link");
    EXPECT_EQ(row[3], "03/10/2024");
    EXPECT_EQ(row[4], "03/15/2024") << "the session of more than a day is not among the nights";
    EXPECT_EQ(row[5], "6");
    Grab(frame, "bilevel-road-15-data-page");
    std::cout << ShownText();
}

TEST_F(BilevelEndToEnd, TheSameDeviceAgainGoesToItsPatientOnceAndANewNightToASecondFile) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    const std::vector<fs::path> first = DataFiles(Folder());
    ASSERT_EQ(first.size(), 1u);
    const std::string firstData = Slurp(first[0]);

    // The same data: the registered patient proposed and accepted, nothing written.
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    ASSERT_GE(shown.size(), 2u) << ShownText();
    EXPECT_EQ(shown[0].kind, "confirmation");
    EXPECT_NE(shown[0].text.find("(Folder = PAT00000001)"), std::string::npos) << shown[0].text;
    EXPECT_EQ(shown[1].text,
              "A previous compliance with same data has already been downloaded.|Data will not be saved.");
    EXPECT_FALSE(Saw("manager"));
    EXPECT_EQ(DataFiles(Folder()), first);
    EXPECT_EQ(Slurp(first[0]), firstData);

    // A night more: a second file, the first untouched.
    sim->Update([&](devsim::DeviceState&) {
        const Night& n = kLaterNight;
        device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.ipap, n.epap);
    });
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    const std::vector<fs::path> both = DataFiles(Folder());
    ASSERT_EQ(both.size(), 2u) << ShownText();
    const fs::path second = both[0] == first[0] ? both[1] : both[0];
    std::vector<Night> nights = kWeek;
    nights.push_back(kLaterNight);
    CheckDataFile(second, 2440, nights);
    EXPECT_EQ(Slurp(first[0]), firstData);
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), second.filename().string());
    CheckRegistryHolds(kPuid, kLastName, kFirstName, kSerial, 2440);

    // How long the MapleST's whole memory takes at 115,200 baud, and the line's share.
    double handOver = 0;
    const std::string figures = line.Figures(second, kSpeed, handOver);
    std::cout << figures;
    std::ofstream(Output("bilevel-road-timing.txt")) << figures;
    // The figure is the measure; the bound only catches a hand-over that hangs.
    EXPECT_LT(handOver, 10.0) << figures;
}

// The Maple in CPAP: two blocks of memory, its own device code on disk, the CPAP mode in its
// settings report.
TEST_F(BilevelEndToEnd, AMapleInCpapGoesTheSameRoad) {
    shotPrefix = "bilevel-maple-";
    ASSERT_NO_FATAL_FAILURE(Start('%', true));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    EXPECT_EQ(line.blocksAsked, 2);
    const std::vector<fs::path> files = DataFiles(Folder());
    ASSERT_EQ(files.size(), 1u) << ShownText();
    CheckDataFile(files[0], 2430, kWeek);
    CheckRegistryHolds(kPuid, kLastName, kFirstName, kSerial, 2430);
    auto* shownData = dynamic_cast<bilevel::CBilevelData*>(Doc().GetData());
    ASSERT_NE(shownData, nullptr);
    CString mode;
    shownData->CurrentSettings().GetPilotModeString(mode);
    EXPECT_EQ(mode, CString(u"CPAP"));
    driver.PumpFor(300);
    Grab(frame, "bilevel-maple-analysis");

    const std::string pdf = Output("bilevel-maple-report.pdf");
    fs::remove(pdf);
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    ASSERT_NO_FATAL_FAILURE(Press(kPdfButton));
    ASSERT_TRUE(fs::exists(pdf)) << ShownText();
    EXPECT_NE(Pages(pdf)[0].find("Patient information"), std::string::npos);
}

// The patient's memory card, read from the card page on the card-image backend into the
// registered patient; a card that cannot be read leaves a view the user can go on with.
TEST_F(BilevelEndToEnd, ThePatientsCardIsReadFromTheCardPageIntoTheSamePatient) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    const std::vector<fs::path> downloaded = DataFiles(Folder());
    ASSERT_EQ(downloaded.size(), 1u);

    bilevel::test::CardSpec card;
    card.deviceType = '&';
    card.serial = U16(kSerial);
    card.patientBlock.fill(0);
    card.nights.clear();
    for (BYTE day : {0x20, 0x21, 0x22}) {
        bilevel::test::CardNight night;
        night.header.day = day;
        night.minutes = bilevel::test::Minutes(390);
        card.nights.push_back(night);
    }
    const CByteArray image = bilevel::test::BuildCard(card);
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
    CWnd* read = Manager()->GetDlgItem(static_cast<int>(heron::patients::IDC_CU_DOWNLOAD));
    ASSERT_NE(read, nullptr);
    shown.clear();
    driver.Click(read);
    ASSERT_TRUE(driver.PumpUntil([&] { return DataFiles(Folder()).size() == 2; }, 30000)) << ShownText();
    ASSERT_TRUE(InAnalysis(30000)) << ShownText();
    driver.PumpFor(300);
    Grab(frame, "bilevel-road-18-card-analysis");
    EXPECT_TRUE(Saw("confirmation", "(Folder = PAT00000001)")) << ShownText();
    EXPECT_FALSE(Saw("manager")) << ShownText();
    const std::vector<fs::path> files = DataFiles(Folder());
    const fs::path fromCard = files[0] == downloaded[0] ? files[1] : files[0];
    bilevel::CBilevelData loaded = Load(fromCard);
    ASSERT_EQ(loaded.GetSessionCount(), 3);
    EXPECT_EQ(loaded.GetSession(0)->GetDataOrigin(), ORIGIN_MEMORY_CARD);
    EXPECT_TRUE(OwnerOnly(fromCard));

    // A card read again from the analysis view that fails: told, and the view shows its data.
    std::ofstream(cardFile, std::ios::binary | std::ios::trunc) << "not a card";
    shown.clear();
    EXPECT_EQ(frame->SendMessage(UM_DOWNLOAD_SCARD_DATA), 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return !shown.empty(); }, 30000)) << ShownText();
    driver.PumpFor(300);
    CSCard::UseReader();
    ASSERT_TRUE(InAnalysis(10000)) << ShownText();
    EXPECT_NE(ShownChild(Analysis(), 950), nullptr) << "the compliance graph back";
    ASSERT_NO_FATAL_FAILURE(Press(kReports[0].button));
    EXPECT_EQ(DataFiles(Folder()).size(), 2u);
    Grab(frame, "bilevel-road-19-card-failed");
}

// The device's sessions go only once the data file exists, and never when the download's parse
// found none of them.
TEST_F(BilevelEndToEnd, TheDevicesSessionsAreErasedOnlyOnceTheirFileExists) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SetAfterDownload(u"1");
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    driver.PumpFor(300);
    EXPECT_EQ(line.erasures, 1);
    EXPECT_TRUE(line.fileAtErase) << "the erase came before the data file was on disk";
    EXPECT_EQ(DeviceSessions(), 0);
}

TEST_F(BilevelEndToEnd, AStoreThatFailsIsToldAndTheDeviceKeepsItsSessions) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectAFailedStoreKeepsTheSessions();
}

TEST_F(BilevelEndToEnd, ADownloadCutShortStoresNothing) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectADownloadCutShortStoresNothing();
}

TEST_F(BilevelEndToEnd, ADeviceFallingSilentMidDownloadIsToldAndNothingIsStored) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ExpectASilentDeviceStoresNothing();
}

}  // namespace
