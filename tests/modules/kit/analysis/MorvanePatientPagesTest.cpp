// The Morvane views' patient and notes pages: the record's rows with "-" for what is not set, the
// modules' differences (weight rule, cell-phone row, each town row with its own state), the
// practitioners with a name, and the pages read back from a written document.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/base/CColor.h"
#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFTxtBox.h"
#include "heron/resources/ProgramResources.h"
#include "modules/kit/morvane/analysis/PatientPages.h"
#include "tests/platform/pdf/PdfProbe.h"

namespace modkit::morvane {
namespace {

// Each test fills a CQLDataPatient in memory and hands it, with a module's rules, to the page
// functions. The first three check the label and value rows that PatientPageRows returns, mostly
// looked up by label through Value. The last two write a PDF into a temporary folder, close it and
// compare the positions of its words. Labels and values are compared as English text, so the
// fixture registers the string table once, before the first test builds a row.
class MorvanePatientPages : public ::testing::Test {
public:
    static void SetUpTestSuite() { heron::RegisterStringTable(); }
};

// The value of the row whose label begins with `label`; "?" when there is none.
std::string Value(const std::vector<PatientPageRow>& rows, const std::string& label) {
    // The whole label has to match, colon included, so "Town :" does not pick up the "Town [2] :"
    // row.
    for (const PatientPageRow& row : rows)
        if (row.label.ToUtf8() == label) return row.value.ToUtf8();
    // Differs from the "-" of an unset value, so a missing row cannot pass for an empty one.
    return "?";
}

TEST_F(MorvanePatientPages, RowsShowWhatIsSetAndADashForTheRest) {
    CQLDataPatient patient;
    CQLDataPatientInfo& info = patient.m_PatientInfo;
    info.m_sLastName = u"Martin";
    info.m_sHomeState = u"Oregon";
    info.m_sOtherTown = u"Salem";
    info.m_sOtherState = u"Ohio";
    // A size without a weight: the size row is filled, but the BMI needs both and stays "-".
    info.m_nSize = 175;
    info.m_nSex = 2;
    const std::vector<PatientPageRow> rows = PatientPageRows(patient, {});
    const std::pair<const char*, const char*> expected[] = {
        {"Last name :", "Martin"},
        {"First name :", "-"},
        {"Age :", "-"},
        {"Sex :", "Female"},
        {"Weight :", "-"},
        {"Size :", "175 cm"},
        {"BMI :", "-"},
        {"Address :", "-"},
        // A state without a town, and each town row with its own address's state.
        {"Town :", "- (Oregon)"},
        {"Town [2] :", "Salem (Ohio)"},
        {"Email :", "-"},
        {"Insurance :", "-"},
    };
    for (const auto& [label, value] : expected) EXPECT_EQ(Value(rows, label), value) << label;
    // These 26 rows are there whatever the record holds; each named practitioner adds one after
    // them.
    EXPECT_EQ(rows.size(), 26u) << "no practitioner row without a name";
}

TEST_F(MorvanePatientPages, TheModulesRulesForWeightAndCellPhone) {
    // The BMI is the weight over the square of the size in metres: 80 kg at 200 cm gives 80 / (2.0
    // x 2.0) = 20.00. The first rule decides whether a negative weight is shown: -3 gives "-"
    // without it and "-3 kg" with it. The BMI stays "-" in both cases.
    const struct {
        int weight, size;
        PatientPageRules rules;
        const char* weightShown;
        const char* bmi;
    } cases[] = {
        {80, 200, {}, "80 kg", "20.00"},
        {0, 175, {}, "-", "-"},
        {-3, 175, {false, 1.5}, "-", "-"},
        {-3, 175, {true, 1.5}, "-3 kg", "-"},
    };
    for (const auto& c : cases) {
        CQLDataPatient patient;
        patient.m_PatientInfo.m_nWeight = c.weight;
        patient.m_PatientInfo.m_nSize = c.size;
        const std::vector<PatientPageRow> rows = PatientPageRows(patient, c.rules);
        EXPECT_EQ(Value(rows, "Weight :"), c.weightShown) << c.weight;
        EXPECT_EQ(Value(rows, "BMI :"), c.bmi) << c.weight;
    }
    CQLDataPatient patient;
    // The second rule sets the factor of the first cell-phone row only; the "[2]" row keeps 1.5
    // under both values.
    for (const double factor : {1.5, 2.0}) {
        const std::vector<PatientPageRow> rows = PatientPageRows(patient, {false, factor});
        for (const PatientPageRow& row : rows) {
            if (row.label.ToUtf8() == "Cell Phone :") {
                EXPECT_EQ(row.factor, factor);
            }
            if (row.label.ToUtf8() == "Cell Phone [2] :") {
                EXPECT_EQ(row.factor, 1.5);
            }
        }
    }
}

TEST_F(MorvanePatientPages, PractitionersWithANameOnlyInTheirOrder) {
    CQLDataPatient patient;
    // The second practitioner is left without a name: it gets no row, and the third still carries
    // its own "Third" label instead of moving up.
    patient.m_Physician1.m_sName = u"Durand";
    patient.m_Physician1.m_sInitials = u"JD";
    patient.m_Physician1.m_nSpeciality = 3;
    patient.m_Physician1.m_sCity = u"Lyon";
    patient.m_Physician1.m_sPhone1 = u"0102";
    patient.m_Physician1.m_sPhone2 = u"0304";
    patient.m_Physician3.m_sName = u"Roux";
    patient.m_Physician3.m_nSpeciality = 7;
    const std::vector<PatientPageRow> rows = PatientPageRows(patient, {});
    // Stops the test here when a row is missing, since rows 26 and 27 are read by index below.
    ASSERT_EQ(rows.size(), 28u);
    EXPECT_EQ(rows[26].label.ToUtf8(), "First practitioner :");
    EXPECT_EQ(rows[26].value.ToUtf8(), "Durand JD (Sleep specialist)\nLyon\n0102 / 0304");
    EXPECT_EQ(rows[27].label.ToUtf8(), "Third practitioner :");
    // Only the values drop out when fields are empty: the space before the missing initials, the
    // brackets, the line breaks and the slash all stay. Speciality 7 gives no text between the
    // brackets.
    EXPECT_EQ(rows[27].value.ToUtf8(), "Roux  ()\n\n / ");
}

TEST_F(MorvanePatientPages, BothPagesReadBackFromTheDocument) {
    pdfprobe::TempDir dir;
    CQLDataPatient patient;
    patient.m_PatientInfo.m_sLastName = u"Martin";
    patient.m_PatientInfo.m_sFirstName = u"Claire";
    patient.m_PatientInfo.m_sFreeNotes = u"Mask changed in March.\nHumidifier on 3.";
    const std::string path = dir.File("patient.pdf");
    CPDFDocument doc;
    ASSERT_EQ(doc.NewDocument(CString::FromUtf8(path)), 1);
    double y = 0;
    // y goes in as the top of the block and comes back moved down past what was drawn, which lets
    // the next block be placed under it.
    ExportPatientInfosPDF(doc, u"Arial", patient, {}, y);
    const double afterRows = y;
    EXPECT_GT(afterRows, 300);
    y += 30;
    ExportNotesPDF(doc, u"Arial", patient, y);
    EXPECT_GT(y, afterRows + 30);
    // The probes open the file by its path, so the document has to be closed before they read it.
    doc.Close();
    ASSERT_EQ(pdfprobe::PageCount(path), 1);
    const std::vector<pdfprobe::Word> words = pdfprobe::Words(path, 1);
    const pdfprobe::Word title = pdfprobe::FindWord(words, "Patient");
    const pdfprobe::Word last = pdfprobe::FindWord(words, "Martin");
    const pdfprobe::Word notes = pdfprobe::FindWord(words, "Notes");
    const pdfprobe::Word mask = pdfprobe::FindWord(words, "Mask");
    // yMin grows down the page: the title comes first, then the rows, the notes heading and the
    // notes themselves.
    EXPECT_LT(title.yMin, last.yMin);
    EXPECT_LT(last.yMin, notes.yMin);
    EXPECT_LT(notes.yMin, mask.yMin);
    // The values share one tab right of every label.
    const pdfprobe::Word claire = pdfprobe::FindWord(words, "Claire");
    EXPECT_DOUBLE_EQ(last.xMin, claire.xMin);
    EXPECT_GT(last.xMin, pdfprobe::FindWord(words, "Relationship").xMax);
    // The second line of the notes has to survive the line break in the field.
    EXPECT_NE(pdfprobe::Text(path).find("Humidifier on 3."), std::string::npos);
}

TEST_F(MorvanePatientPages, TheValueColumnUnderEachModulesRule) {
    pdfprobe::TempDir dir;
    CQLDataPatient patient;
    patient.m_PatientInfo.m_sLastName = u"Martin";
    patient.m_Physician1.m_sName = u"Durand";
    // The values start at the widest label plus a gap. One rule measures the labels of the rows
    // actually drawn and adds 20, the other measures a fixed list of labels and adds 50.
    const struct {
        ValueColumn column;
        double gap;
        bool fromDrawnRows;
    } cases[] = {{ValueColumn::kDrawnLabels, 20, true}, {ValueColumn::kListedLabels, 50, false}};
    for (const auto& c : cases) {
        // Both cases write to the same name, so each document is closed and read before the next
        // one replaces it.
        const std::string path = dir.File("column.pdf");
        CPDFDocument doc;
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(path)), 1);
        PatientPageRules rules;
        rules.valueColumn = c.column;
        // Measures with the document's own PDF interface, in Arial 8; another font or size would
        // give widths that do not match the labels on the page.
        CPDFTxtBox label(doc.GetPDFAPI(), u"Arial", 8, CColor(BC_GRAY77, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
        double widest = 0;
        if (c.fromDrawnRows) {
            // The named practitioner has a row here, so its label takes part in the widest width.
            for (const PatientPageRow& row : PatientPageRows(patient, rules))
                widest = std::max(widest, label.GetTextWidth(row.label));
        } else {
            for (const CString& text : PatientPageListedLabels()) widest = std::max(widest, label.GetTextWidth(text));
        }
        double y = 0;
        ExportPatientInfosPDF(doc, u"Arial", patient, rules, y);
        doc.Close();
        const std::vector<pdfprobe::Word> words = pdfprobe::Words(path, 1);
        // The column is measured from the left edge of the labels, which keeps the page margin out
        // of the comparison.
        const double labels = pdfprobe::FindWord(words, "Last").xMin;
        EXPECT_NEAR(pdfprobe::FindWord(words, "Martin").xMin - labels, widest + c.gap, 1.0) << c.gap;
    }
    const std::vector<CString> listed = PatientPageListedLabels();
    // The listed labels do not depend on the patient and carry no colon: "Address [2]" here.
    ASSERT_EQ(listed.size(), 21u);
    EXPECT_EQ(listed[7].ToUtf8(), "Address [2]");
    EXPECT_EQ(listed.back().ToUtf8(), "Relationship");
}

}  // namespace
}  // namespace modkit::morvane
