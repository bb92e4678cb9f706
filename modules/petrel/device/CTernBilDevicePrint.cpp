// The device screen's settings sheet (command 13229): the current settings as the screen read
// them, the Tern sheet's identity rows and then the bilevel rows for the mode (the backup rate
// and I:E ratio on the MapleST only), drawn by the kit's sheet and printed through a temporary
// PDF file.

#include "common/reports/CPDFDocument.h"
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
    kTextMode = 2495,
    kTextBilevel = 2638,
    kTextEPAP = 2650,
    kTextIPAP = 2649,
    kTextLatencyTime = 2359,
    kTextComfortPressure = 2667,
    kTextBackupFrequency = 2336,
    kTextBpm = 2665,
    kTextIERatio = 2655,
    kTextESens = 2659,
    kTextISens = 2658,
    kTextRiseTime = 2654,
    kTextCPAP = 2575,
    kTextPrescribedPressure = 2497,
    kTextPressureAlter = 2340,
    kTextYes = 2060,
    kTextNo = 2341,
    kTextPatientPressure = 2669,
    kTextRampTime = 2571,
};

using modkit::tern::SettingsPrintout;

CString Number(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}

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
    const auto add = [&rows](UINT label, const CString& value) { rows.push_back({LoadText(label), value}); };

    if (s.IsBilevelEnabled()) {
        add(kTextMode, LoadText(kTextBilevel));
        add(kTextEPAP, s.FormatPressure(s.GetEPAPSetting()));
        add(kTextIPAP, s.FormatPressure(s.GetIPAPSetting()));
        CString latency;
        latency.Format(u"%d min (MAX:%d min)", static_cast<int>(s.GetRampTime()), static_cast<int>(s.GetMaxRampTime()));
        add(kTextLatencyTime, latency);
        add(kTextComfortPressure, s.FormatPressure(s.GetComfortPressure()));
        if (code == SOMNIVALE_MAPLEST) {
            CString backup;
            backup.Format(u"%d %s", s.GetBackUpFrequency() / 10, LoadText(kTextBpm));
            add(kTextBackupFrequency, backup);
            CString ratio;
            CTernBilSettings::GetIERatioString(s.GetIERatio(), ratio);
            add(kTextIERatio, ratio);
        }
        add(kTextESens, Number(s.GetSensibiliteExpiBil()));
        add(kTextISens, Number(s.GetSensibiliteInspiBil()));
        add(kTextRiseTime, Number(s.GetRiseTime()));
    } else {
        add(kTextMode, LoadText(kTextCPAP));
        add(kTextPrescribedPressure, s.FormatPressure(s.GetConsPressure()));
        const bool alter = s.IsPressureAlter();
        add(kTextPressureAlter, LoadText(alter ? kTextYes : kTextNo));
        if (alter) add(kTextPatientPressure, s.FormatPressure(s.GetPatientPressure()));
        add(kTextRampTime, SettingsPrintout::Minutes(s.GetRampTime(), s.GetMaxRampTime()));
        add(kTextComfortPressure, s.FormatPressure(s.GetComfortPressure()));
    }
    CString font;
    GetLanguageFont(font);
    SettingsPrintout::Draw(document, y, font, rows, kRowAdvance);
}

}  // namespace petrel
