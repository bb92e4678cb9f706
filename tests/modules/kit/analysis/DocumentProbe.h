#pragma once
// What the analysis views' document tests read back: a file's bytes, and a report (on a module's
// probe report) that writes "Kind<n>" where the document asks it, or fails the document.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/base/CColor.h"
#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFException.h"
#include "common/reports/CPDFTxtBox.h"

namespace analysis_test {

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Probe>
class KindWritingReport : public Probe {
public:
    template <class View>
    KindWritingReport(View* view, int kind) : Probe(view), m_text(u"Kind" + CString::Formatted(u"%d", kind)) {}
    void ExportPDF(CPDFDocument& doc, double& y) override {
        if (failing) throw new CPDFException(u"The page could not be drawn.");
        CPDFTxtBox box(doc.GetPDFAPI(), u"Arial", 10, CColor(BC_BLACK, CS_RGB), TXT_ALIGN_LEFT, TXT_ALIGN_TOP);
        box.Draw(m_text, 50, y + 60, 500, y + 80);
        y += 20;
    }
    bool failing = false;

private:
    CString m_text;
};

}  // namespace analysis_test
