// The main road of the program, run as a user runs it: the program's own code in a data folder of
// its own, the auto-CPAP module loaded from beside the program, and a simulated device of that
// family on a pseudo-terminal at 115,200 baud, paced at the line's speed. The device button
// finds the device, its screen identifies it and downloads its memory, the download is stored
// for a new patient made from the names the device keeps, the connection ends, the new file
// opens in the analysis view and its synthesis is written as a PDF; then the patient manager
// shows the patient. What the road leaves on disk is checked byte by byte where the formats are
// fixed. A second round brings the same device again; the faults of the road each have their
// case.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "common/base/HeronMessages.h"
#include "common/controls/CSmartList2Ctrl.h"
#include "common/dialogs/CDlgConfirmation.h"
#include "common/dialogs/MsgDlg.h"
#include "common/graphs/CCalendarGraph.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/DlgEditionReport.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientDataPage.h"
#include "heron/patients/PatientListPage.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "platform/core/CArchive.h"
#include "platform/core/Profile.h"
#include "platform/serial/SerialPortNames.h"
#include "platform/ui/CComboBox.h"
#include "plover/dialogs/CMgrComplianceDlg.h"
#include "plover/dialogs/ValueDialogIds.h"
#include "plover/patient/CNewPatientFastDlg.h"
#include "plover/patient/PatientResourceIds.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/integration/RoadSupport.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tools/devsim/modules/gannet/GannetDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using namespace road_test;
using devsim::gannet::GannetDevice;

constexpr const char* kPuid = "PAT00000001";
constexpr const char16_t* kLastName = u"Lindqvist";
constexpr const char16_t* kFirstName = u"Maren";
// The simulator's serial number, as the device sends it (20 characters).
constexpr const char* kSerial = "SN0000000000000001  ";
constexpr UINT kDownloadButton = 10034;
constexpr UINT kProgressBar = 10040;
constexpr UINT kSettingsButton = 10010;
constexpr UINT kSettingsFormId = 10000;
constexpr UINT kSettingsCancel = 2;
constexpr UINT kSettingsSave = 13172;

// The nights the device holds: day of March 2024, start, minutes of therapy, pressure.
struct Night {
    int day, hour, minute, minutes, pressure;
};
constexpr Night kNights[] = {
    {10, 22, 40, 385, 82}, {11, 23, 5, 412, 88}, {12, 22, 15, 298, 95}, {13, 22, 50, 431, 90}, {14, 23, 20, 366, 86},
};
constexpr Night kLaterNight = {15, 22, 30, 350, 92};
// The night before which the maximum pressure was lowered on the device.
constexpr int kChangedBefore = 13;

// A settings record's fields in the order of the device's settings stack.
std::vector<int> StackFields(const gannet::CTernAutoSettings& s) {
    std::vector<int> fields = AutoCpapStackFields(s);
    fields.push_back(s.GetCalibrationFlag());
    return fields;
}

class DeviceToPatient : public road_test::Road {
protected:
    DeviceToPatient() {
        device = devsim::gannet::Install(*sim, ')');
        sim->Update([&](devsim::DeviceState&) {
            device->EmptyRing(0);
            devsim::autocpap::Therapy lowered = device->therapy;
            lowered.maxPressure = 160;
            for (const Night& n : kNights) {
                if (n.day == kChangedBefore) device->ChangeTherapy(lowered);
                device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.pressure);
            }
            device->SetPatientNames(kLastName, kFirstName);
        });
        WatchTheLine();
    }

    ~DeviceToPatient() override { Close(); }

    // The reports' settings are the device's: the first ones and the change, the newest what
    // "@!" holds.
    void CheckSettingsAreTheDevices(gannet::CTernAutoData& data) {
        std::vector<int> shown;
        sim->Update([&](devsim::DeviceState&) {
            const auto& c = device->configuration;
            shown = {c[0], c[1], c[4], c[5], c[6], c[8], c[3], c[2], c[10] & 0xBC, c[11], c[7], c[9]};
        });
        ExpectSettingsAre<gannet::CTernAutoSettings>(data, StackRecords(*sim, *device, 2, 12), shown, StackFields);
    }

    void Start(Size size = Size::Wide) { StartWith("libgannet.so", size); }
    fs::path Folder() const { return Root() / kPuid; }

    // The simulator's side of the line: the whole memory in one block of 0x4000 words, and
    // what the erase command found on the computer's disk.
    void WatchTheLine() {
        line.Install(
            *sim, 'U',
            [](const devsim::Command& c) { return c.parameters.size() == 11 && c.parameters.substr(7) == "4000"; },
            [this] { return !DataFiles(Folder()).empty(); });
    }
    int DeviceSessions() {
        int n = 0;
        sim->Update([&](devsim::DeviceState&) { n = device->sessionCount; });
        return n;
    }

    // The device button, and the device's screen once it has identified the device: the worker
    // polls the configuration after the identity reads.
    void Connect(const std::string& shotHome = {}) {
        ConnectTo(
            "CTernAutoDevice",
            [](const std::vector<std::string>& got) {
                return std::count(got.begin(), got.end(), std::string("@!")) >= 2 &&
                       std::find(got.begin(), got.end(), std::string("@t")) != got.end();
            },
            shotHome);
    }
    // The main page's download button; true once the device's data has left the screen.
    void Download(const std::string& shotProgress = {}) {
        CWnd* view = frame->GetActiveView();
        CWnd* page = view->GetDlgItem(kMainPageId);
        ASSERT_NE(page, nullptr);
        CWnd* button = page->GetDlgItem(kDownloadButton);
        ASSERT_NE(button, nullptr);
        line.Commanded();
        driver.Click(button);
        if (!shotProgress.empty()) {
            ASSERT_TRUE(driver.PumpUntil([&] { return line.blocksAsked > 0; }, 5000));
            driver.PumpFor(1200);
            ASSERT_NE(view->GetDlgItem(kProgressBar), nullptr);
            Grab(frame, shotProgress);
        }
    }
    bool InAnalysis(DWORD ms = 20000) { return InAnalysisOf("CTernAutoAnalysis", ms); }

    // The data file as the formats fix it: the header bytes, and a body that loads back into the
    // module's data object with the device's sessions.
    void CheckDataFile(const fs::path& file, const std::vector<Night>& nights) {
        const std::vector<std::uint8_t> plain = Plain(file);
        const std::vector<std::uint8_t> header = Bytes().I32(2).I32(2470).Text(U16(kPuid)).b;
        ASSERT_GT(plain.size(), header.size());
        EXPECT_EQ(std::vector<std::uint8_t>(plain.begin(), plain.begin() + header.size()), header);
        gannet::CTernAutoData loaded;
        CEncodedFile in;
        ASSERT_TRUE(in.Open(CString::FromUtf8(file.string()), CFile::modeRead));
        {
            CArchive ar(&in, CArchive::load);
            int version = 0, code = 0;
            CString puid;
            ar >> version >> code >> puid;
            loaded.Serialize(ar);
            ar.Close();
        }
        loaded.SortSessionFromDLD();
        ASSERT_EQ(loaded.GetSessionCount(), static_cast<int>(nights.size()));
        for (std::size_t i = 0; i < nights.size(); ++i) {
            CPPCSession* session = loaded.GetSession(static_cast<int>(i));
            EXPECT_EQ(session->GetDateTime(),
                      CMyOleDateTime(2024, 3, nights[i].day, nights[i].hour, nights[i].minute, 0))
                << i;
            EXPECT_EQ(session->GetUsingDuration().GetTotalMinutes(), nights[i].minutes) << i;
        }
        EXPECT_EQ(loaded.GetSerialNumber().ToUtf8(), kSerial);
        EXPECT_EQ(loaded.GetDeviceType(), 2470);
        EXPECT_TRUE(OwnerOnly(file));
    }
    void CheckRegistry() { CheckRegistryHolds(kPuid, kLastName, kFirstName, kSerial, 2470); }
    void CheckRecord() { CheckRecordHolds(kPuid, kLastName, kFirstName, kSerial, 2470); }
    static CMyOleDateTime DownloadDate(const fs::path& file) {
        gannet::CTernAutoData loaded;
        CEncodedFile in;
        if (!in.Open(CString::FromUtf8(file.string()), CFile::modeRead)) return CMyOleDateTime();
        CArchive ar(&in, CArchive::load);
        int version = 0, code = 0;
        CString puid;
        ar >> version >> code >> puid;
        loaded.Serialize(ar);
        ar.Close();
        return loaded.GetDownloadDateTime();
    }

    std::shared_ptr<GannetDevice> device;

    LineWatch line;
};

class DeviceToPatientAtSize : public DeviceToPatient, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(DeviceToPatientAtSize, ADownloadGoesToANewPatientIsAnalysedPrintedAndListed) {
    const Size size = GetParam();
    if (size != Size::Wide) shotSuffix = size == Size::Default ? "-default" : "-smallest";
    ASSERT_NO_FATAL_FAILURE(Start(size));
    ASSERT_EQ(Manager()->GetCurrentPage(), PatientMgrView::kPageHome);
    const int workers = ProtocolRSThread::m_nNbinstance;

    // The device button, detection, the module and its screen identifying the device.
    ASSERT_NO_FATAL_FAILURE(Connect("road-1-home-detecting"));
    EXPECT_NE(frame->GetModuleHandle(), nullptr);
    for (const char* read : {"@i", "@%", "@&", "@Q", "@+", "@!", "@t"}) {
        const auto got = sim->Received();
        EXPECT_NE(std::find(got.begin(), got.end(), std::string(read)), got.end()) << read;
    }
    Grab(frame, "road-2-device-identified");
    ExpectWholeAtDefaultSize("device screen");

    // The settings screen and back: its scroll bars settle at every size of the window.
    {
        CWnd* view = frame->GetActiveView();
        CWnd* page = view->GetDlgItem(kMainPageId);
        ASSERT_NE(page, nullptr);
        CWnd* settings = page->GetDlgItem(kSettingsButton);
        ASSERT_NE(settings, nullptr);
        driver.Click(settings);
        ASSERT_TRUE(driver.PumpUntil(
            [&] {
                CWnd* form = view->GetDlgItem(kSettingsFormId);
                return form && form->IsWindowVisible();
            },
            10000));
        driver.PumpFor(300);
        Grab(frame, "road-2b-device-settings");
        CWnd* form = view->GetDlgItem(kSettingsFormId);
        CWnd* cancel = form->GetDlgItem(kSettingsCancel);
        ASSERT_NE(cancel, nullptr);
        driver.Click(cancel);
        ASSERT_TRUE(driver.PumpUntil([&] { return page->IsWindowVisible(); }, 10000));
        driver.PumpFor(300);
    }

    // The download: its progress, the new patient's dialogs, and the analysis view of the file.
    const auto commandedAt = std::chrono::system_clock::now();
    ASSERT_NO_FATAL_FAILURE(Download("road-3-download-progress"));
    ASSERT_TRUE(InAnalysis()) << ShownText();
    const std::vector<fs::path> files = DataFiles(Folder());
    ASSERT_EQ(files.size(), 1u) << ShownText();
    EXPECT_TRUE(Saw("manager")) << ShownText();
    EXPECT_TRUE(Saw("new patient", "Lindqvist|Maren|PAT00000001")) << ShownText();
    EXPECT_EQ(line.blocksAsked, 1) << "the whole memory, one block of 0x4000 words";

    // The connection is over: no link worker left, and the device hears nothing more.
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_EQ(ProtocolRSThread::m_nNbinstance, workers);
    const int frames = sim->FramesReceived();
    driver.PumpFor(600);
    EXPECT_EQ(sim->FramesReceived(), frames);
    EXPECT_EQ(DeviceSessions(), static_cast<int>(std::size(kNights))) << "kept: ActionAfterDeviceDownload 2";
    EXPECT_EQ(line.erasures, 0);

    // The stored file is the one shown, its name the identifier and the download's minute.
    const std::string name = files[0].filename().string();
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), name);
    const CMyOleDateTime downloaded = DownloadDate(files[0]);
    EXPECT_EQ(name, std::string(kPuid) + "_" + Stamp(downloaded) + ".pat2");
    const auto fileAge = std::chrono::system_clock::now() - commandedAt;
    EXPECT_LT(fileAge, std::chrono::minutes(2));
    const std::vector<Night> nights(std::begin(kNights), std::end(kNights));
    CheckDataFile(files[0], nights);
    CheckRegistry();
    CheckRecord();

    // The analysis view: a bar per night on the compliance graph, the synthesis beside the
    // night calendar, the family's analysis buttons.
    EXPECT_EQ(Doc().GetData()->GetSessionCount(), static_cast<int>(std::size(kNights)));
    auto* shownData = dynamic_cast<gannet::CTernAutoData*>(Doc().GetData());
    ASSERT_NE(shownData, nullptr);
    CheckSettingsAreTheDevices(*shownData);
    auto* graph = dynamic_cast<CCalendarGraph*>(frame->GetActiveView()->GetDlgItem(950));
    ASSERT_NE(graph, nullptr);
    std::vector<CMyOleDateTime> selected;
    graph->GetSelectedItems(selected);
    EXPECT_EQ(selected.size(), std::size(kNights));
    EXPECT_EQ(frame->GetTaskBar().GetDeviceCode(), 2470);
    EXPECT_EQ(frame->GetIdentityBand().Panel().GetLastName(), CString(kLastName));
    driver.PumpFor(300);
    Grab(frame, "road-8-analysis");
    ExpectWholeAtDefaultSize("analysis");

    // The synthesis as a PDF, read back as a reader sees it.
    const std::string pdf = Output("road-synthesis" + shotSuffix + ".pdf");
    fs::remove(pdf);
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    frame->GetActiveView()->SendMessage(WM_COMMAND, 971, 0);
    driver.Pump();
    ASSERT_TRUE(fs::exists(pdf)) << ShownText();
    std::string text;
    for (int page = 1; page <= pdfprobe::PageCount(pdf); ++page) text += pdfprobe::Text(pdf, page);
    for (const char* expected : {"Lindqvist", "Maren", "SN0000000000000001", "Synthesis report", "03/10/2024",
                                 "03/15/2024 11:59", "5 days", "6 h 18", "4 h 58", "7 h 11"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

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
    EXPECT_EQ(row[1], "Somnivale\u2122 Cedar");
    EXPECT_EQ(row[2], "Direct link");
    EXPECT_EQ(row[3], "03/10/2024");
    EXPECT_EQ(row[4], "03/14/2024");
    EXPECT_EQ(row[5], "5");
    EXPECT_EQ(row[7], "6.3") << "hours a day";
    EXPECT_EQ(frame->GetIdentityBand().Panel().GetPUID().ToUtf8(), kPuid);
    EXPECT_EQ(frame->GetIdentityBand().Panel().GetLastName(), CString(kLastName));
    Grab(frame, "road-7-data-page");

    driver.Click(&frame->GetTaskBar().TaskButton(3));
    driver.Pump();
    ASSERT_EQ(Manager()->GetCurrentPage(), heron::patients::kPageList);
    CSmartList2Ctrl& list = Manager()->ListPage().List();
    list.GetRowNumber(rows);
    ASSERT_EQ(rows, 1u);
    const std::vector<std::string> patient = RowTexts(list, 0);
    ASSERT_EQ(patient.size(), 6u);
    EXPECT_EQ(patient[0], "Lindqvist");
    EXPECT_EQ(patient[1], "Maren");
    EXPECT_EQ(patient[2], "") << "no birth date yet";
    EXPECT_EQ(patient[3], kPuid);
    EXPECT_EQ(patient[4], "Somnivale\u2122 Cedar");
    EXPECT_EQ(patient[5].substr(0, 18), "SN0000000000000001");
    Grab(frame, "road-6-patient-list");
    std::cout << ShownText();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DeviceToPatientAtSize,
                         ::testing::Values(WindowSize::Wide, WindowSize::Default, WindowSize::Smallest),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             switch (info.param) {
                                 case WindowSize::Default:
                                     return std::string("Default");
                                 case WindowSize::Smallest:
                                     return std::string("Smallest");
                                 default:
                                     return std::string("Wide");
                             }
                         });

TEST_F(DeviceToPatient, TheSettingsFormSavedUneditedSendsTheDeviceWhatItHolds) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const auto configuration = [&] {
        return std::vector<int>(device->configuration.begin(), device->configuration.begin() + 12);
    };
    std::vector<int> held;
    sim->Update([&](devsim::DeviceState&) { held = configuration(); });
    ASSERT_NO_FATAL_FAILURE(
        ExpectTheSettingsFormSavedUneditedKeeps(kSettingsButton, kSettingsFormId, kSettingsSave, configuration));
    // The write carries the configuration's first ten bytes as they were.
    std::string written;
    for (const std::string& c : sim->Received())
        if (c.rfind("@#", 0) == 0) written = c;
    char expected[32];
    std::snprintf(expected, sizeof expected, "@#%02X%02X%02X%02X%02X%02X%02X%02X%02X%02X", held[0], held[1], held[2],
                  held[3], held[4], held[5], held[6], held[7], held[8], held[9]);
    EXPECT_EQ(written.substr(0, 22), expected);
}

TEST_F(DeviceToPatient, TheSameDeviceAgainGoesToItsPatientOnceAndANewSessionToASecondFile) {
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
              "Identifier (PUID) already assigned : Lindqvist , Maren (Folder = PAT00000001)|"
              "Do you want to add these data to the patient ?");
    EXPECT_EQ(shown[1].text,
              "A previous compliance with same data has already been downloaded.|Data will not be saved.");
    EXPECT_FALSE(Saw("manager"));
    EXPECT_EQ(DataFiles(Folder()), first);
    EXPECT_EQ(Slurp(first[0]), firstData);
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), first[0].filename().string());
    EXPECT_EQ(Doc().GetData()->GetSessionCount(), static_cast<int>(std::size(kNights)));

    // A night more on the device: a second file, named by the counter rule.
    sim->Update([&](devsim::DeviceState&) {
        const Night& n = kLaterNight;
        device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.pressure);
    });
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    const std::vector<fs::path> both = DataFiles(Folder());
    ASSERT_EQ(both.size(), 2u) << ShownText();
    fs::path second = both[0] == first[0] ? both[1] : both[0];
    const std::string plain = std::string(kPuid) + "_" + Stamp(DownloadDate(second)) + ".pat2";
    const std::string expected =
        plain == first[0].filename().string() ? plain.substr(0, plain.size() - 5) + "_0.pat2" : plain;
    EXPECT_EQ(second.filename().string(), expected);
    std::vector<Night> nights(std::begin(kNights), std::end(kNights));
    nights.push_back(kLaterNight);
    CheckDataFile(second, nights);
    EXPECT_EQ(Slurp(first[0]), firstData);
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), second.filename().string());
    CheckRegistry();

    // How long the road takes for the whole memory at 115,200 baud: from the command to the file
    // on disk, the share spent on the line and what the hand-over and the storing take.
    double handOver = 0;
    const std::string figures = line.Figures(second, kSpeed, handOver);
    std::cout << figures;
    std::ofstream(Output("road-timing.txt")) << figures;
    // The figure is the measure (road-timing.txt); the bound only catches a hand-over that hangs, and
    // holds on a loaded machine and under the sanitizers.
    EXPECT_LT(handOver, 10.0);
}

TEST_F(DeviceToPatient, TheDevicesSessionsAreErasedOnlyOnceTheDataFileExists) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SetAfterDownload(u"1");
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    EXPECT_EQ(line.erasures, 1);
    EXPECT_TRUE(line.fileAtErase) << "the erase came before the data file was on disk";
    EXPECT_EQ(DeviceSessions(), 0);
    EXPECT_EQ(DataFiles(Folder()).size(), 1u);
}

// A device whose sessions were erased: its memory is valid, only empty; the user is told that it
// holds no valid session and the download is stored all the same, as the link and the model it
// came from.
TEST_F(DeviceToPatient, ADownloadOfAnErasedDeviceIsStoredAsWhatItIs) {
    sim->Update([&](devsim::DeviceState& s) {
        s.deviceType = '(';  // a Birch
        device->EmptyRing(0);
    });
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(InAnalysis()) << ShownText();
    EXPECT_TRUE(Saw("box", "No valid session.")) << ShownText();
    const std::vector<fs::path> files = DataFiles(Folder());
    ASSERT_EQ(files.size(), 1u) << ShownText();
    gannet::CTernAutoData loaded;
    {
        CEncodedFile in;
        ASSERT_TRUE(in.Open(CString::FromUtf8(files[0].string()), CFile::modeRead));
        CArchive ar(&in, CArchive::load);
        int version = 0, code = 0;
        CString puid;
        ar >> version >> code >> puid;
        loaded.Serialize(ar);
        ar.Close();
    }
    loaded.SortSessionFromDLD();
    EXPECT_EQ(loaded.GetSessionCount(), 0);
    EXPECT_EQ(loaded.GetDeviceType(), 2460);
    EXPECT_EQ(loaded.CurrentSettings().GetDeviceType(), 2460) << "the model the reports name";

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
    EXPECT_EQ(row[1], "Somnivale\u2122 Birch");
    EXPECT_EQ(row[2], "Direct link");
    EXPECT_EQ(row[5], "0");
    Grab(frame, "road-empty-device-data-page");
}

TEST_F(DeviceToPatient, AStoreThatFailsIsToldAndTheDeviceKeepsItsSessions) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SetAfterDownload(u"1");
    // A registry that cannot be written: no new patient can be made.
    {
        CPUIDFinder registry(CString::FromUtf8(Root().string() + "/"));
        registry.Load();
        ASSERT_EQ(registry.Save(), 0);
    }
    fs::permissions(Root() / "puidlist.dat", fs::perms::owner_read);
    const std::vector<std::string> before = Tree(Root());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(driver.PumpUntil([&] { return Saw("confirmation", "Operation failed."); }, 15000)) << ShownText();
    driver.PumpFor(500);
    EXPECT_TRUE(Saw("box", "denied")) << ShownText();
    EXPECT_EQ(line.erasures, 0);
    EXPECT_EQ(DeviceSessions(), static_cast<int>(std::size(kNights)));
    EXPECT_EQ(Tree(Root()), before);
    // The device stays connected, its screen shown.
    EXPECT_EQ(frame->GetLinkState(), CMainFrame::kLinkConnected);
    EXPECT_EQ(ViewClass(), "CTernAutoDevice");
    driver.Click(&frame->GetTaskBar().TaskButton(5));
    driver.Pump();
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
    EXPECT_EQ(frame->GetModuleHandle(), nullptr) << "the module freed with the connection";
    EXPECT_EQ(Manager()->GetCurrentPage(), PatientMgrView::kPageHome);
    EXPECT_FALSE(Manager()->IsSearchAnimationRunning());
    fs::permissions(Root() / "puidlist.dat", fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DeviceToPatient, ADeviceFallingSilentMidDownloadIsToldAndNothingIsStored) {
    ASSERT_NO_FATAL_FAILURE(Start());
    SetAfterDownload(u"1");
    const std::vector<std::string> before = Tree(Root());
    ASSERT_NO_FATAL_FAILURE(Connect());
    line.silentAt = 1;
    ASSERT_NO_FATAL_FAILURE(Download());
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkWorker() == nullptr; }, 20000)) << ShownText();
    driver.PumpFor(300);
    EXPECT_TRUE(line.faulted);
    // The worker's failure and the screen's own when it finds the device gone.
    EXPECT_TRUE(Saw("box", "Timeout error.")) << ShownText();
    EXPECT_EQ(Manager() ? Manager()->GetCurrentPage() : -2, PatientMgrView::kPageHome);
    EXPECT_EQ(frame->GetModuleHandle(), nullptr);
    EXPECT_EQ(Tree(Root()), before);
    EXPECT_EQ(Doc().GetData(), nullptr);
    EXPECT_EQ(line.erasures, 0);
}

}  // namespace
