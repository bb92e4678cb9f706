// The configuration and language pages in the real main window: the patient root refused unless
// it is a folder this user can write to, and taken with the current patient let go; the units
// written back through the frame; the languages offered with the current one marked, and a press
// telling the frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "heron/patients/CDlgPatientRoot.h"
#include "heron/patients/ConfigurationPage.h"
#include "heron/patients/LanguagePage.h"
#include "heron/patients/PatientListPage.h"
#include "heron/patients/PatientPageIds.h"
#include "plover/dialogs/CSetSizeAndWeightUnitsDlg.h"
#include "tests/heron/patients/PatientTestSupport.h"

namespace {

namespace fs = std::filesystem;
using patient_test::Person;

class ConfigurationPages : public patient_test::PatientPages {};

TEST_F(ConfigurationPages, PatientRootIsTakenOnlyWhenItIsAWritableFolder) {
    Write(Person{"PAT00000001", "Ashdown", "Clara", 1950, 3, 4});
    Start();
    CPUIDFinder finder(RootText());
    finder.Load();
    CPUIDIdentity identity;
    ASSERT_EQ(finder.FindByPUID(identity, u"PAT00000001"), 0);
    View().SelectPatient(identity);
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageConfiguration, 0), 0);
    Grab("patients_configuration");
    ConfigurationPage& page = View().Configuration();
    const fs::path base = fs::path(data.Path());
    std::ofstream(base / "a-file") << "x";
    const CString before = app.GetPatientRoot();
    for (const fs::path& bad : {base / "a-file", base / "missing", fs::path("relative/root")}) {
        driver.ClearBoxes();
        EXPECT_FALSE(page.ChangePatientRoot(CString::FromUtf8(bad.string()))) << bad;
        EXPECT_EQ(driver.Boxes().size(), 1u) << bad;
        EXPECT_EQ(app.GetPatientRoot(), before);
    }
    EXPECT_EQ(Doc().GetPUID(), CString(u"PAT00000001"));
    if (::geteuid() != 0) {
        fs::create_directories(base / "locked");
        fs::permissions(base / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(page.ChangePatientRoot(CString::FromUtf8((base / "locked").string())));
    }
    fs::create_directories(base / "Other");
    // The entry's dialog: the folder chosen in the folder picker, then OK.
    bool shown = false;
    driver.QueueFileAnswer(CString::FromUtf8((base / "Other").string()));
    driver.OnNextDialog([this, &shown](CDialog& d) {
        shown = dynamic_cast<CDlgPatientRoot*>(&d) != nullptr;
        EXPECT_TRUE(driver.GrabToPng(&d, shots::Path("patients_root_dialog.png")));
        CString text;
        d.GetDlgItemText(CDlgPatientRoot::IDC_ROOT_BROWSE, text);
        EXPECT_EQ(text, T(2648));
        d.GetDlgItem(CDlgPatientRoot::IDC_ROOT_BROWSE)->SendMessage(BM_CLICK);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    page.EntryButton(ConfigurationPage::kPatientRoot).SendMessage(BM_CLICK);
    EXPECT_TRUE(shown);
    ASSERT_FALSE(driver.FileQuestions().empty());
    EXPECT_TRUE(driver.FileQuestions().back().folder);
    EXPECT_EQ(app.GetPatientRoot().ToUtf8(), (base / "Other").string() + "/");
    EXPECT_EQ(View().GetPatientRoot(), app.GetPatientRoot());
    EXPECT_TRUE(Doc().GetPUID().IsEmpty());
    EXPECT_EQ(Doc().GetPatient(), nullptr);
    // The list reads the new root: nobody there yet.
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageList, 0), 0);
    UINT rows = 1;
    View().ListPage().List().GetRowNumber(rows);
    EXPECT_EQ(rows, 0u);
}

TEST_F(ConfigurationPages, UnitsAreWrittenBackThroughTheFrame) {
    Start();
    ASSERT_EQ(frame->GetUnits(), 1);
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageConfiguration, 0), 0);
    bool opened = false;
    driver.OnNextDialog([&opened](CDialog& d) {
        auto* units = dynamic_cast<CSetSizeAndWeightUnitsDlg*>(&d);
        opened = units && units->IsStdUnits();
        if (units) units->SetStdUnits(false);
        d.EndDialog(IDOK);
    });
    View().Configuration().EntryButton(ConfigurationPage::kUnits).SendMessage(BM_CLICK);
    EXPECT_TRUE(opened);
    EXPECT_EQ(frame->GetUnits(), 0);
    // Cancel changes nothing.
    Answer(IDCANCEL);
    View().Configuration().EntryButton(ConfigurationPage::kUnits).SendMessage(BM_CLICK);
    EXPECT_EQ(frame->GetUnits(), 0);
}

TEST_F(ConfigurationPages, LanguagesOfferedAreThoseWithAPackAndTheCurrentOneIsMarked) {
    Start();
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageLanguage, 0), 0);
    LanguagePage& page = View().LanguageChoice();
    const std::vector<WORD> offered = page.Offered();
    ASSERT_FALSE(offered.empty());
    EXPECT_NE(std::find(offered.begin(), offered.end(), WORD{1033}), offered.end());
    CButton* us = page.Button(1033);
    ASSERT_NE(us, nullptr);
    EXPECT_EQ(us->GetCheck(), BST_CHECKED);
    CString label;
    us->GetWindowText(label);
    EXPECT_EQ(label, T(2240));
    EXPECT_EQ(page.Button(1041) != nullptr, offered.size() > 1 && std::find(offered.begin(), offered.end(), WORD{1041}) != offered.end());
    Grab("patients_language");
    us->SendMessage(BM_CLICK);
    EXPECT_EQ(frame->GetLanguage(), 1033);
    EXPECT_EQ(GetPrivateProfileInt(u"UI", u"Lang", 0, app.GetProfilePath()), 1033);
    // The home page leads here.
    ASSERT_EQ(View().SendMessage(UM_GOTO_PAGE, heron::patients::kPageHome, 0), 0);
    EXPECT_EQ(View().SendMessage(UM_GOTO_PAGE, heron::patients::kPageLanguage, 0), 0);
    EXPECT_FALSE(frame->GetIdentityBand().IsWindowVisible());
}

}  // namespace
