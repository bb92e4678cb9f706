// The compliance manager driven as a user would: what it shows, the incremental search, the
// choice read back after the run, the ways out that choose nothing, its picture, and a second showing.

#include <QComboBox>
#include <QImage>
#include <functional>

#include "plover/dialogs/CMgrComplianceDlg.h"
#include "tests/plover/dialogs/DialogTestSupport.h"

namespace {

using namespace dialog_test;
using Entry = std::pair<CString, DWORD_PTR>;
using List = std::vector<Entry>;

// The entries of the list: text and item data, in list order.
List Listed(const CWnd& dialog, int id) {
    List out;
    const CComboBox& combo = Combo(dialog, id);
    for (int i = 0; i < combo.GetCount(); ++i) out.emplace_back(combo.GetLBText(i), combo.GetItemData(i));
    return out;
}

// Entry `index` picked in the dropped list, as the user's click there does.
void PickEntry(const CWnd& dialog, int id, int index) {
    // The index is a row of the list as currently filtered, not a candidate number. Qt signals a
    // change only when the index differs from the current one, so picking the row that is already
    // current would tell the dialog nothing.
    qobject_cast<QComboBox*>(Combo(dialog, id).GetQWidget())->setCurrentIndex(index);
}

bool Checked(const CWnd& dialog, int id) {
    return dialog.IsDlgButtonChecked(id) == BST_CHECKED;
}

constexpr int kNew = 13292;
constexpr int kExisting = 13294;
constexpr int kList = 13295;

class ComplianceManager : public DeviceDialogs {
protected:
    ComplianceManager() {
        // The names are picked for their near matches: P1 and P5 differ only in case, P4 and P6
        // are identical, and P3 is shorter than most search texts. The order matters too, since
        // the item data expected in the tests is the position here, such as 5 for P6.
        const char16_t* candidates[][2] = {
            {u"P1", u"Dupont , Jean"}, {u"P2", u"dupuis , Anne"}, {u"P3", u"Du"},
            {u"P4", u"Martin , Paul"}, {u"P5", u"DUPONT , Jean"}, {u"P6", u"Martin , Paul"},
        };
        for (const auto& c : candidates) dlg.AddPuid(c[0], c[1]);
    }
    // Runs the dialog with `script`; a script that leaves it open is ended so the test goes on.
    INT_PTR Run(const std::function<void(CDialog&)>& script) {
        // The script has to be registered before DoModal, which does not return until the dialog
        // has ended.
        driver.OnNextDialog([script](CDialog& d) {
            script(d);
            if (d.IsModalLoopRunning()) {
                ADD_FAILURE() << "the dialog was left open";
                d.EndDialog(IDOK);
            }
        });
        return dlg.DoModal();
    }
    // Goes through key presses, so the search reacts as it does to a user. The number of
    // backspaces is fixed before the first one, so a field that refills itself fails the assertion
    // instead of looping forever. That assertion only leaves Retype; the calling script carries
    // on.
    void Retype(CDialog& d, const CString& text) {
        CWnd* combo = d.GetDlgItem(kList);
        combo->SetFocus();
        for (int left = combo->GetWindowTextLength(); left > 0; --left) driver.Key(combo, VK_BACK);
        ASSERT_EQ(combo->GetWindowTextLength(), 0) << "the field was emptied";
        driver.Type(combo, text);
    }
    // One object for the whole test: its results are read after Run returns, and a second Run
    // shows the same dialog again.
    CMgrComplianceDlg dlg;
};

const List kAll{{u"Dupont , Jean", 0}, {u"dupuis , Anne", 1}, {u"Du", 2},
                {u"Martin , Paul", 3}, {u"DUPONT , Jean", 4}, {u"Martin , Paul", 5}};

TEST_F(ComplianceManager, OpensOnNewPatientWithTheListFilledAndDisabled) {
    const INT_PTR result = Run([&](CDialog& d) {
        // WS_CAPTION is made of two style bits, so the whole mask is compared; a plain border sets
        // one of them without giving a title bar.
        EXPECT_NE(d.GetStyle() & WS_CAPTION, WS_CAPTION) << "no title bar, so no close box";
        EXPECT_EQ(ItemText(d, kNew), u"New Patient profile");
        EXPECT_EQ(ItemText(d, kExisting), u"Select an existing patient in list");
        EXPECT_EQ(ItemText(d, IDOK), u"OK");
        EXPECT_TRUE(Checked(d, kNew));
        EXPECT_FALSE(Checked(d, kExisting));
        EXPECT_EQ(ItemText(d, kList), u"Select patient");
        EXPECT_FALSE(Enabled(d, kList));
        EXPECT_TRUE(Enabled(d, IDOK));
        EXPECT_EQ(Listed(d, kList), kAll);
        // "Select patient" is therefore only text in the field, not a selected entry.
        EXPECT_EQ(Combo(d, kList).GetCurSel(), CB_ERR) << "nothing chosen yet";
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Mode 1 stands for a new patient, mode 2 for an existing one.
    EXPECT_EQ(dlg.GetMode(), 1);
    EXPECT_EQ(dlg.GetExistingPuid(), u"");
}

TEST_F(ComplianceManager, SearchListsNamesBeginningWithTheTypedTextInAnyCase) {
    Run([&](CDialog& d) {
        driver.ClickDlgItem(&d, kExisting);
        EXPECT_TRUE(Enabled(d, kList));
        EXPECT_FALSE(Enabled(d, IDOK)) << "no entry selected";
        const struct {
            const char16_t* typed;
            List listed;
        } cases[] = {
            {u"du", {{u"Dupont , Jean", 0}, {u"dupuis , Anne", 1}, {u"Du", 2}, {u"DUPONT , Jean", 4}}},
            {u"DUP", {{u"Dupont , Jean", 0}, {u"dupuis , Anne", 1}, {u"DUPONT , Jean", 4}}},  // "Du" is shorter
            {u"dupont , jean", {{u"Dupont , Jean", 0}, {u"DUPONT , Jean", 4}}},
            {u"Martin", {{u"Martin , Paul", 3}, {u"Martin , Paul", 5}}},
            {u"x", {}},
            {u"", kAll},
        };
        // The cases run in one showing, each replacing the text of the one before, so they also
        // prove that the list widens again. Filtered rows keep the item data of the full list:
        // "Martin" leaves rows 0 and 1 with data 3 and 5.
        for (const auto& c : cases) {
            Retype(d, c.typed);
            EXPECT_EQ(ItemText(d, kList), c.typed) << "the typed text stays as typed";
            EXPECT_EQ(Listed(d, kList), c.listed) << CString(c.typed);
            EXPECT_FALSE(Enabled(d, IDOK)) << CString(c.typed);
        }
        EXPECT_TRUE(Combo(d, kList).GetExtendedUI());
        // With the existing-patient choice and no selected entry OK stays disabled, so the script
        // goes back to the new-patient choice to be able to leave.
        driver.ClickDlgItem(&d, kNew);
        driver.ClickDlgItem(&d, IDOK);
    });
}

TEST_F(ComplianceManager, SelectedCandidateStaysAndComesLastWhileTyping) {
    Run([&](CDialog& d) {
        driver.ClickDlgItem(&d, kExisting);
        PickEntry(d, kList, 1);  // dupuis , Anne
        EXPECT_TRUE(Enabled(d, IDOK));
        Retype(d, u"m");
        // "dupuis" does not begin with "m", yet it stays because it was the selected candidate,
        // and it is put after the two matches.
        EXPECT_EQ(Listed(d, kList), (List{{u"Martin , Paul", 3}, {u"Martin , Paul", 5}, {u"dupuis , Anne", 1}}));
        EXPECT_FALSE(Enabled(d, IDOK)) << "after typing a choice is needed again";
        Retype(d, u"");
        // Even with no search text the earlier selection is still moved to the end, so its row is
        // now 5 while its item data remains 1.
        EXPECT_EQ(Listed(d, kList), (List{{u"Dupont , Jean", 0},
                                          {u"Du", 2},
                                          {u"Martin , Paul", 3},
                                          {u"DUPONT , Jean", 4},
                                          {u"Martin , Paul", 5},
                                          {u"dupuis , Anne", 1}}));
        // Of the two equal names, the second one listed is chosen: its own PUID comes back.
        Retype(d, u"mar");
        // Row 1 of the "mar" list carries item data 5, which is P6. Looking the choice up by name
        // would find P4 first, and looking it up by row would give P2.
        PickEntry(d, kList, 1);
        EXPECT_TRUE(Enabled(d, IDOK));
        // Switching to the new patient and back must not drop the selected entry; OK would
        // otherwise be disabled after the second switch.
        driver.ClickDlgItem(&d, kNew);
        EXPECT_TRUE(Enabled(d, IDOK));
        driver.ClickDlgItem(&d, kExisting);
        EXPECT_TRUE(Enabled(d, IDOK)) << "an entry is still selected";
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.GetMode(), 2);
    EXPECT_EQ(dlg.GetExistingPuid(), u"P6");
}

TEST_F(ComplianceManager, EscapeCancelAndCloseLeaveItWithNothingChosen) {
    const std::pair<const char*, std::function<void(CDialog&)>> ways[] = {
        {"Escape", [&](CDialog& d) { driver.Key(&d, VK_ESCAPE); }},
        {"the Cancel button", [&](CDialog& d) { driver.ClickDlgItem(&d, IDCANCEL); }},
        {"closing the window", [&](CDialog& d) { d.SendMessage(WM_CLOSE); }},
    };
    // The same dialog object is shown three times. No entry is picked in any showing, so a PUID
    // found after one of them could only come from the leaving itself.
    for (const auto& [way, leave] : ways) {
        EXPECT_EQ(Run([&](CDialog& d) {
                      EXPECT_EQ(ItemText(d, IDCANCEL), CString(u"Cancel"));
                      driver.ClickDlgItem(&d, kExisting);
                      leave(d);
                  }),
                  IDCANCEL)
            << way;
        EXPECT_TRUE(dlg.GetExistingPuid().IsEmpty()) << way;
    }
}

// The PUID follows the list selection and the mode follows the radio buttons. A caller must
// therefore look at GetMode first: a PUID that isn't empty does not mean that an existing patient
// was chosen.
TEST_F(ComplianceManager, NewPatientWinsOverASelectionButThePuidIsTaken) {
    Run([&](CDialog& d) {
        driver.ClickDlgItem(&d, kExisting);
        // Row 3 of the unfiltered list is the fourth candidate, P4.
        PickEntry(d, kList, 3);
        driver.ClickDlgItem(&d, kNew);
        EXPECT_FALSE(Enabled(d, kList));
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.GetMode(), 1);
    EXPECT_EQ(dlg.GetExistingPuid(), u"P4");
}

TEST_F(ComplianceManager, ShownAgainItStartsOverAndKeepsTheLastPuid) {
    Run([&](CDialog& d) {
        driver.ClickDlgItem(&d, kExisting);
        Retype(d, u"dupu");
        // "dupu" leaves only "dupuis , Anne", so row 0 is the second candidate, P2.
        PickEntry(d, kList, 0);
        driver.ClickDlgItem(&d, IDOK);
    });
    ASSERT_EQ(dlg.GetMode(), 2);
    ASSERT_EQ(dlg.GetExistingPuid(), u"P2");
    // The caller's fast new-patient dialog was cancelled after a choice of mode 1: same object.
    Run([&](CDialog& d) {
        EXPECT_TRUE(Checked(d, kNew));
        EXPECT_FALSE(Checked(d, kExisting));
        EXPECT_EQ(Listed(d, kList), kAll);
        EXPECT_EQ(ItemText(d, kList), u"Select patient");
        driver.ClickDlgItem(&d, IDOK);
    });
    EXPECT_EQ(dlg.GetMode(), 1);
    // Nothing was selected in the second showing, so the PUID of the first one is still there,
    // next to mode 1.
    EXPECT_EQ(dlg.GetExistingPuid(), u"P2");
}

// Stands outside the fixture because the fixture's constructor adds six candidates; the string
// table and the driver are therefore set up here.
TEST(ComplianceManagerAlone, WithoutCandidatesOnlyANewPatientCanBeConfirmed) {
    heron::RegisterStringTable();
    platform::ui::TestDriver driver;
    CMgrComplianceDlg dlg;
    driver.OnNextDialog([&](CDialog& d) {
        driver.ClickDlgItem(&d, kExisting);
        EXPECT_TRUE(Listed(d, kList).empty());
        EXPECT_FALSE(Enabled(d, IDOK));
        driver.Key(d.GetDlgItem(kList), VK_RETURN);
        EXPECT_TRUE(d.IsModalLoopRunning()) << "Enter on a disabled OK";
        driver.ClickDlgItem(&d, kNew);
        driver.ClickDlgItem(&d, IDOK);
        if (d.IsModalLoopRunning()) d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetMode(), 1);
    EXPECT_EQ(dlg.GetExistingPuid(), u"");
}

TEST_F(ComplianceManager, PictureSitsAtTheRightCentredWithoutItsMagenta) {
    Run([&](CDialog& d) {
        const QImage shot = driver.Grab(&d);
        shots::Save(shot, "compliance-manager-dialog.png");
        CRect client;
        d.GetClientRect(&client);
        // Common's picture: 120 x 96, a navy head centred at (24, 30), magenta in its corners.
        const int left = client.right - 10 - 120;
        // The picture is 10 pixels from the right edge and centred in height; the points sampled
        // below are offsets from its top left corner.
        const int top = (client.Height() - 96) / 2;
        const QRgb background = qRgb(191, 215, 219);
        // The head's centre proves that the picture is drawn at this place. The three points after
        // it lie outside the head and must show the dialog's own background, so magenta has to be
        // left out and not painted over with another colour.
        EXPECT_EQ(shot.pixel(left + 24, top + 30), qRgb(30, 60, 120));
        EXPECT_EQ(shot.pixel(left + 1, top + 1), background);
        EXPECT_EQ(shot.pixel(left + 118, top + 94), background);
        EXPECT_EQ(shot.pixel(left + 60, top + 2), background);
        // The first magenta pixel ends the script, so a bad picture gives one failure and not
        // thousands. OK is then not clicked, and Run closes the dialog.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) ASSERT_NE(shot.pixel(x, y), qRgb(255, 0, 255)) << x << ", " << y;
        driver.ClickDlgItem(&d, IDOK);
    });
}

}  // namespace
