// The fixed-pressure device's card road, run as a user runs it: the program's own code in a data
// folder of its own, the Shrike plug-in beside the program, a memory card on the card-image
// backend. The card button reads the header and opens Shrike's analysis view, the view reads the
// card, the frame stores it for a new patient (compliance manager and new-patient dialogs
// answered), the card is erased once the file exists, the nights are shown; the report's four
// items go into one PDF, read back through poppler, and the same document goes to a stand-in print
// command. On disk: the data file, whose body loads back equal, and the patient registry. Cards
// of another model, or erased, store nothing and stay as they were.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "common/base/HeronMessages.h"
#include "common/dialogs/CDlgConfirmation.h"
#include "common/dialogs/MsgDlg.h"
#include "common/reports/DlgEditionReport.h"
#include "common/resources/CommonResourceIds.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdData.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "platform/core/CArchive.h"
#include "platform/core/Profile.h"
#include "platform/scard/CSCard.h"
#include "platform/serial/SerialPortNames.h"
#include "plover/card/CDeviceSCardHeader.h"
#include "plover/dialogs/CMgrComplianceDlg.h"
#include "plover/dialogs/ValueDialogIds.h"
#include "plover/patient/CNewPatientFastDlg.h"
#include "plover/patient/PatientResourceIds.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/modules/shrike/data/CardImages.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/plover/card/MemoryCard.h"
#include "tests/support/Layout.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"
#include "tools/devsim/modules/shrike/ShrikeDevice.h"
#include "tools/devsim/sim/DeviceSimulator.h"

namespace {

namespace fs = std::filesystem;
using shrike_test::CardSpec;
using shrike_test::SessionBytes;

constexpr UINT kCmdReportModels = 971;
constexpr const char16_t* kLastName = u"Haddad";
constexpr const char16_t* kFirstName = u"Samira";

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Ten nights of February 2026, 6 h 10 to 8 h 40 of use.
// A device first used on the evening of the first night: its counters are the ten nights', its
// hour meter the factory's hours and those nights, and the patient pressure one step of 1.0
// cmH2O below the set pressure.
CardSpec TenNights() {
    CardSpec plan;
    plan.sessions.clear();
    unsigned total = 0, usage = 0;  // minutes
    for (BYTE day = 1; day <= 10; ++day) {
        SessionBytes s;
        s.day = day;
        s.month = 2;
        s.totalHours = static_cast<BYTE>(6 + day % 3);
        s.totalMinutes = static_cast<BYTE>(10 + day);
        s.usageHours = s.totalHours;
        s.usageMinutes = s.totalMinutes;
        s.meanPressure = static_cast<BYTE>(80 + 4 * day);
        total += 60u * s.totalHours + s.totalMinutes;
        usage += 60u * s.usageHours + s.usageMinutes;
        plan.sessions.push_back(s);
    }
    plan.firstDay = 1;
    plan.firstMonth = 2;
    plan.totalSessions = 10;
    plan.complianceHours = static_cast<WORD>(usage / 60);
    plan.complianceMinutes = static_cast<BYTE>(usage % 60);
    total += 60u * plan.firstHourMeterHours + plan.firstHourMeterMinutes;
    plan.hourMeterHours = static_cast<WORD>(total / 60);
    plan.hourMeterMinutes = static_cast<BYTE>(total % 60);
    plan.prescription[4] = static_cast<BYTE>(plan.prescription[0] - 10);
    return plan;
}

std::vector<fs::path> DataFiles(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->path().extension() == ".pat2") files.push_back(it->path());
    return files;
}

class ShrikeRoad : public ::testing::Test {
protected:
    ShrikeRoad() {
        heron::RegisterStringTable();
        m_card = fs::path(data.Path()) / "card.img";
        CSCard::UseCardImage(m_card.string());
    }
    ~ShrikeRoad() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        driver.Pump();
        CSCard::UseReader();
    }
    void PutCard(const CardSpec& plan) {
        std::string bytes;
        for (BYTE b : shrike_test::ToBytes(shrike_test::BuildCard(plan))) bytes.push_back(static_cast<char>(b ^ 0x5A));
        std::ofstream(m_card, std::ios::binary | std::ios::trunc) << bytes;
        m_onCard = bytes;
    }
    bool CardErased() const {
        const std::string now = Slurp(m_card);
        return now.size() > 1 && (static_cast<BYTE>(now[1]) ^ 0x5A) == SCARD_CONTROL_ERASED;
    }
    void Start() {
        ASSERT_TRUE(fs::exists(CMainFrame::ModuleFolder().ToUtf8() + "libshrike.so"))
            << "the module beside the program";
        app.InitFolders();
        WritePrivateProfileString(u"General", u"ActionAfterMemcardDownload", u"1", GetProfileFile());
        // One model of the four items, each on its own page.
        WritePrivateProfileString(u"Std_ListModel", u"currentModele", u"All", GetProfileFile());
        WritePrivateProfileString(u"Std_ListModel", u"param0", u"All", GetProfileFile());
        for (const char16_t* key : {u"Info", u"Notes", u"Calendar", u"Synthesis"})
            WritePrivateProfileString(u"Std_All", key, u"1", GetProfileFile());
        WritePrivateProfileString(u"Std_All", u"Order", u"Info;Notes;Calendar;Synthesis", GetProfileFile());
        for (int i = 0; i < 32; ++i) driver.OnNextDialog([this](CDialog& d) { Answer(d); });
        driver.AnswerBoxesWith([this](const platform::ui::TestDriver::Box& box) {
            boxes.push_back(box.text.ToUtf8());
            return IDOK;
        });
        ASSERT_TRUE(app.InitInstance());
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->SetWindowPos(nullptr, 0, 0, 1280, 860, SWP_NOMOVE | SWP_NOZORDER);
        driver.Pump();
    }
    void Answer(CDialog& d) {
        if (custom && custom(d)) return;
        if (dynamic_cast<CMgrComplianceDlg*>(&d)) {
            shown.push_back("manager");
            driver.ClickDlgItem(&d, plover::dialogs::IDC_MGR_NEW_PATIENT);
            driver.ClickDlgItem(&d, IDOK);
            return;
        }
        if (dynamic_cast<CNewPatientFastDlg*>(&d)) {
            shown.push_back("new patient");
            d.SetDlgItemText(plover::patient::IDC_NP_LAST_NAME, kLastName);
            d.SetDlgItemText(plover::patient::IDC_NP_FIRST_NAME, kFirstName);
            EXPECT_TRUE(driver.GrabToPng(&d, shots::Path("shrike-road-new-patient.png")));
            driver.ClickDlgItem(&d, IDOK);
            return;
        }
        if (dynamic_cast<DlgEditionReport*>(&d)) {
            shown.push_back("report");
            driver.ClickDlgItem(&d, static_cast<int>(reportButton));
            d.EndDialog(IDOK);
            return;
        }
        if (auto* box = dynamic_cast<CDlgConfirmation*>(&d)) {
            shown.push_back("confirmation|" + box->GetFirstLine().ToUtf8());
            d.EndDialog(IDOK);
            return;
        }
        shown.push_back(d.GetRuntimeClass()->m_lpszClassName);
        d.EndDialog(IDOK);
    }
    std::string ViewClass() { return frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName; }
    CHeronMainDoc& Doc() { return *dynamic_cast<CHeronMainDoc*>(frame->GetActiveView()->GetDocument()); }
    fs::path Root() const { return fs::path(data.Path()) / "Patient"; }

    heron_test::DataFolder data;
    CHeronMainApp app;
    platform::ui::TestDriver driver;
    CMainFrame* frame = nullptr;
    fs::path m_card;
    std::string m_onCard;
    std::vector<std::string> shown;
    std::vector<std::string> boxes;
    UINT reportButton = common::res::IDC_ER_PDF;
    // Answers a dialog before the road's own answers; true when it did.
    std::function<bool(CDialog&)> custom;
};

TEST_F(ShrikeRoad, ACardIsStoredForANewPatientShownPrintedAndErasedAfterwards) {
    const CardSpec plan = TenNights();
    // Counters a device could have: no more than 24 h of operation a day since its first use.
    const int days = 10 - plan.firstDay + 1;
    EXPECT_LE(plan.hourMeterHours - plan.firstHourMeterHours, 24 * days);
    EXPECT_LE(plan.complianceHours, 24 * days);
    PutCard(plan);
    // A copy for trying the program by hand (HERON_CARD_IMAGE).
    fs::create_directories(HERON_ROAD_OUTPUT);
    fs::copy_file(m_card, fs::path(HERON_ROAD_OUTPUT) / "shrike-card.img", fs::copy_options::overwrite_existing);
    Start();
    EXPECT_EQ(frame->SendMessage(UM_DOWNLOAD_SCARD_DATA), 0);
    ASSERT_EQ(ViewClass(), "CTernStdAnalysis");
    ASSERT_TRUE(driver.PumpUntil([&] { return CardErased(); }, 30000)) << "boxes " << boxes.size();
    driver.PumpFor(200);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "manager"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "new patient"), shown.end());
    const std::vector<fs::path> files = DataFiles(Root());
    ASSERT_EQ(files.size(), 1u) << "stored before the card was erased";
    EXPECT_TRUE(fs::exists(Root() / "puidlist.dat"));
    CView* view = frame->GetActiveView();
    ASSERT_NE(Doc().GetData(), nullptr);
    EXPECT_EQ(Doc().GetData()->GetSessionCount(), 10);
    // The prescription the reports show is the card's, field by field.
    {
        const auto* settings = dynamic_cast<const shrike::CTernStdSettings*>(Doc().GetData()->GetCurrentSettings());
        ASSERT_NE(settings, nullptr);
        const auto& p = plan.prescription;
        const int shown[] = {static_cast<int>(settings->GetPressure()),
                             static_cast<int>(settings->GetComfortPressure()),
                             static_cast<int>(settings->GetMaxRampTime()),
                             static_cast<int>(settings->GetRampTime()),
                             static_cast<int>(settings->GetPatientPressure()),
                             settings->GetPressureAlter(),
                             settings->GetHumidifierLevel()};
        const int held[] = {p[0], p[1], p[2], p[3], p[4], p[5], p[6] & 0x0F};
        for (std::size_t i = 0; i < std::size(held); ++i) EXPECT_EQ(shown[i], held[i]) << "prescription field " << i;
    }
    driver.Pump();
    EXPECT_TRUE(driver.GrabToPng(frame, shots::Path("shrike-road-analysis.png")));
    layout::ExpectWholeAtDefaultSize(*frame, frame->GetActiveView(), driver, "analysis");

    // The stored body loads back as the data shown.
    {
        shrike::CTernStdData loaded;
        CEncodedFile in;
        ASSERT_TRUE(in.Open(CString::FromUtf8(files[0].string()), CFile::modeRead));
        CArchive ar(&in, CArchive::load);
        int version = 0, code = 0;
        CString puid;
        ar >> version >> code >> puid;
        EXPECT_EQ(code, SOMNIVALE_ALDER);
        loaded.Serialize(ar);
        ar.Close();
        loaded.SortSessionFromDLD();
        CPPCData* shownData = Doc().GetData();
        EXPECT_EQ(loaded.GetSessionCount(), shownData->GetSessionCount());
        EXPECT_EQ(loaded.GetSerialNumber(), shownData->GetSerialNumber());
        for (int i = 0; i < loaded.GetSessionCount(); ++i)
            EXPECT_EQ(loaded.GetSession(i)->GetDateTime(), shownData->GetSession(i)->GetDateTime()) << i;
    }

    // The four items in one document, read back.
    const std::string pdf = (fs::path(data.Path()) / "report.pdf").string();
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    view->SendMessage(WM_COMMAND, kCmdReportModels, 0);
    driver.Pump();
    ASSERT_TRUE(fs::exists(pdf)) << "boxes " << boxes.size();
    const int pages = pdfprobe::PageCount(pdf);
    EXPECT_EQ(pages, 3);
    std::string all;
    for (int p = 1; p <= pages; ++p) all += pdfprobe::Text(pdf, p);
    for (const char* text : {"Haddad", "Samira", "AL2450-000123", "Somnivale", "Synthesis report", "10 days",
                             "Number of days", "02/10/2026"})
        EXPECT_NE(all.find(text), std::string::npos) << text;
    if (shots::Keeping())
        fs::copy_file(pdf, shots::Path("shrike-road-report.pdf"), fs::copy_options::overwrite_existing);

    // The same document to a stand-in print command, from a private file that is gone afterwards.
    const fs::path bin = fs::path(data.Path()) / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "lp") << "#!/bin/sh\nfor last; do :; done\ncp \"$last\" '" << data.Path()
                              << "/printed.pdf'\necho \"$last\" > '" << data.Path() << "/printed-from'\n";
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const std::string pathBefore = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + pathBefore).c_str(), 1);
    reportButton = common::res::IDC_ER_PRINT;
    view->SendMessage(WM_COMMAND, kCmdReportModels, 0);
    driver.Pump();
    setenv("PATH", pathBefore.c_str(), 1);
    const std::string printedPdf = data.Path() + "/printed.pdf";
    ASSERT_TRUE(fs::exists(printedPdf));
    EXPECT_EQ(pdfprobe::PageCount(printedPdf), pages);
    std::string from = Slurp(fs::path(data.Path()) / "printed-from");
    from.erase(from.find_last_not_of('\n') + 1);
    EXPECT_FALSE(fs::exists(from)) << from;
}

TEST_F(ShrikeRoad, ACardThatCannotBeTakenStoresNothingAndStaysAsItWas) {
    const struct {
        const char* what;
        void (*change)(CardSpec&);
    } cases[] = {
        {"another model's card", [](CardSpec& c) { c.deviceType = 40; }},
        {"an erased card", [](CardSpec& c) { c.control = 0x10; }},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CardSpec plan = TenNights();
        c.change(plan);
        PutCard(plan);
        boxes.clear();
        const std::size_t dialogs = driver.DialogsShown().size();
        frame->SendMessage(UM_DOWNLOAD_SCARD_DATA);
        EXPECT_TRUE(driver.PumpUntil([&] { return !boxes.empty() || driver.DialogsShown().size() > dialogs; }, 20000))
            << "the user is told";
        driver.PumpFor(200);
        EXPECT_EQ(Slurp(m_card), m_onCard) << "the card is left as it was";
        EXPECT_TRUE(DataFiles(Root()).empty());
    }
}

TEST_F(ShrikeRoad, AStoreThatFailsIsToldAndTheCardIsKept) {
    PutCard(TenNights());
    Start();
    // A registry that cannot be written: no new patient can be made.
    const CString root = CString::FromUtf8(Root().string() + "/");
    {
        CPUIDFinder registry(root);
        registry.Load();
        ASSERT_EQ(registry.Save(), 0);
    }
    fs::permissions(Root() / "puidlist.dat", fs::perms::owner_read);
    frame->SendMessage(UM_DOWNLOAD_SCARD_DATA);
    const auto told = [&] {
        for (const std::string& s : shown)
            if (s == "confirmation|" + LoadText(2146).ToUtf8()) return true;
        return false;
    };
    ASSERT_TRUE(driver.PumpUntil(told, 20000));
    driver.PumpFor(500);
    EXPECT_EQ(Slurp(m_card), m_onCard) << "the card is kept";
    EXPECT_TRUE(DataFiles(Root()).empty());
    fs::permissions(Root() / "puidlist.dat", fs::perms::owner_read | fs::perms::owner_write);
}

// The card page prepares the Alder's prescription; the module's form edits it, OK goes back to the
// check list, and the card written holds the prescription block the card class makes of the
// record. Cancel leaves the card as it was.
TEST_F(ShrikeRoad, APrescriptionEditedOnTheFormIsWrittenToTheCard) {
    const std::string blank(shrike::CTernStdSCard::kCardSize, '\0');
    std::ofstream(m_card, std::ios::binary) << blank;
    Start();
    const CString root = CString::FromUtf8((Root().string() + "/"));
    const CString puid = u"PAT00000003";
    {
        CQLDataPatient record(puid, root);
        record.m_PatientInfo.m_sLastName = kLastName;
        record.m_PatientInfo.m_sFirstName = kFirstName;
        ASSERT_EQ(record.Save(false), 0);
        ASSERT_EQ(record.SetCurrentDevice(SOMNIVALE_ALDER, u"AL2450-000123"), 0);
        CPUIDFinder registry(root);
        registry.Load();
        registry.AddIdentity(
            CPUIDIdentity(kLastName, kFirstName, CMyOleDateTime(), u"", puid, u"AL2450-000123", SOMNIVALE_ALDER));
        ASSERT_EQ(registry.Save(), 0);
    }
    auto* manager = dynamic_cast<PatientMgrView*>(frame->GetActiveView());
    ASSERT_NE(manager, nullptr);
    CPUIDFinder registry(root);
    registry.Load();
    CPUIDIdentity identity;
    ASSERT_EQ(registry.FindByPUID(identity, puid), 0);
    manager->SelectPatient(identity);
    ASSERT_EQ(manager->SendMessage(UM_SHOW_PAGE, heron::patients::kPageCardUtilities, 0), 0);
    ASSERT_EQ(manager->SendMessage(UM_CARD_PATIENT), 0);
    auto* settings = dynamic_cast<shrike::CTernStdSettings*>(Doc().GetSettings());
    ASSERT_NE(settings, nullptr) << "the Alder's prescription";
    ASSERT_NE(dynamic_cast<shrike::CTernStdSCard*>(Doc().GetCard()), nullptr);

    // The form: the pressure and humidifier groups, 11.0 with the patient 0.5 lower, a ramp of
    // 20 minutes, humidifier level 4.
    const auto edit = [&](bool ok) {
        ASSERT_EQ(frame->SendMessage(UM_EDIT_CARD_SETTINGS), 0);
        CView* form = frame->GetActiveView();
        ASSERT_EQ(ViewClass(), "CStdSettingView");
        const auto scroll = [&](int bar, UINT code, UINT thumb = 0) {
            CWnd* item = form->GetDlgItem(bar);
            ASSERT_NE(item, nullptr) << bar;
            form->SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(thumb)),
                              reinterpret_cast<LPARAM>(item->GetSafeHwnd()));
        };
        for (int check : {13407, 13408})
            if (form->IsDlgButtonChecked(check) != BST_CHECKED) driver.ClickDlgItem(form, check);
        scroll(13169, SB_THUMBTRACK, 110);
        if (form->IsDlgButtonChecked(13158) != BST_CHECKED) driver.ClickDlgItem(form, 13158);
        driver.ClickDlgItem(form, 13160);
        scroll(13146, SB_THUMBTRACK, 20);
        if (form->IsDlgButtonChecked(10666) == BST_CHECKED) driver.ClickDlgItem(form, 10666);
        driver.ClickDlgItem(form, 10671);
        driver.Pump();
        EXPECT_TRUE(
            driver.GrabToPng(frame, shots::Path(ok ? "shrike-road-prescription.png" : "shrike-road-cancel.png")));
        driver.ClickDlgItem(form, ok ? 13172 : 2);
        driver.Pump();
        EXPECT_EQ(ViewClass(), "PatientMgrView") << "back to the card page";
    };
    const shrike::CTernStdSettings before = *settings;
    edit(false);
    settings = dynamic_cast<shrike::CTernStdSettings*>(Doc().GetSettings());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsContentEqual(before)) << "Cancel changes nothing";
    EXPECT_EQ(Slurp(m_card), blank);

    edit(true);
    settings = dynamic_cast<shrike::CTernStdSettings*>(Doc().GetSettings());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetPressure(), 110u);
    EXPECT_EQ(settings->GetPatientPressure(), 105u);
    EXPECT_EQ(settings->GetPressureAlter(), 1);
    EXPECT_EQ(settings->GetRampTime(), 20u);
    EXPECT_EQ(settings->GetHumidifierLevel(), 4);
    auto* card = dynamic_cast<shrike::CTernStdSCard*>(Doc().GetCard());
    ASSERT_NE(card, nullptr);
    // What the upload of this record writes, on a card in memory.
    auto state = std::make_shared<card_test::MemoryCardState>();
    state->bytes.assign(shrike::CTernStdSCard::kCardSize, 0);
    shrike::CTernStdSCard expected(std::make_unique<card_test::MemoryCard>(state));
    expected.SetMask(card->GetMask());
    ASSERT_EQ(expected.UploadData(settings, kLastName, kFirstName, u"", u""), 1);

    ASSERT_TRUE(manager = dynamic_cast<PatientMgrView*>(frame->GetActiveView()));
    EXPECT_EQ(manager->SendMessage(UM_WRITE_CARD), 0) << "boxes " << boxes.size();
    const std::string now = Slurp(m_card);
    ASSERT_GE(now.size(), static_cast<std::size_t>(shrike::CTernStdSCard::kUploadSize));
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + shrike::CTernStdSCard::kUploadSize, state->bytes.begin(),
                           [](char a, BYTE b) { return static_cast<BYTE>(a) == b; }));
}

// The device road: the device button finds a simulated Alder, the program opens its screen; the
// serial number and hour counter are written behind the service word and read back from the
// device; the button again ends the connection.
TEST_F(ShrikeRoad, TheDeviceIsFoundItsSerialWrittenAndTheConnectionEnded) {
    devsim::DeviceSimulator::Options o;
    o.echo = true;
    o.speed = 9600;
    devsim::DeviceSimulator sim(o);
    const std::shared_ptr<devsim::shrike::ShrikeDevice> device = devsim::shrike::Install(sim);
    std::ofstream(fs::path(data.Path()) / "Wren.ini", std::ios::binary)
        << "[Serial port]\r\nPort type=1\r\nID=COM1\r\nBaudRate=9600\r\n";
    platform::SetSerialDevice(1, sim.SlavePath());
    Start();
    driver.Click(&frame->GetTaskBar().TaskButton(5));
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkState() == CMainFrame::kLinkConnected; }, 20000))
        << "state " << frame->GetLinkState();
    ASSERT_TRUE(driver.PumpUntil([&] { return ViewClass() == "CTernStdDevice"; }, 10000)) << ViewClass();
    driver.PumpFor(300);
    EXPECT_TRUE(driver.GrabToPng(frame, shots::Path("shrike-road-device.png")));
    layout::ExpectWholeAtDefaultSize(*frame, frame->GetActiveView(), driver, "device screen");

    // 1116: the service word, the serial dialog, the warning.
    int step = 0;
    custom = [&](CDialog& d) {
        switch (step++) {
            case 0:
                d.GetDlgItem(6036)->SetWindowText(u"quillet");
                driver.ClickDlgItem(&d, IDOK);
                return true;
            case 1:
                d.GetDlgItem(plover::dialogs::IDC_SN_SERIAL)->SetWindowText(u"AL2450777");
                d.GetDlgItem(plover::dialogs::IDC_SN_HOURS)->SetWindowText(u"321");
                d.GetDlgItem(plover::dialogs::IDC_SN_MINUTES)->SetWindowText(u"09");
                driver.ClickDlgItem(&d, IDOK);
                return true;
            case 2:
                driver.ClickDlgItem(&d, IDOK);
                return true;
            default:
                return false;
        }
    };
    // The service's device commands run off the window's thread: the view is busy (it refuses
    // the main window's task change) until the last of them is over.
    CView* screen = frame->GetActiveView();
    screen->SendMessage(WM_COMMAND, 1116, 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return step == 3 && screen->SendMessage(UM_STOP_DOWNLOAD, 0, 0) == 0; }, 20000))
        << "step " << step;
    custom = nullptr;
    EXPECT_EQ(step, 3);
    const devsim::DeviceState after = sim.Snapshot();
    EXPECT_EQ(after.serialNumber, "AL2450777" + std::string(11, ' '));
    EXPECT_EQ(after.hours, 321);
    EXPECT_EQ(after.minutes, 9);

    driver.Click(&frame->GetTaskBar().TaskButton(5));
    ASSERT_TRUE(driver.PumpUntil([&] { return ViewClass() != "CTernStdDevice"; }, 20000));
    frame->DestroyWindow();
    frame = nullptr;
    driver.Pump();
    platform::ClearSerialDevices();
}

// A device that falls silent while the service word's command runs: the user is told and the
// connection ends.
TEST_F(ShrikeRoad, ADeviceSilentDuringTheSerialCommandIsToldAndTheConnectionEnds) {
    devsim::DeviceSimulator::Options o;
    o.echo = true;
    o.speed = 9600;
    devsim::DeviceSimulator sim(o);
    const std::shared_ptr<devsim::shrike::ShrikeDevice> device = devsim::shrike::Install(sim);
    std::ofstream(fs::path(data.Path()) / "Wren.ini", std::ios::binary)
        << "[Serial port]\r\nPort type=1\r\nID=COM1\r\nBaudRate=9600\r\n";
    platform::SetSerialDevice(1, sim.SlavePath());
    Start();
    driver.Click(&frame->GetTaskBar().TaskButton(5));
    ASSERT_TRUE(driver.PumpUntil([&] { return ViewClass() == "CTernStdDevice"; }, 20000)) << ViewClass();
    driver.PumpFor(300);
    sim.SetSilent(true);
    custom = [&](CDialog& d) {
        if (CWnd* word = d.GetDlgItem(6036)) {
            word->SetWindowText(u"quillet");
            driver.ClickDlgItem(&d, IDOK);
            return true;
        }
        return false;
    };
    boxes.clear();
    frame->GetActiveView()->SendMessage(WM_COMMAND, 1116, 0);
    custom = nullptr;
    ASSERT_TRUE(driver.PumpUntil([&] { return !boxes.empty(); }, 20000)) << "the user is told";
    EXPECT_FALSE(boxes[0].empty());
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkState() != CMainFrame::kLinkConnected; }, 20000))
        << "the connection ends";
    frame->DestroyWindow();
    frame = nullptr;
    driver.Pump();
    platform::ClearSerialDevices();
}

// The card road once through a reader: pcscd of the test's own with the virtual reader and card.
TEST_F(ShrikeRoad, ACardInAReaderIsStoredAndErasedAfterwards) {
    card_test::VirtualReader reader;
    if (const std::string why = reader.Start(); !why.empty()) GTEST_SKIP() << "PC/SC not tested: " << why;
    std::vector<BYTE> image;
    for (BYTE b : shrike_test::ToBytes(shrike_test::BuildCard(TenNights()))) image.push_back(b ^ 0x5A);
    ASSERT_TRUE(reader.Insert(image));
    Start();
    EXPECT_EQ(frame->SendMessage(UM_DOWNLOAD_SCARD_DATA), 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return (reader.Image()[1] ^ 0x5A) == SCARD_CONTROL_ERASED; }, 60000))
        << "boxes " << boxes.size();
    driver.PumpFor(200);
    EXPECT_EQ(DataFiles(Root()).size(), 1u);
    ASSERT_NE(Doc().GetData(), nullptr);
    EXPECT_EQ(Doc().GetData()->GetSessionCount(), 10);
    frame->DestroyWindow();
    frame = nullptr;
    driver.Pump();
    reader.Stop();
}

}  // namespace
