// The device screen's settings sheet (command 13229): the rows of SettingsSheetRows drawn by the
// kit's sheet, printed through a private temporary PDF file.

#include "common/reports/CPDFDocument.h"
#include "modules/bilevel/device/CBilevelDevice.h"
#include "modules/bilevel/device/SettingsSheetRows.h"
#include "modules/kit/reports/SettingsSheet.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"

namespace bilevel {

namespace {

constexpr const char16_t* kPrintPrefix = u"NTR";
// Rows two label heights apart.
constexpr double kRowAdvance = 2;

}  // namespace

void CBilevelDevice::OnPrint() {
    modkit::TemporaryPdfPrint::Print(kPrintPrefix,
                                     [this](const CString& path) { return MakeSettingsPDF(path, 0) == 1; });
}

int CBilevelDevice::MakeSettingsPDF(const CString& path, int protect) {
    CString font;
    GetLanguageFont(font);
    return modkit::SettingsSheet::MakePdf(path, protect, m_wLanguage, font,
                                          [this](CPDFDocument& document, double& y) { DrawSettingsPage(document, y); });
}

void CBilevelDevice::DrawSettingsPage(CPDFDocument& document, double& y) {
    CString font;
    GetLanguageFont(font);
    modkit::SettingsSheet::Draw(document, y, font, LoadText(SettingsSheetTexts::kTitle), SettingsSheetRows(m_Data),
                                kRowAdvance);
}

}  // namespace bilevel
