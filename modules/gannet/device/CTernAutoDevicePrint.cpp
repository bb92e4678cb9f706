// The device screen's settings sheet (command 13229): the current settings as the screen read
// them, drawn by the kit's sheet and printed through a temporary PDF file.

#include <vector>

#include "common/reports/CPDFDocument.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/kit/reports/SettingsSheet.h"
#include "modules/kit/reports/TemporaryPdfPrint.h"

namespace gannet {

namespace {

constexpr const char16_t* kPrintPrefix = u"KRM";
// The device's patient block: UTF-16 texts, high byte first, the last name's 30 characters
// before the first name's 20.
constexpr int kLastNameChars = 30;
constexpr int kFirstNameChars = 20;

enum : UINT {
    kTextTitle = 2523,
    kTextDateTime = 2617,
    kTextDateTimeFormat = 2351,
    kTextDevice = 2487,
    kTextBirch = 2695,
    kTextCedar = 2696,
    kTextUnknown = 2070,
    kTextSerialNumber = 2483,
    kTextPatientReference = 2482,
    kTextInventoryNumber = 2484,
    kTextPatient = 2077,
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

// One text of the patient block, up to its first zero character; what the block does not hold
// is left out.
CString BlockText(const CByteArray& block, int offset, int chars) {
    std::u16string text;
    for (int i = 0; i < chars; ++i) {
        const INT_PTR at = offset + 2 * i;
        if (at + 1 >= block.GetSize()) break;
        const char16_t c = static_cast<char16_t>(block[at] << 8 | block[at + 1]);
        if (c == 0) break;
        text.push_back(c);
    }
    CString result(std::move(text));
    result.TrimRight();
    return result;
}

CString Minutes(DWORD time, DWORD maximum) {
    CString text;
    text.Format(u"%d min (%d min)", static_cast<int>(time), static_cast<int>(maximum));
    return text;
}

}  // namespace

void CTernAutoDevice::OnPrint() {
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
    std::vector<modkit::SettingsSheet::Row> rows;
    const auto add = [&rows](UINT label, const CString& value) { rows.push_back({LoadText(label), value}); };

    add(kTextDateTime, s.GetDate().Format(kTextDateTimeFormat));
    const UINT model = s.GetDeviceType() == SOMNIVALE_BIRCH   ? kTextBirch
                       : s.GetDeviceType() == SOMNIVALE_CEDAR ? kTextCedar
                                                              : kTextUnknown;
    add(kTextDevice, CString::Formatted(u"%s (%s)", LoadText(model), m_Data.GetSoftwareVersion()));
    add(kTextSerialNumber, m_Data.GetSerialNumber());
    add(kTextPatientReference, s.GetPatientReference());
    add(kTextInventoryNumber, s.GetClientNumber());
    CByteArray block;
    m_Data.GetInfosPat(block);
    const CString last = BlockText(block, 0, kLastNameChars);
    const CString first = BlockText(block, 2 * kLastNameChars, kFirstNameChars);
    add(kTextPatient, last.IsEmpty() && first.IsEmpty() ? CString() : last + u", " + first);

    if (s.GetModeOsprey() != 0) {
        CString mode;
        s.GetPilotModeString(mode);
        add(kTextMode, mode);
        add(kTextMinPressure, s.FormatPressure(s.GetMinPressure()));
        add(kTextMaxPressure, s.FormatPressure(s.GetMaxPressure()));
        add(kTextLatencyTime, Minutes(s.GetRampTime(), s.GetMaxRampTime()));
        add(kTextPressureDecrease, LoadText(s.GetEnableDisableFlag() & ENABLE_SLOW_DECREASE ? kTextSlow : kTextFast));
        add(kTextCommandOnFLRun, LoadText(s.GetModeOsprey() & MODE_FL_RUN_COMMAND ? kTextEnabled : kTextDisabled));
        add(kTextMaxPressureOnApnea, s.FormatPressure(s.GetPresMaxCmdPause()));
        add(kTextComfortPressure, s.FormatPressure(s.GetComfortPressure()));
    } else {
        add(kTextMode, LoadText(kTextCPAP));
        add(kTextPrescribedPressure, s.FormatPressure(s.GetConsPressure()));
        const bool alter = s.IsPressureAlter() == 1;
        add(kTextPressureAlter, LoadText(alter ? kTextYes : kTextNo));
        if (alter) add(kTextPatientPressure, s.FormatPressure(s.GetPatientPressure()));
        add(kTextRampTime, Minutes(s.GetRampTime(), s.GetMaxRampTime()));
        add(kTextComfortPressure, s.FormatPressure(s.GetComfortPressure()));
    }
    CString font;
    GetPrintFontFace(font);
    modkit::SettingsSheet::Draw(document, y, font, LoadText(kTextTitle), rows);
}

}  // namespace gannet
