// A memory card read through the program (the good road for every Tern module's cards is the kit's
// ProgramCardReadContractTest): a card whose header cannot be trusted, taken from the memory-card
// page, is refused with nothing stored and the card untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/base/HeronMessages.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/patients/PatientPageIds.h"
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

// A file that cannot be opened gives an empty result rather than an error, so comparing it with a
// written card fails instead of passing by accident.
gannet_test::Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return gannet_test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each case runs the whole program once: its bytes go to the card image, a new application starts,
// the download is asked for from the card page, and the card, the document and the patient folder
// are checked.
TEST(ProgramCardRead, ACardWithAHostileHeaderIsRefusedFromThePageWithNothingStoredOrErased) {
    using gannet_test::Bytes;
    heron::RegisterStringTable();
    heron_test::DataFolder folder;
    const fs::path modules = fs::path(folder.Path()) / "modules";
    // The folder has to exist first, because copy_file does not create it.
    fs::create_directories(modules);
    fs::copy_file(HERON_GANNET_PLUGIN, modules / "libgannet.so");
    CMainFrame::SetModuleFolder(CString::FromUtf8(modules.string()));
    NightPlan night;
    night.year = 2021;
    night.day = 10;
    night.records = 30;
    const Bytes good = gannet_test::NightsCard({night});
    // Copies the good card with one byte changed. With `keepSum`, byte 16 is worked out again from
    // the changed first 16 bytes, so the refusal has to come from the field itself and not from
    // the sum.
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
             // The card keeps its full length, so unlike the cut card nothing is missing: what
             // follows byte 120 reads as zeros.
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
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the program starts. Truncating matters because the cases differ in length: the
        // 20-byte card follows longer ones.
        std::ofstream(cardPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(onCard.data()), static_cast<std::streamsize>(onCard.size()));
        CHeronMainApp app;
        app.InitFolders();
        platform::ui::TestDriver driver;
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        // Message boxes and dialogs raise the same counter, so either one counts as telling the
        // user.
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
        // Goes on pumping after the first notice, so that a late store or erase would still show
        // in the checks below.
        driver.PumpFor(300);
        EXPECT_EQ(ReadAll(cardPath), onCard) << "the card is left as it was";
        auto* doc = dynamic_cast<CHeronMainDoc*>(frame->GetActiveView()->GetDocument());
        // No document, no data or no sessions all mean nothing was loaded; the order keeps null
        // pointers from being followed.
        EXPECT_TRUE(doc == nullptr || doc->GetData() == nullptr || doc->GetData()->GetSessionCount() == 0);
        // The folder is shared by the cases, so a file stored by one also fails those after it. A
        // missing folder throws here.
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path() + "/Patient"))
            EXPECT_NE(entry.path().extension(), ".pat2") << entry.path();
        frame->DestroyWindow();
        driver.Pump();
    }
    // Both settings are static and would otherwise carry over to later tests in the same process.
    CSCard::UseReader();
    CMainFrame::SetModuleFolder(CString());
}

}  // namespace
