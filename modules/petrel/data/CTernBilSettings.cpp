#include "modules/petrel/data/CTernBilSettings.h"

#include "modules/kit/data/IERatio.h"
#include "modules/kit/data/SettingsRecord.h"
#include "modules/kit/tern/data/SettingsRecord.h"

namespace petrel {

namespace {

enum : UINT {
    kTextYes = 2060,
    kTextOff = 2225,
    kTextMinutes = 2291,
    kTextPressureAlter = 2340,
    kTextNo = 2341,
    kTextHumidifier = 2461,
    kTextMode = 2495,
    kTextPrescribedPressure = 2497,
    kTextRampTime = 2571,
    kTextCPAP = 2575,
    kTextInspSens = 2631,
    kTextExpSens = 2633,
    kTextBilevel = 2638,
    kTextIPAP = 2649,
    kTextEPAP = 2650,
    kTextBackupFrequency = 2651,
    kTextRiseTime = 2654,
    kTextIERatio = 2655,
    kTextBpm = 2665,
    kTextComfortPressure = 2667,
    kTextPatientPressure = 2669,
    kTextDisablingHumidifier = 2716,
    kTextPatientCircuit = 2720,
    kTextSpecific = 2722,
    kTextConfigured = 2723,
    kTextNotConfigured = 2724,
};

CString Line(UINT label, const CString& value) {
    return LoadText(label) + u" : " + value;
}

CString NumberLine(UINT label, int value) {
    CString line;
    line.Format(u"%s : %01d", LoadText(label), value);
    return line;
}

int SetBit(int flags, int bit, bool on) {
    return on ? flags | bit : flags & ~bit;
}

}  // namespace

CTernBilSettings::CTernBilSettings(DeviceType code) {
    SetDeviceType(code);
    CTernBilSettings::InitMembers();
}

CTernBilSettings::CTernBilSettings(const CTernBilSettings& other) : CTernBaseSettings() {
    *this = other;
}

void CTernBilSettings::InitMembers() {
    CTernBaseSettings::InitMembers();
    m_f = Fields{};
}

void CTernBilSettings::Assign(const CPPCSettings& other) {
    modkit::AssignSameClass(*this, other);
}

int CTernBilSettings::ChangeDeviceType(DeviceType code) {
    return modkit::ChangeDeviceType<CTernBaseSettings>(*this, code);
}

void CTernBilSettings::SetLedButtonState(const BYTE& state) {
    modkit::SetLedButtonState<CTernBaseSettings>(*this, state);
}

CTernBilSettings& CTernBilSettings::operator=(const CTernBilSettings& other) {
    if (this == &other) return *this;
    CTernBaseSettings::operator=(other);
    m_f = other.m_f;
    return *this;
}

bool CTernBilSettings::operator==(const CTernBilSettings& other) const {
    const Fields& a = m_f;
    const Fields& b = other.m_f;
    return CTernBaseSettings::operator==(other) && a.ConsPressure == b.ConsPressure &&
           a.PatientPressure == b.PatientPressure && a.IPAP == b.IPAP && a.EPAP == b.EPAP &&
           a.BackUpFrequency == b.BackUpFrequency && a.IERatio == b.IERatio &&
           a.SensibiliteInspiBil == b.SensibiliteInspiBil && a.SensibiliteExpiBil == b.SensibiliteExpiBil &&
           a.RiseTime == b.RiseTime && a.EnableDisableFlag == b.EnableDisableFlag &&
           a.CalibrationFlag == b.CalibrationFlag && a.NormalLimit == b.NormalLimit && a.FlowLimit == b.FlowLimit &&
           a.ExpertLimit == b.ExpertLimit && a.SurfaceLimit == b.SurfaceLimit &&
           a.TempsMiniRonflHaut == b.TempsMiniRonflHaut && a.TpsPause == b.TpsPause &&
           a.PourcentDimAmpPause == b.PourcentDimAmpPause && a.PourcentDimAmpHypop == b.PourcentDimAmpHypop &&
           a.TpsMiniHypop == b.TpsMiniHypop && a.MinPressure == b.MinPressure && a.MaxPressure == b.MaxPressure &&
           a.MinCPAPPressure == b.MinCPAPPressure && a.MaxCPAPPressure == b.MaxCPAPPressure &&
           a.SeuilDetPauseCentrale == b.SeuilDetPauseCentrale && a.TimeCounterHour == b.TimeCounterHour &&
           a.TimeCounterMinute == b.TimeCounterMinute && a.ClientNumber == b.ClientNumber &&
           a.LanguageDefined == b.LanguageDefined && a.LanguageSelected == b.LanguageSelected;
}

bool CTernBilSettings::IsContentEqual(const TimeStampedElement& other) const {
    const CTernBilSettings* o = modkit::AsRecordOf<CTernBilSettings>(other);
    if (!o) return false;
    const Fields& a = m_f;
    const Fields& b = o->m_f;
    return a.ConsPressure == b.ConsPressure && a.PatientPressure == b.PatientPressure &&
           GetComfortPressure() == o->GetComfortPressure() && GetRampTime() == o->GetRampTime() &&
           GetMaxRampTime() == o->GetMaxRampTime() && a.EnableDisableFlag == b.EnableDisableFlag &&
           a.CalibrationFlag == b.CalibrationFlag && a.IPAP == b.IPAP && a.EPAP == b.EPAP &&
           a.BackUpFrequency == b.BackUpFrequency && a.IERatio == b.IERatio &&
           a.SensibiliteInspiBil == b.SensibiliteInspiBil && a.SensibiliteExpiBil == b.SensibiliteExpiBil &&
           a.RiseTime == b.RiseTime;
}

void CTernBilSettings::SetPressureAlter(bool on) {
    m_f.EnableDisableFlag = SetBit(m_f.EnableDisableFlag, ENABLE_PRESSURE_ALTER, on);
}

void CTernBilSettings::SetBilevelMode(bool on) {
    m_f.EnableDisableFlag = SetBit(m_f.EnableDisableFlag, ENABLE_BILEVEL, on);
}

void CTernBilSettings::SetTitrationFlag(bool on) {
    m_f.EnableDisableFlag = SetBit(m_f.EnableDisableFlag, ENABLE_TITRATION, on);
}

void CTernBilSettings::SetCalibH2OTank(bool on) {
    m_f.CalibrationFlag = SetBit(m_f.CalibrationFlag, CALIB_H2O_TANK, on);
}

void CTernBilSettings::SetCalibTube15mm(bool on) {
    m_f.CalibrationFlag = SetBit(m_f.CalibrationFlag, CALIB_TUBE_15MM, on);
}

void CTernBilSettings::SetCalibSpecif(bool on) {
    m_f.CalibrationFlag = SetBit(m_f.CalibrationFlag, CALIB_SPECIFIC | CALIB_SPECIFIC_DEFINED, on);
}

void CTernBilSettings::GetIERatioString(const int& code, CString& text) {
    text = modkit::IERatioText(code);
}

void CTernBilSettings::GetCalibString(CString& text) const {
    if (IsCalibSpecif()) {
        text =
            LoadText(kTextSpecific) + u" : " + LoadText(IsCalibSpecifDefined() ? kTextConfigured : kTextNotConfigured);
        return;
    }
    text = IsCalibTube15mm() ? u"Ø15mm" : u"Ø22mm";
    if (IsCalibH2OTank()) text += u" + HH";
}

void CTernBilSettings::GetPilotModeString(CString& text) const {
    text = LoadText(IsBilevelEnabled() ? kTextBilevel : kTextCPAP);
}

int CTernBilSettings::GetMainSettings(CStringArray& lines, DWORD groups) {
    const INT_PTR before = lines.GetSize();
    if (groups & SETTINGS_GROUP_THERAPY) {
        if (!IsBilevelEnabled()) {
            lines.Add(Line(kTextMode, LoadText(kTextCPAP)));
            lines.Add(Line(kTextPrescribedPressure, FormatPressure(m_f.ConsPressure)));
            lines.Add(Line(kTextPressureAlter, LoadText(IsPressureAlter() ? kTextYes : kTextNo)));
            if (IsPressureAlter()) lines.Add(Line(kTextPatientPressure, FormatPressure(m_f.PatientPressure)));
        } else {
            CString mode;
            GetPilotModeString(mode);
            lines.Add(Line(kTextMode, mode));
            lines.Add(Line(kTextEPAP, FormatPressure(m_f.EPAP)));
            lines.Add(Line(kTextIPAP, FormatPressure(m_f.IPAP)));
            if (GetDeviceType() == SOMNIVALE_MAPLEST) {
                CString backup;
                backup.Format(u"%s : %01d %s", LoadText(kTextBackupFrequency), m_f.BackUpFrequency / 10,
                              LoadText(kTextBpm));
                lines.Add(backup);
                lines.Add(Line(kTextIERatio, modkit::IERatioText(m_f.IERatio)));
            }
            lines.Add(NumberLine(kTextRiseTime, m_f.RiseTime));
            lines.Add(NumberLine(kTextInspSens, m_f.SensibiliteInspiBil));
            lines.Add(NumberLine(kTextExpSens, m_f.SensibiliteExpiBil));
        }
        modkit::tern::AddRampLines(*this, lines, kTextRampTime);
    }
    modkit::tern::AddHumidifierLine(*this, lines, groups & SETTINGS_GROUP_HUMIDIFIER_DISABLED,
                                    groups & SETTINGS_GROUP_HUMIDIFIER);
    if (groups & SETTINGS_GROUP_PATIENT_CIRCUIT) {
        CString circuit;
        GetCalibString(circuit);
        lines.Add(Line(kTextPatientCircuit, circuit));
    }
    return static_cast<int>(lines.GetSize() - before);
}

}  // namespace petrel
