/*
 * Tests CEnhancedView, first as a bare object for its folders, then inside a TestFrame for the
 * patient identifier and the identity band. In the frame tests Make creates the view and Start
 * must follow before its state is checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "heron/document/CHeronMainDoc.h"
#include "heron/views/CEnhancedView.h"
#include "platform/core/FileSystem.h"
#include "tests/heron/HeronTestSupport.h"
#include "tests/heron/frame/TestFrame.h"

namespace {

using EnhancedView = heron_test::HeronFixture;

TEST_F(EnhancedView, TheImageFolderLiesBesideTheProgramWhateverTheCurrentFolder) {
    const auto current = std::filesystem::current_path();
    std::filesystem::current_path(data.Path());
    // Built while the current folder is the data folder, so an image path taken from the current
    // folder would not match ProgramFolder().
    CEnhancedView view;
    std::filesystem::current_path(current);
    EXPECT_EQ(view.GetImageFolder(), platform::ProgramFolder() + u"image/");
    EXPECT_EQ(view.GetImageFolder().Right(1), CString(u"/"));
    EXPECT_EQ(view.GetPatientRoot(), app.GetPatientRoot());
    EXPECT_EQ(view.GetPageOrigin(), CPoint(0, 0));
}

TEST_F(EnhancedView, ThePatientIdentifierComesFromTheDocumentAtTheInitialUpdate) {
    CQLDataPatient patient(u"P0007", RootText());
    patient.m_PatientInfo.m_sLastName = u"Marchetti";
    ASSERT_EQ(patient.Save(false), 0);
    auto* document = new CHeronMainDoc;
    document->SelectPatient(u"P0007");
    auto* frame = new frame_test::TestFrame;
    ASSERT_TRUE(frame->Make(1100, 720, RUNTIME_CLASS(CEnhancedView), document));
    auto* view = dynamic_cast<CEnhancedView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    // The view exists after Make but has no identifier yet; it is filled during Start.
    EXPECT_TRUE(view->GetPUID().IsEmpty());
    frame->Start();
    EXPECT_EQ(view->GetPUID(), CString(u"P0007"));
    frame->DestroyWindow();
    driver.Pump();
    // The test deletes the document itself, after the frame is destroyed and pending messages have
    // run.
    delete document;
}

TEST_F(EnhancedView, ShowAndHideTellTheMainWindowWhichPageAsks) {
    auto* frame = new frame_test::TestFrame;
    ASSERT_TRUE(frame->Make(1100, 720, RUNTIME_CLASS(CEnhancedView)));
    frame->Start();
    app.m_pMainWnd = frame;
    auto* view = dynamic_cast<CEnhancedView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->HideIdentityBand(), 0);
    EXPECT_FALSE(frame->band.IsWindowVisible());
    EXPECT_EQ(view->ShowIdentityBand(1), 0);
    EXPECT_TRUE(frame->band.IsWindowVisible());
    EXPECT_EQ(frame->band.Panel().GetPage(), 1);
    // Hiding also takes the page back from 1 to 0.
    view->HideIdentityBand();
    EXPECT_EQ(frame->band.Panel().GetPage(), 0);
    // Cleared before the frame goes, so the application does not keep a pointer to a destroyed
    // window.
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    driver.Pump();
}

}  // namespace
