/*
 * Drives the patient list page through the real main window and checks what the page, the document
 * and the view report afterwards. Patients are written to disk first, then the program is started,
 * and UM_TASK_PATIENTS or a click on the home page leads to the list. Two helpers read the result
 * from different ends: one takes names from the page's model, the other takes row ids from the
 * list control, so a filter or sort must reach both. Dialogs are answered by handlers set
 * beforehand, and printing goes to a script found through PATH. The TEST_P cases run at several
 * window sizes, the TEST_F cases once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/dialogs/CPractitionerListDlg.h"
#include "heron/patients/HomePage.h"
#include "heron/patients/PatientListPage.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/patients/PatientPictures.h"
#include "tests/heron/patients/PatientTestSupport.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace {

namespace fs = std::filesystem;
using patient_test::Person;

// Thirty patients, some names in other scripts and cases.
const std::vector<Person> kThirty = {
    {"PAT00000001", "Martin", "Paul", 1950, 3, 4, 2460, "A1"},
    {"PAT00000002", "martinez", "Ana", 1961, 7, 21, 2470, "A2"},
    {"PAT00000003", "Marchand", "Luc", 1944, 1, 2, 2400, "M3"},
    {"PAT00000004", "Durand", "Marie", 1970, 5, 6, 2450, "T4"},
    {"PAT00000005", "Müller", "Jürgen", 1958, 11, 30, 2480, "B5"},
    {"PAT00000006", "Łukasiewicz", "Jan", 1966, 2, 14, 2490, "B6"},
    {"PAT00000007", "Παπαδόπουλος", "Νίκος", 1972, 9, 9, 2460, "G7"},
    {"PAT00000008", "山田", "太郎", 1980, 4, 1, 2470, "J8"},
    {"PAT00000009", "O'Brien", "Sean", 1955, 6, 17, 2410, "O9"},
    {"PAT00000010", "Moreau", "Claire", 1949, 12, 25, 2420, "M10"},
    {"PAT00000011", "Bernard", "Louis", 1963, 8, 8, 2430, "B11"},
    {"PAT00000012", "Petit", "Emma", 1975, 10, 10, 2440, "P12"},
    {"PAT00000013", "Robert", "Hugo", 1968, 3, 3, 2460, "R13"},
    {"PAT00000014", "Richard", "Léa", 1982, 1, 19, 2470, "R14"},
    {"PAT00000015", "Dubois", "Chloé", 1959, 5, 28, 2460, "D15"},
    {"PAT00000016", "Thomas", "Jules", 1971, 7, 7, 2450, "T16"},
    {"PAT00000017", "Laurent", "Inès", 1964, 4, 22, 2460, "L17"},
    {"PAT00000018", "Simon", "Adam", 1953, 9, 15, 2480, "S18"},
    {"PAT00000019", "Michel", "Lina", 1977, 2, 2, 2490, "M19"},
    {"PAT00000020", "Lefebvre", "Noah", 1960, 6, 6, 2460, "L20"},
    {"PAT00000021", "Leroy", "Rose", 1945, 11, 11, 2470, "L21"},
    {"PAT00000022", "Roux", "Gabriel", 1979, 8, 18, 2460, "R22"},
    {"PAT00000023", "David", "Alice", 1952, 12, 1, 2400, "D23"},
    {"PAT00000024", "Bertrand", "Arthur", 1967, 10, 20, 2410, "B24"},
    {"PAT00000025", "Morel", "Jade", 1974, 3, 27, 2460, "M25"},
    {"PAT00000026", "Fournier", "Léo", 1957, 5, 5, 2470, "F26"},
    {"PAT00000027", "Girard", "Louise", 1962, 7, 12, 2460, "G27"},
    {"PAT00000028", "Bonnet", "Raphaël", 1948, 1, 31, 2450, "B28"},
    {"PAT00000029", "Dupont", "Ambre", 1981, 9, 3, 2460, "D29"},
    {"PAT00000030", "mercier", "Tom", 1969, 4, 4, 2999, ""},
};

// Adds the steps and readers that the list tests share. The inherited fixture supplies the frame,
// the input driver and the patient root.
class PatientList : public patient_test::PatientPages {
protected:
    // Write has to come before Start, as the program is meant to find the patients of an earlier
    // run. Identities are added one at a time, so until a sort is asked for, the rows stand in the
    // order of the vector: row 3 is the fourth person. A failed ASSERT in here leaves only this
    // helper, not the test that called it.
    void Open(const std::vector<Person>& people) {
        for (const Person& p : people) Write(p);
        Start();
        ASSERT_EQ(frame->SendMessage(UM_TASK_PATIENTS), 0);
        ASSERT_EQ(View().GetCurrentPage(), 1);
    }
    PatientListPage& Page() { return View().ListPage(); }
    // Reads the model, so the names come back filtered and sorted as the page holds them. UTF-8
    // lets them be compared with the literals and printed in failure messages.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const CPUIDIdentity* i : Page().Model().Rows()) names.push_back(i->GetLastName().ToUtf8());
        return names;
    }
    // Reads the control itself rather than the model. The count starts at zero, so a control that
    // reports nothing gives an empty vector.
    std::vector<std::string> ListedIds() {
        std::vector<std::string> ids;
        UINT count = 0;
        Page().List().GetRowNumber(count);
        for (UINT k = 0; k < count; ++k) {
            CSmartList2Row row;
            Page().List().GetRow(k, row);
            ids.push_back(row.RowID().ToUtf8());
        }
        return ids;
    }
};

using PatientListAtSizes = heron_test::AtWindowSizes<PatientList>;

TEST_P(PatientListAtSizes, ShowsTheRegistryFiltersByLetterAndNameAndSorts) {
    Open(kThirty);
    PatientListPage& page = Page();
    EXPECT_EQ(page.GetTitle().ToUtf8(), T(2052).ToUtf8());
    // This one is an ASSERT because front() on an empty vector is undefined.
    ASSERT_EQ(ListedIds().size(), 30u);
    EXPECT_EQ(ListedIds().front(), "PAT00000001") << "the row id is the PUID";
    // Row cells: names, birth date, PUID, the device's model by its code, serial number.
    CSmartList2Row row;
    page.List().GetRow(0, row);
    CString text;
    row.CellAt(2)->GetCellStr(text);
    // The person was written with month 3 and day 4, so this text also fixes the order: month,
    // day, year.
    EXPECT_EQ(text.ToUtf8(), "03/04/1950");
    row.CellAt(4)->GetCellStr(text);
    EXPECT_EQ(text.ToUtf8(), T(2695).ToUtf8());
    // Row 29 is the thirtieth person, whose device code 2999 stands for no known model; the cell
    // then shows the fallback text instead of staying empty.
    page.List().GetRow(29, row);
    row.CellAt(4)->GetCellStr(text);
    EXPECT_EQ(text.ToUtf8(), T(2070).ToUtf8()) << "an unknown code";
    // The same range is expected at each window size the suite runs with.
    EXPECT_EQ(page.List().GetPageText().ToUtf8(), "Displaying patients 1-22 of 30");

    // The letter M on the strip: last names beginning with m or M, under the title with the letter.
    driver.Click(&page.Letters(), CSmartList2SortCtrl::GetLetterRect(12).CenterPoint());
    EXPECT_EQ(page.GetTitle().ToUtf8(), (T(2119) + u" M").ToUtf8());
    // Letter index 12 is M, counting A as 0. No sort has been asked for yet, so the eight names
    // keep the registry's order, and the lower-case "martinez" and "mercier" are among them.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Martin", "martinez", "Marchand", "Müller", "Moreau", "Michel",
                                                 "Morel", "mercier"}));
    // Sorted by the last-name title: code-unit order.
    driver.Click(&page.List(), page.List().GetTitleRect(0).CenterPoint());
    // Code units are compared without regard to language. "Müller" follows "Morel" because ü
    // (U+00FC) is above o (U+006F), and both lower-case names come last because m (U+006D) is
    // above M (U+004D).
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Marchand", "Martin", "Michel", "Moreau", "Morel", "Müller",
                                                 "martinez", "mercier"}));
    // The control must follow the model's new order: Marchand is the third patient written.
    EXPECT_EQ(ListedIds().front(), "PAT00000003");
    Grab("patients_list_letter_m.png");
    // The same letter again shows all.
    driver.Click(&page.Letters(), CSmartList2SortCtrl::GetLetterRect(12).CenterPoint());
    EXPECT_EQ(Shown().size(), 30u);
    EXPECT_EQ(page.GetTitle().ToUtf8(), T(2052).ToUtf8());

    // A name search ignores case, in any script.
    for (const auto& [typed, expected] :
         std::vector<std::pair<const char*, std::vector<std::string>>>{{"MART", {"Martin", "martinez"}},
                                                                       {"παπα", {"Παπαδόπουλος"}},
                                                                       {"łuk", {"Łukasiewicz"}},
                                                                       {"山", {"山田"}},
                                                                       {"zz", {}}}) {
        // Each search goes over all patients, not over the previous result: the Greek name is
        // found right after a search that kept only Martin and martinez. A search with no match
        // leaves an empty list, still under the search title.
        page.SearchEdit().SetWindowText(CString::FromUtf8(typed));
        driver.Click(&page.SearchButton());
        EXPECT_EQ(Shown(), expected) << typed;
        EXPECT_EQ(page.GetTitle().ToUtf8(), T(2120).ToUtf8());
    }
    // Return in the field searches too.
    page.SearchEdit().SetWindowText(u"dub");
    driver.Key(&page.SearchEdit(), VK_RETURN);
    // The search before this one found nobody, so finding Dubois again shows that the empty result
    // was not searched.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Dubois"}));
    driver.Click(&page.DisplayAllButton());
    EXPECT_EQ(Shown().size(), 30u);
}

// Follows the current patient from the list into the document and the identity band, then to the
// pages that the row icons open.
TEST_P(PatientListAtSizes, ARowMakesThePatientCurrentAndItsIconsOpenTheEditor) {
    Open(kThirty);
    PatientListPage& page = Page();
    driver.Click(&page.List(), page.List().GetLineRect(3).CenterPoint());
    EXPECT_EQ(Doc().GetPUID().ToUtf8(), "PAT00000004");
    // The next line dereferences the patient, so the test must stop here if none was loaded.
    ASSERT_NE(Doc().GetPatient(), nullptr);
    // The name is read from the document's patient record, not from the list row.
    EXPECT_EQ(Doc().GetPatient()->m_PatientInfo.m_sLastName.ToUtf8(), "Durand");
    EXPECT_EQ(frame->GetIdentityBand().Panel().GetPUID().ToUtf8(), "PAT00000004") << "the band shows the patient";
    EXPECT_EQ(frame->GetIdentityBand().Panel().GetPage(), 1);
    // Clicking it again clears the list's selection; the patient stays.
    driver.Click(&page.List(), page.List().GetLineRect(3).CenterPoint());
    EXPECT_EQ(Doc().GetPUID().ToUtf8(), "PAT00000004");
    // The arrow keys step through the list, the patient following.
    driver.Key(&page.List(), VK_DOWN);
    driver.Key(&page.List(), VK_DOWN);
    // The second click cleared the selection, so stepping starts at the top: two Downs end on the
    // second patient. Had it gone on from row 3, where the current patient stands, it would have
    // ended on the sixth.
    EXPECT_EQ(Doc().GetPUID().ToUtf8(), "PAT00000002");
    driver.Key(&page.List(), VK_UP);
    EXPECT_EQ(Doc().GetPUID().ToUtf8(), "PAT00000001");
    // Selects a row again so that the picture shows the list with a current patient.
    driver.Click(&page.List(), page.List().GetLineRect(3).CenterPoint());
    Grab("patients_list.png");
    ExpectWholeAtDefaultSize("list");

    // The row is chosen first, which makes the sixth patient current; button 4 then opens the
    // editor on that patient.
    driver.Click(&page.List(), page.List().GetLineRect(5).CenterPoint());
    driver.Click(&page.List(), page.List().GetButtonRect(4).CenterPoint());
    EXPECT_EQ(View().GetCurrentPage(), 2) << "the edit icon";
    EXPECT_EQ(Doc().GetPUID().ToUtf8(), "PAT00000006");
    // The result 1 goes with a step back that was carried out; the page number below confirms it.
    EXPECT_EQ(frame->SendMessage(UM_GO_BACK), 1);
    EXPECT_EQ(View().GetCurrentPage(), 1);
    // The history icon shows the patient's data page.
    EXPECT_EQ(View().SendMessage(UM_LIST_CLICK, 1, heron::patients::IDB_ROW_HISTORY), 0);
    // The icon's message was sent straight to the view, so this covers the view's answer to it and
    // not the hit test in the list.
    EXPECT_EQ(View().GetCurrentPage(), 21);
}

// Sends no task message: after Start the view stands on the home page, which is where this test
// begins.
TEST_P(PatientListAtSizes, TheHomePageLeadsToTheListAndTheNewPatient) {
    Write(kThirty[0]);
    Start();
    HomePage& home = View().Home();
    ASSERT_TRUE(home.IsShown());
    Grab("patients_home.png");
    driver.Click(&home.Navigation(), home.Navigation().GetLabelRect(0).CenterPoint());
    EXPECT_EQ(View().GetCurrentPage(), 1);
    EXPECT_FALSE(home.IsShown());
    // The second label can only be clicked once the home page is back in view.
    EXPECT_EQ(frame->SendMessage(UM_GO_BACK), 1);
    driver.Click(&home.Navigation(), home.Navigation().GetLabelRect(1).CenterPoint());
    EXPECT_EQ(View().GetCurrentPage(), 5);
}

TEST_F(PatientList, AnIdentityWhoseRecordDoesNotLoadIsStillListed) {
    Write(kThirty[0]);
    Write(kThirty[1]);
    // Write stores both a record and a registry entry. Removing the record alone leaves the
    // registry file whole, so the list is read from it. A registry rebuilt from the folders would
    // leave this patient out.
    fs::remove(Root() + "PAT00000002/PAT00000002.dat");
    Start();
    ASSERT_EQ(frame->SendMessage(UM_TASK_PATIENTS), 0);
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"PAT00000001", "PAT00000002"}));
}

TEST_F(PatientList, PractitionerSearchKeepsThePatientsOfAnyOfTheirThreeSlots) {
    // Copies, because the shared table is const and only this test needs practitioners.
    Person a = kThirty[0], b = kThirty[1], c = kThirty[2];
    a.practitioner = "Dr House";
    b.practitioner = "Dr Quinn";
    Write(a);
    Write(b);
    Write(c);
    // The third patient has that practitioner in the third slot.
    {
        // Load comes before the change so that Save writes back the other fields as they were. The
        // name is in lower case on purpose: the search must match it with "Dr House".
        CQLDataPatient record(u"PAT00000003", RootText());
        ASSERT_EQ(record.Load(), 0);
        record.m_Physician3.m_sName = u"dr house";
        ASSERT_EQ(record.Save(false), 0);
    }
    const fs::path prt = fs::path(data.Path()) / "PRT";
    fs::create_directories(prt);
    // The patients carry only a practitioner's name, never the PRT identifier, so the Name line is
    // what ties this entry to them.
    std::ofstream(prt / "PRT00000001.ini") << "[Practitioner]\nTitle=1\nName=Dr House\nSpeciality=3\nCity=Plainsboro\n";
    std::ofstream(prt / "PRT00000002.ini") << "[Practitioner]\nTitle=1\nName=Dr Quinn\nSpeciality=1\n";
    Start();
    ASSERT_EQ(frame->SendMessage(UM_TASK_PATIENTS), 0);
    // The handler has to be in place before the click that opens the dialog. The cast to a
    // reference throws if some other dialog turns up.
    driver.OnNextDialog([](CDialog& d) {
        auto& dialog = dynamic_cast<CPractitionerListDlg&>(d);
        UINT rows = 0;
        dialog.GetList().GetRowNumber(rows);
        EXPECT_EQ(rows, 2u);
        dialog.GetList().SetSelectedRow(u"PRT00000001");
        dialog.OnOK();
    });
    driver.Click(&Page().PractitionerButton());
    // The first patient matches by slot one and the third by slot three; the second has Dr Quinn
    // and drops out.
    EXPECT_EQ(ListedIds(), (std::vector<std::string>{"PAT00000001", "PAT00000003"}));
    // Only the start of the title is compared, so text may follow the search heading.
    EXPECT_EQ(Page().GetTitle().Left(T(2120).GetLength()).ToUtf8(), T(2120).ToUtf8());
    driver.Click(&Page().ReturnButton());
    EXPECT_EQ(ListedIds().size(), 3u);
}

TEST_F(PatientList, ThePrintedListHoldsTheShownRowsInTheirOrder) {
    for (const Person& p : kThirty) Write(p);
    // A stand-in spooler that keeps a copy of what it is given.
    pdfprobe::TempDir dir;
    const std::string lp = dir.File("lp");
    // The loop leaves the last argument in "last", which is the file to print. The script copies
    // that file and notes its path, because the program removes its own file after printing.
    std::ofstream(lp) << "#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; done\ncp \"$last\" '" << dir.File("printed.pdf")
                      << "'\necho \"$last\" > '" << dir.File("path") << "'\n";
    ::chmod(lp.c_str(), 0755);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // Putting the directory at the front of PATH makes this "lp" win over an installed one. The
    // old value is put back right after the click, so later commands run as usual.
    setenv("PATH", (dir.Path() + ":" + oldPath).c_str(), 1);
    Start();
    ASSERT_EQ(frame->SendMessage(UM_TASK_PATIENTS), 0);
    PatientListPage& page = Page();
    driver.Click(&page.Letters(), CSmartList2SortCtrl::GetLetterRect(12).CenterPoint());
    driver.Click(&page.PrintButton());
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(fs::exists(dir.File("printed.pdf")));
    std::ifstream pathFile(dir.File("path"));
    std::string printed;
    std::getline(pathFile, printed);
    // Looks at the path the script noted, not at the copy, which must still be there.
    EXPECT_FALSE(fs::exists(printed)) << "the print file is removed";
    const std::string text = pdfprobe::Text(dir.File("printed.pdf"));
    // Position 0 means that the document's text opens with the list's title.
    EXPECT_EQ(text.find(T(2052).ToUtf8()), 0u) << text;
    EXPECT_NE(text.find(T(2119).ToUtf8() + " M"), std::string::npos) << text;
    EXPECT_NE(text.find(T(2483).ToUtf8()), std::string::npos);
    // Durand is in the registry but does not begin with M, so finding him would mean the filter
    // was ignored.
    EXPECT_EQ(text.find("Durand"), std::string::npos) << "only the rows shown";
    const std::size_t martin = text.find("Martin"), michel = text.find("Michel"), mercier = text.find("mercier");
    ASSERT_NE(martin, std::string::npos);
    EXPECT_LT(martin, michel);
    EXPECT_LT(michel, mercier) << "in the shown order";
    // Keeps the printed page with the screenshots for viewing, replacing the one from an earlier
    // run.
    fs::copy_file(dir.File("printed.pdf"), shots::Path("patients_printed_list.pdf"),
                  fs::copy_options::overwrite_existing);

    // All thirty, names of every script.
    driver.Click(&page.DisplayAllButton());
    setenv("PATH", (dir.Path() + ":" + oldPath).c_str(), 1);
    driver.Click(&page.PrintButton());
    setenv("PATH", oldPath.c_str(), 1);
    // The second print has overwritten the copy, so this text comes from the full list.
    const std::string all = pdfprobe::Text(dir.File("printed.pdf"));
    for (const char* name : {"Παπαδόπουλος", "山田", "Łukasiewicz", "Müller", "O'Brien"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
}

TEST_F(PatientList, AFailedPrintIsTold) {
    Write(kThirty[0]);
    pdfprobe::TempDir dir;
    const std::string lp = dir.File("lp");
    // A spooler that takes the job and reports failure through its exit status.
    std::ofstream(lp) << "#!/bin/sh\nexit 1\n";
    ::chmod(lp.c_str(), 0755);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir.Path() + ":" + oldPath).c_str(), 1);
    Start();
    ASSERT_EQ(frame->SendMessage(UM_TASK_PATIENTS), 0);
    driver.Click(&Page().PrintButton());
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    // Find gives -1 when the text is absent, so the one message shown must name the command that
    // failed.
    EXPECT_NE(driver.Boxes()[0].text.Find(u"lp"), -1) << driver.Boxes()[0].text.ToUtf8();
}

// TEST_P cases run only once their suite is instantiated, which this does for the window sizes.
HERON_AT_WINDOW_SIZES(PatientListAtSizes);

}  // namespace
