// The bilevel module's main road, run as a user runs it: the program's own code in a data folder of
// its own, the bilevel module loaded from beside the program, and a simulated MapleST on a
// pseudo-terminal at 115,200 baud, paced at the line's speed. The device button finds the device,
// its screen identifies it with the module's reads in their order and downloads its memory, the
// download is stored for a new patient made from the names the device keeps, the connection ends,
// the new file opens in the analysis view, each of its six reports is shown, a template of all
// eleven items is written as a PDF through the report choice, and the displayed waveforms are
// printed. A Maple goes the same road once, to a file of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "common/graphs/CCalendarGraph.h"
#include "common/reports/CPDFOptions.h"
#include "modules/kit/tern/analysis/ReportTemplates.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "platform/core/CArchive.h"
#include "plover/panes/PaneResourceIds.h"
#include "tests/integration/RoadSupport.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/plover/flow/FlowFixtures.h"
#include "tools/devsim/modules/petrel/PetrelDevice.h"
#include "wren/worker/ProtocolRSThread.h"

namespace {

using namespace road_test;
using devsim::petrel::PetrelDevice;

constexpr const char* kPuid = "PAT00000001";
constexpr const char16_t* kLastName = u"Okonkwo";
constexpr const char16_t* kFirstName = u"Adaeze";
constexpr UINT kDownloadButton = 10034;
// The analysis view's task-bar commands, as the frame forwards them, and its report windows (the
// module's own classes live in the plug-in: the road meets them as windows).
constexpr UINT kCmdSynthesis = 961;
constexpr UINT kCmdWaveForms = 964;
constexpr UINT kCmdSettings = 983;
constexpr UINT kCmdGlobalInfo = 985;
constexpr UINT kCmdRespiratoryRate = 993;
constexpr UINT kCmdFlowHR = 13433;
constexpr UINT kCmdReportTemplates = 971;
constexpr UINT kIdZoomedPane = 6293;
constexpr UINT kIdStatisticsPanel = 952;

// The nights the device holds: day of March 2024, start, minutes of therapy, IPAP and EPAP.
struct Night {
    int day, hour, minute, minutes, ipap, epap;
};
constexpr Night kNights[] = {
    {10, 22, 40, 385, 150, 50},
    {11, 23, 5, 412, 160, 60},
    {12, 22, 15, 298, 150, 50},
    {13, 22, 50, 431, 150, 50},
};
// The identification: software version, patient reference, serial number, inventory number, hour
// meter, model, configuration, detection settings, card type, user settings, default parameters.
const std::vector<std::string> kIdentification = {"@i", "@%", "@&", "@Q", "@+", "@g",
                                                  "@!", "@O", "@r", "@T", "@d", "@t"};

// Where the identification reads begin in what the device received; -1 when they are not all
// there in their order.
long IdentificationAt(const std::vector<std::string>& got) {
    return SequenceAt(got, kIdentification);
}

class PetrelDeviceToPatient : public Road {
protected:
    ~PetrelDeviceToPatient() override { Close(); }
    void Install(std::uint8_t model) {
        device = devsim::petrel::Install(*sim, model);
        sim->Update([&](devsim::DeviceState&) {
            // A night with other pressures than the one before was set on the device before it.
            device->EmptyRing(0);
            const Night* before = nullptr;
            for (const Night& n : kNights) {
                if (before && (before->ipap != n.ipap || before->epap != n.epap)) device->ChangeTherapy(n.ipap, n.epap);
                device->AddSession(n.day, 3, 24, n.hour, n.minute, n.minutes, n.ipap, n.epap);
                before = &n;
            }
            device->SetPatientNames(kLastName, kFirstName);
            GiveFlow();
        });
    }
    // The flow buffer: the last night's first seven minutes, the older samples overwritten, the
    // ring filling the device's flow area.
    void GiveFlow() {
        using L = devsim::petrel::Layout;
        const Night& last = kNights[std::size(kNights) - 1];
        flow_test::FlowPlan recording;
        recording.day = last.day;
        recording.hour = last.hour;
        recording.minute = last.minute;
        recording.minutes = 7;
        recording.samples = static_cast<int>(2 * L::kFlowSize) - 4 - 12;
        const flow_test::Bytes area = flow_test::Area(flow_test::FlowRing({recording}), 0, L::kFlow);
        for (std::size_t i = 0; i + 1 < area.size(); i += 2)
            device->memory[L::kFlow + i / 2] = static_cast<std::uint16_t>(area[i] << 8 | area[i + 1]);
    }
    void Start() { StartWith("libpetrel.so", Size::Wide); }
    fs::path Folder() const { return Root() / kPuid; }
    void Connect(const std::string& shotHome = {}) {
        ConnectTo(
            "CTernBilDevice",
            [](const std::vector<std::string>& got) {
                // Identified once the worker polls the configuration after the identity reads.
                const long at = IdentificationAt(got);
                return at >= 0 && std::count(got.begin() + at + static_cast<long>(kIdentification.size()), got.end(),
                                             std::string("@!")) >= 1;
            },
            shotHome);
    }
    void Download() {
        CWnd* page = frame->GetActiveView()->GetDlgItem(kMainPageId);
        ASSERT_NE(page, nullptr);
        CWnd* button = page->GetDlgItem(kDownloadButton);
        ASSERT_NE(button, nullptr);
        driver.Click(button);
    }
    bool InAnalysis(DWORD ms = 30000) { return InAnalysisOf("CTernBilAnalysis", ms); }
    CWnd& Analysis() { return *frame->GetActiveView(); }
    // The report window shown: the visible child of the view with that control id.
    CWnd* ShownReport(UINT id) { return ShownChild(Analysis(), id); }
    int DeviceSessions() {
        int n = 0;
        sim->Update([&](devsim::DeviceState&) { n = device->sessionCount; });
        return n;
    }
    // The data file: its header as the formats fix it, and a body that loads back into the
    // module's data object with the device's sessions.
    void CheckDataFile(const fs::path& file, int code, const std::string& serial) {
        const std::vector<std::uint8_t> plain = Plain(file);
        const std::vector<std::uint8_t> header = Bytes().I32(2).I32(code).Text(U16(kPuid)).b;
        ASSERT_GT(plain.size(), header.size());
        EXPECT_EQ(std::vector<std::uint8_t>(plain.begin(), plain.begin() + static_cast<long>(header.size())), header);
        petrel::CTernBilData loaded;
        CEncodedFile in;
        ASSERT_TRUE(in.Open(CString::FromUtf8(file.string()), CFile::modeRead));
        {
            CArchive ar(&in, CArchive::load);
            int version = 0, type = 0;
            CString puid;
            ar >> version >> type >> puid;
            loaded.Serialize(ar);
            ar.Close();
        }
        loaded.SortSessionFromDLD();
        ASSERT_EQ(loaded.GetSessionCount(), static_cast<int>(std::size(kNights)));
        for (std::size_t i = 0; i < std::size(kNights); ++i) {
            const Night& n = kNights[i];
            CPPCSession* session = loaded.GetSession(static_cast<int>(i));
            EXPECT_EQ(session->GetDateTime(), CMyOleDateTime(2024, 3, n.day, n.hour, n.minute, 0)) << i;
            EXPECT_EQ(session->GetUsingDuration().GetTotalMinutes(), n.minutes) << i;
        }
        EXPECT_EQ(loaded.GetSerialNumber().ToUtf8(), serial);
        EXPECT_EQ(loaded.GetDeviceType(), code);
        EXPECT_TRUE(OwnerOnly(file));
    }
    // A template of every item the module prints, the current one.
    void TemplateOfEveryItem() {
        const std::vector<modkit::PrintItemKey> keys = {{PRINT_INFO, u"Info", 1},
                                                        {PRINT_NOTES, u"Notes", 1},
                                                        {PRINT_CALENDAR, u"Calendar", 1},
                                                        {PRINT_SYNTHESIS, u"Synthesis", 1},
                                                        {PRINT_RESPIRATORY, u"Respiratory", 1},
                                                        {PRINT_RESPIRATORY_G, u"RespiratoryG", 1},
                                                        {PRINT_WAVEFORMS, u"Waveforms", 1},
                                                        {PRINT_WAVEFORMS_G, u"WaveformsG", 1},
                                                        {PRINT_FLOW_HR, u"FlowHR", 1},
                                                        {PRINT_SETTINGS, u"Settings", 1},
                                                        {PRINT_GLOBAL, u"Global", 1}};
        ReportModel model;
        for (const auto& key : keys) model.push_back({key.type, 1, CString()});
        const modkit::tern::ReportTemplates store(u"Bil_", keys, 2639);
        store.Write(ReportModelMap{{u"Road", model}}, u"Road");
    }
    // Every page's text.
    static std::string All(const std::string& pdf) {
        std::string all;
        for (int p = 1; p <= pdfprobe::PageCount(pdf); ++p) all += pdfprobe::Text(pdf, p);
        return all;
    }
    // The stored download of the device of model byte `model`, shown in the analysis view.
    void DownloadToAnalysis(std::uint8_t model, const std::string& shots) {
        Install(model);
        ASSERT_NO_FATAL_FAILURE(Start());
        TemplateOfEveryItem();
        const int workers = ProtocolRSThread::m_nNbinstance;
        ASSERT_NO_FATAL_FAILURE(Connect(shots.empty() ? std::string() : shots + "1-home-detecting"));
        const std::vector<std::string> got = sim->Received();
        const long at = IdentificationAt(got);
        ASSERT_GE(at, 0) << ::testing::PrintToString(got);
        // Nothing of the module's own between the detection and the identification.
        for (long i = 0; i < at; ++i) EXPECT_TRUE(got[static_cast<std::size_t>(i)].rfind("@", 0) == 0) << got[i];
        if (!shots.empty()) Grab(frame, shots + "2-device-identified");
        ExpectWholeAtDefaultSize("device screen");

        ASSERT_NO_FATAL_FAILURE(Download());
        ASSERT_TRUE(InAnalysis()) << ShownText();
        EXPECT_TRUE(Saw("manager")) << ShownText();
        EXPECT_TRUE(Saw("new patient", std::string("Okonkwo|Adaeze|") + kPuid)) << ShownText();
        // The connection is over: no link worker left, and the device hears nothing more.
        EXPECT_EQ(frame->GetLinkWorker(), nullptr);
        EXPECT_EQ(ProtocolRSThread::m_nNbinstance, workers);
        const int frames = sim->FramesReceived();
        driver.PumpFor(600);
        EXPECT_EQ(sim->FramesReceived(), frames);
        EXPECT_EQ(DeviceSessions(), static_cast<int>(std::size(kNights))) << "kept: ActionAfterDeviceDownload 2";
    }

    // The reports' settings are the device's: the first ones and the two changes, the newest
    // what "@!" holds.
    void CheckSettingsAreTheDevices(petrel::CTernBilData& data) {
        std::vector<int> shown;
        sim->Update([&](devsim::DeviceState&) {
            const std::vector<std::uint16_t> running = device->RunningSettings();
            shown.assign(running.begin(), running.end());
        });
        const auto fields = [](const petrel::CTernBilSettings& s) {
            return std::vector<int>{s.GetConsPressure(),
                                    static_cast<int>(s.GetPatientPressure()),
                                    static_cast<int>(s.GetComfortPressure()),
                                    static_cast<int>(s.GetRampTime()),
                                    static_cast<int>(s.GetMaxRampTime()),
                                    s.GetEnableDisableFlag(),
                                    s.GetIPAPSetting(),
                                    s.GetEPAPSetting(),
                                    s.GetBackUpFrequency(),
                                    s.GetIERatio(),
                                    s.GetSensibiliteInspiBil(),
                                    s.GetSensibiliteExpiBil(),
                                    s.GetRiseTime(),
                                    s.GetCalibrationFlag()};
        };
        ExpectSettingsAre<petrel::CTernBilSettings>(data, StackRecords(*sim, *device, 3, 14), shown, fields);
    }

    std::shared_ptr<PetrelDevice> device;
};

TEST_F(PetrelDeviceToPatient, TheSettingsFormSavedUneditedSendsTheDeviceWhatItHolds) {
    Install('+');
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ExpectTheSettingsFormSavedUneditedKeeps(10010, 9062, 13172, [&] {
        return std::vector<int>(device->configuration.begin(), device->configuration.begin() + 14);
    });
}

TEST_F(PetrelDeviceToPatient, ADownloadGoesToANewPatientIsAnalysedReportedPrintedAndListed) {
    shotPrefix = "petrel-road-";
    ASSERT_NO_FATAL_FAILURE(DownloadToAnalysis('+', "petrel-road-"));

    // Stored for the new patient: the file, the registry and the record, owner-only.
    const std::vector<fs::path> files = DataFiles(Folder());
    ASSERT_EQ(files.size(), 1u) << ShownText();
    EXPECT_EQ(Doc().GetDataFileName().ToUtf8(), files[0].filename().string());
    const std::string serial = Doc().GetData()->GetSerialNumber().ToUtf8();
    ASSERT_FALSE(serial.empty());
    CheckDataFile(files[0], 2490, serial);
    CheckRegistryHolds(kPuid, kLastName, kFirstName, serial, 2490);
    CheckRecordHolds(kPuid, kLastName, kFirstName, serial, 2490);
    EXPECT_EQ(frame->GetTaskBar().GetDeviceCode(), 2480) << "one set of buttons for both models";
    auto* shownData = dynamic_cast<petrel::CTernBilData*>(Doc().GetData());
    ASSERT_NE(shownData, nullptr);
    CheckSettingsAreTheDevices(*shownData);

    // Each report in turn, as the task bar's buttons show them; the waveforms report has its
    // statistics panel, the flow report (the same control id) none.
    CWnd& view = Analysis();
    const struct {
        UINT command;
        UINT window;
        bool panel;
        const char* shot;
    } reports[] = {
        {kCmdSynthesis, 965, true, "8-synthesis"},  {kCmdRespiratoryRate, 969, true, "9-respiratory-rate"},
        {kCmdWaveForms, 968, true, "10-waveforms"}, {kCmdFlowHR, 968, false, "11-flow"},
        {kCmdSettings, 970, false, "12-settings"},  {kCmdGlobalInfo, 986, false, "13-global-information"},
    };
    for (const auto& r : reports) {
        const std::size_t boxes = shown.size();
        view.SendMessage(WM_COMMAND, r.command, 0);
        driver.Pump();
        CWnd* report = ShownReport(r.window);
        ASSERT_NE(report, nullptr) << r.shot << "\n" << ShownText();
        if (r.window == 968) {
            EXPECT_EQ(report->GetDlgItem(kIdStatisticsPanel) != nullptr, r.panel) << r.shot;
        }
        EXPECT_EQ(shown.size(), boxes) << r.shot << ": " << ShownText();
        driver.PumpFor(200);
        Grab(frame, shotPrefix + r.shot);
        ExpectWholeAtDefaultSize(r.shot);
    }

    // The template of every item, written through the report choice; its settings list dates the
    // settings in force from the change in the third night's first minute.
    view.SendMessage(WM_COMMAND, kCmdSynthesis, 0);
    driver.Pump();
    const std::string pdf = Output("petrel-road-report.pdf");
    fs::remove(pdf);
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    view.SendMessage(WM_COMMAND, kCmdReportTemplates, 0);
    driver.Pump();
    EXPECT_TRUE(Saw("report"));
    ASSERT_TRUE(fs::exists(pdf)) << ShownText();
    const std::string text = All(pdf);
    for (const char* expected :
         {"Okonkwo", "Adaeze", "Patient information", "Notes", "Night calendar", "Synthesis report",
          "Respiratory parameters report", "Respiratory Rate Graph", "WaveForm Report", "Flow", "Settings list",
          "Global Information", "Somnivale™ MapleST", "03/12/2024 - 22:16"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_NE(text.find(serial.substr(0, serial.find_last_not_of(' ') + 1)), std::string::npos) << serial;

    // The waveforms on screen, printed through the zoomed pane's button.
    view.SendMessage(WM_COMMAND, kCmdWaveForms, 0);
    driver.Pump();
    CWnd* waves = ShownReport(968);
    ASSERT_NE(waves, nullptr);
    CWnd* zoomed = waves->GetDlgItem(kIdZoomedPane);
    ASSERT_NE(zoomed, nullptr);
    const std::string window = Output("petrel-road-waveforms.pdf");
    fs::remove(window);
    driver.QueueFileAnswer(CString::FromUtf8(window));
    driver.ClickDlgItem(zoomed, static_cast<int>(plover::panes::IDC_WF_PRINT_PAGE));
    driver.Pump();
    EXPECT_TRUE(Saw("waveform output")) << ShownText();
    ASSERT_TRUE(fs::exists(window)) << ShownText();
    EXPECT_GE(pdfprobe::PageCount(window), 1);
    EXPECT_NE(All(window).find("Okonkwo"), std::string::npos);
    std::cout << ShownText();
}

TEST_F(PetrelDeviceToPatient, AMapleGoesTheSameRoadToAFileOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(DownloadToAnalysis('*', {}));
    const std::vector<fs::path> files = DataFiles(Folder());
    ASSERT_EQ(files.size(), 1u) << ShownText();
    const std::string serial = Doc().GetData()->GetSerialNumber().ToUtf8();
    CheckDataFile(files[0], 2480, serial);
    CheckRegistryHolds(kPuid, kLastName, kFirstName, serial, 2480);
    const std::string pdf = Output("petrel-road-report-2480.pdf");
    fs::remove(pdf);
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    Analysis().SendMessage(WM_COMMAND, kCmdReportTemplates, 0);
    driver.Pump();
    ASSERT_TRUE(fs::exists(pdf)) << ShownText();
    const std::string text = All(pdf);
    for (const char* expected : {"Okonkwo", "Somnivale™ Maple", "Synthesis report", "WaveForm Report"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("Percent of spontaneous cycles"), std::string::npos) << "a MapleST's figure";
}

}  // namespace
