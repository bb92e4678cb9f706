// A memory card read the whole way through the program: the main frame reads the card's header,
// loads the Gannet plug-in's analysis view from the module folder, the view reads the card image
// and hands the data over, the frame stores it for the patient of the device's serial number
// and hands it back for display, and only then is the card erased. A card whose header cannot be
// trusted, taken from the memory-card page, is refused with nothing stored and the card untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/Profile.h"
#include "platform/scard/CSCard.h"
#include "platform/ui/CDialog.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using gannet_test::NightPlan;

constexpr const char16_t* kPuid = u"PAT00000007";
constexpr const char16_t* kSerial = u"SN2470000123";  // the card's device

TEST(ProgramCardRead, TheCardsDataIsStoredForItsPatientShownAndTheCardErasedAfterwards) {
    heron::RegisterStringTable();
    heron_test::DataFolder folder;
    const fs::path modules = fs::path(folder.Path()) / "modules";
    fs::create_directories(modules);
    fs::copy_file(HERON_GANNET_PLUGIN, modules / "libgannet.so");
    CMainFrame::SetModuleFolder(CString::FromUtf8(modules.string()));
    const std::string cardPath = folder.Path() + "/card.img";
    std::vector<NightPlan> nights;
    for (int day = 10; day <= 13; ++day) {
        NightPlan n;
        n.year = 2021;
        n.day = day;
        n.minutes = 380 + 10 * day;
        n.records = 30;
        nights.push_back(n);
    }
    {
        const gannet_test::Bytes card = gannet_test::ScrambledCard(gannet_test::NightsCard(nights));
        std::ofstream(cardPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(card.data()), static_cast<std::streamsize>(card.size()));
    }
    CSCard::UseCardImage(cardPath);
    {
        CHeronMainApp app;
        app.InitFolders();
        platform::ui::TestDriver driver;
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        auto* doc = dynamic_cast<CHeronMainDoc*>(frame->GetActiveView()->GetDocument());
        ASSERT_NE(doc, nullptr);
        const CString root = CString::FromUtf8(folder.Path() + "/Patient/");
        {
            CQLDataPatient record(kPuid, root);
            record.m_PatientInfo.m_sLastName = u"Marchetti";
            record.m_PatientInfo.m_sFirstName = u"Ines";
            ASSERT_EQ(record.Save(false), 0);
            ASSERT_EQ(record.SetCurrentDevice(SOMNIVALE_CEDAR, kSerial), 0);
            CPUIDFinder registry(root);
            registry.Load();
            registry.AddIdentity(
                CPUIDIdentity(u"Marchetti", u"Ines", CMyOleDateTime(), u"", kPuid, kSerial, SOMNIVALE_CEDAR));
            ASSERT_EQ(registry.Save(), 0);
            doc->SelectPatient(kPuid);
        }
        WritePrivateProfileString(u"General", u"ActionAfterMemcardDownload", u"1", GetProfileFile());
        // The patient the device's serial names is confirmed.
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
        for (int i = 0; i < 4; ++i) driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });

        EXPECT_EQ(frame->SendMessage(UM_DOWNLOAD_SCARD_DATA), 0);
        ASSERT_STREQ(frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName, "CTernAutoAnalysis");
        ASSERT_TRUE(driver.PumpUntil(
            [&] {
                std::ifstream in(cardPath, std::ios::binary);
                in.seekg(1);
                return (in.get() ^ 0x5A) == SCARD_CONTROL_ERASED;
            },
            20000));
        driver.PumpFor(100);
        ASSERT_NE(doc->GetData(), nullptr);
        EXPECT_EQ(doc->GetData()->GetSessionCount(), 4);
        EXPECT_EQ(doc->GetData()->GetSerialNumber(), CString(kSerial));
        bool stored = false;
        for (const auto& entry : fs::directory_iterator(folder.Path() + "/Patient/PAT00000007"))
            stored = stored || entry.path().extension() == ".pat2";
        EXPECT_TRUE(stored) << "the card's data is in the patient's folder before the card is erased";
        EXPECT_STREQ(frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName, "CTernAutoAnalysis");
        EXPECT_TRUE(driver.GrabToPng(frame, shots::Path("gannet-analysis-program-card.png")));
        frame->DestroyWindow();
        driver.Pump();
    }
    CSCard::UseReader();
    CMainFrame::SetModuleFolder(CString());
}

gannet_test::Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return gannet_test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProgramCardRead, ACardWithAHostileHeaderIsRefusedFromThePageWithNothingStoredOrErased) {
    using gannet_test::Bytes;
    heron::RegisterStringTable();
    heron_test::DataFolder folder;
    const fs::path modules = fs::path(folder.Path()) / "modules";
    fs::create_directories(modules);
    fs::copy_file(HERON_GANNET_PLUGIN, modules / "libgannet.so");
    CMainFrame::SetModuleFolder(CString::FromUtf8(modules.string()));
    NightPlan night;
    night.year = 2021;
    night.day = 10;
    night.records = 30;
    const Bytes good = gannet_test::NightsCard({night});
    const auto withHeader = [&good](std::size_t at, BYTE value, bool keepSum) {
        Bytes card = good;
        card[at] = value;
        if (keepSum) card[16] = gannet_test::CardHeader(Bytes(card.begin(), card.begin() + 16))[16];
        return card;
    };
    struct Case {
        const char* what;
        Bytes card;  // unscrambled
    };
    const Case cases[] = {
        {"a header claiming 255 bytes", withHeader(0, 0xFF, true)},
        {"an unknown device", withHeader(3, 0x77, true)},
        {"an unknown layout", withHeader(2, 0x09, true)},
        {"a header sum that does not match", withHeader(4, 'W', false)},
        {"a card cut after its header", Bytes(good.begin(), good.begin() + 20)},
        {"noise", Bytes(4096, 0xC3)},
        // Past the header: the device's sections cannot be trusted either.
        {"a card blank after its first sections",
         [&good] {
             Bytes card(good.size(), 0);
             std::copy(good.begin(), good.begin() + 120, card.begin());
             return card;
         }()},
        {"a section longer than the card", withHeader(17, 0xFF, true)},
    };
    const std::string cardPath = folder.Path() + "/card.img";
    CSCard::UseCardImage(cardPath);
    WritePrivateProfileString(u"General", u"ActionAfterMemcardDownload", u"1", GetProfileFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes onCard = gannet_test::ScrambledCard(c.card);
        std::ofstream(cardPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(onCard.data()), static_cast<std::streamsize>(onCard.size()));
        CHeronMainApp app;
        app.InitFolders();
        platform::ui::TestDriver driver;
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        int told = 0;
        driver.AnswerBoxesWith([&told](const platform::ui::TestDriver::Box&) {
            ++told;
            return IDOK;
        });
        for (int i = 0; i < 4; ++i)
            driver.OnNextDialog([&told](CDialog& d) {
                ++told;
                d.EndDialog(IDOK);
            });
        CView* home = frame->GetActiveView();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->SendMessage(UM_SHOW_PAGE, heron::patients::kPageCardUtilities, 0), 0);
        home->SendMessage(UM_CARD_DOWNLOAD, 0, 0);
        EXPECT_TRUE(driver.PumpUntil([&told] { return told > 0; }, 10000)) << "the user is told";
        driver.PumpFor(300);
        EXPECT_EQ(ReadAll(cardPath), onCard) << "the card is left as it was";
        auto* doc = dynamic_cast<CHeronMainDoc*>(frame->GetActiveView()->GetDocument());
        EXPECT_TRUE(doc == nullptr || doc->GetData() == nullptr || doc->GetData()->GetSessionCount() == 0);
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path() + "/Patient"))
            EXPECT_NE(entry.path().extension(), ".pat2") << entry.path();
        frame->DestroyWindow();
        driver.Pump();
    }
    CSCard::UseReader();
    CMainFrame::SetModuleFolder(CString());
}

}  // namespace
