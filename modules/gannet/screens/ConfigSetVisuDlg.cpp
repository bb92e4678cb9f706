#include "modules/gannet/screens/ConfigSetVisuDlg.h"

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/gannet/screens/ConfigSettingsDlg.h"
#include "modules/gannet/screens/SettingsResourceIds.h"
#include "modules/kit/screens/ProgrammedSets.h"

namespace gannet {

IMPLEMENT_DYNAMIC_NAMED(ConfigSetVisuDlg, "ConfigSetVisuDlg", CNTRDialog)

namespace {

enum : UINT {
    IDS_MODE = 2495,
    IDS_CPAP = 2575,
    IDS_LATENCY_TIME = 2359,
    IDS_RAMP_TIME = 2571,
    IDS_COMFORT_PRESSURE = 2667,
    IDS_MAX_PRESSURE = 2585,
    IDS_MIN_PRESSURE = 2586,
    IDS_PRESCRIBED_PRESSURE = 2574,
    IDS_PRESSURE_ALTER = 2340,
    IDS_YES = 2060,
    IDS_NO = 2341,
    IDS_CCPLUS = 2721,
};

}  // namespace

ConfigSetVisuDlg::ConfigSetVisuDlg(CTernAutoData* data, CWnd* parent)
    : ConfigSetVisuDlgT(settings_ids::IDD_PROGRAMMED_SETS_VIEW, parent), m_pData(data) {
    MapCommand(IDC_BUTTON_MODIFICATION, &ConfigSetVisuDlg::OnBnClickedButtonModification);
}

ConfigSetVisuDlg::ConfigSetVisuDlg(UINT templateId, CTernAutoData* data, CWnd* parent)
    : ConfigSetVisuDlgT(templateId, parent), m_pData(data) {}

ConfigSetVisuDlg::~ConfigSetVisuDlg() = default;

void ConfigSetVisuDlg::SetTexts(const CTernAutoSettings& s, CString& mode, CString& ramp, CString& pressure) {
    const CString unit = s.GetStringPressureUnit();
    // Pressures in the user's unit: raw tenths of cmH2O times the unit's factor.
    const auto shown = [&s](int raw) {
        return static_cast<double>(static_cast<float>(raw) * s.GetPressureUnitCoeff());
    };
    const bool autoMode = s.GetModeOsprey() != 0;
    CString part;

    mode = LoadText(IDS_MODE);
    if (autoMode) {
        CString pilot;
        s.GetPilotModeString(pilot);
        mode += u" : A-PAP " + pilot;
        part.Format(u" (%2.1f%s)", shown(s.GetPresMaxCmdPause()), unit);
        mode += part;
    } else {
        mode += u" : " + LoadText(IDS_CPAP);
    }

    ramp = LoadText(autoMode ? IDS_LATENCY_TIME : IDS_RAMP_TIME);
    part.Format(u":%dmin [max=%dmin] [", static_cast<int>(s.GetRampTime()), static_cast<int>(s.GetMaxRampTime()));
    ramp += part + LoadText(IDS_COMFORT_PRESSURE);
    part.Format(u":%2.1f%s]", shown(static_cast<int>(s.GetComfortPressure())), unit);
    ramp += part;

    if (autoMode) {
        pressure = LoadText(IDS_MAX_PRESSURE);
        part.Format(u"=%2.1f%s-", shown(s.GetMaxPressure()), unit);
        pressure += part + LoadText(IDS_MIN_PRESSURE);
        part.Format(u"=%2.1f%s", shown(s.GetMinPressure()), unit);
        pressure += part;
    } else {
        pressure = LoadText(IDS_PRESCRIBED_PRESSURE) + u" : ";
        part.Format(u" %2.1f%s", shown(s.GetConsPressure()), unit);
        pressure += part;
        if (s.IsPressureAlter())
            part.Format(u" [%s : %s (%+2.1f%s)]", LoadText(IDS_PRESSURE_ALTER), LoadText(IDS_YES),
                        shown(static_cast<int>(s.GetPatientPressure())), unit);
        else
            part.Format(u" [%s : %s]", LoadText(IDS_PRESSURE_ALTER), LoadText(IDS_NO));
        pressure += part;
    }
    CString ccplus;
    s.GetCCPlusString(ccplus);
    pressure += u" [" + LoadText(IDS_CCPLUS) + u" : " + ccplus + u"]";
}

void ConfigSetVisuDlg::OnBnClickedButtonModification() {
    if (!m_pData) return;
    const ConfigSet current(m_pData->CurrentSettings());
    ConfigSettingsDlg editing(m_pData, this);
    editing.m_SlotCount = m_SlotCount;
    editing.m_DefaultSettings = m_pData->GetDefaultSettings();
    editing.m_Sets = modkit::SetsStillToCome(current, m_Sets);
    if (editing.DoModal() != IDOK) return;
    m_Sets = editing.m_Sets;
    EndDialog(IDOK);
}

}  // namespace gannet
