// The configuration and language pages in the real main window: the patient root refused unless
// it is a folder this user can write to, and taken with the current patient let go; the units
// written back through the frame; the languages offered with the current one marked, framed or,
// without the frame pictures, plain, and a press telling the frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <utility>

#include "common/controls/CLanguageButton.h"
#include "heron/patients/CDlgPatientRoot.h"
#include "heron/patients/ConfigurationPage.h"
#include "heron/patients/LanguagePage.h"
#include "heron/patients/PatientListPage.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/views/CEnhancedView.h"
#include "platform/core/LanguagePack.h"
#include "plover/dialogs/CSetProviderDataDlg.h"
#include "plover/dialogs/CSetSizeAndWeightUnitsDlg.h"
#include "tests/heron/patients/PatientTestSupport.h"

namespace {

namespace fs = std::filesystem;
using patient_test::Person;

// Adds nothing to PatientPages; it is used plainly with TEST_F, through AtWindowSizes with TEST_P,
// and as the base of LanguagePages, so a helper added here reaches all of them.
class ConfigurationPages : public patient_test::PatientPages {};

using ConfigurationPagesAtSizes = heron_test::AtWindowSizes<ConfigurationPages>;

// A patient is selected first so that there is one to lose: the refusals must leave that patient
// current, and the accepted change, made through the real button and dialog, must let it go.
TEST_P(ConfigurationPagesAtSizes, PatientRootIsTakenOnlyWhenItIsAWritableFolder) {
    Write(Person{"PAT00000001", "Ashdown", "Clara", 1950, 3, 4});
    Start();
    CPUIDFinder finder(RootText());
    finder.Load();
    CPUIDIdentity identity;
    ASSERT_EQ(finder.FindByPUID(identity, u"PAT00000001"), 0);
    View().SelectPatient(identity);
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageConfiguration, 0), 0);
    Grab("patients_configuration");
    ExpectWholeAtDefaultSize("configuration");
    ConfigurationPage& page = View().Configuration();
    const fs::path base = fs::path(data.Path());
    // The unnamed stream closes at the end of the statement, so the file is on disk before its
    // path is offered as a root.
    std::ofstream(base / "a-file") << "x";
    const CString before = app.GetPatientRoot();
    // Each path fails for a different reason: a file, a folder that does not exist, a path that is
    // not absolute. The boxes are cleared on each turn so that the count of one belongs to that
    // path alone.
    for (const fs::path& bad : {base / "a-file", base / "missing", fs::path("relative/root")}) {
        driver.ClearBoxes();
        EXPECT_FALSE(page.ChangePatientRoot(CString::FromUtf8(bad.string()))) << bad;
        EXPECT_EQ(driver.Boxes().size(), 1u) << bad;
        EXPECT_EQ(app.GetPatientRoot(), before);
    }
    EXPECT_EQ(Doc().GetPUID(), CString(u"PAT00000001"));
    // Root may write whatever the mode bits say, so for root this folder would not be locked and
    // the check would mean nothing.
    if (::geteuid() != 0) {
        fs::create_directories(base / "locked");
        fs::permissions(base / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(page.ChangePatientRoot(CString::FromUtf8((base / "locked").string())));
    }
    fs::create_directories(base / "Other");
    // The entry's dialog: the folder chosen in the folder picker, then OK.
    bool shown = false;
    // The answer must be waiting before the browse button is pressed, which happens inside the
    // dialog handler below.
    driver.QueueFileAnswer(CString::FromUtf8((base / "Other").string()));
    // The handler runs while the click on the entry button is still being handled, so it has to be
    // set before that click. Its expectations would be silently skipped if no dialog opened, which
    // is why `shown` is checked afterwards.
    driver.OnNextDialog([this, &shown](CDialog& d) {
        shown = dynamic_cast<CDlgPatientRoot*>(&d) != nullptr;
        EXPECT_TRUE(driver.GrabToPng(&d, shots::Path(Shot("patients_root_dialog.png"))));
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
    // The root comes back with a slash at its end although the picker's answer had none.
    EXPECT_EQ(app.GetPatientRoot().ToUtf8(), (base / "Other").string() + "/");
    EXPECT_EQ(View().GetPatientRoot(), app.GetPatientRoot());
    EXPECT_TRUE(Doc().GetPUID().IsEmpty());
    EXPECT_EQ(Doc().GetPatient(), nullptr);
    // The list reads the new root: nobody there yet.
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageList, 0), 0);
    // Starts at 1 so that a call leaving the variable untouched could not pass for an empty list.
    UINT rows = 1;
    View().ListPage().List().GetRowNumber(rows);
    EXPECT_EQ(rows, 0u);
}

// The picture is chosen from a folder that is neither the program's nor the Logo folder, so the
// copy, its source and a stray file beside the program can be told apart.
TEST_F(ConfigurationPages, TheProviderLogoIsCopiedIntoTheDataFolderNeverBesideTheProgram) {
    Start();
    const fs::path base = fs::path(data.Path());
    const fs::path source = base / "chosen" / "clinic-logo.bmp";
    fs::create_directories(source.parent_path());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(source.string()), "BMP"));
    const fs::path program = fs::path(app.GetProgramFolder().ToUtf8());
    // If the program folder and the data folder were the same place, the later check on the
    // program folder would prove nothing. Both are resolved first so that links or dots in a path
    // cannot hide that.
    ASSERT_NE(fs::weakly_canonical(program), fs::weakly_canonical(base));
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageConfiguration, 0), 0);
    bool shown = false;
    driver.OnNextDialog([this, &shown, &source](CDialog& d) {
        shown = dynamic_cast<CSetProviderDataDlg*>(&d) != nullptr;
        // Queued before the click that asks for the file; OK comes last because the dialog's
        // values are taken with it.
        driver.QueueFileAnswer(CString::FromUtf8(source.string()));
        driver.ClickDlgItem(&d, 13394);
        d.GetDlgItem(13392)->SetWindowText(u"Home Care North");
        driver.ClickDlgItem(&d, IDOK);
    });
    View().Configuration().EntryButton(ConfigurationPage::kProvider).SendMessage(BM_CLICK);
    ASSERT_TRUE(shown);
    const fs::path copy = base / "Logo" / "clinic-logo.bmp";
    EXPECT_TRUE(fs::exists(copy));
    // Equal sizes rule out a copy that was created but left empty or cut short.
    EXPECT_EQ(fs::file_size(copy), fs::file_size(source));
    EXPECT_FALSE(fs::exists(program / "clinic-logo.bmp")) << "the installation is never written";
    CString logo, name, freeText;
    frame->ReadProviderInfo(logo, name, freeText);
    // The frame must hold the path of the copy, not that of the picture the user chose.
    EXPECT_EQ(logo.ToUtf8(), copy.string());
    EXPECT_EQ(name, CString(u"Home Care North"));
}

// The frame's 1 goes with standard units in the dialog and its 0 with the others, so the test
// starts at 1, clears the dialog's choice and expects 0.
TEST_F(ConfigurationPages, UnitsAreWrittenBackThroughTheFrame) {
    Start();
    ASSERT_EQ(frame->GetUnits(), 1);
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageConfiguration, 0), 0);
    bool opened = false;
    driver.OnNextDialog([&opened](CDialog& d) {
        auto* units = dynamic_cast<CSetSizeAndWeightUnitsDlg*>(&d);
        // One flag covers two checks: the right dialog opened, and it showed the frame's current
        // units. EndDialog is called even for another dialog, so that a wrong one fails the test
        // instead of leaving it waiting.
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

// Packs for French, German and Japanese in a folder of the test's own, where the frame loads them.
class LanguagePages : public ConfigurationPages {
protected:
    // Call this before the language page is shown, since the languages offered depend on the packs
    // found. Each pack holds a single string, the page title, which is enough to see whose texts
    // are in use.
    void UsePacks() {
        packs = fs::path(data.Path()) / "packs";
        fs::create_directories(packs);
        for (const auto& [code, title] :
             {std::pair{"FRA", u"Langue"}, std::pair{"DEU", u"Sprache"}, std::pair{"JPN", u"\u8a00\u8a9e"}}) {
            // The table's name is the prefix and the code together, for example MarlinFRA, while
            // the file's name comes from LanguagePackFileName.
            platform::ResourceTable pack(std::string("Marlin") + code);
            pack.AddString(LanguagePage::kTextTitle, title);
            const std::vector<BYTE> bytes = platform::WriteLanguagePack(pack);
            std::ofstream(packs / platform::LanguagePackFileName(code), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        platform::LanguageModules::Instance().SetFolder(packs);
    }
    // The pack folder and the picture path belong to the whole process and would carry over into
    // later tests. This body runs before the base class is destroyed, so app and frame can still
    // be used.
    ~LanguagePages() override {
        // The frame is missing if a test ended before Start, and its window may already be gone.
        // The language goes back while the test's pack folder is still set.
        if (frame && frame->GetSafeHwnd()) frame->SendMessage(UM_SET_LANGUAGE, 0, 1033);
        platform::LanguageModules::Instance().SetFolder(fs::path(app.GetProgramFolder().ToUtf8()));
        CLanguageButton::SetBmpFilesPath(CEnhancedView::ImageFolder());
    }
    // Collects every marked language instead of stopping at the first, so a mark left behind on
    // the old language shows up as a second entry.
    std::vector<WORD> Marked(LanguagePage& page) {
        std::vector<WORD> out;
        for (WORD l : page.Offered())
            if (page.IsMarked(l)) out.push_back(l);
        return out;
    }
    fs::path packs;
};

using LanguagePagesAtSizes = heron_test::AtWindowSizes<LanguagePages>;

TEST_P(LanguagePagesAtSizes, FramedButtonsForTheLanguagesWithAPackTheCurrentOneMarkedAndAPressTellsTheFrame) {
    Start();
    UsePacks();
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageLanguage, 0), 0);
    LanguagePage& page = View().LanguageChoice();
    // The table's order; US English whether or not a pack is there.
    const std::vector<WORD> offered = page.Offered();
    // The packs account for French 1036, German 1031 and Japanese 1041; 1033 is offered though
    // UsePacks writes none for it.
    ASSERT_EQ(offered, (std::vector<WORD>{1036, 1031, 1033, 1041}));
    for (std::size_t i = 0; i < offered.size(); ++i) {
        const WORD l = offered[i];
        CLanguageButton* button = page.FramedButton(l);
        ASSERT_NE(button, nullptr) << l;
        EXPECT_EQ(button->GetLangID(), l);
        EXPECT_EQ(button->IsActivated(), l == 1033) << l;
        EXPECT_TRUE(button->IsWindowVisible()) << l;
        // Control identifiers follow the position in the list, not the language: 1033, at index 2,
        // has IDC_LANG_FIRST + 2.
        EXPECT_EQ(button->GetDlgCtrlID(), static_cast<int>(heron::patients::IDC_LANG_FIRST + i));
        CRect r;
        button->GetClientRect(&r);
        EXPECT_EQ(r.Size(), CSize(160, 24)) << l;
    }
    EXPECT_EQ(page.FramedButton(1036)->GetLabel(), T(2230));
    EXPECT_EQ(page.FramedButton(1033)->GetLabel(), T(2240));
    EXPECT_EQ(page.FramedButton(1041)->GetLabel(), T(2246));
    EXPECT_EQ(Marked(page), std::vector<WORD>{1033});
    EXPECT_EQ(page.FramedButton(1033)->ChooseState(0), MyButton::kDown);
    EXPECT_EQ(page.FramedButton(1036)->ChooseState(0), MyButton::kUp);
    Grab("patients_language.png");

    driver.Click(page.FramedButton(1036));
    EXPECT_EQ(frame->GetLanguage(), 1036);
    // The default of 0 makes a missing entry fail rather than pass for a language.
    EXPECT_EQ(GetPrivateProfileInt(u"UI", u"Lang", 0, app.GetProfilePath()), 1036);
    EXPECT_EQ(Marked(page), std::vector<WORD>{1036});
    // The pages took their texts from the French pack; the names stay each language's own.
    EXPECT_EQ(T(LanguagePage::kTextTitle), CString(u"Langue"));
    EXPECT_EQ(page.FramedButton(1033)->GetLabel(), T(2240));
    Grab("patients_language_french.png");

    // Leaving the page takes its buttons away; coming back shows them again.
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageConfiguration, 0), 0);
    // Button gives a language's control whether it is framed or plain, whereas FramedButton is
    // null for a plain one.
    for (WORD l : page.Offered()) EXPECT_FALSE(page.Button(l)->IsWindowVisible()) << l;
    ASSERT_EQ(View().SendMessage(UM_GOTO_PAGE, heron::patients::kPageHome, 0), 0);
    EXPECT_EQ(View().SendMessage(UM_GOTO_PAGE, heron::patients::kPageLanguage, 0), 0);
    EXPECT_FALSE(frame->GetIdentityBand().IsWindowVisible());
    for (WORD l : page.Offered()) EXPECT_TRUE(page.Button(l)->IsWindowVisible()) << l;
    EXPECT_EQ(Marked(page), std::vector<WORD>{1036});
}

// The pictures can be missing in two ways, no folder set at all or a folder with nothing in it,
// and both must lead to the same plain buttons.
TEST_P(LanguagePagesAtSizes, WithoutTheFramePicturesThePageHasPlainButtonsThatWorkAlike) {
    QTemporaryDir empty;
    Start();
    UsePacks();
    for (const CString& folder : {CString(), CString::FromUtf8(empty.path().toStdString() + "/")}) {
        CLanguageButton::SetBmpFilesPath(folder);
        ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageLanguage, 0), 0);
        LanguagePage& page = View().LanguageChoice();
        ASSERT_EQ(page.Offered(), (std::vector<WORD>{1036, 1031, 1033, 1041}));
        // Read again on each turn, because the press at the end of the previous turn changed it.
        const WORD current = frame->GetLanguage();
        for (WORD l : page.Offered()) {
            EXPECT_EQ(page.FramedButton(l), nullptr) << l;
            ASSERT_NE(page.Button(l), nullptr) << l;
            EXPECT_TRUE(page.Button(l)->IsWindowVisible()) << l;
            EXPECT_EQ(page.Button(l)->GetCheck(), l == current ? BST_CHECKED : BST_UNCHECKED) << l;
        }
        CString label;
        page.Button(1041)->GetWindowText(label);
        EXPECT_EQ(label, T(2246));
        if (folder.IsEmpty()) Grab("patients_language_plain.png");
        // Picks a language other than the current one, so the press has a visible effect: from
        // 1033 the first turn goes to 1031, and the second goes back to 1033.
        const WORD next = current == 1033 ? 1031 : 1033;
        driver.Click(page.Button(next));
        EXPECT_EQ(frame->GetLanguage(), next);
        EXPECT_EQ(Marked(page), std::vector<WORD>{next});
        // Leaves the page so that the next turn enters it anew with the other folder set.
        ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, heron::patients::kPageConfiguration, 0), 0);
    }
}

// TEST_P bodies run only for the parameters their suite is instantiated with, so a new sized suite
// needs a line here too.
HERON_AT_WINDOW_SIZES(ConfigurationPagesAtSizes);
HERON_AT_WINDOW_SIZES(LanguagePagesAtSizes);

}  // namespace
