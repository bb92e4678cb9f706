// The practitioner list: picking a practitioner, and deleting a practitioner's file from the
// row's icon only once the user confirms, keeping the row when the file cannot go.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/dialogs/CPractitionerListDlg.h"
#include "common/dialogs/MsgDlg.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Application.h"
#include "tests/support/Shots.h"
#include "tests/support/TestDriver.h"

namespace {

// Runs the practitioner list against real files in a temporary folder made anew for each test.
// SetUp writes three .ini files under PRT, and Make builds a dialog whose rows carry the same
// identifiers, so that rows and files can be compared after a deletion. Hooks are registered
// before the action that opens their dialog: the list's before DoModal, the message box's before
// the click on the icon. Rows are read while the list is open, files are checked once it has
// closed.
class PractitionerList : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::EnsureApplication();
        heron::RegisterStringTable();
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/heron-prt-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Set only after mkdtemp has succeeded. GoogleTest calls TearDown even when SetUp fails,
        // and with an empty root the rm command there has no operand.
        root = pattern;
        ASSERT_EQ(mkdir((root + "/PRT").c_str(), 0700), 0);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before a test starts.
        for (const char* id : {"PHY1", "PHY2", "PHY3"}) std::ofstream(root + "/PRT/" + id + ".ini") << "[Physician]\n";
    }
    void TearDown() override { std::system(("rm -rf " + root).c_str()); }

    bool FileExists(const std::string& id) const {
        return platform::Exists(CString::FromUtf8(root + "/PRT/" + id + ".ini"));
    }
    // The dialog with three practitioners, the root given the original's way with a trailing
    // backslash.
    std::unique_ptr<CPractitionerListDlg> Make() {
        auto dlg = std::make_unique<CPractitionerListDlg>(CString::FromUtf8(root + "\\"));
        dlg->AddPractitioner(u"PHY1", u"Dr Abel", u"Pneumology", u"1 rue Haute, Lyon");
        dlg->AddPractitioner(u"PHY2", u"Dr Berg", u"Cardiology", u"2 quai Bas, Nantes");
        dlg->AddPractitioner(u"PHY3", u"Dr Coste", u"Sleep medicine", u"3 place Neuve, Brest");
        return dlg;
    }
    // GetRow returns 0 as long as the row exists, so the first other result ends the list; the
    // identifiers come out in row order.
    std::vector<std::string> RowIds(CSmartList2Ctrl& list) {
        std::vector<std::string> ids;
        CSmartList2Row row;
        for (UINT i = 0; list.GetRow(i, row) == 0; ++i) ids.push_back(row.RowID().ToUtf8());
        return ids;
    }
    void ClickLine(CSmartList2Ctrl& list, int line) { driver.Click(&list, list.GetLineRect(line).CenterPoint()); }
    // The rectangle is asked for without a line, so the callers click a line first to make it the
    // one the icon acts on.
    void ClickDeleteIcon(CSmartList2Ctrl& list) { driver.Click(&list, list.GetButtonRect(4).CenterPoint()); }
    // The confirmation box answers with this button.
    void AnswerNextBox(int button) {
        // The button is captured by value because the hook runs after this method has returned.
        driver.OnNextDialog([button](CDialog& box) { box.EndDialog(button); });
    }

    std::string root;
    platform::ui::TestDriver driver;
};

TEST_F(PractitionerList, OkWithoutASelectionChoosesNobody) {
    auto dlg = Make();
    driver.OnNextDialog([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(6396)->GetWindowTextString(), u"List of practitioners");
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(dlg->GetSelectedPractitioner(), u"");
}

TEST_F(PractitionerList, OkGivesTheClickedPractitioner) {
    auto dlg = Make();
    driver.OnNextDialog([&](CDialog& d) {
        ClickLine(dlg->GetList(), 1);
        ASSERT_TRUE(driver.GrabToPng(&d, shots::Path("heron-practitioners.png")));
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
    EXPECT_EQ(dlg->GetSelectedPractitioner(), u"PHY2");
}

TEST_F(PractitionerList, IconDeletesTheFileOnlyOnceConfirmed) {
    struct Case {
        const char* what;
        int answer;
        bool deleted;
    };
    // The order matters, as both cases share the files of one SetUp: cancelling must leave PHY2 in
    // place for the confirmed case to delete.
    const Case cases[] = {{"cancelled", IDCANCEL, false}, {"confirmed", IDOK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case starts again with all three rows, whatever the last one
        // removed.
        auto dlg = Make();
        std::vector<std::string> rows;
        driver.OnNextDialog([&](CDialog& d) {
            ClickLine(dlg->GetList(), 1);
            AnswerNextBox(c.answer);
            ClickDeleteIcon(dlg->GetList());
            // The click returns only after the box has been answered, so the rows already show the
            // outcome; they are read here while the list window still exists.
            rows = RowIds(dlg->GetList());
            d.EndDialog(IDCANCEL);
        });
        dlg->DoModal();
        EXPECT_EQ(FileExists("PHY2"), !c.deleted);
        const std::vector<std::string> expected =
            c.deleted ? std::vector<std::string>{"PHY1", "PHY3"} : std::vector<std::string>{"PHY1", "PHY2", "PHY3"};
        EXPECT_EQ(rows, expected);
        EXPECT_TRUE(FileExists("PHY1"));
    }
    // The driver lives through both cases and its record adds up: the list 6397 and then one box
    // 6024, twice. A deletion that works brings up no further box.
    EXPECT_EQ(driver.DialogsShown(), (std::vector<UINT>{6397, 6024, 6397, 6024}));
}

TEST_F(PractitionerList, RowOfAMissingFileStaysAndTheUserIsTold) {
    // The file goes before the dialog is built, so PHY3 has a row but nothing to delete.
    std::remove((root + "/PRT/PHY3.ini").c_str());
    auto dlg = Make();
    std::vector<std::string> rows;
    CString selected;
    driver.OnNextDialog([&](CDialog& d) {
        ClickLine(dlg->GetList(), 2);
        AnswerNextBox(IDOK);
        // Queued behind the answer above, since hooks are used in order: the first box asks for
        // confirmation, the second reports the failure. Both have the identifier 6024.
        driver.OnNextDialog([](CDialog& box) { box.EndDialog(IDOK); });  // the failure report
        ClickDeleteIcon(dlg->GetList());
        rows = RowIds(dlg->GetList());
        dlg->GetList().GetSelectedRowID(selected);
        driver.ClickDlgItem(&d, IDOK);
    });
    dlg->DoModal();
    EXPECT_EQ(rows, (std::vector<std::string>{"PHY1", "PHY2", "PHY3"}));
    // The failed deletion also leaves the row selected, so OK still returns PHY3.
    EXPECT_EQ(dlg->GetSelectedPractitioner(), u"PHY3");
    EXPECT_EQ(driver.DialogsShown(), (std::vector<UINT>{6397, 6024, 6024}));
}

// A row identifier is outside input: one that would name a file beyond the practitioner folder
// deletes nothing.
TEST_F(PractitionerList, IdentifiersCannotLeaveThePractitionerFolder) {
    // Lies one level above PRT, exactly where PRT/../victim.ini would lead.
    std::ofstream(root + "/victim.ini") << "keep\n";
    CPractitionerListDlg dlg(CString::FromUtf8(root));
    for (const char16_t* id : {u"../victim", u"..", u"a/b", u""})
        EXPECT_EQ(dlg.PractitionerFile(id), u"") << CString(id).ToUtf8();
    // This root has no trailing backslash, unlike the one in Make; both forms have to lead into
    // the PRT folder.
    EXPECT_EQ(dlg.PractitionerFile(u"PHY1"), CString::FromUtf8(root + "/PRT/PHY1.ini"));
    dlg.AddPractitioner(u"../victim", u"Mallory", u"", u"");
    driver.OnNextDialog([&](CDialog& d) {
        ClickLine(dlg.GetList(), 0);
        // The deletion is confirmed, so the file survives because the identifier is refused and
        // not because the user declined.
        AnswerNextBox(IDOK);
        ClickDeleteIcon(dlg.GetList());
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(platform::Exists(CString::FromUtf8(root + "/victim.ini")));
}

}  // namespace
