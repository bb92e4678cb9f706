// A memory card read the whole way through the program: the main frame reads the card's header,
// loads the Gannet plug-in's analysis view from the module folder, the view reads the card image
// and hands the data over, the frame stores it for the patient of the device's serial number
// and hands it back for display, and only then is the card erased.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/base/HeronMessages.h"
#include "common/records/CQLDataPatient.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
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

}  // namespace
