// The device screen's settings sheet (command 13229): the current settings as the screen read
// them, the Tern sheet's identity rows and then Gannet's rows for the mode, drawn by the kit's
// sheet and printed through a temporary PDF file.

#include <vector>

#include "common/reports/CPDFDocument.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/kit/reports/SettingsSheet.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"
#include "modules/kit/tern/device/SettingsPrintout.h"

namespace gannet {

namespace {

// Produces the printed settings sheet from the values already in m_Data, without any protocol
// call. OnPrint hands the kit a callback that writes the PDF to a given path, MakeSettingsPDF
// supplies language and font, and DrawSettingsSheet collects label and value rows before drawing
// them in one go. The mode value decides which set of rows follows the identity rows.
constexpr const char16_t* kPrintPrefix = u"KRM";

enum : UINT {
    kTextBirch = 2695,
    kTextCedar = 2696,
    kTextUnknown = 2070,
    kTextMode = 2495,
    kTextMinPressure = 2586,
    kTextMaxPressure = 2585,
    kTextLatencyTime = 2359,
    kTextPressureDecrease = 2343,
    kTextSlow = 2347,
    kTextFast = 2346,
    kTextCommandOnFLRun = 2644,
    kTextEnabled = 2170,
    kTextDisabled = 2171,
    kTextMaxPressureOnApnea = 2515,
    kTextComfortPressure = 2667,
    kTextCPAP = 2575,
    kTextPrescribedPressure = 2497,
    kTextPressureAlter = 2340,
    kTextYes = 2060,
    kTextNo = 2341,
    kTextPatientPressure = 2669,
    kTextRampTime = 2571,
};

using modkit::tern::SettingsPrintout;

}  // namespace

void CTernAutoDevice::OnPrint() {
    // MakeSettingsPDF gives an int, and only 1 counts as a written file; any other value is passed
    // on as failure.
    modkit::TemporaryPdfPrint::Print(kPrintPrefix,
                                     [this](const CString& path) { return MakeSettingsPDF(path, 0) == 1; });
}

int CTernAutoDevice::MakeSettingsPDF(const CString& path, int protect) {
    CString font;
    GetPrintFontFace(font);
    return modkit::SettingsSheet::MakePdf(path, protect, m_wLanguage, font, [this](CPDFDocument& document, double& y) {
        DrawSettingsSheet(document, y);
    });
}

void CTernAutoDevice::DrawSettingsSheet(CPDFDocument& document, double& y) {
    CTernAutoSettings& s = m_Data.CurrentSettings();
    // The type comes from the current settings record, whereas ModelCaption reads it from m_Data
    // itself, so both must be kept in step. A type that is neither Birch nor Cedar gets the
    // unknown text.
    const UINT model = s.GetDeviceType() == SOMNIVALE_BIRCH   ? kTextBirch
                       : s.GetDeviceType() == SOMNIVALE_CEDAR ? kTextCedar
                                                              : kTextUnknown;
    SettingsPrintout::Rows rows = SettingsPrintout::HeadRows(m_Data, model);
    // Rows are appended in call order, so moving an add call moves its line in the list given to
    // Draw.
    const auto add = [&rows](UINT label, const CString& value) { rows.push_back({LoadText(label), value}); };

    // Any nonzero mode takes the pilot branch and adds eight rows; zero means CPAP. A Birch's
    // programmed sets are stored with mode 0 and so fall in the CPAP branch once current.
    if (s.GetModeOsprey() != 0) {
        CString mode;
        s.GetPilotModeString(mode);
        add(kTextMode, mode);
        add(kTextMinPressure, s.FormatPressure(s.GetMinPressure()));
        add(kTextMaxPressure, s.FormatPressure(s.GetMaxPressure()));
        add(kTextLatencyTime, SettingsPrintout::Minutes(s.GetRampTime(), s.GetMaxRampTime()));
        add(kTextPressureDecrease, LoadText(s.GetEnableDisableFlag() & ENABLE_SLOW_DECREASE ? kTextSlow : kTextFast));
        // One bit of the mode value is tested here, so the mode can be nonzero, and this branch
        // taken, while the row still reads disabled.
        add(kTextCommandOnFLRun, LoadText(s.GetModeOsprey() & MODE_FL_RUN_COMMAND ? kTextEnabled : kTextDisabled));
        add(kTextMaxPressureOnApnea, s.FormatPressure(s.GetPresMaxCmdPause()));
        add(kTextComfortPressure, s.FormatPressure(s.GetComfortPressure()));
    } else {
        add(kTextMode, LoadText(kTextCPAP));
        add(kTextPrescribedPressure, s.FormatPressure(s.GetConsPressure()));
        const bool alter = s.IsPressureAlter() == 1;
        add(kTextPressureAlter, LoadText(alter ? kTextYes : kTextNo));
        // The patient pressure is listed only when altering is allowed, so the CPAP branch adds
        // six rows with it and five without.
        if (alter) add(kTextPatientPressure, s.FormatPressure(s.GetPatientPressure()));
        add(kTextRampTime, SettingsPrintout::Minutes(s.GetRampTime(), s.GetMaxRampTime()));
        add(kTextComfortPressure, s.FormatPressure(s.GetComfortPressure()));
    }
    CString font;
    GetPrintFontFace(font);
    SettingsPrintout::Draw(document, y, font, rows);
}

}  // namespace gannet
