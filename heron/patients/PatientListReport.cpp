/*
 * Lays the model's current rows out as a table in a PDF file and sends that file to the printer.
 * Print makes a print file, lets Write fill it and prints it only when writing succeeded; a step
 * that fails leaves its reason in error and ends with false. Write keeps one running height, y,
 * which titles, header and rows push down, and a new page sets it back to the top.
 */
#include "heron/patients/PatientListReport.h"

#include <array>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFPrintFile.h"
#include "common/reports/CPDFTxtBox.h"
#include "platform/core/ResourceChain.h"

namespace {

// The screen columns' shares of the line.
constexpr std::array<double, PatientListModel::kColumnCount> kShares = {140, 120, 90, 105, 125, 100};
constexpr double kRowHeight = 15;
constexpr UINT kTextTitle = 2052;  // "List of patients"

}  // namespace

PatientListReport::PatientListReport(const PatientListModel& model, const CString& title, WORD language)
    : m_model(model), m_title(title), m_language(language) {}

bool PatientListReport::Write(const CString& path, CString& error) const {
    try {
        CPDFDocument document;
        document.SetProtected(0);
        document.SetLanguage(m_language);
        if (document.NewDocument(path) != 1) {
            error = path;
            return false;
        }
        CPDF* pdf = document.GetPDFAPI();
        // Arial has no Japanese characters, so Japanese text needs another font; its titles are
        // also set in normal weight where other languages use bold.
        const CString font = m_language == CPDFDocument::kJapanese ? CString(u"MS Mincho") : CString(u"Arial");
        CPDFTxtBox titleBox(pdf, font, 14, CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
        titleBox.SetFontStyle(m_language == CPDFDocument::kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
        CPDFTxtBox headBox(pdf, font, 9, CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);
        headBox.SetFontStyle(m_language == CPDFDocument::kJapanese ? TXT_FONT_NORMAL : TXT_FONT_BOLD);
        CPDFTxtBox cellBox(pdf, font, 9, CColor(BC_BLACK, CS_CMYK), TXT_ALIGN_LEFT, TXT_ALIGN_CENTER);

        CPDFPageSize size;
        document.GetPageSize(-1, size);
        const double left = size.GetLMargin();
        const double right = size.GetWidth() - size.GetRMargin();
        const double bottom = size.GetHeight() - size.GetBMargin();
        double total = 0;
        for (double s : kShares) total += s;
        std::array<double, PatientListModel::kColumnCount + 1> x{};
        x[0] = left;
        for (std::size_t c = 0; c < kShares.size(); ++c) x[c + 1] = x[c] + (right - left) * kShares[c] / total;

        double y = size.GetTMargin() + 10;
        // Moves y past itself, 19 in all, so rows can follow at once; called again on each new
        // page.
        const auto header = [&] {
            pdf->RectShading(left, y, right, y + kRowHeight + 2, CColor(BC_GRAY235, CS_RGB), CColor(BC_WHITE, CS_RGB),
                             1);
            for (int c = 0; c < PatientListModel::kColumnCount; ++c)
                headBox.Draw(LoadText(PatientListModel::kColumnTitles[c]), x[c] + 2, y, x[c + 1] - 2,
                             y + kRowHeight + 2, PDF_TXT_FIT_AUTO);
            y += kRowHeight + 4;
        };
        // The list's own title, then what it shows when that is a choice of the patients.
        const CString title = LoadText(kTextTitle);
        titleBox.Draw(title, left, y, right, y + 24, PDF_TXT_FIT_AUTO);
        y += 28;
        // A list of all patients has this same title, so it is not printed twice; a letter or
        // search choice gets a second line.
        if (!m_title.IsEmpty() && m_title != title) {
            cellBox.Draw(m_title, left, y, right, y + kRowHeight, PDF_TXT_FIT_AUTO);
            y += kRowHeight + 6;
        }
        header();
        bool shaded = false;
        for (const CPUIDIdentity* identity : m_model.Rows()) {
            // Tested before drawing, so a row does not run over the bottom margin. A new page
            // starts again with the header and an unshaded row; the title stands on the first page
            // alone.
            if (y + kRowHeight > bottom) {
                document.AddPages(1);
                y = size.GetTMargin() + 10;
                header();
                shaded = false;
            }
            if (shaded)
                pdf->RectShading(left, y, right, y + kRowHeight, CColor(BC_GRAY245, CS_RGB), CColor(BC_GRAY245, CS_RGB),
                                 1);
            shaded = !shaded;
            for (int c = 0; c < PatientListModel::kColumnCount; ++c)
                cellBox.Draw(PatientListModel::ColumnText(*identity, c), x[c] + 2, y, x[c + 1] - 2, y + kRowHeight,
                             PDF_TXT_FIT_AUTO);
            y += kRowHeight;
        }
        document.Close();
        return true;
    } catch (CPDFException* e) {
        // The text must be taken before Delete, which frees the exception.
        e->GetErrorMessage(error);
        e->Delete();
        return false;
    }
}

bool PatientListReport::Print(CString& error) const {
    CPDFPrintFile file(kPrintFilePrefix);
    if (!file.IsValid()) {
        error = file.GetErrMsg();
        return false;
    }
    if (!Write(file.GetPath(), error)) return false;
    if (!file.Print()) {
        error = file.GetErrMsg();
        return false;
    }
    return true;
}
