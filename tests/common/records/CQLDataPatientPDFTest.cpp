// The patient page and notes blocks in PDF documents, looked at as a reader sees them.

#include <QImage>
#include <filesystem>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CPDFDocument.h"
#include "heron/resources/ProgramResources.h"
#include "tests/common/reports/ReportFixture.h"

namespace {

// Gives a test one open document on patient.pdf, plus the record root, a filled patient and Close.
// A fatal failure in SetUp makes gtest skip the test body, so the tests need not check the
// document again.
class PatientPdfTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        heron::RegisterStringTable();
        root = CString::FromUtf8(dir.Path() + "/");
        ASSERT_EQ(doc.NewDocument(CString::FromUtf8(file)), 1);
    }

    // A patient with a few of everything and only a third practitioner.
    void Fill(CQLDataPatient& p) {
        CQLDataPatientInfo& info = p.m_PatientInfo;
        info.m_sLastName = u"Doe";
        info.m_sFirstName = u"Jane";
        info.m_dtBirthDate = CMyOleDateTime(1980, 6, 15, 0, 0, 0);
        info.m_nSex = 2;
        info.m_nWeight = 80;
        info.m_nSize = 170;
        info.m_sHomeAddress = u"1 Main St";
        info.m_sHomeMore = u"Apt 2";
        info.m_sHomeTown = u"Lyon";
        info.m_sHomeZipCode = u"69000";
        info.m_sEmail = u"jane@example.org";
        info.m_sFreeNotes = u"First remark\r\nSecond remark";
        p.m_InsuranceInfo.m_sName = u"Acme";
        p.m_Physician3.m_sName = u"Martin";
        p.m_Physician3.m_sInitials = u"PM";
        p.m_Physician3.m_nSpeciality = 3;
        p.m_Physician3.m_sCity = u"Caen";
        p.m_Physician3.m_sPhone1 = u"0102";
        p.m_Physician3.m_sPhone2 = u"0304";
    }

    // Ends the document before the probes open the file by its path. Nothing can be drawn on doc
    // afterwards, so the export calls come first. Tests that need only positions ignore the
    // returned text.
    std::string Close() {
        doc.Close();
        return pdfprobe::Text(file);
    }

    // The initializer uses dir, which comes from the base class and is therefore constructed
    // before this member.
    std::string file = dir.File("patient.pdf");
    CString root;
    CPDFDocument doc;
};

// Case-sensitive substring search, so a part also matches inside a longer word or line.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(PatientPdfTest, PatientPageLinesAndColumns) {
    CQLDataPatient patient(u"PAT1", root);
    Fill(patient);
    // Both the input and the result: the block starts from y, and the export leaves in it the
    // place where the next block may begin.
    double y = 0;
    patient.ExportPDF(doc, u"Arial", y);
    // The expected age is asked from the record, since the years since 15 June 1980 grow with the
    // calendar and a fixed number would go stale.
    int age = 0;
    ASSERT_TRUE(patient.m_PatientInfo.GetAge(age));
    const std::string text = Close();
    // Some expected pieces are put together from several fields: body mass index 80 / 1.70² =
    // 27.68, the two address lines joined by a space, name, initials and speciality 3 as one text,
    // and the two telephone numbers joined by a slash.
    for (const std::string& expected :
         {std::string("Patient information"), std::string("Last name :"), std::string("Doe"), std::string("Female"),
          std::to_string(age) + " years", std::string("80 kg"), std::string("170 cm"), std::string("27.68 kg/m\u00b2"),
          std::string("1 Main St Apt 2"), std::string("Lyon"), std::string("69000"), std::string("jane@example.org"),
          std::string("Acme"), std::string("Third practitioner :"), std::string("Martin PM (Sleep specialist)"),
          std::string("Caen"), std::string("0102 / 0304")})
        EXPECT_TRUE(Has(text, expected)) << "missing \"" << expected << "\" in\n" << text;
    // Fields that Fill leaves empty must bring no label with them, among them the maiden name, the
    // SSN and the first two practitioners.
    for (const char* absent : {"Maiden Name", "First practitioner", "Second practitioner", "[2]", "SSN", "Phone"})
        EXPECT_FALSE(Has(text, absent)) << "unexpected \"" << absent << "\"";

    const auto page = pdfprobe::Words(file, 1);
    const auto title = pdfprobe::FindWord(page, "Patient");
    EXPECT_GT(title.yMin, CPDFPageSize::kTopMargin) << "from the top margin when y is 0";
    const auto label = pdfprobe::FindWord(page, "Last");
    const auto value = pdfprobe::FindWord(page, "Doe");
    EXPECT_NEAR(label.xMin, CPDFPageSize::kLeftMargin, 2);
    EXPECT_NEAR(label.yMin, value.yMin, 1) << "label and value on one line";
    // FindWord gives the box of the first word only, so the distance is counted from the left edge
    // of the label, not from its end.
    const auto widest = pdfprobe::FindWord(page, "Third");
    EXPECT_GT(value.xMin, widest.xMin + 50) << "values in a column right of the widest label";
    const auto last = pdfprobe::FindWord(page, "Caen");
    EXPECT_GT(y, last.yMax) << "y is left below the block";
}

TEST_F(PatientPdfTest, UsUnitsShowConvertedNumbers) {
    // Written before the export, which must pick the units up: 80 kg is 176.4 lb, shown as 176,
    // and 170 cm is 66.9 in, shown as 67. The body mass index stays metric.
    WriteProfile("[UI]\r\nUnits=US\r\n");
    CQLDataPatient patient(u"PAT1", root);
    Fill(patient);
    double y = 0;
    patient.ExportPDF(doc, u"Arial", y);
    const std::string text = Close();
    EXPECT_TRUE(Has(text, "176 lb")) << text;
    EXPECT_TRUE(Has(text, "67 in")) << text;
    EXPECT_TRUE(Has(text, "27.68 kg/m\u00b2")) << text;
}

TEST_F(PatientPdfTest, BlocksThatDoNotFitStartANewPage) {
    // A row asks for a block at height y and tells how many pages the document must have
    // afterwards. With PageBreak=1 the block stays on the current page even near the bottom.
    const struct {
        const char* what;
        bool notes;
        double y;
        std::vector<std::string> options;
        int pages;
    } cases[] = {
        {"patient page near the bottom", false, 700, {}, 2},
        {"patient page near the bottom, pages broken by the options", false, 700, {"PageBreak=1"}, 1},
        {"patient page with room", false, 20, {}, 1},
        {"notes near the bottom", true, 745, {}, 2},
        {"notes near the bottom, pages broken by the options", true, 745, {"PageBreak=1"}, 1},
        {"notes with room", true, 300, {}, 1},
    };
    for (const auto& c : cases) {
        // Called for rows without options too: the fourth row expects a second page although the
        // second row had set PageBreak=1, so the empty list has to undo that setting.
        UseOptions(c.options);
        // A fresh document per row, because the page count would otherwise carry over from the row
        // before.
        CPDFDocument d;
        const std::string path = dir.File("fit.pdf");
        ASSERT_EQ(d.NewDocument(CString::FromUtf8(path)), 1) << c.what;
        CQLDataPatient patient(u"PAT1", CString());
        Fill(patient);
        double y = c.y;
        if (c.notes)
            patient.ExportPDFNotes(d, u"Arial", y);
        else
            patient.ExportPDF(d, u"Arial", y);
        EXPECT_EQ(d.GetPageCount(), c.pages) << c.what;
        d.Close();
        const std::string word = c.notes ? "Notes" : "Patient";
        // Looks on the last expected page, so a title left behind on page 1 is not taken for one
        // that moved.
        const auto title = pdfprobe::FindWord(pdfprobe::Words(path, c.pages), word);
        if (c.pages == 2) {
            EXPECT_LT(title.yMin, 60) << c.what << ": the block starts at the new page's top";
        }
    }
}

TEST_F(PatientPdfTest, LandscapePageGivesWayToTheDefaultPage) {
    // A new document already has one page. The landscape page is the second, and the block opens a
    // third instead of using y = 300 on the landscape one.
    doc.AddPages(CPDFPageSize(CPDFPageSize::kA4LandscapeWidth, CPDFPageSize::kA4Height), 1);
    CQLDataPatient patient(u"PAT1", root);
    Fill(patient);
    double y = 300;
    patient.ExportPDF(doc, u"Arial", y);
    EXPECT_EQ(doc.GetPageCount(), 3);
    double notesY = 0;
    // Again a landscape page comes last, so the notes must open their own: 3 + 1 + 1 = 5 pages.
    doc.AddPages(CPDFPageSize(CPDFPageSize::kA4LandscapeWidth, CPDFPageSize::kA4Height), 1);
    patient.ExportPDFNotes(doc, u"Arial", notesY);
    EXPECT_EQ(doc.GetPageCount(), 5);
    doc.Close();
    EXPECT_NEAR(pdfprobe::PageSize(file, 3).width, CPDFPageSize::kA4Width, 0.01);
    EXPECT_LT(pdfprobe::FindWord(pdfprobe::Words(file, 3), "Patient").yMin, 60);
    EXPECT_TRUE(Has(pdfprobe::Text(file, 5), "Second remark"));
}

TEST_F(PatientPdfTest, NotesBlock) {
    CQLDataPatient patient(u"PAT1", root);
    Fill(patient);
    double y = 200;
    patient.ExportPDFNotes(doc, u"Arial", y);
    Close();
    const auto words = pdfprobe::Words(file, 1);
    const auto title = pdfprobe::FindWord(words, "Notes");
    const auto first = pdfprobe::FindWord(words, "First");
    const auto second = pdfprobe::FindWord(words, "Second");
    // Starting from y = 200 the title belongs at 196. The further 1 is tolerance for the measured
    // word box.
    EXPECT_GT(title.yMin, 196 - 1) << "from y - 4";
    EXPECT_GT(first.yMin, title.yMax);
    EXPECT_GT(second.yMin, first.yMax - 1) << "one line under the other";
    EXPECT_NEAR(first.xMin, CPDFPageSize::kLeftMargin, 2);
    EXPECT_GT(y, second.yMax);
    // Together with the line before, this keeps y within 20 below the last line, so that a
    // following block neither overlaps the notes nor leaves a wide gap.
    EXPECT_LT(y, second.yMax + 20);
}

TEST_F(PatientPdfTest, PhotoBesideTheLines) {
    // The record looks for its photo in the folder named after the patient under the root, so the
    // picture must be there before the export.
    std::filesystem::create_directory(dir.File("PAT1"));
    // One plain colour that the text does not use, so red pixels in the rendered page can be
    // counted as the photo.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(dir.File("PAT1/Face.BMP")), "BMP"));
    CQLDataPatient patient(u"PAT1", root);
    Fill(patient);
    double y = 0;
    patient.ExportPDF(doc, u"Arial", y);
    Close();
    const QImage page = pdfprobe::Render(file, 1, dir.File("page"));
    ASSERT_FALSE(page.isNull());
    const int right = static_cast<int>(CPDFPageSize::kA4Width - CPDFPageSize::kRightMargin);
    int inside = 0, outside = 0;
    for (int py = 0; py < page.height(); ++py)
        for (int px = 0; px < page.width(); ++px)
            if (pdfprobe::Distance(page.pixelColor(px, py), Qt::red) < 60) {
                (px >= right - 200 && px <= right + 1 && py < 200 ? inside : outside)++;
            }
    EXPECT_GT(inside, 400) << "the photo in the box at the right of the lines";
    EXPECT_EQ(outside, 0);
    EXPECT_GE(y, 40 + 100) << "y is below the photo";
}

}  // namespace
