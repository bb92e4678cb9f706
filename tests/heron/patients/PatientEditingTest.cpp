/*
 * Drives the patient list, the new-patient page and the editor through the main window, by clicks,
 * typed fields and window messages, and checks each step at three levels: the page shown, the
 * patient held by the document, and the record and registry read again from the patient root.
 * Records written before OpenList are there when the program starts; one written after it plays
 * another program at work on the same root. The reply to a message box is set with Answer or
 * OnNextDialog before the action that raises it. The texts gather in asked, which has to be
 * cleared before a step that counts them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/dialogs/CPractitionerListDlg.h"
#include "common/dialogs/MsgDlg.h"
#include "heron/patients/ContactEditor.h"
#include "heron/patients/NewPatientPage.h"
#include "heron/patients/PatientEditorPage.h"
#include "heron/patients/PatientListPage.h"
#include "platform/core/Profile.h"
#include "tests/heron/patients/PatientTestSupport.h"

namespace {

namespace fs = std::filesystem;
using patient_test::Person;

// Fixture for the tests below. Its registry helpers build and load a new finder on each call, so
// they see what was really written to the root and not a list loaded earlier.
class PatientEditing : public patient_test::PatientPages {
protected:
    // Starts the program and goes to the list, page 1. Records and profile settings the program
    // should find at its start have to be written before this call.
    void OpenList() {
        Start();
        ASSERT_EQ(frame->SendMessage(UM_TASK_PATIENTS), 0);
    }
    NewPatientPage& NewPage() { return View().NewPage(); }
    PatientEditorPage& Editor() { return View().EditorPage(); }
    // Types into a field found by its label. A null field fails the test and returns from this
    // helper before it is used, but the calling test goes on.
    void Set(CWnd* field, const char* text) {
        ASSERT_NE(field, nullptr);
        field->SetWindowText(CString::FromUtf8(text));
    }
    // The identity the registry holds now for puid. An unknown identifier fails the test but still
    // returns a default identity, so the checks that follow may fail as well.
    CPUIDIdentity Registered(const char* puid) {
        CPUIDFinder finder(RootText());
        finder.Load();
        CPUIDIdentity identity;
        EXPECT_EQ(finder.FindByPUID(identity, CString::FromUtf8(puid)), 0) << puid;
        return identity;
    }
    int RegistryCount() {
        CPUIDFinder finder(RootText());
        finder.Load();
        return finder.GetCount();
    }
};

using PatientEditingAtSizes = heron_test::AtWindowSizes<PatientEditing>;

// One long run in which each step builds on the last: the patient created here is edited, saved,
// left with a dropped change, deleted and then looked up among the deleted. Moving or removing a
// step changes the counts and identifiers expected further down.
TEST_P(PatientEditingAtSizes, ANewPatientIsCheckedCreatedEditedWithPractitionersAndDeleted) {
    Write({"pat00000007", "Old", "Patient", 1940, 1, 1});
    OpenList();
    driver.Click(&View().ListPage().NewButton());
    ASSERT_EQ(View().GetCurrentPage(), 5);
    // Only identifiers spelt "PAT" count for the proposal.
    EXPECT_EQ(NewPage().GetProposedPUID().ToUtf8(), "PAT00000001");
    CString shown;
    NewPage().PUIDEdit().GetWindowText(shown);
    EXPECT_EQ(shown.ToUtf8(), "PAT00000001");

    // Identifiers that are refused, each with its message; nothing is created.
    struct Refused {
        const char* puid;
        UINT text;
    };
    // PAT00000007 differs from the stored pat00000007 only in case, and is refused with a text of
    // its own. PRT is also the name of the folder that holds the practitioner files, and COM1 is a
    // device name reserved by Windows.
    for (const Refused& r : {Refused{"", 2298}, Refused{"../evil", 2297}, Refused{"a/b", 2297}, Refused{"..", 2297},
                             Refused{"PAT00000007", 2744}, Refused{"PRT", 2297}, Refused{"COM1", 2297}}) {
        NewPage().PUIDEdit().SetWindowText(CString::FromUtf8(r.puid));
        NewPage().LastNameEdit().SetWindowText(u"Nouveau");
        Answer(IDOK);
        asked.clear();
        driver.Click(&NewPage().CreateButton());
        ASSERT_EQ(asked.size(), 1u) << r.puid;
        // Only the start is compared, as the message may go on after the resource text.
        EXPECT_EQ(asked[0].Left(T(r.text).GetLength()).ToUtf8(), T(r.text).ToUtf8()) << r.puid;
        EXPECT_EQ(View().GetCurrentPage(), 5);
    }
    // The one identity is pat00000007, written before the start.
    EXPECT_EQ(RegistryCount(), 1);
    EXPECT_FALSE(fs::exists(fs::path(data.Path()) / "evil"));

    // A free identifier, names in two scripts, a birth date.
    NewPage().PUIDEdit().SetWindowText(u"PAT00000008");
    NewPage().LastNameEdit().SetWindowText(CString::FromUtf8("Ελευθερίου"));
    driver.Type(&NewPage().FirstNameEdit(), u"Zoé");
    // A leap day, so a birth date shifted or rebuilt on the way to the record would show in the
    // day checked below.
    NewPage().BirthDateEdit().SetWindowText(u"02/29/1952");
    driver.Click(&NewPage().CreateButton());
    ASSERT_EQ(View().GetCurrentPage(), 2);
    EXPECT_EQ(Doc().GetPUID().ToUtf8(), "PAT00000008");
    EXPECT_EQ(frame->GetIdentityBand().Panel().GetPUID().ToUtf8(), "PAT00000008");
    // A second object loaded from the root, so the checks do not rest on the document's own copy.
    CQLDataPatient created(u"PAT00000008", RootText());
    ASSERT_EQ(created.Load(), 0);
    EXPECT_EQ(created.m_PatientInfo.m_sLastName.ToUtf8(), "Ελευθερίου");
    EXPECT_EQ(created.m_PatientInfo.m_sFirstName.ToUtf8(), "Zoé");
    EXPECT_EQ(created.m_PatientInfo.m_dtBirthDate.GetDay(), 29);
    EXPECT_EQ(Registered("PAT00000008").GetLastName().ToUtf8(), "Ελευθερίου");

    // The editor: identity, size and weight, insurance, a practitioner typed in the contact editor.
    PatientEditorPage& editor = Editor();
    Set(editor.FieldByLabel(2450), "Zoé Anna");
    Set(editor.FieldByLabel(2197), "170");
    Set(editor.FieldByLabel(2198), "80");
    Set(editor.FieldByLabel(2055), "1 52 02 75 123 456");
    Set(editor.FieldByLabel(2204), "INS-42");
    Set(editor.FieldByLabel(2017), "Zoé Ελευθερίου");
    dynamic_cast<CComboBox*>(editor.FieldByLabel(2451))->SetCurSel(2);
    ContactEditor& contacts = editor.Contacts();
    // Slot 0 of the contact editor is stored as m_Physician1, and its field 0 as the name. The
    // speciality is stored as the index selected in the box.
    contacts.Field(0, 0).SetWindowText(u"Dr Lambert");
    contacts.SpecialityBox(0).SetCurSel(3);
    contacts.TitleBox(0).SetCurSel(1);
    contacts.Field(0, 3).SetWindowText(u"Lyon");
    // Tab and Down go forward through the fields, across the slots; Up goes back.
    contacts.Field(0, 7).SetFocus();
    driver.Key(&contacts.Field(0, 7), VK_TAB);
    driver.Pump();
    EXPECT_EQ(contacts.GetFocusedField(), ContactEditor::FieldId(1, 0));
    driver.Key(&contacts.Field(1, 0), VK_UP);
    driver.Pump();
    EXPECT_EQ(contacts.GetFocusedField(), ContactEditor::FieldId(0, 7));
    // Worked out from the fields as typed, before any save: 80 kg / (1.70 m x 1.70 m) = 80 / 2.89
    // = 27.68.
    EXPECT_EQ(editor.GetBMIText().Left(5).ToUtf8(), "27.68");
    EXPECT_TRUE(editor.HasUnsavedChanges());
    Grab("patients_editor.png");
    ExpectWholeAtDefaultSize("editor");

    asked.clear();
    Answer(IDOK);
    driver.Click(&editor.SaveButton());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Left(T(2123).GetLength()).ToUtf8(), T(2123).ToUtf8());
    // The save must also reset the state the editor compares with, or the next click on Save would
    // not find the record unchanged.
    EXPECT_FALSE(editor.HasUnsavedChanges());
    CQLDataPatient saved(u"PAT00000008", RootText());
    ASSERT_EQ(saved.Load(), 0);
    EXPECT_EQ(saved.m_PatientInfo.m_sFirstName.ToUtf8(), "Zoé Anna");
    EXPECT_EQ(saved.m_PatientInfo.m_nSize, 170);
    EXPECT_EQ(saved.m_PatientInfo.m_nWeight, 80);
    EXPECT_EQ(saved.m_PatientInfo.m_nSex, 2);
    EXPECT_EQ(saved.m_PatientInfo.m_sInsuranceNumber.ToUtf8(), "INS-42");
    EXPECT_EQ(saved.m_PatientInfo.m_sPolicyHolderName.ToUtf8(), "Zoé Ελευθερίου");
    EXPECT_EQ(saved.m_Physician1.m_sName.ToUtf8(), "Dr Lambert");
    EXPECT_EQ(saved.m_Physician1.m_nSpeciality, 3);
    EXPECT_EQ(saved.m_Physician1.m_sPhysID.ToUtf8(), "PRT00000001") << "a new practitioner is numbered";
    // The practitioner gets a file of its own, named after the number kept in the patient's
    // record.
    const CString prt = CString::FromUtf8(data.Path() + "/PRT/PRT00000001.ini");
    TCHAR name[100] = {};
    GetPrivateProfileString(u"Practitioner", u"Name", u"", name, 100, prt);
    EXPECT_EQ(CString(name).ToUtf8(), "Dr Lambert");
    // The registry keeps its own copy of the names, so a save has to update it along with the
    // record. Otherwise the list would go on showing the old first name.
    EXPECT_EQ(Registered("PAT00000008").GetFirstName().ToUtf8(), "Zoé Anna") << "the identity is replaced";
    // Nothing changed: told so, nothing asked.
    asked.clear();
    Answer(IDOK);
    driver.Click(&editor.SaveButton());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Left(T(2161).GetLength()).ToUtf8(), T(2161).ToUtf8());

    // Without a last name the record is not saved.
    Set(editor.FieldByLabel(2449), "");
    asked.clear();
    Answer(IDOK);
    driver.Click(&editor.SaveButton());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Left(T(2163).GetLength()).ToUtf8(), T(2163).ToUtf8());

    // Leaving with the change asks; Cancel stays, OK drops the change.
    driver.OnNextDialog([](CDialog& d) {
        auto& box = dynamic_cast<MsgDlg&>(d);
        EXPECT_EQ(box.GetTitle().Right(7).ToUtf8(), "Warning");
        d.EndDialog(IDCANCEL);
    });
    // A refused page change returns -1 to the sender and the editor stays open; 0 means the page
    // was left.
    EXPECT_EQ(frame->SendMessage(UM_TASK_PATIENTS), -1);
    EXPECT_EQ(View().GetCurrentPage(), 2);
    driver.OnNextDialog([](CDialog& d) { d.EndDialog(IDOK); });
    EXPECT_EQ(frame->SendMessage(UM_TASK_PATIENTS), 0);
    EXPECT_EQ(View().GetCurrentPage(), 1);
    // Loads the same object again, so it holds what is stored after the change was dropped.
    ASSERT_EQ(saved.Load(), 0);
    EXPECT_EQ(saved.m_PatientInfo.m_sLastName.ToUtf8(), "Ελευθερίου") << "the dropped change was not saved";

    // Delete: asked with the display name, the folder marked, the identity gone, the band cleared.
    asked.clear();
    Answer(IDCANCEL);
    // Cancelling returns 0 just as a delete does, so only the folder still being there tells the
    // two apart.
    EXPECT_EQ(View().SendMessage(UM_REMOVE_PATIENT), 0);
    EXPECT_TRUE(fs::exists(Root() + "PAT00000008"));
    Answer(IDOK);
    // The confirmation is answered and lands in asked, so a larger count here would mean a further
    // box, such as an error.
    const size_t boxes = driver.Boxes().size();
    EXPECT_EQ(View().SendMessage(UM_REMOVE_PATIENT), 0);
    EXPECT_EQ(driver.Boxes().size(), boxes) << "no error after a delete that succeeded";
    // The cancelled question and the confirmed one; index 1 is the second.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].Find(CString::FromUtf8("Ελευθερίου , Zoé Anna")), -1) << asked[1].ToUtf8();
    EXPECT_FALSE(fs::exists(Root() + "PAT00000008"));
    // The record is kept: the folder only gets the prefix "####", and the file inside keeps its
    // name.
    EXPECT_TRUE(fs::exists(Root() + "####PAT00000008/PAT00000008.dat"));
    EXPECT_EQ(RegistryCount(), 1);
    EXPECT_TRUE(Doc().GetPUID().IsEmpty());
    EXPECT_EQ(Doc().GetPatient(), nullptr);
    EXPECT_TRUE(frame->GetIdentityBand().Panel().GetLastName().IsEmpty()) << "the band is cleared";
    EXPECT_EQ(View().SendMessage(UM_REMOVE_PATIENT), -2) << "no patient";
    UINT rows = 0;
    View().ListPage().List().GetRowNumber(rows);
    EXPECT_EQ(rows, 1u) << "the list is refreshed";

    // The deleted patients, read only.
    driver.Click(&View().ListPage().DeletedButton());
    EXPECT_TRUE(View().ListPage().IsShowingDeleted());
    View().ListPage().DeletedList().GetRowNumber(rows);
    ASSERT_EQ(rows, 1u);
    CSmartList2Row row;
    View().ListPage().DeletedList().GetRow(0, row);
    EXPECT_EQ(row.RowID().ToUtf8(), "####PAT00000008");
    // In the list of current patients the same click makes the patient current; here it must leave
    // the document empty.
    driver.Click(&View().ListPage().DeletedList(), View().ListPage().DeletedList().GetLineRect(0).CenterPoint());
    EXPECT_TRUE(Doc().GetPUID().IsEmpty()) << "a deleted patient is not opened";
    Grab("patients_deleted_list.png");
    // Its number is not proposed again.
    driver.Click(&View().ListPage().NewButton());
    // The folder marked as deleted still counts: the highest "PAT" number in use is 8, so 9 comes
    // next. pat00000007 is passed over for its spelling.
    EXPECT_EQ(NewPage().GetProposedPUID().ToUtf8(), "PAT00000009");
}

// Covers both ways out of the similar-profile box: choosing the patient found, which creates
// nobody, and going on, which creates a second one with the same name and birth date.
TEST_P(PatientEditingAtSizes, ASimilarProfileIsOfferedAndCanBeChosen) {
    Write({"PAT00000001", "Durand", "Marie", 1950, 3, 4});
    Write({"PAT00000002", "Durand", "Pierre", 1950, 3, 4});
    OpenList();
    ASSERT_EQ(View().SendMessage(UM_NEW_PATIENT), 0) << "Modify without a patient: the new-patient page";
    ASSERT_EQ(View().GetCurrentPage(), 5);
    NewPage().LastNameEdit().SetWindowText(u"DURAND");
    NewPage().FirstNameEdit().SetWindowText(u"marie");
    NewPage().BirthDateEdit().SetWindowText(u"03/04/1950");
    // Returns 1 when a similar profile holds the creation back. DURAND and marie match Durand and
    // Marie whatever the case, while Pierre, with the same last name and birth date, is not
    // listed.
    EXPECT_EQ(NewPage().CreatePatient(), 1);
    EXPECT_TRUE(NewPage().IsSimilarBoxShown());
    UINT rows = 0;
    NewPage().SimilarList().GetRowNumber(rows);
    EXPECT_EQ(rows, 1u);
    Grab("patients_new_similar.png");
    ExpectWholeAtDefaultSize("new patient");
    driver.Click(&NewPage().ChooseButton());
    EXPECT_EQ(View().GetCurrentPage(), 2);
    EXPECT_EQ(Doc().GetPUID().ToUtf8(), "PAT00000001");
    EXPECT_EQ(RegistryCount(), 2) << "nobody was created";
    // Modify with a patient opens the editor.
    frame->SendMessage(UM_TASK_PATIENTS);
    EXPECT_EQ(View().SendMessage(UM_NEW_PATIENT), 0);
    EXPECT_EQ(View().GetCurrentPage(), 2);

    // Going on despite the similar profile creates the patient.
    frame->SendMessage(UM_TASK_PATIENTS);
    View().SendMessage(UM_GOTO_PAGE, 5);
    NewPage().LastNameEdit().SetWindowText(u"Durand");
    NewPage().FirstNameEdit().SetWindowText(u"Marie");
    NewPage().BirthDateEdit().SetWindowText(u"03/04/1950");
    driver.Click(&NewPage().CreateButton());
    // The first click only brings up the box; this one creates the patient. The identifier was
    // left as proposed, the next after the two in use.
    driver.Click(&NewPage().GoOnButton());
    EXPECT_EQ(View().GetCurrentPage(), 2);
    EXPECT_EQ(Doc().GetPUID().ToUtf8(), "PAT00000003");
    EXPECT_EQ(RegistryCount(), 3);
}

TEST_F(PatientEditing, AnIdentifierTakenMeanwhileIsRefusedWithTheNextFreeOneProposed) {
    OpenList();
    View().SendMessage(UM_GOTO_PAGE, 5);
    ASSERT_EQ(NewPage().GetProposedPUID().ToUtf8(), "PAT00000001");
    // Written after the page made its proposal, so the clash can only come to light when the
    // patient is created.
    Write({"PAT00000001", "Other", "Program", 1950, 1, 1});  // a second program on the same root
    NewPage().LastNameEdit().SetWindowText(u"Nouveau");
    NewPage().BirthDateEdit().SetWindowText(u"02/03/1960");
    Answer(IDOK);
    driver.Click(&NewPage().CreateButton());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].Find(u"PAT00000001 is taken. The next free identifier, PAT00000002, is proposed."), -1)
        << asked[0].ToUtf8();
    CString shown;
    NewPage().PUIDEdit().GetWindowText(shown);
    EXPECT_EQ(shown.ToUtf8(), "PAT00000002");
    // The names and the date are not typed again: the refusal replaced the identifier alone, so a
    // second click is enough.
    driver.Click(&NewPage().CreateButton());
    EXPECT_EQ(View().GetCurrentPage(), 2);
    EXPECT_EQ(Doc().GetPUID().ToUtf8(), "PAT00000002");
}

TEST_F(PatientEditing, ARegistryThatCannotBeWrittenLeavesNoPatientBehind) {
    OpenList();
    View().SendMessage(UM_GOTO_PAGE, 5);
    ASSERT_EQ(View().GetCurrentPage(), 5);
    // A folder where the registry's file belongs: it can be neither replaced nor read.
    fs::remove(Root() + "puidlist.dat");
    fs::create_directories(Root() + "puidlist.dat");
    NewPage().PUIDEdit().SetWindowText(u"PAT00000050");
    NewPage().LastNameEdit().SetWindowText(u"Nobody");
    driver.Click(&NewPage().CreateButton());
    EXPECT_FALSE(fs::exists(Root() + "PAT00000050")) << "no record without its identity";
    EXPECT_FALSE(driver.Boxes().empty()) << "the user is told";
    EXPECT_EQ(View().GetCurrentPage(), 5);
    EXPECT_TRUE(Doc().GetPUID().IsEmpty());
}

TEST_F(PatientEditing, USUnitsShowInchesAndPoundsAndStoreCentimetresAndKilograms) {
    Write({"PAT00000001", "Smith", "John", 1960, 1, 1});
    {
        CQLDataPatient record(u"PAT00000001", RootText());
        ASSERT_EQ(record.Load(), 0);
        record.m_PatientInfo.m_nSize = 180;
        record.m_PatientInfo.m_nWeight = 90;
        ASSERT_EQ(record.Save(false), 0);
    }
    // Set before OpenList, so the units are in place when the program starts.
    WritePrivateProfileString(u"UI", u"Units", u"US", app.GetProfilePath());
    OpenList();
    PatientListPage& list = View().ListPage();
    // Makes the patient current; without one, page 2 is refused with -1.
    driver.Click(&list.List(), list.List().GetLineRect(0).CenterPoint());
    ASSERT_EQ(View().SendMessage(UM_SHOW_PAGE, 2), 0);
    CString size, weight;
    Editor().FieldByLabel(2197)->GetWindowText(size);
    Editor().FieldByLabel(2198)->GetWindowText(weight);
    // 180 cm / 2.54 = 70.87, shown as 71, and 90 kg / 0.4536 = 198.4, shown as 198.
    EXPECT_EQ(size.ToUtf8(), "71");
    EXPECT_EQ(weight.ToUtf8(), "198");
    EXPECT_FALSE(Editor().HasUnsavedChanges()) << "the rounding is no change";
    Set(Editor().FieldByLabel(2198), "200");
    Answer(IDOK);
    driver.Click(&Editor().SaveButton());
    CQLDataPatient record(u"PAT00000001", RootText());
    ASSERT_EQ(record.Load(), 0);
    EXPECT_EQ(record.m_PatientInfo.m_nSize, 180) << "unchanged, kept exactly";
    // 200 lb x 0.4536 = 90.7 kg, stored as 91.
    EXPECT_EQ(record.m_PatientInfo.m_nWeight, 91);
}

TEST_F(PatientEditing, TheEditorAndTheDataPageNeedACurrentPatient) {
    OpenList();
    Answer(IDOK);
    // The refusal returns -1, tells the user why and leaves the list as the current page.
    EXPECT_EQ(View().SendMessage(UM_SHOW_PAGE, 2), -1);
    EXPECT_EQ(View().GetCurrentPage(), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Left(T(2005).GetLength()).ToUtf8(), T(2005).ToUtf8());
    EXPECT_EQ(View().SendMessage(UM_SHOW_PAGE, 21), -1);
    EXPECT_EQ(View().SendMessage(UM_SHOW_PAGE, 77), -1);
    EXPECT_EQ(View().GetCurrentPage(), 1);
}

// Supplies the window sizes as parameters; TEST_P cases do not run until they are instantiated.
HERON_AT_WINDOW_SIZES(PatientEditingAtSizes);

}  // namespace
