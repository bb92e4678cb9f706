// The program's frame with the auto-CPAP module as it ships, loaded from the program folder: a
// stored download of the patient opened in the module's analysis view, which asks the frame for
// the file and names its family's analysis buttons to the task bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/base/HeronMessages.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/frame/CMainFrame.h"
#include "heron/resources/ProgramResources.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/modules/gannet/data/NightImages.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

namespace fs = std::filesystem;

gannet_test::NightPlan Night(int day, int minutes, BYTE pressure) {
    gannet_test::NightPlan n;
    n.day = day;
    n.hour = 22;
    n.minutes = minutes;
    n.pressure = pressure;
    return n;
}

// No test data classes here: the device codes keep the module's own data class.
class GannetFrame : public ::testing::Test {
protected:
    GannetFrame() {
        heron::RegisterStringTable();
        app.InitFolders();
    }
    ~GannetFrame() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    }
    heron_test::DataFolder data;
    CHeronMainApp app;
    platform::ui::TestDriver driver;
    CMainFrame* frame = nullptr;
};

// The main window wide, at its default size, and at the smallest its frame allows on this screen
// (0 x 0: asked of the frame).
class GannetFrameAtSize : public GannetFrame, public ::testing::WithParamInterface<CSize> {};

TEST_P(GannetFrameAtSize, AStoredDownloadOpensInTheAutoCpapAnalysisViewWithItsButtons) {
    ASSERT_TRUE(fs::exists(CMainFrame::ModuleFolder().ToUtf8() + "libgannet.so")) << "the module beside the program";
    ASSERT_TRUE(app.InitInstance());
    frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CSize size = GetParam();
    if (size.cx == 0) {
        MINMAXINFO limits{};
        frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        size = CSize(limits.ptMinTrackSize.x, limits.ptMinTrackSize.y);
    }
    frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    const std::string shot =
        "heron_main_gannet_analysis" +
        (GetParam().cx == 1200 ? std::string() : "-" + std::to_string(size.cx) + "x" + std::to_string(size.cy)) +
        ".png";
    auto* doc = dynamic_cast<CHeronMainDoc*>(frame->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    const CString puid = u"PAT00000001";
    {
        CQLDataPatient record(puid, app.GetPatientRoot());
        record.m_PatientInfo.m_sLastName = u"Ashdown";
        record.m_PatientInfo.m_sFirstName = u"Clara";
        ASSERT_EQ(record.Save(false), 0);
    }
    doc->SelectPatient(puid);

    // A fortnight of nights from a card of the device, kept as its data file.
    std::vector<gannet_test::NightPlan> nights;
    for (int day = 1; day <= 14; ++day) nights.push_back(Night(day, 360 + 7 * day, static_cast<BYTE>(80 + day)));
    const gannet_test::Bytes card = gannet_test::NightsCard(nights);
    gannet::CTernAutoData stored;
    stored.SetDeviceType(SOMNIVALE_CEDAR);
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(card.size()));
    std::copy(card.begin(), card.end(), image.GetData());
    stored.SetRawData(image);
    ASSERT_EQ(stored.SortSessionFromDLD(), 0);
    ASSERT_EQ(stored.GetSessionCount(), 14);
    CString folder;
    ASSERT_TRUE(doc->GetPatientFolder(puid, folder));
    fs::create_directories(folder.ToUtf8());
    const CString name = u"PAT00000001_202403150800.pat2";
    ASSERT_EQ(doc->SaveDataFile(&stored, folder + u"/" + name, puid), 0);

    doc->SetDataFileName(name);
    EXPECT_EQ(frame->SendMessage(UM_OPEN_PATIENT_FILE), 0);
    driver.Pump();
    EXPECT_STREQ(frame->GetActiveView()->GetRuntimeClass()->m_lpszClassName, "CTernAutoAnalysis");
    ASSERT_NE(doc->GetData(), nullptr);
    EXPECT_EQ(doc->GetData()->GetSessionCount(), 14);
    EXPECT_EQ(frame->GetTaskBar().GetDeviceCode(), 2470);
    EXPECT_TRUE(frame->GetTaskBar().AnalysisButton(0).IsWindowVisible());
    EXPECT_TRUE(driver.GrabToPng(frame, shots::Path(shot)));

    // Home again: the buttons go with the analysis view.
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdHome);
    EXPECT_EQ(frame->GetTaskBar().GetDeviceCode(), -1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GannetFrameAtSize, ::testing::Values(CSize(1200, 800), CSize(1024, 700), CSize(0, 0)),
                         [](const ::testing::TestParamInfo<CSize>& info) {
                             return info.param.cx == 0
                                        ? std::string("Smallest")
                                        : std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

}  // namespace
