// The Morvane fixed-pressure module's roads, run as a user runs them: the program's own code in a
// data folder of its own, the Finch plug-in beside the program. The card road: a month on the
// card-image backend (a prescription change, a session with a bad sum, the error stacks of an
// 'S' 1.06 card), the card button, the analysis view reading it, the new patient made, the file
// stored before the card is erased, the nights and the error stack shown, the four items in one
// PDF, the same to a stand-in print command, the text export, the stored file loaded back, and a
// second card of the same device going to the same patient. The device road: the simulated Finch
// on a pseudo-terminal at 115,200 baud, its screen, the service word's serial and counter write
// read back from the device, the console, the disconnection. The settings form through the
// settings entry. And the faults of the road, each with its case.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/base/CEncodedFile.h"
#include "common/base/HeronMessages.h"
#include "heron/registry/CPUIDFinder.h"
#include "modules/finch/data/CFinchData.h"
#include "modules/finch/data/CFinchSettings.h"
#include "platform/core/CArchive.h"
#include "platform/core/Module.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/UiConstants.h"
#include "plover/card/CDeviceSCardHeader.h"
#include "plover/dialogs/ValueDialogIds.h"
#include "tests/integration/RoadSupport.h"
#include "tests/modules/finch/analysis/FinchAnalysisFixture.h"
#include "tests/modules/kit/card/CardBackends.h"
#include "tests/platform/pdf/PdfProbe.h"
#include "tests/support/OutputChecks.h"
#include "tools/devsim/modules/finch/FinchDevice.h"

namespace {

using namespace road_test;
using finch_test::CardSpec;
using finch_test::SessionBytes;

constexpr const char16_t* kLastName = u"Lefebvre";
constexpr const char16_t* kFirstName = u"Anouk";
constexpr const char* kSerial = "FN2400-000456";
constexpr UINT kPdfButton = 953;
constexpr UINT kPrintButton = 954;
constexpr UINT kTextExportButton = 957;
constexpr UINT kTextStoreFailed = 2146;
enum : UINT { kService = 1116, kHidden = 1117 };
constexpr int kWordEdit = 6036;
constexpr int kCommandEdit = 6022;

// The fixture's month (ten nights of February 2026 from `firstDay`, the set pressure raised on
// the 6th, the 8th's record with a bad sum) with two device errors in the card's stacks.
CardSpec Month(int firstDay = 1) {
    CardSpec plan = finch_test::Month();
    for (SessionBytes& s : plan.sessions) s.day = static_cast<BYTE>(s.day + firstDay - 1);
    plan.errorArea[3] = 6;
    const BYTE error[] = {5, 8, 2, 2, 26, 12};
    std::copy(std::begin(error), std::end(error), plan.errorArea.begin() + 20);
    return plan;
}

class FinchEndToEnd : public Road {
protected:
    FinchEndToEnd() {
        shotPrefix = "finch-road-";
        m_card = card.Path();
    }
    ~FinchEndToEnd() override { Close(); }
    void PutCard(const CardSpec& plan) {
        card.Put(finch_test::OnCard(plan));
        m_onCard = Slurp(m_card);
    }
    bool CardErased() const {
        const std::vector<BYTE> now = card.Image();
        return now.size() > 1 && (now[1] ^ 0x5A) == SCARD_CONTROL_ERASED;
    }
    // The program started, the card erased once it is stored; the new patient named as the
    // clinician names her.
    void Start() {
        WritePrivateProfileString(u"General", u"ActionAfterMemcardDownload", u"1", GetProfileFile());
        custom = [this](CDialog& d) {
            if (!dynamic_cast<CNewPatientFastDlg*>(&d)) return false;
            d.SetDlgItemText(plover::patient::IDC_NP_LAST_NAME, kLastName);
            d.SetDlgItemText(plover::patient::IDC_NP_FIRST_NAME, kFirstName);
            shown.push_back({"new patient", ""});
            Grab(&d, shotPrefix + "2-fast-new-patient");
            driver.ClickDlgItem(&d, IDOK);
            return true;
        };
        StartWith("libfinch.so", Size::Wide);
    }
    // The card button: the header read, the module's analysis view reading the card.
    void ReadCard() {
        EXPECT_EQ(frame->SendMessage(UM_DOWNLOAD_SCARD_DATA), 0);
        ASSERT_EQ(ViewClass(), "CFinchAnalysis");
    }
    std::vector<fs::path> AllDataFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(Root(), ec); it != fs::recursive_directory_iterator(); ++it)
            if (it->path().extension() == ".pat2") files.push_back(it->path());
        std::sort(files.begin(), files.end());
        return files;
    }
    CWnd& Analysis() { return *frame->GetActiveView(); }
    void Press(UINT id) {
        Analysis().SendMessage(WM_COMMAND, id, 0);
        driver.Pump();
    }
    static finch::CFinchData Load(const fs::path& file, int& code) {
        finch::CFinchData loaded;
        CEncodedFile in;
        if (!in.Open(CString::FromUtf8(file.string()), CFile::modeRead)) return loaded;
        CArchive ar(&in, CArchive::load);
        int version = 0;
        CString puid;
        ar >> version >> code >> puid;
        loaded.Serialize(ar);
        ar.Close();
        return loaded;
    }
    // The simulated Finch on the line, for the device road.
    void InstallDevice() { device = devsim::finch::Install(*sim); }
    void Connect() {
        ConnectTo(
            "CFinchDevice", [](const std::vector<std::string>& got) { return !got.empty(); },
            shotPrefix + "10-home-detecting");
    }

    card_test::CardImageFile card{data.Path()};
    fs::path m_card;
    std::string m_onCard;
    std::shared_ptr<devsim::finch::FinchDevice> device;
};

TEST_F(FinchEndToEnd, ACardGoesToANewPatientIsShownWrittenOutAndReadAgain) {
    PutCard(Month());
    // A copy for trying the program by hand (HERON_CARD_IMAGE).
    fs::copy_file(m_card, Output("finch-card.img"), fs::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(Start());
    Grab(frame, shotPrefix + "1-home");
    ASSERT_NO_FATAL_FAILURE(ReadCard());
    // The card is erased only once the file is on disk.
    bool erasedFirst = false;
    ASSERT_TRUE(driver.PumpUntil(
        [&] {
            const bool erased = CardErased();
            if (erased && AllDataFiles().empty()) erasedFirst = true;
            return erased;
        },
        30000))
        << ShownText();
    EXPECT_FALSE(erasedFirst);
    driver.PumpFor(200);
    EXPECT_TRUE(Saw("manager")) << ShownText();
    EXPECT_TRUE(Saw("new patient")) << ShownText();
    const std::vector<fs::path> files = AllDataFiles();
    ASSERT_EQ(files.size(), 1u) << ShownText();
    const fs::path folder = files[0].parent_path();
    const std::string puid = folder.filename().string();
    EXPECT_EQ(files[0].filename().string().rfind(puid + "_", 0), 0u) << files[0];
    EXPECT_TRUE(OwnerOnly(files[0]));
    EXPECT_TRUE(fs::exists(Root() / "puidlist.dat"));
    CheckRegistryHolds(puid, kLastName, kFirstName, kSerial, 2400);
    CheckRecordHolds(puid, kLastName, kFirstName, kSerial, 2400);

    // The nights shown, and the stored body loads back as the data shown.
    CPPCData* shownData = Doc().GetData();
    ASSERT_NE(shownData, nullptr);
    EXPECT_EQ(shownData->GetSessionCount(), 10);
    {
        int code = 0;
        finch::CFinchData loaded = Load(files[0], code);
        EXPECT_EQ(code, 2400);
        EXPECT_EQ(loaded.GetSessionCount(), shownData->GetSessionCount());
        EXPECT_EQ(loaded.GetSerialNumber().ToUtf8(), kSerial);
        for (int i = 0; i < loaded.GetSessionCount(); ++i)
            EXPECT_EQ(loaded.GetSession(i)->GetDateTime(), shownData->GetSession(i)->GetDateTime()) << i;
    }
    driver.PumpFor(200);
    Grab(frame, shotPrefix + "3-analysis");
    ExpectWholeAtDefaultSize("analysis");

    // Alt+S: the card's error stacks.
    const std::size_t before = shown.size();
    driver.KeyUp(&Analysis(), 'S', platform::ui::TestDriver::kAlt);
    driver.Pump();
    ASSERT_GT(shown.size(), before) << ShownText();
    EXPECT_EQ(shown[before].kind, "other");
    EXPECT_NE(shown[before].text.find("CErrorStackDlg"), std::string::npos) << ShownText();

    // The four items in one document, read back as a reader sees it.
    const std::string pdf = Output("finch-road-report.pdf");
    fs::remove(pdf);
    driver.QueueFileAnswer(CString::FromUtf8(pdf));
    Press(kPdfButton);
    ASSERT_TRUE(fs::exists(pdf)) << ShownText();
    EXPECT_EQ(pdfprobe::PageCount(pdf), 3);
    EXPECT_EQ(pdfprobe::Info(pdf, "Pages"), "3");
    const std::string first = pdfprobe::Text(pdf, 1);
    for (const char* text : {"Lefebvre", "Anouk", "Patient information", "Notes"})
        EXPECT_NE(first.find(text), std::string::npos) << text;
    const std::string synthesis = pdfprobe::Text(pdf, 2);
    for (const char* text : {"Synthesis report", kSerial, "Morvane Alder"})
        EXPECT_NE(synthesis.find(text), std::string::npos) << text;
    const std::string calendar = pdfprobe::Text(pdf, 3);
    for (const char* text : {"Night calendar", "02/01/2026", "02/10/2026"})
        EXPECT_NE(calendar.find(text), std::string::npos) << text;

    // The same document to a stand-in print command, from a private file gone afterwards.
    {
        const output_test::StandInLp lp(data.Path());
        Press(kPrintButton);
        ASSERT_FALSE(lp.File().empty()) << ShownText();
        EXPECT_EQ(lp.Mode(), "-rw-------");
        EXPECT_FALSE(fs::exists(lp.File()));
        EXPECT_EQ(pdfprobe::PageCount(lp.Copy()), 3);
    }

    // The text export, with its byte-order mark.
    const fs::path text = fs::path(data.Path()) / "export.txt";
    driver.QueueFileAnswer(CString::FromUtf8(text.string()));
    Press(kTextExportButton);
    CString table;
    shownData->ASCIIExport(table);
    output_test::ExpectUtf16Export(Slurp(text), table);

    // A second card of the same device, ten later nights: the same patient, a second file.
    shown.clear();
    CardSpec later = Month(11);
    later.dlDay = 21;
    later.complianceHours = 380;
    later.totalSessions = 52;
    PutCard(later);
    ASSERT_NO_FATAL_FAILURE(ReadCard());
    ASSERT_TRUE(driver.PumpUntil([&] { return CardErased(); }, 30000)) << ShownText();
    driver.PumpFor(200);
    EXPECT_FALSE(Saw("manager")) << ShownText();
    EXPECT_FALSE(Saw("new patient")) << ShownText();
    const std::vector<fs::path> both = AllDataFiles();
    ASSERT_EQ(both.size(), 2u) << ShownText();
    EXPECT_EQ(both[0].parent_path(), folder);
    EXPECT_EQ(both[1].parent_path(), folder);
    if (shots::Keeping())
        fs::copy_file(pdf, shots::Path("finch-road-report.pdf"), fs::copy_options::overwrite_existing);
}

TEST_F(FinchEndToEnd, AnErasedCardIsToldStoresNothingAndStaysAsItWas) {
    CardSpec plan = Month();
    plan.control = 0x10;
    PutCard(plan);
    ASSERT_NO_FATAL_FAILURE(Start());
    shown.clear();
    const std::size_t dialogs = driver.DialogsShown().size();
    frame->SendMessage(UM_DOWNLOAD_SCARD_DATA);
    EXPECT_TRUE(driver.PumpUntil([&] { return !shown.empty() || driver.DialogsShown().size() > dialogs; }, 20000))
        << "the user is told";
    driver.PumpFor(200);
    EXPECT_EQ(Slurp(m_card), m_onCard) << "the card is left as it was";
    EXPECT_TRUE(AllDataFiles().empty());
}

TEST_F(FinchEndToEnd, AStoreThatFailsIsToldAndTheCardIsKept) {
    PutCard(Month());
    ASSERT_NO_FATAL_FAILURE(Start());
    // A registry that cannot be written: no new patient can be made.
    {
        CPUIDFinder registry(CString::FromUtf8(Root().string() + "/"));
        registry.Load();
        ASSERT_EQ(registry.Save(), 0);
    }
    fs::permissions(Root() / "puidlist.dat", fs::perms::owner_read);
    ASSERT_NO_FATAL_FAILURE(ReadCard());
    ASSERT_TRUE(driver.PumpUntil([&] { return Saw("confirmation", LoadText(kTextStoreFailed).ToUtf8()); }, 20000))
        << ShownText();
    driver.PumpFor(500);
    EXPECT_EQ(Slurp(m_card), m_onCard) << "the card is kept";
    EXPECT_TRUE(AllDataFiles().empty());
    fs::permissions(Root() / "puidlist.dat", fs::perms::owner_read | fs::perms::owner_write);
}

// The device road: the simulated Finch found, its screen, the serial number and hour counter
// written behind the service word and read back from the device, the console's "@F", and the
// button again ending the connection.
TEST_F(FinchEndToEnd, TheDeviceIsFoundItsSerialWrittenItsConsoleAnsweredAndTheConnectionEnded) {
    InstallDevice();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    Grab(frame, shotPrefix + "11-device");
    ExpectWholeAtDefaultSize("device screen");

    int step = 0;
    custom = [&](CDialog& d) {
        switch (step) {
            case 0:
                d.GetDlgItem(kWordEdit)->SetWindowText(u"quillet");
                break;
            case 1:
                d.GetDlgItem(plover::dialogs::IDC_SN_SERIAL)->SetWindowText(u"FN2400777");
                d.GetDlgItem(plover::dialogs::IDC_SN_HOURS)->SetWindowText(u"321");
                d.GetDlgItem(plover::dialogs::IDC_SN_MINUTES)->SetWindowText(u"09");
                break;
            case 2:
                break;
            default:
                return false;
        }
        ++step;
        driver.ClickDlgItem(&d, IDOK);
        return true;
    };
    CView* screen = frame->GetActiveView();
    screen->SendMessage(WM_COMMAND, kService, 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return step == 3 && screen->SendMessage(UM_STOP_DOWNLOAD, 0, 0) == 0; }, 20000))
        << "step " << step << "\n"
        << ShownText();
    const devsim::DeviceState after = sim->Snapshot();
    EXPECT_EQ(after.serialNumber, "FN2400777" + std::string(11, ' '));
    EXPECT_EQ(after.hours, 321);
    EXPECT_EQ(after.minutes, 9);

    // The console behind the hidden word: "@F" and the device's answer told.
    step = 0;
    custom = [&](CDialog& d) {
        if (step > 1) return false;
        d.GetDlgItem(step == 0 ? kWordEdit : kCommandEdit)->SetWindowText(step == 0 ? u"marzipan" : u"@F");
        ++step;
        driver.ClickDlgItem(&d, IDOK);
        return true;
    };
    sim->ClearReceived();
    shown.clear();
    screen->SendMessage(WM_COMMAND, kHidden, 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return Saw("box", "@F"); }, 20000)) << ShownText();
    custom = nullptr;
    const std::vector<std::string> got = sim->Received();
    EXPECT_NE(std::find(got.begin(), got.end(), "@F"), got.end());

    driver.Click(&frame->GetTaskBar().TaskButton(5));
    ASSERT_TRUE(driver.PumpUntil([&] { return ViewClass() != "CFinchDevice"; }, 20000));
    EXPECT_EQ(frame->GetLinkWorker(), nullptr);
}

// A device that falls silent while the service word's command runs: told, the connection ended.
TEST_F(FinchEndToEnd, ADeviceSilentDuringTheSerialCommandIsToldAndTheConnectionEnds) {
    InstallDevice();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    sim->SetSilent(true);
    custom = [&](CDialog& d) {
        CWnd* word = d.GetDlgItem(kWordEdit);
        if (!word) return false;
        word->SetWindowText(u"quillet");
        driver.ClickDlgItem(&d, IDOK);
        return true;
    };
    shown.clear();
    frame->GetActiveView()->SendMessage(WM_COMMAND, kService, 0);
    custom = nullptr;
    ASSERT_TRUE(driver.PumpUntil([&] { return Saw("box"); }, 20000)) << "the user is told";
    ASSERT_TRUE(driver.PumpUntil([&] { return frame->GetLinkState() != CMainFrame::kLinkConnected; }, 20000))
        << "the connection ends";
}

// The settings form as the program makes it from the settings entry, in a frame of the test's
// own: edited and saved into the record, then Cancel leaving what Save wrote. No card is written.
TEST_F(FinchEndToEnd, TheSettingsFormEditsTheRecordItIsHanded) {
    HMODULE plugin = LoadLibrary(CString::FromUtf8(CMainFrame::ModuleFolder().ToUtf8() + "libfinch.so"));
    ASSERT_NE(plugin, nullptr) << platform::LastModuleError();
    using Entry = int (*)(CRuntimeClass**);
    const auto entry = reinterpret_cast<Entry>(GetProcAddress(plugin, "InitDllSettings"));
    ASSERT_NE(entry, nullptr);
    CRuntimeClass* formClass = nullptr;
    ASSERT_EQ(entry(&formClass), 0);
    ASSERT_NE(formClass, nullptr);
    EXPECT_STREQ(formClass->m_lpszClassName, "CStdSettingView");

    finch::CFinchSettings record;
    auto* host = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = formClass;
    ASSERT_TRUE(
        host->Create(nullptr, u"Heron", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 560), nullptr, nullptr, 0, &context));
    CWnd* form = host->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SendMessage(UM_SET_BASE_SETTING, reinterpret_cast<WPARAM>(&record), 0), 0);
    host->InitialUpdateFrame(nullptr, TRUE);
    driver.Pump();
    const std::string before = Slurp(m_card);

    const auto scroll = [&](int bar, UINT code, UINT thumb = 0) {
        CWnd* item = form->GetDlgItem(bar);
        ASSERT_NE(item, nullptr) << bar;
        form->SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(thumb)),
                          reinterpret_cast<LPARAM>(item->GetSafeHwnd()));
    };
    scroll(13169, SB_THUMBTRACK, 110);
    driver.ClickDlgItem(form, 13158);
    driver.ClickDlgItem(form, 13160);
    scroll(13146, SB_THUMBTRACK, 20);
    driver.Pump();
    Grab(host, shotPrefix + "12-settings-form");
    driver.ClickDlgItem(form, 13172);
    EXPECT_EQ(record.GetPressure(), 110u);
    EXPECT_EQ(record.GetPatientPressure(), 105u);
    EXPECT_EQ(record.IsPressureAlter(), 1);
    EXPECT_EQ(record.GetRampTime(), 20u);
    const finch::CFinchSettings saved = record;

    scroll(13169, SB_RIGHT);
    driver.ClickDlgItem(form, 6349);
    EXPECT_EQ(form->SendMessage(UM_GO_BACK, 0, 0), 0);
    EXPECT_EQ(record.GetPressure(), saved.GetPressure());
    EXPECT_EQ(record.GetPatientPressure(), saved.GetPatientPressure());
    EXPECT_EQ(Slurp(m_card), before) << "no card is written";
    host->DestroyWindow();
    driver.Pump();
    FreeLibrary(plugin);
}

}  // namespace
