// The memory-card pages in the real main window: every refusal of a patient card, the check list
// of a patient card with its group edits and reset, and the write and format roads through both
// card backends (a card-image file, and PC/SC with pcscd, the virtual reader and a virtual card,
// skipped where pcscd cannot run): written, read back and compared; formatted, then read as an
// erased card; a card that is not there fails with nothing reported as done.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/dialogs/MsgDlg.h"
#include "heron/document/DataFactory.h"
#include "heron/patients/CardCheckListPage.h"
#include "heron/patients/CardUtilitiesPage.h"
#include "heron/patients/PatientPageIds.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/petrel/card/CTernBilSCard.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "platform/scard/CSCard.h"
#include "plover/dialogs/CSetTimeShiftDlg.h"
#include "tests/heron/patients/PatientDataFiles.h"
#include "tests/heron/patients/PatientTestSupport.h"
#include "tests/platform/scard/PcscDaemon.h"
#include "tests/platform/scard/VirtualCard.h"
#include "tests/plover/card/MemoryCard.h"

namespace {

namespace fs = std::filesystem;
using patient_test::Person;
namespace ids = heron::patients;

// Used for the memory card, the image file and the virtual card alike, so the expected and the
// real bytes start from equally large blanks.
constexpr std::size_t kCardSize = 4096;

class CardPages : public patient_test::PatientPages {
protected:
    // Done before a test starts the window, so that the class is known when a download is stored
    // or a card is asked for.
    CardPages() { heron::RegisterDataClass(heron::MakeDataClass<gannet::CTernAutoData>(2460, 2470, true)); }
    // The choice of backend is shared by all CSCard objects. Without this, a test that chose an
    // image file would leave the next one reading from it.
    ~CardPages() override { CSCard::UseReader(); }
    // A patient of that device, with one stored download when `download`; made current.
    void Patient(int device, const char* serial, bool download) {
        // The same patient id is used each time, so a second call replaces the patient's device
        // and serial. An ASSERT that fails in here leaves only this helper; the calling test goes
        // on.
        const Person p{"PAT00000001", "Ashdown", "Clara", 1950, 3, 4, device, serial};
        Write(p);
        CQLDataPatient record(u"PAT00000001", RootText());
        // Loaded before the change, so that saving keeps what Write put into the record.
        record.Load();
        // Both physicians' names are expected again in the card's bytes; the upload in Roads names
        // them literally and must be changed along with them.
        record.m_Physician1.m_sName = u"Dr Lung";
        record.m_Physician1.m_nSpeciality = 3;
        record.m_Physician2.m_sName = u"Dr Home";
        record.m_Physician2.m_nSpeciality = 1;
        ASSERT_EQ(record.Save(false), 0);
        // Device 0 means a patient without a device, so no current device is set.
        if (device) {
            ASSERT_EQ(record.SetCurrentDevice(static_cast<DeviceType>(device), CString::FromUtf8(serial)), 0);
        }
        // A test may have started the window already, and a loop over several devices must not
        // start it twice.
        if (!frame) Start();
        if (download) {
            ASSERT_EQ(
                patient_test::StoreCard(Doc(), Root() + "PAT00000001/", "dl.pat2",
                                        patient_test::CardOf(CMyOleDateTime(2021, 3, 1, 9, 0, 0), 7), u"PAT00000001"),
                0);
        }
        // Looked up again from the files, so the selected identity carries the device and serial
        // just saved.
        CPUIDFinder finder(RootText());
        finder.Load();
        CPUIDIdentity identity;
        ASSERT_EQ(finder.FindByPUID(identity, u"PAT00000001"), 0);
        View().SelectPatient(identity);
    }
    // The next `count` dialogs answered; the first line of each confirmation box noted.
    void AnswerAll(std::vector<std::string>& lines, int count, int answer = IDOK) {
        // Each round prepares one answer. Only confirmation boxes leave a line, so there may be
        // fewer lines than answers. The handlers keep a reference to the list, which must live as
        // long as they can still be called.
        for (int i = 0; i < count; ++i)
            driver.OnNextDialog([&lines, answer](CDialog& d) {
                if (auto* c = dynamic_cast<CDlgConfirmation*>(&d)) lines.push_back(c->GetFirstLine().ToUtf8());
                d.EndDialog(answer);
            });
    }
    CardCheckListPage& CheckList() { return View().CheckList(); }
};

using CardPagesAtSizes = heron_test::AtWindowSizes<CardPages>;

TEST_P(CardPagesAtSizes, APatientCardIsRefusedWithTheReasonAndThePageStays) {
    Start();
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, ids::kPageCardUtilities, 0), 0);
    std::vector<std::string> lines;
    AnswerAll(lines, 1);
    // No patient has been selected yet, which is a refusal of its own with text 2005, ahead of the
    // four in the table.
    EXPECT_EQ(View().SendMessage(UM_CARD_PATIENT), -1);
    const struct {
        int device;
        const char* serial;
        UINT text;
    } cases[] = {
        {0, "", 2131},       // no device
        {2400, "M1", 2699},  // a model of the other platform
        {2430, "B1", 2699},  // a model whose card class is not in the program
        {2470, "", 2251},    // no serial number
    };
    for (const auto& c : cases) {
        Patient(c.device, c.serial, false);
        // The page is opened anew for each case, so that staying on it is really checked.
        ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, ids::kPageCardUtilities, 0), 0);
        AnswerAll(lines, 1);
        EXPECT_EQ(View().SendMessage(UM_CARD_PATIENT), -1) << c.device;
        EXPECT_EQ(View().GetCurrentPage(), ids::kPageCardUtilities);
        // A refusal must not leave a card in the document, or the check list could be opened
        // below.
        EXPECT_EQ(Doc().GetCard(), nullptr);
    }
    // One line from the call without a patient and four from the table, hence the shift by one in
    // the loop.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], T(2005).ToUtf8());
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i + 1], T(cases[i].text).ToUtf8());
    // No card in the document: no check list.
    EXPECT_EQ(View().SendMessage(UM_SHOW_PAGE, ids::kPageCheckList, 0), -1);
    Grab("patients_card_utilities");
    ExpectWholeAtDefaultSize("card utilities");
}

TEST_P(CardPagesAtSizes, CheckListShowsTheNewestSettingsAndItsGroupEditsMarkTheCard) {
    Patient(2470, "SN2470000123", true);
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, ids::kPageCardUtilities, 0), 0);
    // The settings are found: no box.
    ASSERT_EQ(View().SendMessage(UM_CARD_PATIENT), 0);
    // The stored download supplies the settings; without one, a box with text 2134 would appear
    // here.
    EXPECT_TRUE(driver.DialogsShown().empty());
    EXPECT_EQ(View().GetCurrentPage(), ids::kPageCheckList);
    EXPECT_EQ(CheckList().GetTitle(), T(2247));
    auto* card = dynamic_cast<CTernDeviceSCard*>(Doc().GetCard());
    ASSERT_NE(card, nullptr);
    // The mask has a bit for each edited group; 0 means that nothing is marked yet.
    EXPECT_EQ(card->GetMask(), 0);
    EXPECT_EQ(CheckList().GroupState(CardCheckListPage::kTimeShift), T(2211));
    const int before = CheckList().Lines().GetCount();

    // Prepared before the click, because the dialog runs inside it and the click returns only when
    // the dialog has closed.
    driver.OnNextDialog([](CDialog& d) {
        if (auto* shift = dynamic_cast<CSetTimeShiftDlg*>(&d)) shift->SetTimeShift(-4);
        d.EndDialog(IDOK);
    });
    CheckList().EditButton(CardCheckListPage::kTimeShift).SendMessage(BM_CLICK);
    // Only this group's bit is tested, so other bits would not disturb the check.
    EXPECT_EQ(card->GetMask() & 0x10, 0x10);
    EXPECT_EQ(dynamic_cast<CTernBaseSettings*>(Doc().GetSettings())->GetTimeShift(), -4);
    EXPECT_NE(CheckList().GroupState(CardCheckListPage::kTimeShift), T(2211));
    // The edited group now lists its settings, so the list must be longer than before.
    EXPECT_GT(CheckList().Lines().GetCount(), before);
    // First initialisation: "disable [No]".
    Answer(IDCANCEL);
    CheckList().EditButton(CardCheckListPage::kPowerOn).SendMessage(BM_CLICK);
    // Fetched from the document again instead of reusing the pointer from before the edit, so the
    // check is on the card the document holds now.
    card = dynamic_cast<CTernDeviceSCard*>(Doc().GetCard());
    EXPECT_EQ(card->GetMask() & 0x1000, 0x1000);
    // The dialog was cancelled, which here is an answer and not a retreat: the bit is set and the
    // value is 0.
    EXPECT_EQ(card->GetPowerON(), 0);
    Grab("patients_card_check_list");
    ExpectWholeAtDefaultSize("card check list");

    CheckList().ResetButton().SendMessage(BM_CLICK);
    card = dynamic_cast<CTernDeviceSCard*>(Doc().GetCard());
    EXPECT_EQ(card->GetMask(), 0);
    // The -4 is gone and the time shift equals that of newly made settings, not a number written
    // down here.
    EXPECT_EQ(dynamic_cast<CTernBaseSettings*>(Doc().GetSettings())->GetTimeShift(),
              gannet::CTernAutoSettings(SOMNIVALE_CEDAR).GetTimeShift());
    // The reset must keep the patient's serial, which newly made defaults could not know.
    EXPECT_EQ(dynamic_cast<CTernBaseSettings*>(Doc().GetSettings())->GetSerialNumber(), CString(u"SN2470000123"));
    CheckList().ReturnButton().SendMessage(BM_CLICK);
    EXPECT_EQ(View().GetCurrentPage(), ids::kPageCardUtilities);
}

TEST_F(CardPages, WithoutADownloadTheDefaultsAreKeptAfterTheBox) {
    Patient(2460, "SN2460000001", false);
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, ids::kPageCardUtilities, 0), 0);
    std::vector<std::string> lines;
    AnswerAll(lines, 1);
    ASSERT_EQ(View().SendMessage(UM_CARD_PATIENT), 0);
    ASSERT_EQ(lines.size(), 1u);
    // The box tells that no stored settings were found; the page opens all the same, with default
    // settings.
    EXPECT_EQ(lines[0], T(2134).ToUtf8());
    EXPECT_EQ(View().GetCurrentPage(), ids::kPageCheckList);
    EXPECT_NE(dynamic_cast<gannet::CTernAutoSettings*>(Doc().GetSettings()), nullptr);
}

TEST_F(CardPages, ABilevelPatientGetsTheBilevelCardClasses) {
    Patient(2490, "SN2490000001", false);
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, ids::kPageCardUtilities, 0), 0);
    std::vector<std::string> lines;
    AnswerAll(lines, 1);
    ASSERT_EQ(View().SendMessage(UM_CARD_PATIENT), 0);
    EXPECT_EQ(View().GetCurrentPage(), ids::kPageCheckList);
    // The card and the settings must come from the same family, since the card writes what the
    // settings hold.
    const auto* settings = dynamic_cast<petrel::CTernBilSettings*>(Doc().GetSettings());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetDeviceType(), SOMNIVALE_MAPLEST);
    EXPECT_NE(dynamic_cast<petrel::CTernBilSCard*>(Doc().GetCard()), nullptr);
}

// The write and format roads on one backend; `onCard` gives the card's bytes as they lie on it.
class CardRoads : public CardPages {
protected:
    // The order matters: the write must reach the card before the format, because the final read
    // expects an erased card and would find one on a card that was never written, too.
    void Roads(const std::function<gannet_test::Bytes()>& onCard) {
        Patient(2470, "SN2470000123", true);
        ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, ids::kPageCardUtilities, 0), 0);
        ASSERT_EQ(View().SendMessage(UM_CARD_PATIENT), 0);
        auto* card = dynamic_cast<CTernDeviceSCard*>(Doc().GetCard());
        // Two groups at once, bits 0x0400 and 0x0080. The mask is set directly on the card, so the
        // page has to be told to rebuild its lines.
        card->SetMask(0x0480);
        View().SendMessage(UM_REFRESH_CHECKLIST);
        auto* settings = dynamic_cast<gannet::CTernAutoSettings*>(Doc().GetSettings());
        ASSERT_NE(settings, nullptr);
        // What the upload of these settings and names writes, taken on a card in memory.
        auto state = std::make_shared<card_test::MemoryCardState>();
        state->bytes.assign(kCardSize, 0);
        gannet::CTernAutoSCard expected(std::make_unique<card_test::MemoryCard>(state));
        expected.SetMask(0x0480);
        // Uses the same settings, mask and names as the page will, and runs before the write.
        // Success is 1 here, unlike the 0 of the page's messages.
        ASSERT_EQ(expected.UploadData(settings, u"Ashdown", u"Clara", u"Dr Lung", u"Dr Home"), 1);

        std::vector<std::string> lines;
        AnswerAll(lines, 3);
        EXPECT_EQ(View().SendMessage(UM_WRITE_CARD), 0);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], T(2145).ToUtf8());
        EXPECT_EQ(lines[1], T(2755).ToUtf8());
        const gannet_test::Bytes now = onCard();
        // Checked first, because the comparison below reads that many bytes from the start of the
        // card.
        ASSERT_GE(now.size(), static_cast<size_t>(gannet::CTernAutoSCard::kUploadSize));
        // Only the part an upload covers is compared; what lies behind it is left open.
        EXPECT_TRUE(std::equal(now.begin(), now.begin() + gannet::CTernAutoSCard::kUploadSize, state->bytes.begin()));
        // Read from the files again, so the notes are known to be saved and not just changed in
        // the window.
        CQLDataPatient record(u"PAT00000001", RootText());
        ASSERT_EQ(record.Load(), 0);
        // The check list's lines, kept in the technical notes.
        CString first;
        ASSERT_GT(CheckList().Lines().GetCount(), 0);
        CheckList().Lines().GetText(0, first);
        EXPECT_NE(record.m_PatientInfo.m_sTechNotes.Find(first), -1) << record.m_PatientInfo.m_sTechNotes.ToUtf8();

        lines.clear();
        AnswerAll(lines, 2);
        EXPECT_EQ(View().SendMessage(UM_FORMAT_CARD), 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], T(2209).ToUtf8());
        // Made without a card of its own, so it reads through the backend the test has chosen.
        gannet::CTernAutoSCard reader;
        gannet::CTernAutoData data;
        CEvent cancel;
        EXPECT_EQ(reader.DownloadData(data, cancel), gannet::CTernAutoSCard::kErasedCard);
    }
};

TEST_F(CardRoads, CardImageFile) {
    const fs::path image = fs::path(data.Path()) / "card.img";
    {
        std::ofstream out(image, std::ios::binary);
        const std::string blank(kCardSize, '\0');
        // The length is given explicitly because the content is all zero bytes, which would end a
        // C string at once.
        out.write(blank.data(), static_cast<std::streamsize>(blank.size()));
    }
    CSCard::UseCardImage(image.string());
    Roads([&image] {
        // Opened anew on each call, so it sees the file as the write left it.
        std::ifstream in(image, std::ios::binary);
        return gannet_test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    // No card: the write fails and nothing is said to be done.
    fs::remove(image);
    std::vector<std::string> lines;
    AnswerAll(lines, 2);
    EXPECT_EQ(View().SendMessage(UM_WRITE_CARD), -1);
    // The failure must be the only line: neither text of the successful write may appear beside
    // it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], T(2146).ToUtf8());
    lines.clear();
    AnswerAll(lines, 2);
    EXPECT_EQ(View().SendMessage(UM_FORMAT_CARD), -1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], T(2146).ToUtf8());
}

TEST_F(CardRoads, PcscReader) {
    // A machine that cannot run the service skips the test instead of failing it; the same holds
    // if the daemon does not start.
    if (const std::string why = scard_test::PcscDaemon::CannotRun(); !why.empty())
        GTEST_SKIP() << "PC/SC not tested: " << why;
    scard_test::PcscDaemon daemon;
    if (!daemon.Start()) GTEST_SKIP() << "PC/SC not tested: " << daemon.Failure();
    CSCard::UseReader();
    auto card = std::make_unique<scard_test::VirtualCard>(daemon.Port(), gannet_test::Bytes(kCardSize, 0));
    card->Insert();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int result = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        // The reader may need a while to notice the card, so a new connection is tried every 100
        // ms for up to 15 seconds.
        CSCard probe;
        if ((result = probe.ConnectToCard()) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(result, 0) << "the virtual card never showed in the reader: " << daemon.Log();
    Roads([&card] { return card->Image(); });
    // The card taken out while the write runs: the failure, and no "Write done".
    card->SetDelay(std::chrono::milliseconds(20));
    // Pulled once the write has reached the card, whatever the machine's speed.
    const int before = card->Commands();
    // On a thread of its own, because the write message keeps this one busy until the write has
    // ended.
    std::thread pull([&card, before] {
        // The time limit lets the thread finish even if the write never reaches the card, so the
        // join cannot hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Two commands past the count taken before: from 100, the card goes at 102, with the write
        // under way.
        while (card->Commands() < before + 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        card->Remove();
    });
    std::vector<std::string> lines;
    AnswerAll(lines, 2);
    EXPECT_EQ(View().SendMessage(UM_WRITE_CARD), -1);
    // The thread uses the card by reference, so it must have ended before the card is released.
    pull.join();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], T(2146).ToUtf8());
    // The card is connected to the daemon's port, so it goes before the daemon stops.
    card.reset();
    daemon.Stop();
}

// Runs the two TEST_P tests above at each window size; the TEST_F ones run once.
HERON_AT_WINDOW_SIZES(CardPagesAtSizes);

}  // namespace
