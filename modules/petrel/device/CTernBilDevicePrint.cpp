// The device screen's settings sheet (command 13229): the current settings as the screen read
// them, the Tern sheet's identity rows and then the bilevel rows for the mode (the backup rate
// and I:E ratio on the MapleST only), drawn by the kit's sheet and printed through a temporary
// PDF file.

#include "common/reports/CPDFDocument.h"
#include "modules/kit/reports/BilevelSheetRows.h"
#include "modules/kit/reports/SettingsSheet.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "modules/kit/tern/device/SettingsPrintout.h"
#include "modules/petrel/device/CTernBilDevice.h"

namespace petrel {

namespace {

constexpr const char16_t* kPrintPrefix = u"KRM";
// Rows two label heights apart; the identity's last row is followed by an empty one.
constexpr double kRowAdvance = 2;

enum : UINT {
    kTextMaple = 2697,
    kTextMapleST = 2698,
    kTextUnknown = 2070,
};

using modkit::tern::SettingsPrintout;

}  // namespace

void CTernBilDevice::OnPrint() {
    modkit::TemporaryPdfPrint::Print(kPrintPrefix,
                                     [this](const CString& path) { return MakeSettingsPDF(path, 0) == 1; });
}

void CTernBilDevice::GetLanguageFont(CString& font) const {
    GetPrintFontFace(font);
}

int CTernBilDevice::MakeSettingsPDF(const CString& path, int protect) {
    CString font;
    GetLanguageFont(font);
    return modkit::SettingsSheet::MakePdf(path, protect, m_wLanguage, font,
                                          [this](CPDFDocument& document, double& y) { DrawSettingsPDF(document, y); });
}

void CTernBilDevice::DrawSettingsPDF(CPDFDocument& document, double& y) {
    CTernBilSettings& s = m_Data.CurrentSettings();
    const DeviceType code = s.GetDeviceType();
    const UINT model = code == SOMNIVALE_MAPLE ? kTextMaple : code == SOMNIVALE_MAPLEST ? kTextMapleST : kTextUnknown;
    // The patient row comes from the device's patient block; a block without names leaves it empty.
    SettingsPrintout::Rows rows = SettingsPrintout::HeadRows(m_Data, model);
    rows.push_back({CString(u" "), CString()});
    const auto mode = modkit::BilevelSheetRows(s, {.backupAndRatio = code == SOMNIVALE_MAPLEST});
    rows.insert(rows.end(), mode.begin(), mode.end());
    CString font;
    GetLanguageFont(font);
    SettingsPrintout::Draw(document, y, font, rows, kRowAdvance);
}

}  // namespace petrel
