// The device screen's settings sheet (command 13229), drawn by the kit's sheet and printed through
// a temporary PDF file, and its text export (command 10179).

#include <vector>

#include "common/reports/CPDFDocument.h"
#include "modules/kit/export/TextExportCommand.h"
#include "modules/kit/morvane/device/SheetIdentity.h"
#include "modules/kit/reports/SettingsSheet.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "modules/osprey/data/SettingsSummary.h"
#include "modules/osprey/device/COspreyDevice.h"

namespace osprey {

namespace {

// Handed to the kit with each print job started by OnPrint.
constexpr const char16_t* kPrintPrefix = u"NTR";
// Rows two label heights apart.
constexpr double kRowAdvance = 2;

// Text numbers for LoadText: the title heads the sheet, and one of the other three is chosen as
// the model's name in SettingsSheetRows.
enum : UINT {
    kTextTitle = 2523,  // "setting change"
    kTextBirch = 2080,
    kTextCedar = 2081,
    kTextUnknown = 2070,
};

}  // namespace

// The kit supplies the path and the callback fills it. Only a result of exactly 1 from
// MakeSettingsPDF is passed on as true; any other value reaches the kit as false.
void COspreyDevice::OnPrint() {
    modkit::TemporaryPdfPrint::Print(kPrintPrefix,
                                     [this](const CString& path) { return MakeSettingsPDF(path, 0) == 1; });
}

int COspreyDevice::MakeSettingsPDF(const CString& path, int protect) {
    CString font;
    GetPrintFontFace(font);
    // The drawing callback holds font, a local, by reference, so it must not be kept or run after
    // this call returns.
    return modkit::SettingsSheet::MakePdf(
        path, protect, m_wLanguage, font, [this, &font](CPDFDocument& document, double& y) {
            modkit::SettingsSheet::Draw(document, y, font, LoadText(kTextTitle), SettingsSheetRows(), kRowAdvance);
        });
}

std::vector<modkit::SettingsSheet::Row> COspreyDevice::SettingsSheetRows() {
    const COspreySettings& s = m_Data.CurrentSettings();
    // Any device type other than Birch or Cedar, an unset one included, falls to kTextUnknown, so
    // the sheet still gets a model row.
    const UINT model = s.GetDeviceType() == MORVANE_BIRCH   ? kTextBirch
                       : s.GetDeviceType() == MORVANE_CEDAR ? kTextCedar
                                                            : kTextUnknown;
    // The identity rows come first and the settings follow in the order of the summary, since rows
    // are only appended.
    std::vector<modkit::SettingsSheet::Row> rows = modkit::morvane::SheetIdentity::Rows(m_Data, model);
    for (const SummaryRow& r : SettingsSummaryRows(s, PatientPressureRow::WhenPressureAlter))
        rows.push_back({LoadText(r.label), r.value});
    return rows;
}

void COspreyDevice::OnExportSessions() {
    modkit::SaveTextExport(m_Data, m_Data.CurrentSettings().GetPatientReference(), this);
}

}  // namespace osprey
