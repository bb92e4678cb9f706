#include "modules/petrel/screens/ConfigSetVisuDlg.h"

#include "modules/kit/screens/ProgrammedSets.h"
#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/ConfigSettingsDlg.h"
#include "plover/model/DeviceType.h"

namespace petrel {

IMPLEMENT_DYNAMIC_NAMED(ConfigSetVisuDlg, "ConfigSetVisuDlg", CNTRDialog)

namespace {

enum : UINT {
    IDS_MODE = 2495,
    IDS_CPAP = 2575,
    IDS_PRESCRIBED_PRESSURE = 2574,
    IDS_PRESSURE_ALTER = 2340,
    IDS_YES = 2060,
    IDS_NO = 2341,
    IDS_IPAP = 2649,
    IDS_EPAP = 2650,
    IDS_RAMP = 2572,
    IDS_COMFORT_PRESSURE = 2667,
};

}  // namespace

ConfigSetVisuDlg::ConfigSetVisuDlg(CTernBilData* data, CWnd* parent) : ConfigSetVisuDlg(kTemplateId, data, parent) {
    MapCommand(IDC_BUTTON_MODIFICATION, &ConfigSetVisuDlg::OnBnClickedButtonModification);
}

ConfigSetVisuDlg::ConfigSetVisuDlg(UINT templateId, CTernBilData* data, CWnd* parent)
    : ConfigSetVisuDlgT(templateId, parent), m_pData(data) {}

ConfigSetVisuDlg::~ConfigSetVisuDlg() = default;

void ConfigSetVisuDlg::SetTexts(const CTernBilSettings& s, CString& mode, CString& ramp, CString& pressure) {
    const CString unit = s.GetStringPressureUnit();
    // Tenths of cmH2O in the record's own unit.
    const auto shown = [&s](int raw) {
        return static_cast<double>(static_cast<float>(raw) * s.GetPressureUnitCoeff());
    };
    CString part;
    if (!s.IsBilevelEnabled()) {
        mode = LoadText(IDS_MODE) + u" : " + LoadText(IDS_CPAP);
        pressure = LoadText(IDS_PRESCRIBED_PRESSURE) + u" : ";
        part.Format(u" %2.1f%s", shown(s.GetConsPressure()), unit);
        pressure += part;
        // The alteration is shown as the patient's offset from the prescribed pressure, which is
        // what the patient may change it by (not the patient pressure itself).
        if (s.IsPressureAlter())
            part.Format(u" [%s : %s (%+2.1f%s)]", LoadText(IDS_PRESSURE_ALTER), LoadText(IDS_YES),
                        shown(static_cast<int>(s.GetPatientPressure()) - s.GetConsPressure()), unit);
        else
            part.Format(u" [%s : %s]", LoadText(IDS_PRESSURE_ALTER), LoadText(IDS_NO));
        pressure += part;
    } else {
        const bool withBackup = s.GetDeviceType() == SOMNIVALE_MAPLEST || s.GetDeviceType() == MORVANE_MAPLEST;
        CString pilot;
        s.GetPilotModeString(pilot);
        mode = LoadText(IDS_MODE) + u" " + pilot;
        if (withBackup)
            part.Format(u" [SI=%d][SE=%d] [Fr=%dbpm]", s.GetSensibiliteInspiBil(), s.GetSensibiliteExpiBil(),
                        s.GetBackUpFrequency() / 10);
        else
            part.Format(u" [SI=%d][SE=%d]", s.GetSensibiliteInspiBil(), s.GetSensibiliteExpiBil());
        mode += part;
        part.Format(u"=%2.1f", shown(s.GetIPAPSetting()));
        pressure = LoadText(IDS_IPAP) + part + unit + u" - ";
        part.Format(u"=%2.1f", shown(s.GetEPAPSetting()));
        pressure += LoadText(IDS_EPAP) + part + unit;
        if (withBackup) {
            CString ratio;
            CTernBilSettings::GetIERatioString(s.GetIERatio(), ratio);
            part.Format(u" [rt=%d] [I/E= %s]", s.GetRiseTime(), ratio);
        } else {
            part.Format(u" [rt=%d]", s.GetRiseTime());
        }
        pressure += part;
    }
    ramp = LoadText(IDS_RAMP);
    part.Format(u"=%01dmin [max=%dmin] [", static_cast<int>(s.GetRampTime()), static_cast<int>(s.GetMaxRampTime()));
    ramp += part + LoadText(IDS_COMFORT_PRESSURE);
    part.Format(u" %2.1f%s]", shown(static_cast<int>(s.GetComfortPressure())), unit);
    ramp += part;
}

void ConfigSetVisuDlg::OnBnClickedButtonModification() {
    if (!m_pData) return;
    ConfigSettingsDlg editing(m_pData, this);
    editing.m_DefaultSettings = m_pData->GetDefaultSettings();
    EditSets(editing, ConfigSet(m_pData->CurrentSettings()));
}

}  // namespace petrel
