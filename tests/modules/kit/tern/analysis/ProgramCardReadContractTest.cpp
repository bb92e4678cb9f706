// A memory card read the whole way through the program, for each Tern module's cards: the main
// frame reads the card's header, loads the module's plug-in analysis view from the module folder,
// the view reads the card image and hands the data over, the frame stores it for the patient of
// the device's serial number and hands it back for display, and only then is the card erased.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
#include "tests/modules/petrel/analysis/MonthOfNights.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

// Drives the whole program once per module, with each struct supplying the plug-in path, view
// class, serial number, model and a scrambled card image. The test puts the image in a file that
// stands in for the card, starts the application and registers a patient under the device's serial
// number before it sends the download message. Scripted answers close the boxes and dialogs, and
// messages are pumped until the image file itself carries the erased mark. The card source and
// module folder are static settings, so they are set before the application starts and put back
// after it has gone.
struct GannetProgram {
    static constexpr const char* kPlugin = HERON_GANNET_PLUGIN;
    static constexpr const char* kView = "CTernAutoAnalysis";
    // The image builder is not given this serial, so it must agree with the one the built card
    // carries. The patient's device, the registry entry and the final check all use it.
    static constexpr const char16_t* kSerial = u"SN2470000123";
    static constexpr DeviceType kModel = SOMNIVALE_CEDAR;
    static constexpr const char* kShot = "gannet-analysis-program-card.png";
    static Bytes Card() {
        std::vector<gannet_test::NightPlan> nights;
        // Four nights, the 10th to the 13th, which is where the four sessions expected at the end
        // come from.
        for (int day = 10; day <= 13; ++day) {
            gannet_test::NightPlan n;
            n.year = 2021;
            n.day = day;
            // Runs from 480 minutes on the 10th to 510 on the 13th, so no two nights are the same
            // length.
            n.minutes = 380 + 10 * day;
            n.records = 30;
            nights.push_back(n);
        }
        return gannet_test::ScrambledCard(gannet_test::NightsCard(nights));
    }
};

// Covers the same four dates and lengths as the other module's card, but gives each night its own
// rate.
struct PetrelProgram {
    static constexpr const char* kPlugin = HERON_PETREL_PLUGIN;
    static constexpr const char* kView = "CTernBilAnalysis";
    static constexpr const char16_t* kSerial = u"SN2490000123";
    static constexpr DeviceType kModel = SOMNIVALE_MAPLEST;
    static constexpr const char* kShot = "petrel-analysis-program-card.png";
    static Bytes Card() {
        std::vector<petrel_test::BilNight> nights;
        for (int day = 10; day <= 13; ++day) {
            petrel_test::BilNight n;
            n.year = 2021;
            n.day = day;
            n.minutes = 380 + 10 * day;
            // Gives 20 on the 10th up to 23 on the 13th.
            n.rate = 10 + day;
            nights.push_back(n);
        }
        return petrel_test::ScrambledCard(petrel_test::BilNightsCard(nights));
    }
};

template <class M>
class ProgramCardRead : public ::testing::Test {};

using Modules = ::testing::Types<GannetProgram, PetrelProgram>;
TYPED_TEST_SUITE(ProgramCardRead, Modules);

// The check of the stored files spells this id out again in its folder path, so both must change
// together.
constexpr const char16_t* kPuid = u"PAT00000007";

TYPED_TEST(ProgramCardRead, TheCardsDataIsStoredForItsPatientShownAndTheCardErasedAfterwards) {
    using M = TypeParam;
    heron::RegisterStringTable();
    heron_test::DataFolder folder;
    // The plug-in where the build put it, beside the libraries it needs.
    CMainFrame::SetModuleFolder(CString::FromUtf8(fs::path(M::kPlugin).parent_path().string() + "/"));
    const std::string cardPath = folder.Path() + "/card.img";
    {
        const Bytes card = M::Card();
        // The stream is a temporary and closes with the statement, so the image is complete before
        // the card is pointed at it.
        std::ofstream(cardPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(card.data()), static_cast<std::streamsize>(card.size()));
    }
    CSCard::UseCardImage(cardPath);
    {
        CHeronMainApp app;
        app.InitFolders();
        // Declared after the application, so it is destroyed before it.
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
            ASSERT_EQ(record.SetCurrentDevice(M::kModel, M::kSerial), 0);
            CPUIDFinder registry(root);
            // Loaded before the new identity is added, so that the save starts from what is
            // already stored.
            registry.Load();
            // Ties the serial number and model to the patient id, which is how the card's data can
            // find its patient.
            registry.AddIdentity(
                CPUIDIdentity(u"Marchetti", u"Ines", CMyOleDateTime(), u"", kPuid, M::kSerial, M::kModel));
            ASSERT_EQ(registry.Save(), 0);
            doc->SelectPatient(kPuid);
        }
        WritePrivateProfileString(u"General", u"ActionAfterMemcardDownload", u"1", GetProfileFile());
        // The patient the device's serial names is confirmed.
        driver.AnswerBoxesWith([](const platform::ui::TestDriver::Box&) { return IDOK; });
        // Queued before the download starts, because SendMessage returns only once its handler has
        // finished and the test could not answer a dialog in the meantime.
        for (int i = 0; i < 4; ++i) driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });

        EXPECT_EQ(frame->SendMessage(UM_DOWNLOAD_SCARD_DATA), 0);
        ASSERT_STREQ(frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName, M::kView);
        // The rest of the work goes on through the message loop after SendMessage has returned, so
        // the test pumps until the card is erased or the limit is reached.
        ASSERT_TRUE(driver.PumpUntil(
            [&] {
                // Opened afresh at each poll to see the file's current contents.
                std::ifstream in(cardPath, std::ios::binary);
                in.seekg(1);
                // The control byte is the second one and is stored XORed with 0x5A. A failed read
                // gives -1, which turns into a negative number and not a byte value.
                return (in.get() ^ 0x5A) == SCARD_CONTROL_ERASED;
            },
            20000));
        // Lets messages still queued after the erasure be handled before the document is examined.
        driver.PumpFor(100);
        ASSERT_NE(doc->GetData(), nullptr);
        EXPECT_EQ(doc->GetData()->GetSessionCount(), 4);
        EXPECT_EQ(doc->GetData()->GetSerialNumber(), CString(M::kSerial));
        bool stored = false;
        for (const auto& entry : fs::directory_iterator(folder.Path() + "/Patient/PAT00000007"))
            stored = stored || entry.path().extension() == ".pat2";
        EXPECT_TRUE(stored) << "the card's data is in the patient's folder before the card is erased";
        EXPECT_STREQ(frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName, M::kView);
        EXPECT_TRUE(driver.GrabToPng(frame, shots::Path(M::kShot)));
        // The window is closed and its last messages pumped while the application and driver still
        // exist.
        frame->DestroyWindow();
        driver.Pump();
    }
    CSCard::UseReader();
    CMainFrame::SetModuleFolder(CString());
}

}  // namespace
